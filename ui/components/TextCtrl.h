// The editor in which the translator types a translation: a styled text
// control that underlines the words no dictionary of the text's language
// accepts, colours the entry's placeholders and offers spelling suggestions
// and "Add to dictionary" in its context menu.
#pragma once

#include <deque>

#include <wx/menu.h>
#include <wx/stc/stc.h>

#include "core/SpellChecker.h"
#include "core/WordExtractor.h"
#include "formats/core/ITranslation.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace plv::components {

class CTextCtrl : public wxStyledTextCtrl {
public:
    enum {
        idUndo = 6000,
        idRedo = 6001,
        idCut = 6002,
        idCopy = 6003,
        idPaste = 6004,
        idSelectAll = 6005,
        idAddToDictionary = 6006,
        idSuggestionFirst = 6007,
        idSuggestionLast = 6027,
    };
    static constexpr int maxSuggestions = 20;
    static constexpr int placeholderStyle = 2;
    static constexpr int misspellingIndicator = 2;

    CTextCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxSTCNameStr);
    ~CTextCtrl() override;

    void setSpellCheckEnabled(bool enabled);
    bool isSpellCheckEnabled() const { return spellMarking; }
    void setLanguage(const orv_lang::CLanguageID& language);
    // The entry is not owned; the caller keeps it alive while it is shown.
    void setText(core::ITranslation* entry);

    // Marks the whole text again: placeholders in their colour, misspelt
    // words with the indicator.
    void styleText();

    // The popup for a right click at a position of the text (the control's
    // own positions); the caller owns the menu. Remembers the word under the
    // position and its suggestions for the menu's commands.
    wxMenu* createContextMenu(int position);
    const wxArrayString& getSuggestions() const { return suggestions; }
    const wxString& getMenuWord() const { return menuWord; }
    int getMenuWordPosition() const { return menuWordPosition; }

    // Whether no checker of the language accepts the word.
    bool isMisspelled(const std::u16string& word);

private:
    void onStyleNeeded(wxStyledTextEvent& event);
    void onContextMenu(wxContextMenuEvent& event);
    void onEditCommand(wxCommandEvent& event);
    void onAddToDictionary(wxCommandEvent& event);
    void onSuggestion(wxCommandEvent& event);

    bool matchesPlaceholder(const std::u16string& word) const;
    void loadSpellCheckers();

    std::deque<vexa::P<core::ISpellChecker>> spellCheckers;
    bool spellMarking = false;
    orv_lang::CLanguageID language;
    wxString menuWord;
    int menuWordPosition = -1;
    wxArrayString suggestions;
    wxFont suggestionFont;
    core::ITranslation* entry = nullptr;
    // Counts UTF-8 bytes, as the control's positions do.
    vexa::P<CWordExtractor> wordExtractor;
    std::vector<std::u16string> placeholders;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace plv::components
