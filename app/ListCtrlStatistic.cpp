/*
 * Works out the figures for the statistics dialog and shows them in a two-column report list.
 * computeStatistic goes over every entry of the project once, adding up code points, spaces, words
 * and the results of the translated and untranslated filters, then divides for standard lines.
 * CListCtrlStatistic puts one labelled row per figure in ERow order, and updateStatistic writes
 * the computed values into the second column. Until setProject has given it a project, every value
 * is 0.
 */
#include "app/ListCtrlStatistic.h"

#include "core/TranslationFilters.h"
#include "formats/core/IProject.h"
#include "framework/core/Create.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

wxString label(const char* key, const char* english) {
    return vexa::localizeWx(vexa::String(key), vexa::String(english));
}

// A low (trailing) UTF-16 surrogate lies in 0xDC00 to 0xDFFF; a high (leading) one, below, lies in
// 0xD800 to 0xDBFF.
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

int64_t countCodePoints(std::u16string_view text) {
    int64_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A low surrogate right after a high one finishes a character already counted.
        if (i > 0 && isLowSurrogate(text[i]) && isHighSurrogate(text[i - 1])) continue;
        ++count;
    }
    return count;
}

int64_t countWords(std::u16string_view text) {
    int64_t count = 0;
    bool inWord = false;
    for (char16_t unit : text) {
        // Only spaces and line feeds split words, so tabs and carriage returns stay inside a word.
        const bool delimiter = unit == u' ' || unit == u'\n';
        // A word is counted at its first unit. "a  b\nc" gives 3: one each at a, b and c.
        if (!delimiter && !inWord) ++count;
        inWord = !delimiter;
    }
    return count;
}

CStatisticFigures computeStatistic(core::IProject* project, int32_t charactersPerStandardLine) {
    CStatisticFigures figures;
    if (!project) return figures;
    auto translatedFilter = vexa::makeObject<filter::CTranslationFilterTranslated>();
    auto untranslatedFilter = vexa::makeObject<filter::CTranslationFilterUntranslated>();
    for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
        vexa::P<core::ITranslation> entry = project->getTranslationAt(i);
        const std::u16string text = entry->getTranslation();
        const int64_t characters = countCodePoints(text);
        // Only U+0020 counts as a blank, so line feeds stay in the count without spaces.
        int64_t blanks = 0;
        for (char16_t unit : text)
            if (unit == u' ') ++blanks;
        figures.words += countWords(text);
        figures.charactersWithSpaces += characters;
        figures.charactersWithoutSpaces += characters - blanks;
        // The two filters are tested separately, so one entry may count as translated,
        // untranslated, both or neither.
        if (translatedFilter->matches(entry)) ++figures.translated;
        if (untranslatedFilter->matches(entry)) ++figures.untranslated;
        if (!entry->isVisible()) ++figures.hidden;
        ++figures.entries;
    }
    // Whole lines only: 125 characters at 50 per line gives 2, and the rest is dropped.
    if (figures.charactersWithSpaces > 0 && charactersPerStandardLine > 0)
        figures.standardLines = figures.charactersWithSpaces / charactersPerStandardLine;
    return figures;
}

CListCtrlStatistic::CListCtrlStatistic(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                       long /*style*/, const wxValidator& validator, const wxString& name)
    : wxListCtrl(parent, id, position, size, wxLC_REPORT, validator, name) {
    InsertColumn(0, label("plv.CListCtrlStatistic.Column.Name", "Name"), wxLIST_FORMAT_LEFT, 220);
    InsertColumn(1, label("plv.CListCtrlStatistic.Column.Count", "Count"), wxLIST_FORMAT_RIGHT, wxLIST_AUTOSIZE);

    wxString standardLines =
        label("plv.CListCtrlStatistic.standard_lines_with_spaces", "Standard lines (%CHARACTERCOUNT% characters with spaces)");
    standardLines.Replace("%CHARACTERCOUNT%", wxString::Format("%d", charactersPerStandardLine));
    // Each label is inserted at the next row, so this order must follow ERow, whose values are the
    // row numbers updateStatistic writes to.
    const wxString labels[] = {
        label("plv.CListCtrlStatistic.characters_with_spaces", "Characters (with spaces)"),
        label("plv.CListCtrlStatistic.characters_without_spaces", "Characters (without spaces)"),
        label("plv.CListCtrlStatistic.words", "Words"),
        standardLines,
        label("plv.CListCtrlStatistic.entries", "Entries"),
        label("plv.CListCtrlStatistic.translated", "Translated"),
        label("plv.CListCtrlStatistic.untranslated", "Untranslated"),
        label("plv.CListCtrlStatistic.hidden", "Hidden"),
    };
    for (const wxString& text : labels) InsertItem(GetItemCount(), text);
}

void CListCtrlStatistic::updateStatistic() {
    const CStatisticFigures figures = computeStatistic(project, charactersPerStandardLine);
    // Each value is paired with its row by name, so the order of this list does not matter.
    const std::pair<long, int64_t> values[] = {
        {rowWords, figures.words},
        {rowStandardLines, figures.standardLines},
        {rowCharactersWithSpaces, figures.charactersWithSpaces},
        {rowCharactersWithoutSpaces, figures.charactersWithoutSpaces},
        {rowEntries, figures.entries},
        {rowTranslated, figures.translated},
        {rowUntranslated, figures.untranslated},
        {rowHidden, figures.hidden},
    };
    for (const auto& [row, value] : values)
        SetItem(row, valueColumn, wxString::Format("%lld", static_cast<long long>(value)));
}

}  // namespace plv
