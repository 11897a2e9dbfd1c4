/*
 * Parses locale texts and fills a CLocale's names and codes from the program's language and
 * country tables. fromString and fromStringLenient share one parse function. It runs a regular
 * expression, takes the language from group 1 and the country from group 2, and passes them to a
 * constructor. The constructors go through setLanguage and setCountry, which write fields only
 * when the table finds the code. So parsing gives null for a text with no language part, while a
 * locale built from unknown codes exists but has empty fields.
 */
#include "formats/resource/Locale.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/core/RegExp.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace parlavo::resource {

namespace {

using orv_lang::CLanguageID;

// For "de-DE", group 1 is "de" and group 2 is "DE". For "DE", the optional lower-case group takes
// nothing and group 2 takes "DE", so the language is empty and the parse gives null.
constexpr char16_t strictPattern[] = u"^([a-z]{2,3})?[^a-zA-Z0-9]?([A-Z]{2})?$";
// For "deDE", group 1 first tries "deD", then backs off to "de" so group 2 can take "DE". For
// "en_us", the result is "en" and "us", and setCountry upper-cases the country before the lookup.
constexpr char16_t lenientPattern[] = u"^([a-zA-Z]{2,3})?[^a-zA-Z0-9]?([a-zA-Z]{2})?$";

struct RegExReleaser {
    void operator()(regex::IRegEx* expression) const { expression->release(); }
};

vexa::P<CLocale> parse(const vexa::String& text, const char16_t* pattern) {
    // The unique_ptr releases the compiled expression on every return path.
    std::unique_ptr<regex::IRegEx, RegExReleaser> expression(regex::pcre::createRegEx(pattern, 0));
    std::vector<regex::IMatch*> groups;
    expression->matchAll(text.toU16(), groups);
    // Only the first match counts; a group that took no part, or was not
    // reported at all, is empty.
    std::u16string language, country;
    // A negative start marks a group that took no part in the match. The empty() checks keep the
    // first text found for each index.
    for (regex::IMatch* group : groups) {
        if (group->getIndex() == 1 && language.empty() && group->getStart() >= 0) group->getText(language);
        if (group->getIndex() == 2 && country.empty() && group->getStart() >= 0) group->getText(country);
    }
    bool matched = !groups.empty();
    // Each reported match is released here, once its text has been copied out.
    for (regex::IMatch* group : groups) group->release();

    // A country alone is not enough: without a language the result is null.
    if (!matched || language.empty()) return nullptr;
    if (country.empty()) return vexa::makeObject<CLocale>(vexa::String::fromU16(language));
    return vexa::makeObject<CLocale>(vexa::String::fromU16(language), vexa::String::fromU16(country));
}

}  // namespace

CLocale::CLocale(const vexa::String& language) {
    setLanguage(language);
}

CLocale::CLocale(const vexa::String& language, const vexa::String& country) {
    setLanguage(language);
    setCountry(country);
}

CLocale::CLocale(const CLocale& other) : vexa::CObject(other), IBase() {
    setLanguage(other.languageCode);
    setCountry(other.countryCode);
}

vexa::P<CLocale> CLocale::fromString(const vexa::String& text) {
    return parse(text, strictPattern);
}

vexa::P<CLocale> CLocale::fromStringLenient(const vexa::String& text) {
    return parse(text, lenientPattern);
}

void CLocale::setLanguage(const vexa::String& code) {
    int32_t length = code->length();
    // Any other length leaves every language field untouched, as does a code the table does not
    // know.
    if (length != 2 && length != 3) return;
    CLanguageID found(code, length == 2 ? orv_lang::ByISO639_1 : orv_lang::ByISO639_2);
    if (!found.hasLanguageName()) return;
    languageName = vexa::String::fromWCharText(found.getLanguageName());
    // The code of the other length comes from the table; where the table has
    // none, the code given stands in for it.
    vexa::String code2 =
        found.hasLanguageCode2() ? vexa::String::fromWCharText(found.getLanguageCode2()).toLowerCase() : code;
    vexa::String code3 =
        found.hasLanguageCode() ? vexa::String::fromWCharText(found.getLanguageCode3()).toLowerCase() : code;
    // Both codes are written together, so languageCode and languageCode3 always come from the same
    // lookup.
    languageCode = code2;
    languageCode3 = code3;
}

void CLocale::setCountry(const vexa::String& code) {
    // The code is upper-cased before the lookup, so "us" and "US" find the same country.
    if (code->length() != 2) return;
    CLanguageID found(code.toUpperCase(), orv_lang::ByISO3166);
    if (!found.hasCountry()) return;
    countryName = vexa::String::fromWCharText(found.getCountryName());
    countryCode = vexa::String::fromWCharText(found.getCountryCode()).toUpperCase();
}

vexa::String CLocale::toString() const {
    // A language found with country "DE" gives "de-DE"; without a country the result is just "de".
    vexa::String text = languageCode->isEmpty() ? languageCode3 : languageCode;
    if (!countryCode->isEmpty()) text = text + "-" + countryCode;
    return text;
}

bool CLocale::equals(const CLocale* other) const {
    // Names are not compared, only the three codes.
    return other && languageCode == other->languageCode && languageCode3 == other->languageCode3 &&
           countryCode == other->countryCode;
}

}  // namespace parlavo::resource
