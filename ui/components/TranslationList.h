// The list of entries of the main window and of the edit and search dialogs:
// a row per entry, shown when every filter accepts it, with events for the
// owner and a popup that copies an entry's texts.
#pragma once

#include <vector>

#include <wx/event.h>

#include "core/TranslationFilter.h"
#include "formats/core/IProject.h"
#include "ui/components/TranslationListBase.h"
#include "ui/components/TranslationListItem.h"

class wxMenu;

namespace plv::components {

class CTranslationList : public CTranslationListBase {
public:
    class CTranslationListTranslationEvent : public wxNotifyEvent {
    public:
        CTranslationListTranslationEvent(wxEventType type, int id, const vexa::P<core::ITranslation>& entry)
            : wxNotifyEvent(type, id), entry(entry) {}
        wxEvent* Clone() const override { return new CTranslationListTranslationEvent(*this); }
        vexa::P<core::ITranslation> getTranslation() const { return entry; }

    private:
        vexa::P<core::ITranslation> entry;
    };

    // Popup commands, local to the list.
    enum { idCopyId = 6000, idCopyDefaultText = 6001, idCopyTranslation = 6002 };

    CTranslationList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxPanelNameStr);

    // Not shown until the next applyFilters.
    void addTranslation(const vexa::P<core::ITranslation>& entry);
    void addTranslations(core::IProject* project);
    void addFilter(const vexa::P<core::ITranslationFilter>& filter);
    void clearFilters();
    bool passesFilters(const vexa::P<core::ITranslation>& entry);
    // Shows the rows that pass; drops the selection and scrolls to the top.
    void applyFilters();
    // The row of that very entry object, null when there is none.
    vexa::P<CTranslationLayoutListItem> findItem(core::ITranslation* entry);
    vexa::P<core::ITranslation> getTranslationAt(int row);
    vexa::P<core::ITranslation> getSelectedTranslation();
    // Counted over the rows shown, beside which the status bar shows it.
    int countUntranslated();
    void updateTranslations(std::vector<vexa::P<core::ITranslation>> entries);
    int getAllItemCount() const { return int(allItems.size()); }

    void clear() override;
    void onItemActivated(int row) override;
    void onSelectionChanged(int row) override;
    void onContextMenu(wxMouseEvent& event) override;

    // The copy popup for the selected row; null when there is no entry.
    wxMenu* createCopyMenu();
    // Puts the text of a copy command on the clipboard; false when the
    // clipboard could not be opened or nothing is selected.
    bool copyToClipboard(int command);

private:
    void onCopy(wxCommandEvent& event);
    void sendEvent(wxEventType type, int row);

    std::vector<vexa::P<core::ITranslationFilter>> filters;
    std::vector<vexa::P<CTranslationLayoutListItem>> allItems;

    wxDECLARE_EVENT_TABLE();
};

using CTranslationListTranslationEvent = CTranslationList::CTranslationListTranslationEvent;

wxDECLARE_EVENT(EVT_TRANSLATIONLIST_ITEM_ACTIVATED, CTranslationListTranslationEvent);
wxDECLARE_EVENT(EVT_TRANSLATIONLIST_SELECTION_CHANGED, CTranslationListTranslationEvent);

}  // namespace plv::components
