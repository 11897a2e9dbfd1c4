#include "orv_lang/src/orv_lang_manager/LanguageID.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "framework/core/UnicodeTables.h"
#include "platform/winapi/WinApi.h"

namespace orv_lang {

namespace {

struct LanguageRow {
    const char16_t* iso639_2;
    const char16_t* iso639_1;
    const char16_t* name;
};

struct CountryRow {
    const char16_t* iso3166;
    const char16_t* name;
};

#include "orv_lang/src/orv_lang_manager/LanguageTables.inc"

constexpr int32_t languageCount = int32_t(std::size(languageTable));
constexpr int32_t countryCount = int32_t(std::size(countryTable));

std::u16string_view view(const char16_t* text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

// Case is folded with the framework's Unicode tables, never the process
// locale, so "côte d'ivoire" finds its row under every locale.
bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && vexa::toLowerChar(a[i]) != vexa::toLowerChar(b[i])) return false;
    return true;
}

// The three-letter code of a language-table entry: the entry itself, or the
// last code of a joined pair ("deu" of "ger/deu", "qtz" of "qaa-qtz").
const char16_t* code3Of(const char16_t* entry) {
    if (!entry) return nullptr;
    switch (std::char_traits<char16_t>::length(entry)) {
        case 3:
            return entry;
        case 7:
            return entry + 4;
        default:
            return nullptr;
    }
}

// The first row that matches; an empty text matches no row, although rows
// without a two-letter code hold an empty one.
template <class Row, size_t N, class Match>
int32_t findRow(const Row (&table)[N], std::u16string_view text, Match match) {
    if (text.empty()) return -1;
    for (size_t i = 0; i < N; ++i)
        if (match(table[i], text)) return int32_t(i);
    return -1;
}

int32_t findLanguageByCode2(std::u16string_view text) {
    return findRow(languageTable, text,
                   [](const LanguageRow& row, std::u16string_view t) { return equalsIgnoreCase(row.iso639_1, t); });
}

int32_t findCountryByCodeIgnoringCase(std::u16string_view text) {
    return findRow(countryTable, text,
                   [](const CountryRow& row, std::u16string_view t) { return equalsIgnoreCase(row.iso3166, t); });
}

// A language tag's parts as wcstok finds them: split at "-", empty parts
// skipped. Only the first three matter (a third makes the tag invalid).
struct TagParts {
    std::u16string_view parts[3];
    int32_t count = 0;
};

TagParts splitTag(std::u16string_view text) {
    TagParts tag;
    size_t i = 0;
    while (i < text.size() && tag.count < 3) {
        while (i < text.size() && text[i] == u'-') ++i;
        size_t start = i;
        while (i < text.size() && text[i] != u'-') ++i;
        if (i > start) tag.parts[tag.count++] = text.substr(start, i - start);
    }
    return tag;
}

bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

// The locale id of every language and country that a locale names, found once
// by the same trial of candidate ids that getLCID describes, instead of 2020
// locale queries on every call for an ID that has none.
class CLanguageIDIndex {
public:
    using Key = std::pair<const char16_t*, const char16_t*>;  // language and country rows
    // std::less gives pointers into different arrays a total order.
    struct KeyLess {
        bool operator()(const Key& a, const Key& b) const {
            std::less<const char16_t*> less;
            return a.first != b.first ? less(a.first, b.first) : less(a.second, b.second);
        }
    };
    using Index = std::map<Key, int32_t, KeyLess>;

