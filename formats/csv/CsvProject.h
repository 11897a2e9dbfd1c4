// The project of a tab-separated CSV export: a header line that names the
// source and target language by their Windows language numbers, then one
// line per string with its id, source text and translation. Nothing is
// quoted or escaped.
#pragma once

#include <string>
#include <vector>

#include "core/GuidConstant.h"
#include "formats/core/ProjectBase.h"
#include "formats/core/TranslationBase.h"

namespace plv::components {
class CTextFile;
}

namespace plv::formats::csvfile {

class CCsvPassoloFileProject;

class CCsvPassoloFileTranslation : public core::CTranslationBase {
public:
    explicit CCsvPassoloFileTranslation(CCsvPassoloFileProject* owner);

    // None: the format has no placeholder collector.
    core::PlaceholderList getPlaceholders() override { return {}; }
    vexa::P<core::ITranslation> clone() override;

    // The fields of the line after the translation, TABs between them, as
    // they were read; written back after it.
    const std::u16string& getFurtherFields() const { return furtherFields; }
    void setFurtherFields(const std::u16string& fields) { furtherFields = fields; }

private:
    std::u16string furtherFields;
};

class CCsvPassoloFileProject : public core::CProjectBase {
public:
    static inline constinit core::CGuidConstant formatGuid{"02A256B4-9DAE-4534-BE5D-A95C62DA4FDF"};
    static inline constinit core::CGuidConstant idFilterGuid{"A87DF501-80A6-4493-983D-DA8D66E2C4EF"};

    // A file that cannot be read raises CExceptionErrorLoadingFile with the
    // reason, and the project is left as it was. The header's tag, its
    // language numbers and the fields after the languages and after each
    // translation are kept to be written back.
    void loadFromFile(const vexa::P<vexa::IURI>& uri) override;
    void loadFromStream(const vexa::P<vexa::IInStream>& stream) override;
    // A TAB, CR or LF in an id or text, or a language without a Windows
    // language number, is refused with CProjectException before anything
    // is written; the file is replaced only once it is wholly written, and
    // a failure raises the error.
    void saveToFile(const vexa::P<vexa::IURI>& uri) override;
    void saveToStream(const vexa::P<vexa::IOutStream>& stream) override;
    vexa::P<vexa::IGUID> getFormatGuid() override { return formatGuid.get(); }
    int32_t getTranslationCount() override { return int32_t(entries.size()); }
    vexa::P<core::ITranslation> getTranslationAt(int32_t index) override;
    vexa::String getDefaultFileName() override { return vexa::String(); }
    // The base tree and a tree of the ids split at "/".
    std::vector<vexa::P<core::ITranslationFilter>> getFilters() override;
    // The properties and a copy of every entry of the other project.
    void assign(const vexa::P<core::IProject>& other) override;
    vexa::P<core::IProject> clone() override;
    void clear() override { entries.clear(); }

    // Reads a file already in memory, as loadFromFile does; the second form
    // its lines already decoded.
    void read(vexa::IURI* uri, const std::string& bytes);
    void read(components::CTextFile& text);

private:
    // The numbers a language is written with: those read for it while it
    // is still the language read, else its own.
    std::u16string languageField(const orv_lang::CLanguageID& language, const wchar_t* which,
                                 const std::u16string& readField);
    void checkTexts();

    std::vector<vexa::P<core::ITranslation>> entries;
    // The header as read: its tag, the two language fields and what follows
    // them (TABs included). A project not read writes the tag the format's
    // probe recognises.
    std::u16string headerTag;
    std::u16string sourceField;
    std::u16string targetField;
    std::u16string furtherHeaderFields;
};

}  // namespace plv::formats::csvfile
