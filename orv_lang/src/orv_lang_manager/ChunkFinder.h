// Finding chunks of a language file by id, optionally only those whose
// nested chunks name a language tag or a resource id.
#pragma once

#include <cstdint>

#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/services/ChunkFile.h"
#include "orv_lang/src/orv_lang_manager/LanguageTag.h"

namespace orv_lang {

// How a wanted tag must agree with a chunk's tag; n is the number of leading
// parts that are equal (ignoring case), and n = 0 never matches.
enum ETagMatch : int32_t {
    TagMatchLanguage = 1,  // n >= 1: the same language
    TagMatchFileTag = 4,   // n covers every part of the chunk's tag
    TagMatchExact = 6,     // n covers every part of both tags
    // Any other value: n covers every part of the wanted tag.
};

class CChunkFinder {
public:
    // Holds a reference to the iterator; a finder over none finds nothing.
    explicit CChunkFinder(chf::CChunkIterator* iterator) : iterator(iterator) {}

    // Moves to the next chunk with the id whose nested chunks pass the
    // filters; a null tag and a null resource id filter nothing.
    bool findChunk(uint32_t id, const CLanguageTag* tag = nullptr, int32_t match = TagMatchLanguage,
                   const vexa::String& resourceId = vexa::String(vexa::null));
    // The same from the first chunk.
    bool findFirst(uint32_t id, const CLanguageTag* tag = nullptr, int32_t match = TagMatchLanguage,
                   const vexa::String& resourceId = vexa::String(vexa::null));
    // A finder over the current chunk's nested chunks.
    CChunkFinder openChild();
    // The current chunk's payload; null when there is no current chunk.
    vexa::P<chf::CChunkStream> openStream();

private:
    bool passes(const CLanguageTag* tag, int32_t match, const vexa::String& resourceId);

    vexa::P<chf::CChunkIterator> iterator;
};

}  // namespace orv_lang
