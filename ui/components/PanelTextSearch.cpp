/*
 * Ties the search bar's check boxes to stored settings and turns the bar's state into a text
 * filter. One table pairs each option's settings key and default with a member pointer to its
 * check box, so the constructor, which loads the values, and onOptionClick, which saves them, walk
 * the same six entries. The search type word is spliced into each key. createFilter reads the
 * field and the boxes afresh on each call, and activate, close and the close button show or hide
 * the bar and lay out its parent again.
 */
#include "ui/components/PanelTextSearch.h"

#include "core/ConfigManager.h"
#include "core/TranslationFilterText.h"
#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/SkinManager.h"

namespace plv::components {

// keyOf replaces "%TYPE%": with the type "main", the first key becomes
// "/textsearch/main_option.translation".
const CPanelTextSearch::Option CPanelTextSearch::optionTable[6] = {
    {"/textsearch/%TYPE%_option.translation", true, &CPanelTextSearch::translationOption},
    {"/textsearch/%TYPE%_option.default_text", true, &CPanelTextSearch::defaultTextOption},
    {"/textsearch/%TYPE%_option.id", true, &CPanelTextSearch::idOption},
    {"/textsearch/%TYPE%_option.comment", false, &CPanelTextSearch::commentOption},
    {"/textsearch/%TYPE%_option.match_case", false, &CPanelTextSearch::matchCaseOption},
    {"/textsearch/%TYPE%_option.match_whole_word", false, &CPanelTextSearch::wholeWordOption},
};

CPanelTextSearch::CPanelTextSearch(wxWindow* parent, const wxString& searchType, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style)
    : CPanelTextSearchBase(parent, id, pos, size, style), searchType(searchType) {
    auto& config = vexa::get<core::CConfigManager>();
    // The stored values override the states the base constructor set, and each table default is
    // passed to readBool with its key.
    for (const Option& option : optionTable) (this->*option.box)->SetValue(config->readBool(keyOf(option), option.defaultValue));

    // The owner tells the panel's controls apart from its other controls by
    // the panel's id.
    searchField->SetId(GetId());
    for (const Option& option : optionTable) (this->*option.box)->SetId(GetId());

    auto& skin = vexa::get<wxutil::CSkinManager>();
    if (wxBitmap* normal = skin->getBitmap(wxS("16x16_close.png"))) closeButton->SetBitmap(*normal);
    if (wxBitmap* hover = skin->getBitmap(wxS("16x16_close_hover.png"))) closeButton->SetBitmapCurrent(*hover);
    Layout();
    // Layout and Fit run last, once the close button holds its bitmaps, so the panel is sized
    // around the final controls.
    Fit();
}

wxString CPanelTextSearch::keyOf(const Option& option) const {
    wxString key = wxString::FromUTF8(option.key);
    key.Replace(wxS("%TYPE%"), searchType);
    return key;
}

vexa::P<core::ITranslationFilter> CPanelTextSearch::createFilter() {
    const wxString text = searchField->GetValue();
    if (text.empty()) return {};
    auto filter = vexa::makeObject<filter::CTranslationFilterText>();
    filter->setSearchText(text);
    filter->setSearchDefaultText(defaultTextOption->GetValue());
    filter->setSearchTranslation(translationOption->GetValue());
    filter->setSearchId(idOption->GetValue());
    filter->setSearchComment(commentOption->GetValue());
    filter->setMatchCase(matchCaseOption->GetValue());
    filter->setMatchWholeWord(wholeWordOption->GetValue());
    return filter;
}

void CPanelTextSearch::activate() {
    if (!IsShown()) {
        Show();
        // The parent must lay out again for the bar, now shown, to take up its space.
        if (GetParent()) GetParent()->Layout();
    }
    // Selecting the old text lets new typing replace it.
    searchField->SelectAll();
    searchField->SetFocus();
}

void CPanelTextSearch::emptyAndHide() {
    // Emptying reports a text change, so the owner filters without the text.
    searchField->SetValue(wxString());
    Hide();
    if (GetParent()) GetParent()->Layout();
}

void CPanelTextSearch::close() {
    // Only a shown bar is emptied, so closing a hidden bar reports no text change.
    if (IsShown()) emptyAndHide();
}

void CPanelTextSearch::showCloseButton(bool show) {
    closeButton->Show(show);
    Layout();
}

void CPanelTextSearch::onCloseClick(wxCommandEvent&) {
    emptyAndHide();
}

void CPanelTextSearch::onOptionClick(wxCommandEvent& event) {
    auto& config = vexa::get<core::CConfigManager>();
    // Every click writes all six options, not just the one clicked; Skip lets the event go on to
    // further handlers.
    for (const Option& option : optionTable) config->writeBool(keyOf(option), (this->*option.box)->GetValue());
    event.Skip();
}

}  // namespace plv::components
