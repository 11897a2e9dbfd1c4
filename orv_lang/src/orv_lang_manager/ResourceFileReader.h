// Reading a UI language pack: the header that describes it and the table of
// its texts. Packs are language files of the chunked binary format.
#pragma once

#include <cstdint>
#include <map>

#include "framework/core/String.h"
#include "framework/services/ChunkFile.h"
#include "orv_lang/src/orv_lang_manager/LanguageTag.h"
#include "orv_lang/src/orv_lang_manager/StringTable.h"

namespace vexa {
class IURI;
}

namespace orv_lang {

class CResourceFileReader {
public:
    // The header and every string table. A file of another type raises
    // CFileFormatNotSupportedError before any chunk is read; a damaged one
    // the framework's stream errors (what was read before the damage stays).
    void load(const vexa::String& path);
    // The header alone, for listing packs without loading their texts.
    void loadHeader(const vexa::String& path);

    // Absent texts read as empty ones.
    vexa::String getLanguageTag() const { return orEmpty(language.getText()); }
    vexa::String getLanguageName() const { return orEmpty(languageName); }
    vexa::String getCountryName() const { return orEmpty(countryName); }
    vexa::String getApplicationName() const { return orEmpty(applicationName); }
    vexa::String getApplicationVersion() const { return orEmpty(applicationVersion); }
    vexa::String getComment() const { return orEmpty(comment); }
    // The extra-data text of "ORV_LANG_AUTHOR".
    vexa::String getAuthor() const;
    uint32_t getVersion() const { return version; }
    const CLanguageTag& getTag() const { return language; }
    const CStringTable& getStrings() const { return strings; }

private:
    static vexa::String orEmpty(const vexa::String& text) { return text->isNull() ? vexa::String() : text; }
    void read(const vexa::String& path, bool withStrings);
    void readHeader(chf::CChunkIterator& top, vexa::IURI* uri);
    void readStrings(chf::CChunkIterator& top, vexa::IURI* uri);

    CLanguageTag language;
    vexa::String languageName{vexa::null};
    vexa::String countryName{vexa::null};
    vexa::String applicationName{vexa::null};
    vexa::String applicationVersion{vexa::null};
    vexa::String comment{vexa::null};
    std::map<vexa::String, vexa::String> extraData;
    uint32_t version = 0;
    CStringTable strings;
};

}  // namespace orv_lang
