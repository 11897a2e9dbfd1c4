// The parts of a TMX document: properties, segments, language variants and
// translation units, and the tables of segment and data types.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Create.h"
#include "framework/core/Object.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace plv::formats::tmx {

class CTmxFile;

class CTmxProperty : public vexa::CObject {
public:
    CTmxProperty() = default;
    CTmxProperty(const std::u16string& type, const std::u16string& value) : type(type), value(value) {}

    vexa::P<CTmxProperty> clone() const { return vexa::makeObject<CTmxProperty>(type, value); }

    std::u16string type;
    std::u16string value;
};

// Held by value, and empty without an allocation: most units and variants
// have no properties, and a file holds many thousands of them.
class CTmxPropertyList {
public:
    CTmxPropertyList() = default;
    // Copies are deep: each holder edits its own properties.
    CTmxPropertyList(const CTmxPropertyList& other) { assign(other); }
    CTmxPropertyList& operator=(const CTmxPropertyList& other) {
        assign(other);
        return *this;
    }
    void assign(const CTmxPropertyList& other);
    void add(const vexa::P<CTmxProperty>& property);
    bool empty() const { return !properties || properties->empty(); }
    const vexa::P<CTmxProperty>* begin() const { return properties ? properties->data() : nullptr; }
    const vexa::P<CTmxProperty>* end() const { return properties ? properties->data() + properties->size() : nullptr; }

private:
    std::unique_ptr<std::vector<vexa::P<CTmxProperty>>> properties;
};

// A variant's text. Inline markup (tags, placeholders) lives in the element's
// children; the text shown is the first text child, and the children are
// written back as read until the text is changed.
class CTmxSegment {
public:
    CTmxSegment() = default;
    CTmxSegment(const CTmxSegment& other) { *this = other; }
    CTmxSegment& operator=(const CTmxSegment& other);

    // What the reader found: the text, and the element's content as written
    // (UTF-8) when it held more than one text; empty otherwise.
    void setRead(std::u16string readText, std::string readMarkup);
    const std::u16string& getText() const { return text; }
    void setText(const std::u16string& value);
    const std::string& getMarkup() const;

private:
    std::u16string text;
    // Only the few segments with inline markup hold it.
    std::unique_ptr<std::string> markup;
};

class CTmxTranslationUnitBase : public vexa::CObject {
public:
    CTmxPropertyList properties;
};

class CTmxTranslationUnitVariant : public CTmxTranslationUnitBase {
public:
    const std::u16string& getText() const { return segment.getText(); }
    void setText(const std::u16string& text) { segment.setText(text); }
    const orv_lang::CLanguageID& getLanguage() const { return language; }
    void setLanguage(const orv_lang::CLanguageID& value) { language = value; }
    const CTmxSegment& getSegment() const { return segment; }
    CTmxSegment& getSegment() { return segment; }
    vexa::P<CTmxTranslationUnitVariant> clone() const;

private:
    CTmxSegment segment;
    orv_lang::CLanguageID language;
};

class CTmxTranslationUnit : public CTmxTranslationUnitBase {
public:
    // The document is not counted: it owns its units.
    explicit CTmxTranslationUnit(CTmxFile* document);

    // Same language and same country: "de" does not match "de-DE".
    vexa::P<CTmxTranslationUnitVariant> findVariant(const orv_lang::CLanguageID& language) const;
    vexa::P<CTmxTranslationUnitVariant> addVariant(const std::u16string& text, const orv_lang::CLanguageID& language);
    std::vector<orv_lang::CLanguageID> collectLanguages() const;
    // The unit's own language, else the document's source language.
    orv_lang::CLanguageID getLanguage() const;
    void setOwnLanguage(const orv_lang::CLanguageID& language) { ownLanguage = language; }
    const orv_lang::CLanguageID& getOwnLanguage() const { return ownLanguage; }
    void assign(const CTmxTranslationUnit& other);
    // A copy of the same document that the document does not hold.
    vexa::P<CTmxTranslationUnit> clone() const;

    std::vector<vexa::P<CTmxTranslationUnitVariant>> variants;

private:
    orv_lang::CLanguageID ownLanguage;
    CTmxFile* document;
};

// Table lookups; an index outside the table gives "unknown" and "block".
std::u16string dataTypeToString(int type);
std::u16string segmentTypeToString(int type);
// Ignoring case; -1 for a text that is not in the table.
int dataTypeFromString(const std::u16string& text);
int segmentTypeFromString(const std::u16string& text);
// ISO 639-1, then ISO 639-2, then "ll-CC", ignoring case; the empty ID for
// anything else, "*all*" included.
orv_lang::CLanguageID languageFromTmxString(const std::u16string& text);
// "*all*" for the empty ID, else "ll-CC", "ll" or "CC" (not lower-cased).
std::u16string languageToTmxString(const orv_lang::CLanguageID& language);

}  // namespace plv::formats::tmx
