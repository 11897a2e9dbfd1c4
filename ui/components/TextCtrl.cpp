/*
 * Turns a styled text control into a spell-checking editor by using container lexing, so that
 * styleText does all the marking. On each style request it resets every position to style 0 and
 * clears the misspelling indicator. It then walks the extractor's words, colouring those that
 * match a placeholder and underlining those that every loaded checker rejects. setText loads the
 * entry's translation and its placeholder texts; setLanguage reloads the checker list;
 * setSpellCheckEnabled creates or drops the extractor. createContextMenu records the word under
 * the click, its position and its suggestions, and the menu handlers read these members back.
 */
#include "ui/components/TextCtrl.h"

#include <wx/settings.h>

#include <memory>

#include "core/ConfigManager.h"
#include "core/SpellCheckManager.h"
#include "framework/core/CharEncoding.h"
#include "framework/core/Create.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

std::u16string toU16(const wxString& text) {
    return vexa::fromWxString(text).toU16();
}

wxString toWx(const std::u16string& text) {
    return vexa::toWxString(vexa::String::fromU16(text));
}

wxString popupText(const char* item, const char* english) {
    return vexa::localizeWx(vexa::String("plv.components.CTextCtrl.popup.") + vexa::String(item),
                            vexa::String(english));
}

}  // namespace

wxBEGIN_EVENT_TABLE(CTextCtrl, wxStyledTextCtrl)
    EVT_MENU_RANGE(CTextCtrl::idUndo, CTextCtrl::idSelectAll, CTextCtrl::onEditCommand)
    EVT_MENU(CTextCtrl::idAddToDictionary, CTextCtrl::onAddToDictionary)
    EVT_MENU_RANGE(CTextCtrl::idSuggestionFirst, CTextCtrl::idSuggestionLast, CTextCtrl::onSuggestion)
    EVT_CONTEXT_MENU(CTextCtrl::onContextMenu)
wxEND_EVENT_TABLE()

CTextCtrl::CTextCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name)
    : wxStyledTextCtrl(parent, id, pos, size, style, name) {
    // No checkers are loaded until setLanguage, so styleText marks nothing before that call.
    language.constructNeutral();
    // The owner does all the styling, asked for through the notification.
    SetLexer(wxSTC_LEX_CONTAINER);
    Bind(wxEVT_STC_STYLENEEDED, &CTextCtrl::onStyleNeeded, this);
    // The colour is read from the configuration, with grey (100, 100, 100) as the default.
    StyleSetForeground(placeholderStyle, vexa::get<core::CConfigManager>()->readColour(
                                             wxT("/edit/highlight.placeholder.fg"), wxColour(100, 100, 100)));
    // Style numbers and indicator numbers are separate ranges, so sharing the value 2 with
    // placeholderStyle does not clash.
    IndicatorSetStyle(misspellingIndicator, wxSTC_INDIC_PLAIN);
    IndicatorSetForeground(misspellingIndicator, *wxRED);
    // A width of zero hides margin 1.
    SetMarginWidth(1, 0);
    suggestionFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    // The control's own popup would compete with ours.
    UsePopUp(wxSTC_POPUP_NEVER);
}

CTextCtrl::~CTextCtrl() {
    Unbind(wxEVT_STC_STYLENEEDED, &CTextCtrl::onStyleNeeded, this);
}

void CTextCtrl::setSpellCheckEnabled(bool enabled) {
    spellMarking = enabled;
    if (enabled) {
        // The new extractor gets the current entry at once, because setText only updates an
        // extractor that already exists.
        wordExtractor = vexa::makeObject<CWordExtractor>(true);
        wordExtractor->setTranslation(entry);
    } else {
        wordExtractor = nullptr;
    }
}

void CTextCtrl::setLanguage(const orv_lang::CLanguageID& value) {
    language = value;
    loadSpellCheckers();
}

void CTextCtrl::loadSpellCheckers() {
    spellCheckers.clear();
    // The deque holds its own counted references to the manager's checkers.
    for (const vexa::P<core::ISpellChecker>& checker : vexa::get<core::CSpellCheckManager>()->getSpellCheckers(language))
        spellCheckers.push_back(checker);
}

