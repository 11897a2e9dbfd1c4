// The language and country of a resource map, normalised through the
// program's language and country tables.
#pragma once

#include "framework/core/Create.h"
#include "framework/core/String.h"

namespace parlavo::resource {

class CLocale : public vexa::CObject {
public:
    // Codes the tables do not know leave the fields of their part empty.
    explicit CLocale(const vexa::String& languageCode);
    CLocale(const vexa::String& languageCode, const vexa::String& countryCode);
    // Looked up again from the other's codes, so a copy of a locale whose
    // codes were not found is as empty as the original.
    CLocale(const CLocale& other);
    CLocale& operator=(const CLocale&) = delete;

    // "de-DE", "de" or "deDE": a lower-case language code of two or three
    // letters, then at most one separator, then an upper-case country code.
    // Null when the text has another shape or names no language.
    static vexa::P<CLocale> fromString(const vexa::String& text);
    // The same in either case, as files from other producers write them.
    static vexa::P<CLocale> fromStringLenient(const vexa::String& text);

    // Two letters look up the ISO 639-1 code, three the ISO 639-2 code; a
    // code that is not found leaves the language fields as they are.
    void setLanguage(const vexa::String& code);
    // Two letters look up the ISO 3166 code; otherwise the fields stay.
    void setCountry(const vexa::String& code);

    vexa::String getLanguageName() const { return languageName; }
    vexa::String getCountryName() const { return countryName; }
    // The two-letter code, or the three-letter one for a language without.
    vexa::String getLanguageCode() const { return languageCode; }
    vexa::String getLanguageCode3() const { return languageCode3; }
    vexa::String getCountryCode() const { return countryCode; }

    // "en-US", "de", "ace", or empty when nothing was found.
    vexa::String toString() const;
    vexa::String& toString(vexa::String& out) override { return out = toString(); }
    // The three codes, case-sensitive.
    bool equals(const CLocale* other) const;

private:
    vexa::String languageName;
    vexa::String countryName;
    vexa::String languageCode;
    vexa::String languageCode3;
    vexa::String countryCode;
};

}  // namespace parlavo::resource
