// The project of a TMX file: one entry per translation unit. The file holds
// texts in any number of languages; the entries show the variant of the
// project's source language as default text and that of its target language
// as translation, and edits go straight into the document's variants.
#pragma once

#include <vector>

#include "core/GuidConstant.h"
#include "formats/core/ProjectBase.h"
#include "formats/core/TranslationBase.h"
#include "formats/tmx/TmxFile.h"

namespace plv::formats::tmx {

class CTmxTranslation;

class CTmxProject : public core::CProjectBase {
public:
    static inline constinit core::CGuidConstant formatGuid{"03E5287E-E604-456a-AA01-A5D90D4D519B"};

    CTmxProject();
    ~CTmxProject() override;

    // Reads the whole file, asks for the languages, then takes it over. A
    // file that cannot be read raises the error with its cause, a cancelled
    // question CExceptionCancelled; either way the project stays as it was.
    void loadFromFile(const vexa::P<vexa::IURI>& uri) override;
    void loadFromStream(const vexa::P<vexa::IInStream>& stream) override;
    void saveToFile(const vexa::P<vexa::IURI>& uri) override;
    void saveToStream(const vexa::P<vexa::IOutStream>& stream) override;
    vexa::P<vexa::IGUID> getFormatGuid() override { return formatGuid.get(); }
    int32_t getTranslationCount() override { return int32_t(translations.size()); }
    vexa::P<core::ITranslation> getTranslationAt(int32_t index) override;
    vexa::String getDefaultFileName() override { return vexa::String(); }
    // The properties, and from a project of another format one unit per entry
    // with its default text in the source and its translation in the target
    // language, so that a file saved as TMX holds the texts.
    void assign(const vexa::P<core::IProject>& other) override;
    vexa::P<core::IProject> clone() override;
    // Translations and document stay: the file is the project.
    void clear() override {}

    const vexa::P<CTmxFile>& getDocument() const { return document; }

private:
    // The languages the user chose, then the entries over the document.
    void takeOver(const vexa::P<CTmxFile>& loaded);
    void prepareSave();

    vexa::P<CTmxFile> document;
    std::vector<vexa::P<CTmxTranslation>> translations;
};

class CTmxTranslation : public core::CTranslationBase {
public:
    CTmxTranslation(CTmxProject* project, const vexa::P<CTmxTranslationUnit>& unit);

    // The variants of the project's languages at the time of the call; one
    // that is missing is added with an empty text (which is not written).
    std::u16string getDefaultText() override;
    void setDefaultText(const std::u16string& text) override;
    std::u16string getTranslation() override;
    void setTranslation(const std::u16string& text) override;
    bool isTranslated() override { return !getTranslation().empty(); }
    core::PlaceholderList getPlaceholders() override { return {}; }
    // A TMX entry has no earlier default text to compare with.
    std::u16string getDefaultTextDisplay() override { return getDefaultText(); }
    vexa::P<core::ITranslation> clone() override;

    const vexa::P<CTmxTranslationUnit>& getUnit() const { return unit; }

private:
    vexa::P<CTmxTranslationUnitVariant> variantOf(const orv_lang::CLanguageID& language);

    CTmxProject* owner;
    vexa::P<CTmxTranslationUnit> unit;
};

vexa::P<core::IProject> newTmxProject();

}  // namespace plv::formats::tmx
