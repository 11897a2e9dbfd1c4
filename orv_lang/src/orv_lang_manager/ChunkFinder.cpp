/*
 * Walks the chunks of an iterator by id and can filter them by the nested chunks of the candidate.
 * Filtering reads the first "lang" chunk's string as a language tag and the first "RSID" chunk's
 * string as a resource id. findFirst rewinds and then calls findChunk; findChunk continues from
 * the current chunk. openChild and openStream work on the current chunk. A finder without an
 * iterator finds nothing and opens only null streams or empty finders.
 */
#include "orv_lang/src/orv_lang_manager/ChunkFinder.h"

#include "orv_lang/src/orv_lang_manager/PayloadReader.h"

namespace orv_lang {

namespace {

constexpr uint32_t langId = chf::chunkId("lang");
constexpr uint32_t resourceIdId = chf::chunkId("RSID");

// The first string of the first nested chunk with the id; false when the
// payload holds no such chunk.
bool firstString(chf::CChunkIterator& nested, uint32_t id, vexa::String& out) {
    // Rewinds because both filters search the same nested iterator; without this, the RSID search
    // would start after the lang chunk.
    nested.reset();
    while (nested.next()) {
        if (nested.getId() != id) continue;
        vexa::P<chf::CChunkStream> payload;
        payload.attach(nested.openChunkStream());
        CPayloadReader reader(payload.get(), nullptr);
        out = reader.readString();
        return true;
    }
    return false;
}

bool sameResourceId(const vexa::String& a, const vexa::String& b) {
    // A null id matches only a null id; otherwise the ids are compared in lower case.
    if (a->isNull() || b->isNull()) return a->isNull() && b->isNull();
    return a.toLowerCase() == b.toLowerCase();
}

}  // namespace

bool CChunkFinder::passes(const CLanguageTag* tag, int32_t match, const vexa::String& resourceId) {
    // With no filter, a chunk passes without its nested chunks being opened.
    if (!tag && resourceId->isNull()) return true;
    vexa::P<chf::CChunkIterator> nested;
    nested.attach(iterator->openChunkIterator());
    if (tag) {
        vexa::String text;
        if (!firstString(*nested, langId, text)) return false;
        CLanguageTag found(text);
        int32_t n = tag->countMatchingParts(found);
        if (n == 0) return false;
        // Wanted "de-DE" against found "de" gives n = 1. That passes TagMatchLanguage, and
        // TagMatchFileTag because 1 covers the found tag's one part. It fails TagMatchExact and
        // the default because 1 < 2.
        switch (match) {
            case TagMatchLanguage:
                break;
            case TagMatchFileTag:
                if (n < found.getPartCount()) return false;
                break;
            case TagMatchExact:
                if (n != found.getPartCount() || n != tag->getPartCount()) return false;
                break;
            default:
                if (n < tag->getPartCount()) return false;
        }
    }
    if (!resourceId->isNull()) {
        vexa::String found;
        // A resource-id filter rejects chunks that have no RSID chunk at all.
        if (!firstString(*nested, resourceIdId, found) || !sameResourceId(found, resourceId)) return false;
    }
    return true;
}

bool CChunkFinder::findChunk(uint32_t id, const CLanguageTag* tag, int32_t match, const vexa::String& resourceId) {
    if (!iterator) return false;
    // Searching continues from the current position, so repeated calls visit each later match in
    // turn.
    while (iterator->next())
        if (iterator->getId() == id && passes(tag, match, resourceId)) return true;
    return false;
}

bool CChunkFinder::findFirst(uint32_t id, const CLanguageTag* tag, int32_t match, const vexa::String& resourceId) {
    if (!iterator) return false;
    iterator->reset();
    return findChunk(id, tag, match, resourceId);
}

CChunkFinder CChunkFinder::openChild() {
    vexa::P<chf::CChunkIterator> nested;
    if (iterator) nested.attach(iterator->openChunkIterator());
    // The finder holds its own reference, so it stays usable after the local pointer goes away.
    return CChunkFinder(nested.get());
}

vexa::P<chf::CChunkStream> CChunkFinder::openStream() {
    vexa::P<chf::CChunkStream> payload;
    if (iterator) payload.attach(iterator->openChunkStream());
    return payload;
}

}  // namespace orv_lang