void CTextCtrl::setText(core::ITranslation* value) {
    entry = value;
    placeholders.clear();
    // Empty placeholder texts are skipped: an empty pattern would make the find loop in styleText
    // never advance.
    if (entry)
        for (const vexa::P<core::IPlaceholder>& placeholder : entry->getPlaceholders())
            if (placeholder && !placeholder->getText()->isEmpty()) placeholders.push_back(placeholder->getText().toU16());
    // A null entry clears the control.
    SetText(entry ? toWx(entry->getTranslation()) : wxString());
    if (wordExtractor) {
        wordExtractor->setTranslation(entry);
        wordExtractor->setText(toU16(GetText()));
    }
}

// A word counts as correct as soon as any one checker accepts it; with no checkers, every word
// counts as misspelt.
bool CTextCtrl::isMisspelled(const std::u16string& word) {
    for (const vexa::P<core::ISpellChecker>& checker : spellCheckers)
        if (checker->isCorrect(word)) return false;
    return true;
}

// This tests whether the word is a prefix of a placeholder. For example, "na" matches "name", but
// "names" does not.
bool CTextCtrl::matchesPlaceholder(const std::u16string& word) const {
    for (const std::u16string& placeholder : placeholders)
        if (placeholder.compare(0, word.size(), word) == 0) return true;
    return false;
}

void CTextCtrl::onStyleNeeded(wxStyledTextEvent&) {
    styleText();
}

void CTextCtrl::styleText() {
    // When marking is off, or there is no checker or no extractor, the earlier styling stays as it
    // was.
    if (!spellMarking || spellCheckers.empty() || !wordExtractor) return;
    const int length = GetLength();
    // Resetting the whole text to style 0 first means marks on words since changed or removed do
    // not linger.
    StartStyling(0);
    SetStyling(length, 0);
    // IndicatorClearRange acts on the current indicator, so the indicator must be selected first.
    SetIndicatorCurrent(misspellingIndicator);
    IndicatorClearRange(0, length);

    // The word extractor counts UTF-8 bytes of the text, which are the
    // control's own positions, so no conversion is needed between the two.
    const std::u16string text = toU16(GetText());
    wordExtractor->setText(text);
    while (wordExtractor->nextWord()) {
        const std::u16string& word = wordExtractor->getWord();
        const int start = wordExtractor->getWordStart();
        const int wordLength = wordExtractor->getWordLength();
        // Placeholder matches win: such a word is never spell-checked.
        if (matchesPlaceholder(word)) {
            StartStyling(start);
            SetStyling(wordLength, placeholderStyle);
        } else if (isMisspelled(word)) {
            IndicatorFillRange(start, wordLength);
        }
    }

    // The extractor blanks the placeholders out before it splits the text,
    // so they are coloured where they stand.
    if (placeholders.empty()) return;
    // The raw buffer holds the control's UTF-8 bytes, so find offsets are control positions. In
    // "éX", the X is found at 2 rather than 1.
    const wxCharBuffer raw = GetTextRaw();
    const std::string bytes(raw.data(), raw.length());
    for (const std::u16string& placeholder : placeholders) {
        const std::string what = vexa::wideToUTF8StdString(placeholder);
        // Each search resumes after the end of the previous hit, so overlapping occurrences are
        // not coloured.
        for (size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + what.size())) {
            StartStyling(int(at));
            SetStyling(int(what.size()), placeholderStyle);
        }
    }
}

