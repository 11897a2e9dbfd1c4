/*
 * Reads and writes GLO glossary tables. CGloFileLanguages parses the header's cells into
 * SGloColumns. loadFromFile asks an installed IGloSettingsSource for the source and target column
 * and a codec, decodes every cell into a CGloFileTranslation, and replaces the project's state
 * only at the end. Each term keeps one text per column and maps source and target onto the owner's
 * two column indices. saveToFile writes the stored header numbers back and encodes each cell,
 * refusing unwritable text or unnumbered languages before the file is saved, while assign turns
 * any project into a table.
 */
#include "formats/glo/GloFileProject.h"

#include <algorithm>
#include <cstdlib>

#include "formats/core/LanguageFileHelpers.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/text/IniFile.h"
#include "formats/text/TextFile.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::glofile {

namespace {

wxString wx(const std::u16string& text) {
    return vexa::toWxString(vexa::String::fromU16(text));
}

std::u16string u16(const wxString& text) {
    return vexa::fromWxString(text).toU16();
}

wxFileName nativeName(vexa::IURI* uri) {
    return wxFileName(vexa::toWxString(core::localPathOf(uri)));
}

// As strtol reads a decimal number: leading white space, an optional sign,
// the digits that follow; no digits give 0.
int32_t numberOf(const wxString& text) {
    const std::string narrow = text.ToStdString();
    long long value = std::strtoll(narrow.c_str(), nullptr, 10);
    // Examples: "  -5x" gives -5 and "x" gives 0; a value past the int32 range, such as
    // 9999999999, is clamped to INT32_MAX rather than wrapped.
    return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Looks up the installed settings service. Without it neither loading nor a save that needs a
// codec can go on, so a CProjectException is raised.
vexa::P<IGloSettingsSource> settingsSource(core::IProject* project) {
    vexa::P<IGloSettingsSource> source = vexa::get<IGloSettingsSource>();
    if (!source) throw core::CProjectException(project, vexa::String("No settings dialog is installed for GLO files."));
    return source;
}

// Names a language in messages, showing an empty language as (none) rather than a blank.
std::u16string languageText(const orv_lang::CLanguageID& language) {
    std::u16string text = core::languageIDToString(language);
    return text.empty() ? u"(none)" : text;
}

// Localizes the message by key, with the English text as fallback, and replaces the placeholder
// with the value when one is given (an empty placeholder skips this). It always throws.
[[noreturn]] void refuse(core::IProject* project, const char* key, const char* english, const char* placeholder,
                         const std::u16string& value) {
    vexa::String message = vexa::localize(vexa::String(key), vexa::String(english));
    if (*placeholder) message = message.replace(vexa::String(placeholder), vexa::String::fromU16(value));
    throw core::CProjectException(project, message);
}

[[noreturn]] void refuseLanguage(core::IProject* project, const orv_lang::CLanguageID& language) {
    refuse(project, "plv.formats.glofile.CGloFileProject.language_without_number",
           "The language %LANGUAGE% has no Windows language number, so a GLO file cannot hold a column of it.",
           "%LANGUAGE%", languageText(language));
}

}  // namespace

// ---- columns ---------------------------------------------------------------------

SGloColumn SGloColumn::of(const orv_lang::CLanguageID& language) {
    SGloColumn column;
    column.language = language;
    // An empty language gets -1, so it is never numbered; a language whose locale id is 0 is not
    // numbered either.
    const int32_t lcid = language.isEmpty() ? -1 : language.getLCID();
    column.numbered = lcid > 0;
    // The locale id holds the primary number in its low 10 bits and the sub number above them:
    // 0x0407 gives primary 7 and sub 1, the header cell 7 1.
    column.primary = lcid & 0x3FF;
    column.sub = lcid >> 10;
    return column;
}

CGloFileLanguages::CGloFileLanguages(const vexa::P<vexa::IURI>& uri) {
    auto text = components::readTextFile(nativeName(uri.get()), components::CTextFile::encodingAuto);
    // An unreadable or empty file leaves the list empty; otherwise only the first line is parsed.
    if (text && text->getLineCount() > 0) *this = CGloFileLanguages(text->getLine(0));
}

CGloFileLanguages::CGloFileLanguages(const wxString& header) {
    size_t start = 0;
    // The <= lets the cell after the last TAB be visited; for a header ending in a TAB that cell
    // is empty and skipped.
    while (start <= header.length()) {
        size_t end = header.find('\t', start);
        if (end == wxString::npos) end = header.length();
        // Empty cells of the header are no columns.
        const wxString cell = header.substr(start, end - start);
        start = end + 1;
        // Because empty cells are skipped, columns count only the non-empty cells, so a header of
        // 7 1, TAB, TAB, 9 1 gives two columns.
        if (cell.empty()) continue;
        wxString parts[2];
        size_t found = 0, at = 0;
        // Takes at most two space-separated parts, ignoring runs of spaces: 7  1 gives 7 and 1,
        // and a lone 9 gives 9 plus an empty second part that reads as 0.
        while (found < 2 && at < cell.length()) {
            while (at < cell.length() && cell[at] == ' ') ++at;
            size_t partEnd = cell.find(' ', at);
            if (partEnd == wxString::npos) partEnd = cell.length();
            if (partEnd > at) parts[found++] = cell.substr(at, partEnd - at);
            at = partEnd;
        }
        SGloColumn column;
        column.primary = numberOf(parts[0]);
        column.sub = numberOf(parts[1]);
        // The language is built from the numbers as read, and primary and sub are kept so that
        // save writes them back unchanged.
        column.language = orv_lang::CLanguageID(column.primary, column.sub, orv_lang::ByLangID);
        columns.push_back(column);
    }
}

// A linear search for the first equal language; later duplicates are never found.
int32_t CGloFileLanguages::indexOf(const orv_lang::CLanguageID& language) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].language.equals(language)) return int32_t(i);
    return -1;
}

