// GLO glossary tables: a header line naming the language of every column by
// its Windows primary and sub-language numbers, then one TAB-separated line
// per term. The user picks a source and a target column; every other column,
// and every cell beyond the header's columns, is kept and written back.
#pragma once

#include <string>
#include <vector>

#include "core/GuidConstant.h"
#include "formats/core/ProjectBase.h"
#include "formats/core/TranslationBase.h"
#include "formats/glo/GloSettings.h"

namespace plv::formats::glofile {

class CGloFileProject;

// One column: its language and the numbers the header names it by, kept as
// read so that a language the tables do not know is written back unchanged.
struct SGloColumn {
    orv_lang::CLanguageID language;
    int32_t primary = 0;
    int32_t sub = 0;
    // False for a language that has no Windows number: such a column cannot
    // be written.
    bool numbered = true;

    // A new column of the language, numbered from its locale id.
    static SGloColumn of(const orv_lang::CLanguageID& language);
};

// The languages of a file's header line, in column order; empty for an
// unreadable or empty file.
class CGloFileLanguages : public vexa::CObject {
public:
    explicit CGloFileLanguages(const vexa::P<vexa::IURI>& uri);
    // From the header line itself.
    explicit CGloFileLanguages(const wxString& header);

    int32_t getCount() const { return int32_t(columns.size()); }
    orv_lang::CLanguageID getAt(int32_t index) const { return columns.at(size_t(index)).language; }
    // The first column of the language, -1 when none.
    int32_t indexOf(const orv_lang::CLanguageID& language) const;
    bool contains(const orv_lang::CLanguageID& language) const { return indexOf(language) != -1; }
    const std::vector<SGloColumn>& getColumns() const { return columns; }

private:
    std::vector<SGloColumn> columns;
};

// A term: one text per column, so that two columns of one language (or of
// languages the tables do not know) keep their own texts.
class CGloFileTranslation : public core::CTranslationBase {
public:
    explicit CGloFileTranslation(CGloFileProject* project);

    // The text of the first column of the language; empty when there is none.
    std::u16string getText(const orv_lang::CLanguageID& language);
    // Into the first column of the language; nothing when there is none.
    void setText(const orv_lang::CLanguageID& language, const std::u16string& text);
    std::u16string getCell(size_t column) const { return column < cells.size() ? cells[column] : std::u16string(); }
    void setCell(size_t column, const std::u16string& text);
    size_t getCellCount() const { return cells.size(); }

    std::u16string getDefaultText() override;
    std::u16string getDefaultTextDisplay() override { return getDefaultText(); }
    void setDefaultText(const std::u16string& text) override;
    std::u16string getTranslation() override;
    void setTranslation(const std::u16string& text) override;
    bool isTranslated() override { return !getTranslation().empty(); }
    core::PlaceholderList getPlaceholders() override { return {}; }
    // Every column, not only the source and the target.
    vexa::P<core::ITranslation> clone() override;

private:
    friend class CGloFileProject;

    CGloFileProject* owner;
    std::vector<std::u16string> cells;
};

class CGloFileProject : public core::CProjectBase {
public:
    static inline constinit core::CGuidConstant formatGuid{"7366E2AD-FBB5-4be9-B14E-03511836B98B"};

    CGloFileProject();
    ~CGloFileProject() override;

    // Reads the file, then asks for the columns and the escaping. An
    // unreadable file or one whose header names no language raises
    // CExceptionErrorLoadingFile, a cancelled question CExceptionCancelled;
    // either way the project stays as it was.
    void loadFromFile(const vexa::P<vexa::IURI>& uri) override;
    void loadFromStream(const vexa::P<vexa::IInStream>& stream) override;
    // Asks for the escaping when there is none yet (a cancelled question
    // raises CExceptionCancelled), then replaces the file through a temporary
    // one. A cell whose text would split a cell or a line, or a column whose
    // language has no number, is refused with a CProjectException naming it,
    // before anything is written.
    void saveToFile(const vexa::P<vexa::IURI>& uri) override;
    void saveToStream(const vexa::P<vexa::IOutStream>& stream) override;
    vexa::P<vexa::IGUID> getFormatGuid() override { return formatGuid.get(); }
    int32_t getTranslationCount() override { return int32_t(translations.size()); }
    vexa::P<core::ITranslation> getTranslationAt(int32_t index) override;
    vexa::String getDefaultFileName() override { return vexa::String(""); }
    // Properties and entries; from another format the table gets the two
    // columns of its source and target language, so that Save As builds a
    // whole file.
    void assign(const vexa::P<core::IProject>& other) override;
    vexa::P<core::IProject> clone() override;
    void clear() override { translations.clear(); }

    const std::vector<SGloColumn>& getColumns() const { return columns; }
    size_t getSourceColumn() const { return sourceColumn; }
    size_t getTargetColumn() const { return targetColumn; }
    vexa::P<core::IStringCodec> getCodec() const { return codec; }

private:
    std::vector<vexa::P<core::ITranslation>> translations;
    std::vector<SGloColumn> columns;
    size_t sourceColumn = 0;
    size_t targetColumn = 1;
    vexa::P<core::IStringCodec> codec;
};

vexa::P<CGloFileProject> newGloFileProject();

}  // namespace plv::formats::glofile