wxMenu* CTextCtrl::createContextMenu(int position) {
    const int selectionStart = GetSelectionStart();
    const int selectionEnd = GetSelectionEnd();
    const bool hasSelection = selectionEnd > selectionStart;
    // With no selection, a click counts as inside only when it lands exactly on the caret.
    const bool insideSelection = hasSelection ? position >= selectionStart && position <= selectionEnd
                                              : position == GetCurrentPos();
    // A click outside moves the caret there and drops the selection.
    if (!insideSelection) {
        SetAnchor(position);
        SetCurrentPos(position);
    }

    menuWord.clear();
    menuWordPosition = -1;
    std::u16string word;
    // The word is looked up only when there is no selection or the click lies within it.
    if (!hasSelection || insideSelection) {
        menuWordPosition = position;
        if (wordExtractor) word = wordExtractor->getWordAt(position);
        menuWord = toWx(word);
    }

    suggestions.Clear();
    // A word that is empty, matches a placeholder or is accepted gets no entries. A position of -1
    // then makes onSuggestion do nothing.
    if (word.empty() || matchesPlaceholder(word) || !isMisspelled(word)) {
        menuWordPosition = -1;
        menuWord.clear();
    } else {
        for (const vexa::P<core::ISpellChecker>& checker : spellCheckers) {
            for (const std::u16string& suggestion : checker->getSuggestions(word)) {
                // The cap of 20 spans all checkers, so earlier checkers fill the list first. The
                // ids stay between idSuggestionFirst and idSuggestionLast.
                if (int(suggestions.GetCount()) >= maxSuggestions) break;
                suggestions.Add(toWx(suggestion));
            }
        }
    }

    auto menu = std::make_unique<wxMenu>();
    for (size_t i = 0; i < suggestions.GetCount(); ++i) {
        auto* item = new wxMenuItem(menu.get(), idSuggestionFirst + int(i), suggestions[i]);
#ifdef __WXMSW__
        // Suggestions are shown in bold only in Windows builds.
        item->SetFont(suggestionFont);
#endif
        menu->Append(item);
    }
    if (!suggestions.IsEmpty()) menu->AppendSeparator();
    // "Add to dictionary" appears only with marking on and a misspelt word under the click.
    if (spellMarking && !menuWord.IsEmpty()) {
        menu->Append(idAddToDictionary, popupText("add_to_dictionary", "Add to dictionary"));
        menu->AppendSeparator();
    }
    menu->Append(idUndo, popupText("undo", "Undo"))->Enable(CanUndo());
    menu->Append(idRedo, popupText("redo", "Redo"))->Enable(CanRedo());
    menu->AppendSeparator();
    menu->Append(idCut, popupText("cut", "Cut"))->Enable(hasSelection);
    menu->Append(idCopy, popupText("copy", "Copy"))->Enable(hasSelection);
    menu->Append(idPaste, popupText("paste", "Paste"))->Enable(CanPaste());
    menu->AppendSeparator();
    menu->Append(idSelectAll, popupText("select_all", "Select All"));
    // Ownership passes to the caller; until this point, the unique_ptr frees the menu if building
    // it fails.
    return menu.release();
}

void CTextCtrl::onContextMenu(wxContextMenuEvent& event) {
    wxPoint point = event.GetPosition();
    // From the keyboard the toolkit gives no point: the caret stands for it.
    point = point == wxDefaultPosition ? PointFromPosition(GetCurrentPos()) : ScreenToClient(point);
    // PopupMenu returns only once the menu has closed, so the menu can be freed right afterwards.
    std::unique_ptr<wxMenu> menu(createContextMenu(PositionFromPoint(point)));
    PopupMenu(menu.get(), point);
}

// The event table routes only ids from idUndo to idSelectAll here.
void CTextCtrl::onEditCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
        case idUndo: Undo(); break;
        case idRedo: Redo(); break;
        case idCut: Cut(); break;
        case idCopy: Copy(); break;
        case idPaste: Paste(); break;
        case idSelectAll: SelectAll(); break;
        default: break;
    }
}

void CTextCtrl::onAddToDictionary(wxCommandEvent&) {
    // The word is added to the personal dictionary of the control's current language.
    if (language.isEmpty() || menuWord.IsEmpty()) return;
    vexa::get<core::CSpellCheckManager>()->addWordToPersonalDictionary(language, toU16(menuWord));
    // The checkers are reloaded so that the new word is accepted, then the text is restyled so its
    // underline disappears.
    loadSpellCheckers();
    styleText();
}

void CTextCtrl::onSuggestion(wxCommandEvent& event) {
    // For example, id 6010 gives index 3.
    const size_t index = size_t(event.GetId() - idSuggestionFirst);
    if (menuWordPosition >= 0 && wordExtractor) {
        const std::u16string word = wordExtractor->getWordAt(menuWordPosition);
        // The word is replaced only if the same word still stands at the remembered position and
        // the index lies within the list.
        if (!word.empty() && toWx(word) == menuWord && index < suggestions.GetCount()) {
            // The start and length come from the getWordAt call just made.
            const int start = wordExtractor->getWordStart();
            SetSelection(start, start + wordExtractor->getWordLength());
            ReplaceSelection(suggestions[index]);
        }
    }
    // Clearing the list keeps an old one from being reused after the menu is gone.
    suggestions.Clear();
}

}  // namespace plv::components
