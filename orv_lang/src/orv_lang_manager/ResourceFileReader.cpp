#include "orv_lang/src/orv_lang_manager/ResourceFileReader.h"

#include <algorithm>
#include <cstring>

#include "framework/core/URIErrors.h"
#include "framework/services/ChunkFileStream.h"
#include "framework/services/StreamManager.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"
#include "orv_lang/src/orv_lang_manager/ChunkFinder.h"
#include "orv_lang/src/orv_lang_manager/PayloadReader.h"

namespace orv_lang {

namespace {

constexpr char packType[] = "URESFILE";
constexpr uint32_t langId = chf::chunkId("lang");
constexpr uint32_t resourceIdId = chf::chunkId("RSID");
constexpr uint32_t applicationId = chf::chunkId("apid");
constexpr uint32_t commentId = chf::chunkId("cmnt");
constexpr uint32_t extraDataId = chf::chunkId("xdid");
constexpr uint32_t versionId = chf::chunkId("vers");
constexpr uint32_t stringMapId = chf::chunkId("STMP");
constexpr uint32_t dataId = chf::chunkId("data");

const vexa::String authorKey("ORV_LANG_AUTHOR");

// Many times the texts of the largest application, and small enough that a
// damaged pack cannot take the editor's memory.
constexpr int64_t largestPack = int64_t(64) << 20;
// The least bytes of an entry of the string table (flags and four absent
// strings) and of an extra-data pair (two absent strings).
constexpr size_t leastEntryBytes = 20;
constexpr size_t leastPairBytes = 8;

vexa::P<chf::CChunkStream> payloadOf(chf::CChunkIterator& iterator) {
    vexa::P<chf::CChunkStream> payload;
    payload.attach(iterator.openChunkStream());
    return payload;
}

}  // namespace

void CResourceFileReader::load(const vexa::String& path) {
    read(path, true);
}

void CResourceFileReader::loadHeader(const vexa::String& path) {
    read(path, false);
}

vexa::String CResourceFileReader::getAuthor() const {
    auto found = extraData.find(authorKey);
    return found == extraData.end() ? vexa::String() : orEmpty(found->second);
}

void CResourceFileReader::read(const vexa::String& path, bool withStrings) {
    language = CLanguageTag();
    languageName = countryName = applicationName = applicationVersion = comment = vexa::String(vexa::null);
    extraData.clear();
    version = 0;
    strings.clear();

    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, path);
    vexa::P<chf::CVexaFileStream> file;
    file.attach(new chf::CVexaFileStream(path, vexa::streamShareRead));
    // The type is looked at before the rest of the header, so that a file that
    // is no pack at all is reported as such and not as a damaged pack.
    char type[8];
    if (file->getSize() < 8) throw vexa::CFileFormatNotSupportedError(uri.get());
    if (file->getSize() > largestPack)
        throw vexa::CStreamError(vexa::localize(vexa::String("orv_lang.CResourceFileReader.TooLarge"),
                                                vexa::String("The language file '%URI%' is too large (more than 64 MB).")),
                                 uri.get());
    file->read(type, 8);
    if (std::memcmp(type, packType, 8) != 0) throw vexa::CFileFormatNotSupportedError(uri.get());
    file->seek(0);

    vexa::P<chf::CChunkFile> root;
    root.attach(chf::CChunkFile::create(file.get()));
    readHeader(*root, uri.get());
    if (withStrings) readStrings(*root, uri.get());
}

void CResourceFileReader::readHeader(chf::CChunkIterator& top, vexa::IURI* uri) {
    // The language counts only when nothing but resource ids come before it.
    top.reset();
    while (top.next()) {
        if (top.getId() == resourceIdId) continue;
        if (top.getId() == langId) {
            CPayloadReader payload(payloadOf(top).get(), uri);
            language = CLanguageTag(payload.readString());
            languageName = payload.readString();
            countryName = payload.readString();
        }
        break;
    }

    CChunkFinder finder(&top);
    if (finder.findFirst(applicationId)) {
        CPayloadReader payload(payloadOf(top).get(), uri);
        applicationName = payload.readString();
        applicationVersion = payload.readString();
    }
    if (finder.findFirst(commentId)) {
        CPayloadReader payload(payloadOf(top).get(), uri);
        comment = payload.readString();
    }
    if (finder.findFirst(extraDataId)) {
        CPayloadReader payload(payloadOf(top).get(), uri);
        uint32_t pairs = payload.readUInt32();
        if (pairs > payload.remaining() / leastPairBytes) payload.throwTruncated();
        for (uint32_t n = pairs; n > 0; --n) {
            vexa::String key = payload.readString();
            vexa::String value = payload.readString();
            if (key->isNull()) continue;
            // A later pair without a value takes the key back out.
            if (value->isNull())
                extraData.erase(key);
            else
                extraData[key] = value;
        }
    }
    if (finder.findFirst(versionId)) {
        CPayloadReader payload(payloadOf(top).get(), uri);
        version = payload.readUInt32();
    }
}

void CResourceFileReader::readStrings(chf::CChunkIterator& top, vexa::IURI* uri) {
    CChunkFinder finder(&top);
    top.reset();
    while (finder.findChunk(stringMapId)) {
        CChunkFinder nested = finder.openChild();
        if (!nested.findChunk(dataId)) continue;
        vexa::P<chf::CChunkStream> data = nested.openStream();
        CPayloadReader payload(data.get(), uri);
        strings.clear();
        // No room is made ahead on the count's word, and no more entries are
        // read than the bytes left could hold: the entries that are there
        // are kept, and a damaged count ends where they end.
        uint32_t count = payload.readUInt32();
        const size_t fit = payload.remaining() / leastEntryBytes;
        for (size_t n = std::min<size_t>(count, fit); n > 0; --n) {
            payload.readUInt32();  // flags: nothing here depends on them
            vexa::String key = payload.readString();
            vexa::String text = payload.readString();
            vexa::String defaultText = payload.readString();
            vexa::String remark = payload.readString();
            strings.add(CStringTable::hashOf(key), key, text, defaultText, remark);
        }
        if (count > fit) payload.throwTruncated();
    }
}

}  // namespace orv_lang
