// The figures of the statistics dialog for one project or component: the
// characters of the translations with and without blanks, words, standard
// lines, entries, translated, untranslated and hidden entries.
#pragma once

#include <cstdint>
#include <string_view>

#include <wx/listctrl.h>

namespace plv::core {
class IProject;
}

namespace plv {

// What the list shows, computed apart from the window.
struct CStatisticFigures {
    int64_t charactersWithSpaces = 0;
    int64_t charactersWithoutSpaces = 0;
    int64_t words = 0;
    int64_t standardLines = 0;
    int64_t entries = 0;
    int64_t translated = 0;
    int64_t untranslated = 0;
    int64_t hidden = 0;
};

// Characters are code points, so a character outside the basic plane counts
// once, as a translator sees it. A project may be null (all figures 0).
CStatisticFigures computeStatistic(core::IProject* project, int32_t charactersPerStandardLine);

// Tokens between blanks and line feeds; a tab belongs to its word.
int64_t countWords(std::u16string_view text);
int64_t countCodePoints(std::u16string_view text);

class CListCtrlStatistic : public wxListCtrl {
public:
    // Always a report list, whatever the style says.
    CListCtrlStatistic(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxLC_REPORT,
                       const wxValidator& validator = wxDefaultValidator,
                       const wxString& name = wxASCII_STR(wxListCtrlNameStr));

    // Stores the project without recomputing; the owner keeps it alive.
    void setProject(core::IProject* project) { this->project = project; }
    void updateStatistic();

    enum ERow : long {
        rowCharactersWithSpaces,
        rowCharactersWithoutSpaces,
        rowWords,
        rowStandardLines,
        rowEntries,
        rowTranslated,
        rowUntranslated,
        rowHidden,
    };

private:
    core::IProject* project = nullptr;
    const int32_t charactersPerStandardLine = 50;
    const int valueColumn = 1;
};

}  // namespace plv
