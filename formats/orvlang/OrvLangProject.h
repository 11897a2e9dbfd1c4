// The project of an OrvLang language file: the file's entries as
// translations over the resources of an OrvLang document. Entries change the
// document as they are edited; saving writes the project's properties into
// the document and the document into the file.
#pragma once

#include <vector>

#include "core/GuidConstant.h"
#include "formats/core/ProjectBase.h"
#include "formats/orvlang/IFormat.h"
#include "formats/orvlang/OrvLangTranslation.h"

namespace plv::formats::orvlang {

class COrvLangProject : public core::CProjectBase {
public:
    static inline constinit core::CGuidConstant formatGuid{"F0D8F625-2EE3-4C84-96EC-BFBDD4946878"};
    static inline constinit core::CGuidConstant idFilterGuid{"04BE1544-6C9B-406D-A945-B764563CCF0F"};

    // No document until loadFromFile or assign gives it one.
    COrvLangProject();
    // Over a copy of the document given, sharing nothing with it.
    explicit COrvLangProject(parlavo::format::IFormat* original);
    ~COrvLangProject() override;

    // A file that cannot be read leaves the project as it was.
    void loadFromFile(const vexa::P<vexa::IURI>& uri) override;
    void loadFromStream(const vexa::P<vexa::IInStream>& stream) override;
    // A target language the file cannot name raises CProjectException before
    // anything changes; the file is replaced only once it is wholly written.
    void saveToFile(const vexa::P<vexa::IURI>& uri) override;
    void saveToStream(const vexa::P<vexa::IOutStream>& stream) override;
    vexa::P<vexa::IGUID> getFormatGuid() override { return formatGuid.get(); }
    int32_t getTranslationCount() override { return int32_t(translations.size()); }
    vexa::P<core::ITranslation> getTranslationAt(int32_t index) override;
    // The lower-case name, "-" and the target language: "myapp-de-DE".
    vexa::String getDefaultFileName() override;
    // The base tree and a tree of the entries' ids split at ".".
    std::vector<vexa::P<core::ITranslationFilter>> getFilters() override;
    // A new document with a map for each language of the other project and
    // one string entry per translation; visible, unmarked. Languages with the
    // same text would share one map, losing the default texts or the
    // translations: such a project is refused with CProjectException and
    // nothing changes.
    void assign(const vexa::P<core::IProject>& other) override;
    // A project over a copy of the document.
    vexa::P<core::IProject> clone() override;
    // The entries go; the document stays.
    void clear() override;

    // The languages are the document's locales. Setting one the file cannot
    // name (the neutral language, a country alone) raises CProjectException
    // and changes nothing. A language without a map gets one that follows
    // the source language with empty texts.
    void setSourceLanguage(const orv_lang::CLanguageID& language) override;
    orv_lang::CLanguageID getSourceLanguage() override;
    void setTargetLanguage(const orv_lang::CLanguageID& language) override;
    orv_lang::CLanguageID getTargetLanguage() override;

    // Makes the entries anew from the document's target map, paired with the
    // source map by id, and takes the file properties from the target map.
    // An inconsistent document raises an error and leaves the entries and
    // properties as they were.
    void buildTranslations(parlavo::format::IFormat* document);

    vexa::P<parlavo::format::IFormat> getDocument() { return document; }
    // Shared by every entry: the patterns are compiled once, not per entry.
    vexa::P<core::IPlaceholderCollector> getPlaceholderCollector() { return placeholderCollector; }
    vexa::P<core::ITranslationVerifier> getPlaceholderVerifier() { return placeholderVerifier; }

private:
    // A document without entries, source en-US, for a project that has none.
    vexa::P<parlavo::format::IFormat> requireDocument();
    vexa::P<parlavo::resource::CLocale> localeFor(const orv_lang::CLanguageID& language);

    vexa::P<parlavo::format::IFormat> document;
    std::vector<vexa::P<COrvLangTranslation>> translations;
    vexa::P<core::IPlaceholderCollector> placeholderCollector;
    vexa::P<core::ITranslationVerifier> placeholderVerifier;
};

vexa::P<core::IProject> newOrvLangProject();

}  // namespace plv::formats::orvlang
