// Language identifiers: a language, a country, or a language as spoken in a
// country, as ISO codes, English names, tags such as "de-DE" and Windows
// locale ids.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/core/String.h"

namespace orv_lang {

// What the value given to CLanguageID's constructors is.
enum ELanguageIDSource : int32_t {
    ByLanguageName = 0,  // English language name, ignoring case
    ByISO639_1 = 1,      // two-letter code, ignoring case
    ByISO639_2 = 2,      // three-letter code or the whole "ger/deu" entry, ignoring case
    ByCountryName = 3,   // English country name, ignoring case
    ByISO3166 = 4,       // two-letter country code, upper case
    ByLanguageTag = 5,   // language code, "-", country code
    ByLCID = 6,          // Windows locale id
    ByLangID = 7,        // primary and sub language numbers
};

// A plain value: its texts point into the program's static language and
// country tables, so copies share them and two IDs of the same row hold the
// same pointers. Nothing here raises: what the tables do not hold gives an
// invalid (and mostly empty) ID. An ID is used by one thread at a time.
class CLanguageID {
public:
    // The neutral ID: valid, no language, no country.
    CLanguageID();
    CLanguageID(const vexa::String& text, ELanguageIDSource mode);
    CLanguageID(int32_t lcid, ELanguageIDSource mode);
    CLanguageID(int32_t primaryLanguage, int32_t subLanguage, ELanguageIDSource mode);
    // The language of the first and the country of the second (mode ByLanguageTag).
    CLanguageID(const CLanguageID& language, const CLanguageID& country, ELanguageIDSource mode);

    // Each starts from the invalid empty ID.
    void constructNeutral();
    void constructFromString(const vexa::String& text, ELanguageIDSource mode);
    void constructFromLCID(int32_t lcid, ELanguageIDSource mode);
    void constructFromLangID(int32_t primaryLanguage, int32_t subLanguage, ELanguageIDSource mode);
    void combine(const CLanguageID& language, const CLanguageID& country, ELanguageIDSource mode);

    bool isValid() const { return valid; }
    // Neither a language nor a country.
    bool isEmpty() const { return !languageName && !countryName; }

    // Pointers into the tables, or null when the ID has no such part.
    const char16_t* getLanguageCode2() const { return iso639_1; }  // "" for a language without one
    const char16_t* getLanguageCode() const { return getLanguageCode3(); }
    const char16_t* getLanguageCode3() const;  // "deu" for "ger/deu", "qtz" for "qaa-qtz"
    const char16_t* getLanguageName() const { return languageName; }
    const char16_t* getCountryCode() const { return iso3166; }
    const char16_t* getCountryName() const { return countryName; }

    bool hasLanguageCode2() const { return iso639_1 && *iso639_1; }
    bool hasLanguageCode() const;
    bool hasLanguageName() const { return languageName && *languageName; }
    bool hasCountry() const { return iso3166 && *iso3166; }
    bool hasCountryName() const { return countryName != nullptr; }
    bool hasCountryNameText() const { return countryName && *countryName; }

    // The Windows locale id of this language and country, -1 when there is none.
    int32_t getLCID() const;
    int32_t getPrimaryLanguage() const { return getLCID() & 0x3FF; }
    int32_t getSubLanguage() const { return getLCID() >> 10; }

    // "de-DE", "ace-ID", "de", "DE" or "".
    vexa::String toString() const;

    // Names and codes compared ignoring case; validity and locale id play no part.
    bool equalsLanguage(const CLanguageID& other) const;
    bool equalsCountry(const CLanguageID& other) const;
    bool equals(const CLanguageID& other) const { return equalsLanguage(other) && equalsCountry(other); }
    // 0 when equal, else 1.
    int32_t compare(const CLanguageID& other) const { return equals(other) ? 0 : 1; }

    // One language-only ID per row of the language table, in table order.
    static std::vector<CLanguageID> getAllLanguages();
    // One country-only ID per row of the country table, in table order.
    static std::vector<CLanguageID> getAllCountries();
    // The user's default locale as language and country; invalid when it has
    // another shape.
    static CLanguageID getUserDefault();
    // The language, country or both that a file name carries ("Setup_de-DE.txt",
    // "readme_eng.txt"); the neutral ID when it carries none.
    static CLanguageID fromFileName(const vexa::String& fileName);

private:
    friend class CLanguageIDIndex;

    void clear();
    void setLanguageRow(int32_t row);
    void setCountryRow(int32_t row);
    void constructFromText(std::u16string_view text, ELanguageIDSource mode);
    void constructFromTag(std::u16string_view language, std::u16string_view country);

    bool valid = false;
    // Found on demand by getLCID.
    mutable int32_t lcid = -1;
    const char16_t* iso639_2 = nullptr;
    const char16_t* iso639_1 = nullptr;
    const char16_t* languageName = nullptr;
    const char16_t* iso3166 = nullptr;
    const char16_t* countryName = nullptr;
};

// IDs the whole program uses, built on first use.
const CLanguageID& kLanguageDeDE();
const CLanguageID& kLanguageEnGB();
const CLanguageID& kLanguageEnUS();
const CLanguageID& kLanguageEsES();
const CLanguageID& kLanguageUkUA();
const CLanguageID& kLanguageNeutral();

}  // namespace orv_lang