// ---- terms -----------------------------------------------------------------------

CGloFileTranslation::CGloFileTranslation(CGloFileProject* project) : CTranslationBase(project), owner(project) {}

void CGloFileTranslation::setCell(size_t column, const std::u16string& text) {
    // Past the end, an empty text is dropped instead of growing the vector, since getCell already
    // returns empty for missing cells. A non-empty text grows it, leaving empty cells in between.
    if (column >= cells.size()) {
        if (text.empty()) return;
        cells.resize(column + 1);
    }
    cells[column] = text;
}

// Goes through the owner's current column list, first match only, so a column added at load is
// reachable here too.
std::u16string CGloFileTranslation::getText(const orv_lang::CLanguageID& language) {
    const auto& columns = owner->getColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].language.equals(language)) return getCell(i);
    return std::u16string();
}

void CGloFileTranslation::setText(const orv_lang::CLanguageID& language, const std::u16string& text) {
    const auto& columns = owner->getColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].language.equals(language)) {
            setCell(i, text);
            return;
        }
    }
}

// With no columns there is no column index to use, so the text is empty and setDefaultText ignores
// writes.
std::u16string CGloFileTranslation::getDefaultText() {
    return owner->getColumns().empty() ? std::u16string() : getCell(owner->getSourceColumn());
}

void CGloFileTranslation::setDefaultText(const std::u16string& text) {
    if (!owner->getColumns().empty()) setCell(owner->getSourceColumn(), text);
}

std::u16string CGloFileTranslation::getTranslation() {
    return owner->getColumns().empty() ? std::u16string() : getCell(owner->getTargetColumn());
}

void CGloFileTranslation::setTranslation(const std::u16string& text) {
    if (!owner->getColumns().empty()) setCell(owner->getTargetColumn(), text);
}

// The cells are copied first, then assign(this) copies the base properties such as the id; the
// copy points to the same owner.
vexa::P<core::ITranslation> CGloFileTranslation::clone() {
    auto copy = vexa::makeObject<CGloFileTranslation>(owner);
    copy->cells = cells;
    copy->assign(this);
    return copy;
}

