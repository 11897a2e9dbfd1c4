/*
 * Implements the TMX document parts: property lists that allocate only when a property is added,
 * segments that keep their read markup until the text changes, variants and units whose clone and
 * assign copy deeply, and conversions between TMX attribute strings and type indexes or language
 * IDs. A unit without a language of its own takes the source language of the document it points
 * to. Each copy clones its variants and properties, so editing a copy never reaches the original.
 */
#include "formats/tmx/TmxUnits.h"

#include <array>
#include <map>

#include "formats/core/LanguageFileHelpers.h"
#include "formats/tmx/TmxFile.h"

namespace plv::formats::tmx {
namespace {

// The index is the stored segment type, so the order must not change: "sentence" is 2.
constexpr std::array<const char16_t*, 4> segmentTypes = {u"block", u"paragraph", u"sentence", u"phrase"};
// Index 0 "unknown" is the fallback for out-of-range indexes; "html" is 6 and "xptag" 25.
constexpr std::array<const char16_t*, 26> dataTypes = {
    u"unknown", u"alptext", u"cdf",     u"cmx",       u"cpp",       u"hptag",     u"html",    u"interleaf", u"ipf",
    u"java",    u"javascript", u"lisp", u"mif",       u"opentag",   u"pascal",    u"plaintext", u"pm",      u"rtf",
    u"sgml",    u"stf-f",   u"stf-i",   u"transit",   u"vbscript",  u"winres",    u"xml",     u"xptag"};

// ASCII only: letters outside A–Z are left as they are.
std::u16string lower(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return text;
}

// Every table entry is lower-case, so comparing the lower-cased text makes the match ignore ASCII
// case, e.g. "HTML" gives 6. Empty or absent text gives -1.
template <size_t N>
int indexIn(const std::array<const char16_t*, N>& table, const std::u16string& text) {
    std::u16string wanted = lower(text);
    for (size_t i = 0; i < N; ++i)
        if (wanted == table[i]) return int(i);
    return -1;
}

}  // namespace

// The self check matters: resetting first would destroy the very vector being copied. An empty
// source leaves this list unallocated, since its begin and end are both null.
void CTmxPropertyList::assign(const CTmxPropertyList& other) {
    if (&other == this) return;
    properties.reset();
    for (const auto& property : other) add(property->clone());
}

// The pointer itself is stored, not a clone, so the caller's property is shared.
void CTmxPropertyList::add(const vexa::P<CTmxProperty>& property) {
    if (!properties) properties = std::make_unique<std::vector<vexa::P<CTmxProperty>>>();
    properties->push_back(property);
}

// The markup is copied into a new string, so two segments never share one; null stays null.
CTmxSegment& CTmxSegment::operator=(const CTmxSegment& other) {
    if (&other == this) return *this;
    text = other.text;
    markup = other.markup ? std::make_unique<std::string>(*other.markup) : nullptr;
    return *this;
}

// Empty markup allocates nothing, and getMarkup then gives the empty string.
void CTmxSegment::setRead(std::u16string readText, std::string readMarkup) {
    text = std::move(readText);
    markup = readMarkup.empty() ? nullptr : std::make_unique<std::string>(std::move(readMarkup));
}

// Setting the same text keeps the read markup; any other text drops it, so the writer falls back
// to the plain text.
void CTmxSegment::setText(const std::u16string& value) {
    if (value == text) return;
    text = value;
    markup.reset();
}

// A function-local static, so a reference can be returned when there is no markup.
const std::string& CTmxSegment::getMarkup() const {
    static const std::string none;
    return markup ? *markup : none;
}

// The property list and the segment copy deeply through their own copy operations.
vexa::P<CTmxTranslationUnitVariant> CTmxTranslationUnitVariant::clone() const {
    auto copy = vexa::makeObject<CTmxTranslationUnitVariant>();
    copy->properties = properties;
    copy->segment = segment;
    copy->language = language;
    return copy;
}

CTmxTranslationUnit::CTmxTranslationUnit(CTmxFile* document) : document(document) {}

// The first match wins when a unit holds two variants of one language; null when none matches.
vexa::P<CTmxTranslationUnitVariant> CTmxTranslationUnit::findVariant(const orv_lang::CLanguageID& language) const {
    for (const auto& variant : variants)
        if (variant->getLanguage().equals(language)) return variant;
    return nullptr;
}

// The new variant goes last, so findVariant still returns an earlier variant of the same language.
vexa::P<CTmxTranslationUnitVariant> CTmxTranslationUnit::addVariant(const std::u16string& text,
                                                                    const orv_lang::CLanguageID& language) {
    auto variant = vexa::makeObject<CTmxTranslationUnitVariant>();
    variant->setText(text);
    variant->setLanguage(language);
    variants.push_back(variant);
    return variant;
}

// In variant order, with duplicates and empty IDs kept.
std::vector<orv_lang::CLanguageID> CTmxTranslationUnit::collectLanguages() const {
    std::vector<orv_lang::CLanguageID> languages;
    languages.reserve(variants.size());
    for (const auto& variant : variants) languages.push_back(variant->getLanguage());
    return languages;
}

// Without a document the own language is returned even when it is empty.
orv_lang::CLanguageID CTmxTranslationUnit::getLanguage() const {
    if (!ownLanguage.isEmpty() || !document) return ownLanguage;
    return document->getSourceLanguage();
}

void CTmxTranslationUnit::assign(const CTmxTranslationUnit& other) {
    if (&other == this) return;
    properties = other.properties;
    // The resolved language is taken, so a copy keeps the document's source language at copy time
    // as its own and ignores later changes to it. The document pointer is not copied.
    ownLanguage = other.getLanguage();
    variants.clear();
    for (const auto& variant : other.variants) variants.push_back(variant->clone());
}

vexa::P<CTmxTranslationUnit> CTmxTranslationUnit::clone() const {
    auto copy = vexa::makeObject<CTmxTranslationUnit>(document);
    copy->assign(*this);
    return copy;
}

// Negative or too large, e.g. 99, gives "unknown".
std::u16string dataTypeToString(int type) {
    return type >= 0 && size_t(type) < dataTypes.size() ? dataTypes[size_t(type)] : dataTypes[0];
}

std::u16string segmentTypeToString(int type) {
    return type >= 0 && size_t(type) < segmentTypes.size() ? segmentTypes[size_t(type)] : segmentTypes[0];
}

int dataTypeFromString(const std::u16string& text) { return indexIn(dataTypes, text); }

int segmentTypeFromString(const std::u16string& text) { return indexIn(segmentTypes, text); }

// "EN" matches as ISO 639-1 and "deu" as ISO 639-2. A language tag is tried only with exactly one
// dash: "en-us" gives en-US, while "x-y-z" and "de_DE" give the empty ID, and so does "*all*".
orv_lang::CLanguageID languageFromTmxString(const std::u16string& text) {
    if (text.empty()) return orv_lang::CLanguageID();
    vexa::String value = vexa::String::fromU16(text);
    orv_lang::CLanguageID language(value, orv_lang::ByISO639_1);
    if (language.isEmpty()) language.constructFromString(value, orv_lang::ByISO639_2);
    if (language.isEmpty()) {
        size_t dash = text.find(u'-');
        if (dash != std::u16string::npos && text.find(u'-', dash + 1) == std::u16string::npos)
            language.constructFromString(value, orv_lang::ByLanguageTag);
    }
    // A fresh default ID rather than the one that failed to parse.
    if (language.isEmpty()) return orv_lang::CLanguageID();
    return language;
}

// The empty ID and "*all*" thus round-trip to each other.
std::u16string languageToTmxString(const orv_lang::CLanguageID& language) {
    if (language.isEmpty()) return u"*all*";
    return core::languageIDToString(language);
}

}  // namespace plv::formats::tmx
