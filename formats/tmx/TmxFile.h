// A TMX 1.4 document: the header's values and properties and the translation
// units of the body. What else a file holds (notes, attributes of "tu", other
// attributes of "tuv" and "prop") is not kept; inline markup of a segment is
// kept until its text is changed.
#pragma once

#include <string>
#include <vector>

#include "formats/tmx/TmxUnits.h"
#include "framework/services/Stream.h"
#include "framework/services/URI.h"

namespace plv::formats::tmx {

class CTmxFile : public vexa::CObject {
public:
    CTmxFile();

    // Fill an empty document. A file that cannot be opened or is not XML
    // raises the framework's error with its cause; what was read before the
    // error is of no use and the caller drops the document.
    void read(vexa::IURI* uri);
    void read(vexa::IInStream* stream);
    // Replaces the file through the saving helper: on any error the file is
    // left as it was and the error is raised.
    void write(vexa::IURI* uri) const;
    void write(vexa::IOutStream* stream) const;
    // The whole file's text, UTF-8.
    std::string print() const;

    int getUnitCount() const { return int(units.size()); }
    const vexa::P<CTmxTranslationUnit>& getUnitAt(int index) const { return units[size_t(index)]; }
    void addUnit(const vexa::P<CTmxTranslationUnit>& unit) { units.push_back(unit); }
    // The distinct languages of all variants, ordered by their "ll-CC" text.
    std::vector<orv_lang::CLanguageID> collectLanguages() const;

    const orv_lang::CLanguageID& getSourceLanguage() const { return sourceLanguage; }
    void setSourceLanguage(const orv_lang::CLanguageID& language) { sourceLanguage = language; }
    const orv_lang::CLanguageID& getAdminLanguage() const { return adminLanguage; }
    const std::u16string& getCreationTool() const { return creationTool; }
    void setCreationTool(const std::u16string& text) { creationTool = text; }
    const std::u16string& getCreationToolVersion() const { return creationToolVersion; }
    void setCreationToolVersion(const std::u16string& text) { creationToolVersion = text; }
    const std::u16string& getVersion() const { return version; }
    int getSegmentType() const { return segmentType; }
    int getDataType() const { return dataType; }
    const std::u16string& getMemoryFormat() const { return memoryFormat; }
    const CTmxPropertyList& getProperties() const { return properties; }

private:
    friend class CTmxReader;

    std::u16string version;
    std::u16string creationTool;
    std::u16string creationToolVersion;
    int segmentType = -1;
    std::u16string memoryFormat;
    orv_lang::CLanguageID adminLanguage;
    orv_lang::CLanguageID sourceLanguage;
    int dataType = -1;
    CTmxPropertyList properties;
    std::vector<vexa::P<CTmxTranslationUnit>> units;
};

vexa::P<CTmxFile> newTmxFile();

}  // namespace plv::formats::tmx