// ---- the table -------------------------------------------------------------------

CGloFileProject::CGloFileProject() = default;
CGloFileProject::~CGloFileProject() = default;

vexa::P<core::ITranslation> CGloFileProject::getTranslationAt(int32_t index) {
    // at() throws for an index out of range, including a negative one converted to a huge size_t.
    return translations.at(size_t(index));
}

void CGloFileProject::loadFromFile(const vexa::P<vexa::IURI>& uri) {
    // Everything is read and asked first and taken over at the end: a file
    // that cannot be read, or a cancelled question, must not leave an empty
    // table that a later save would write over the real file.
    auto text = components::readTextFile(nativeName(uri.get()), components::CTextFile::encodingAuto);
    if (!text || text->getLineCount() == 0) throw core::CExceptionErrorLoadingFile(uri.get());
    const CGloFileLanguages header(text->getLine(0));
    // A header with no non-empty cell names no language, so the file is not taken as a table.
    if (header.getCount() == 0) throw core::CExceptionErrorLoadingFile(uri.get());

    std::vector<orv_lang::CLanguageID> languages;
    for (int32_t i = 0; i < header.getCount(); ++i) languages.push_back(header.getAt(i));
    SGloSettings chosen;
    vexa::P<IGloSettingsSource> source = settingsSource(this);
    // The user chooses from the header's languages; a cancel throws before any state changes.
    if (!source->askSettings(languages, chosen)) throw core::CExceptionCancelled();
    const int32_t sourceIndex = header.indexOf(chosen.source);
    // The source must be one of the header's columns; only the target may be new.
    if (sourceIndex < 0) throw core::CExceptionErrorLoadingFile(uri.get());

    std::vector<SGloColumn> readColumns = header.getColumns();
    int32_t targetIndex = header.indexOf(chosen.target);
    // A target missing from the header becomes an extra column at the end, empty for every term. A
    // language without a number is refused here, before any state changes, so no column is made
    // that save would refuse.
    if (targetIndex < 0) {
        SGloColumn added = SGloColumn::of(chosen.target);
        if (!added.numbered) refuseLanguage(this, chosen.target);
        readColumns.push_back(added);
        targetIndex = int32_t(readColumns.size() - 1);
    }

    std::vector<vexa::P<core::ITranslation>> terms;
    terms.reserve(size_t(text->getLineCount()));
    for (int32_t i = 1, n = text->getLineCount(); i < n; ++i) {
        auto term = vexa::makeObject<CGloFileTranslation>(this);
        term->setId(u16(wxString::Format(wxS("line: %d"), i)));
        const wxString line = text->getLine(i);
        size_t start = 0, column = 0;
        // An empty line gives a term with no cells. The <= keeps the cell after a trailing TAB,
        // though setCell drops it when it is empty and beyond the cells so far.
        while (!line.empty() && start <= line.length()) {
            size_t end = line.find('\t', start);
            if (end == wxString::npos) end = line.length();
            wxString cell = line.substr(start, end - start);
            // Cells are decoded with the chosen codec; without one they are kept as they are.
            if (chosen.codec) cell = chosen.codec->decode(cell);
            term->setCell(column++, u16(cell));
            start = end + 1;
        }
        terms.push_back(term);
    }

    // Only now, with every step done, is the project's state replaced.
    translations = std::move(terms);
    columns = std::move(readColumns);
    sourceColumn = size_t(sourceIndex);
    targetColumn = size_t(targetIndex);
    codec = chosen.codec;
    setSourceLanguage(chosen.source);
    setTargetLanguage(chosen.target);
}

void CGloFileProject::loadFromStream(const vexa::P<vexa::IInStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CGloFileProject::loadFromStream"));
}