    static const Index& get() {
        static const Index index = build();
        return index;
    }

private:
    static Index build() {
        Index index;
        for (int32_t primary = 1; primary <= 101; ++primary) {
            // Within a primary language the lowest sub-language wins; a later
            // primary that fits replaces an earlier one.
            std::set<Key, KeyLess> fitted;
            for (int32_t sub = 1; sub <= 20; ++sub) {
                int32_t id = primary + sub * 1024;
                CLanguageID candidate(id, ByLCID);
                // An id that names no language is no locale and fits nothing,
                // not even the neutral ID.
                if (!candidate.iso639_2) continue;
                Key key{candidate.iso639_2, candidate.iso3166};
                if (fitted.insert(key).second) index[key] = id;
            }
        }
        return index;
    }
};

CLanguageID::CLanguageID() {
    constructNeutral();
}

CLanguageID::CLanguageID(const vexa::String& text, ELanguageIDSource mode) {
    constructFromString(text, mode);
}

CLanguageID::CLanguageID(int32_t id, ELanguageIDSource mode) {
    constructFromLCID(id, mode);
}

CLanguageID::CLanguageID(int32_t primaryLanguage, int32_t subLanguage, ELanguageIDSource mode) {
    constructFromLangID(primaryLanguage, subLanguage, mode);
}

CLanguageID::CLanguageID(const CLanguageID& language, const CLanguageID& country, ELanguageIDSource mode) {
    combine(language, country, mode);
}

void CLanguageID::clear() {
    valid = false;
    lcid = -1;
    iso639_2 = iso639_1 = languageName = iso3166 = countryName = nullptr;
}

void CLanguageID::setLanguageRow(int32_t row) {
    iso639_2 = languageTable[row].iso639_2;
    iso639_1 = languageTable[row].iso639_1;
    languageName = languageTable[row].name;
}

void CLanguageID::setCountryRow(int32_t row) {
    iso3166 = countryTable[row].iso3166;
    countryName = countryTable[row].name;
}

void CLanguageID::constructNeutral() {
    clear();
    valid = true;
}

void CLanguageID::constructFromString(const vexa::String& text, ELanguageIDSource mode) {
    std::u16string copy = text.toU16();
    constructFromText(copy, mode);
}

void CLanguageID::constructFromText(std::u16string_view text, ELanguageIDSource mode) {
    clear();
    if (text.empty()) return;
    int32_t row = -1;
    switch (mode) {
        case ByLanguageName:
            row = findRow(languageTable, text,
                          [](const LanguageRow& r, std::u16string_view t) { return equalsIgnoreCase(r.name, t); });
            break;
        case ByISO639_1:
            row = findLanguageByCode2(text);
            break;
        case ByISO639_2:
            // The whole entry, or the three-letter code that getLanguageCode3
            // hands out and tags accept, so that the code reads back.
            row = findRow(languageTable, text, [](const LanguageRow& r, std::u16string_view t) {
                return equalsIgnoreCase(r.iso639_2, t) || equalsIgnoreCase(view(code3Of(r.iso639_2)), t);
            });
            break;
        case ByCountryName:
            row = findRow(countryTable, text,
                          [](const CountryRow& r, std::u16string_view t) { return equalsIgnoreCase(r.name, t); });
            break;
        case ByISO3166:
            row =
                findRow(countryTable, text, [](const CountryRow& r, std::u16string_view t) { return r.iso3166 == t; });
            break;
        case ByLanguageTag: {
            TagParts tag = splitTag(text);
            if (tag.count == 2) constructFromTag(tag.parts[0], tag.parts[1]);
            return;
        }
        default:
            return;
    }
    if (row < 0) return;
    if (mode == ByCountryName || mode == ByISO3166)
        setCountryRow(row);
    else
        setLanguageRow(row);
    valid = true;
}

void CLanguageID::constructFromTag(std::u16string_view language, std::u16string_view country) {
    clear();
    int32_t row = findRow(languageTable, language, [](const LanguageRow& r, std::u16string_view t) {
        return equalsIgnoreCase(r.iso639_1, t) || equalsIgnoreCase(view(code3Of(r.iso639_2)), t);
    });
    if (row < 0) return;
    setLanguageRow(row);
    // A known language with an unknown country keeps its language but is
    // invalid, so callers can tell "de-XX" from "xx-DE".
    int32_t countryRow = findCountryByCodeIgnoringCase(country);
    if (countryRow < 0) return;
    setCountryRow(countryRow);
    valid = true;
}

void CLanguageID::constructFromLCID(int32_t id, ELanguageIDSource mode) {
    clear();
    if (mode != ByLCID || id < 1000) return;

    // A failed query gives no text; the buffers are NUL-terminated either way.
    char16_t buffer[32] = {};
    std::u16string_view text;
    if (int n = GetLocaleInfoW(LCID(id), LOCALE_SISO639LANGNAME, buffer, 32); n > 0) {
        text = std::u16string_view(buffer, size_t(n - 1));
    } else if (n = GetLocaleInfoW(LCID(id), LOCALE_SABBREVLANGNAME, buffer, 32); n > 0) {
        text = std::u16string_view(buffer, std::min<size_t>(2, size_t(n - 1)));
    }
    int32_t row = findLanguageByCode2(text);
    if (row < 0) return;
    setLanguageRow(row);

    text = std::u16string_view();
    if (int n = GetLocaleInfoW(LCID(id), LOCALE_SISO3166CTRYNAME, buffer, 32); n > 0) {
        text = std::u16string_view(buffer, size_t(n - 1));
    } else if (n = GetLocaleInfoW(LCID(id), LOCALE_SABBREVCTRYNAME, buffer, 32); n == 3) {
        text = std::u16string_view(buffer, 2);
    }
    int32_t countryRow = findCountryByCodeIgnoringCase(text);
    if (countryRow < 0) return;
    setCountryRow(countryRow);
    valid = true;
}

void CLanguageID::constructFromLangID(int32_t primaryLanguage, int32_t subLanguage, ELanguageIDSource mode) {
    clear();
    if (mode != ByLangID) return;
    // Numbers read from files may be anything; unsigned arithmetic wraps where
    // signed arithmetic would overflow.
    uint32_t id = uint32_t(primaryLanguage) + (uint32_t(subLanguage) << 10);
    constructFromLCID(int32_t(id), ByLCID);
}

void CLanguageID::combine(const CLanguageID& language, const CLanguageID& country, ELanguageIDSource mode) {
    // Copy first: either argument may be this ID.
    CLanguageID result;
    result.clear();
    if (mode == ByLanguageTag) {
        result.iso639_2 = language.iso639_2;
        result.iso639_1 = language.iso639_1;
        result.languageName = language.languageName;
        result.iso3166 = country.iso3166;
        result.countryName = country.countryName;
        result.valid = language.valid && country.valid;
    }
    *this = result;
}

const char16_t* CLanguageID::getLanguageCode3() const {
    return code3Of(iso639_2);
}

bool CLanguageID::hasLanguageCode() const {
    const char16_t* code = getLanguageCode3();
    return code && *code;
}

int32_t CLanguageID::getLCID() const {
    if (lcid < 0) {
        const auto& index = CLanguageIDIndex::get();
        auto found = index.find({iso639_2, iso3166});
        if (found != index.end()) lcid = found->second;
    }
    return lcid;
}

vexa::String CLanguageID::toString() const {
    std::u16string text;
    const char16_t* language = hasLanguageCode2() ? iso639_1 : hasLanguageCode() ? getLanguageCode3() : nullptr;
    if (language && hasCountry()) {
        text = language;
        text += u'-';
        text += iso3166;
    } else if (language) {
        text = language;
    } else if (hasCountry()) {
        text = iso3166;
    }
    return vexa::String::fromU16(text);
}

bool CLanguageID::equalsLanguage(const CLanguageID& other) const {
    if (!languageName || !other.languageName) return !languageName && !other.languageName;
    const char16_t* code3 = getLanguageCode3();
    const char16_t* otherCode3 = other.getLanguageCode3();
    return equalsIgnoreCase(languageName, other.languageName) && iso639_1 && other.iso639_1 &&
           equalsIgnoreCase(iso639_1, other.iso639_1) && code3 && otherCode3 && equalsIgnoreCase(code3, otherCode3);
}

bool CLanguageID::equalsCountry(const CLanguageID& other) const {
    if (!countryName || !other.countryName) return !countryName && !other.countryName;
    return equalsIgnoreCase(countryName, other.countryName) && iso3166 && other.iso3166 &&
           equalsIgnoreCase(iso3166, other.iso3166);
}

std::vector<CLanguageID> CLanguageID::getAllLanguages() {
    std::vector<CLanguageID> all(languageCount);
    for (int32_t row = 0; row < languageCount; ++row) all[row].setLanguageRow(row);
    return all;
}

std::vector<CLanguageID> CLanguageID::getAllCountries() {
    std::vector<CLanguageID> all(countryCount);
    for (int32_t row = 0; row < countryCount; ++row) all[row].setCountryRow(row);
    return all;
}

CLanguageID CLanguageID::getUserDefault() {
    char16_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
    int n = GetUserDefaultLocaleName(buffer, LOCALE_NAME_MAX_LENGTH);
    CLanguageID id;
    id.constructFromText(n > 0 ? std::u16string_view(buffer, size_t(n - 1)) : std::u16string_view(), ByLanguageTag);
    return id;
}

CLanguageID CLanguageID::fromFileName(const vexa::String& fileName) {
    const std::u16string name = fileName.toU16();

    // Letter runs are tokens, every other character is a token of its own.
    // Only ASCII letters count, whatever the process locale.
    struct Token {
        size_t pos;
        size_t len;
    };
    std::vector<Token> tokens;
    size_t runStart = std::u16string::npos;
    for (size_t i = 0; i < name.size(); ++i) {
        if (isAsciiLetter(name[i])) {
            if (runStart == std::u16string::npos) runStart = i;
            continue;
        }
        if (runStart != std::u16string::npos) tokens.push_back({runStart, i - runStart});
        runStart = std::u16string::npos;
        tokens.push_back({i, 1});
    }
    if (runStart != std::u16string::npos) tokens.push_back({runStart, name.size() - runStart});

    const size_t count = tokens.size();
    auto isDash = [&](size_t t) { return tokens[t].len == 1 && name[tokens[t].pos] == u'-'; };
    // A join goes on over dashes and tokens longer than one character.
    auto joinable = [&](size_t t) { return isDash(t) || tokens[t].len > 1; };
    auto text = [&](size_t first, size_t last) {
        return std::u16string_view(name).substr(tokens[first].pos,
                                                tokens[last].pos + tokens[last].len - tokens[first].pos);
    };

    // Where a join that reaches token t ends, and the first non-dash token at
    // or after t. With them each candidate is judged by its ends, so a long
    // name costs time in proportion to its length, not to its square.
    std::vector<size_t> joinEnd(count), nextPart(count + 1, count);
    for (size_t t = count; t-- > 0;) {
        joinEnd[t] = t + 1 < count && joinable(t) && joinable(t + 1) ? joinEnd[t + 1] : t;
        nextPart[t] = isDash(t) ? nextPart[t + 1] : t;
    }
    // partsBefore[t]: non-dash tokens before t, the parts a tag splits into.
    std::vector<size_t> partsBefore(count + 1, 0);
    for (size_t t = 0; t < count; ++t) partsBefore[t + 1] = partsBefore[t] + (isDash(t) ? 0 : 1);

    CLanguageID byCountry, byCode2, byCode3, byTag;  // slots A, B, C, D
    for (CLanguageID* slot : {&byCountry, &byCode2, &byCode3, &byTag}) slot->clear();
    for (size_t start = 0; start < count; ++start) {
        size_t last = start + 1 < count && isDash(start + 1) ? joinEnd[start + 1] : start;
        std::u16string_view candidate = text(start, last);
        CLanguageID found;
        // The first candidate that gives a slot anything settles it, also with
        // an invalid ID.
        // Codes have two letters, language entries three or seven characters;
        // no other candidate needs a scan of the tables.
        if (byCountry.isEmpty() && candidate.size() == 2) {
            found.constructFromText(candidate, ByISO3166);
            if (!found.isEmpty()) byCountry = found;
        }
        if (byCode2.isEmpty() && candidate.size() == 2) {
            found.constructFromText(candidate, ByISO639_1);
            if (!found.isEmpty()) byCode2 = found;
        }
        if (byCode3.isEmpty() && (candidate.size() == 3 || candidate.size() == 7)) {
            found.constructFromText(candidate, ByISO639_2);
            if (!found.isEmpty()) byCode3 = found;
        }
        if (byTag.isEmpty() && partsBefore[last + 1] - partsBefore[start] == 2) {
            size_t first = nextPart[start];
            size_t second = nextPart[first + 1];
            found.constructFromTag(text(first, first), text(second, second));
            if (!found.isEmpty()) byTag = found;
        }
        if (!byCountry.isEmpty() && !byCode2.isEmpty() && !byCode3.isEmpty() && !byTag.isEmpty()) break;
    }

    for (const CLanguageID* slot : {&byTag, &byCode3, &byCountry, &byCode2})
        if (!slot->isEmpty() && slot->isValid()) return *slot;
    return kLanguageNeutral();
}

const CLanguageID& kLanguageDeDE() {
    static const CLanguageID id(u"de-DE", ByLanguageTag);
    return id;
}

const CLanguageID& kLanguageEnGB() {
    static const CLanguageID id(u"en-GB", ByLanguageTag);
    return id;
}

const CLanguageID& kLanguageEnUS() {
    static const CLanguageID id(u"en-US", ByLanguageTag);
    return id;
}

const CLanguageID& kLanguageEsES() {
    static const CLanguageID id(u"es-ES", ByLanguageTag);
    return id;
}

const CLanguageID& kLanguageUkUA() {
    static const CLanguageID id(u"uk-UA", ByLanguageTag);
    return id;
}

const CLanguageID& kLanguageNeutral() {
    static const CLanguageID id;
    return id;
}

}  // namespace orv_lang