void CGloFileProject::saveToFile(const vexa::P<vexa::IURI>& uri) {
    // The checks come first, so nothing is written for a table with no columns or with a language
    // that has no number.
    if (columns.empty())
        refuse(this, "plv.formats.glofile.CGloFileProject.no_languages",
               "The table has no languages, so it cannot be saved as a GLO file.", "", u"");
    for (const SGloColumn& column : columns)
        if (!column.numbered) refuseLanguage(this, column.language);
    // A codec chosen at load or at an earlier save is reused. Only a table without one asks, and
    // the answer is kept for later saves.
    if (!codec) {
        vexa::P<core::IStringCodec> chosen;
        vexa::P<IGloSettingsSource> source = settingsSource(this);
        if (!source->askCodec(chosen)) throw core::CExceptionCancelled();
        codec = chosen;
    }

    auto text = vexa::makeObject<components::CTextFile>();
    wxString header;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) header += '\t';
        // The header uses the stored numbers, not the language's own, so numbers read from the
        // file are written back as they were.
        header += wxString::Format(wxS("%i %i"), columns[i].primary, columns[i].sub);
    }
    text->addLine(header);
    // A refusal inside this loop throws before text->save, so the file on disk stays as it was.
    for (const auto& translation : translations) {
        auto* term = dynamic_cast<CGloFileTranslation*>(translation.get());
        // Writes at least one cell per column plus every extra cell a term holds, so no text is
        // dropped; missing cells come out empty.
        const size_t count = std::max(columns.size(), term ? term->getCellCount() : 0);
        wxString line;
        for (size_t i = 0; i < count; ++i) {
            wxString cell = wx(term ? term->getCell(i) : std::u16string());
            // The check below runs on the encoded text, so a codec that escapes TABs and line
            // breaks lets such text through.
            if (codec) cell = codec->encode(cell);
            // Cells are cut at TABs and lines at line breaks, and nothing
            // escapes them unless the codec does.
            if (cell.find_first_of(wxS("\t\r\n")) != wxString::npos)
                refuse(this, "plv.formats.glofile.CGloFileProject.unwritable_text",
                       "The entry '%ID%' holds a tab or a line break, which a GLO file cannot hold with the chosen "
                       "escaping.",
                       "%ID%", translation->getId());
            if (i) line += '\t';
            line += cell;
        }
        text->addLine(line);
    }
    // Always saved as UTF-16 little endian, whatever encoding the file was read in.
    text->save(nativeName(uri.get()), components::CTextFile::encodingUTF16LittleEndian);
}

void CGloFileProject::saveToStream(const vexa::P<vexa::IOutStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CGloFileProject::saveToStream"));
}

void CGloFileProject::assign(const vexa::P<core::IProject>& other) {
    CProjectBase::assign(other);
    translations.clear();
    // A null other leaves no entries, and the columns stay as they were.
    if (!other) return;
    auto* table = dynamic_cast<CGloFileProject*>(other.get());
    if (table) {
        // The codec is not taken over: this project keeps its own, and save asks when it has none.
        columns = table->columns;
        sourceColumn = table->sourceColumn;
        targetColumn = table->targetColumn;
    } else {
        // Another format's project becomes a table of its source and target
        // language, so that Save As writes every entry.
        columns = {SGloColumn::of(other->getSourceLanguage()), SGloColumn::of(other->getTargetLanguage())};
        sourceColumn = 0;
        targetColumn = 1;
    }
    for (int32_t i = 0, n = other->getTranslationCount(); i < n; ++i) {
        vexa::P<core::ITranslation> from = other->getTranslationAt(i);
        auto term = vexa::makeObject<CGloFileTranslation>(this);
        // A GLO term brings every cell; any other term gets only what the base assign copies.
        if (auto* fromTerm = dynamic_cast<CGloFileTranslation*>(from.get())) term->cells = fromTerm->cells;
        term->assign(from);
        translations.push_back(term);
    }
}

vexa::P<core::IProject> CGloFileProject::clone() {
    // A fresh project assigned from this one gets its own terms; the codec is not carried over.
    auto copy = newGloFileProject();
    copy->assign(this);
    return copy;
}

vexa::P<CGloFileProject> newGloFileProject() {
    return vexa::makeObject<CGloFileProject>();
}

}  // namespace plv::formats::glofile
