// Two language files side by side: every entry of the open project (mine) on
// the left with its counterpart of the compared file (theirs) on the right,
// and the compared file's entries without counterpart in rows of their own.
// In merge mode each row carries a take-over status, and applying copies
// theirs into mine.
#pragma once

#include <functional>
#include <vector>

#include "core/TranslationCompareFilter.h"
#include "formats/core/IProject.h"
#include "ui/components/TranslationListBase.h"
#include "ui/components/TranslationListItem.h"

namespace plv::components {

class CTranslationComparisonList;

// One row of a comparison: mine, theirs, either may be null.
struct CComparisonPair {
    vexa::P<core::ITranslation> first;
    vexa::P<core::ITranslation> second;
};

// The rows of a comparison under a matching key: every base entry with its
// counterpart, then the compared entries that no row shows yet. Hash maps
// keep it linear in the entries. `progress` is told the running count.
std::vector<CComparisonPair> matchTranslations(const std::vector<vexa::P<core::ITranslation>>& base,
                                               const std::vector<vexa::P<core::ITranslation>>& compared,
                                               int matching, const std::function<void(int)>& progress = {});

class CTranslationLayoutComparisonListItem : public CTranslationLayoutListItemBase {
public:
    explicit CTranslationLayoutComparisonListItem(CTranslationComparisonList* owner);

    wxSize measure(wxDC& dc) override;
    void paint(wxDC& dc, const wxRect& rect, int row) override;
    void paint(wxDC& dc, const wxRect& rect) override { paint(dc, rect, 0); }

    vexa::P<core::ITranslation> getFirst() const { return first; }
    void setFirst(const vexa::P<core::ITranslation>& entry) { first = entry; }
    vexa::P<core::ITranslation> getSecond() const { return second; }
    void setSecond(const vexa::P<core::ITranslation>& entry) { second = entry; }
    int getStatus() const { return status; }
    void setStatus(int value) { status = value; }

private:
    CTranslationComparisonList* owner;
    vexa::P<core::ITranslation> first;
    vexa::P<core::ITranslation> second;
    int status = 0;
};

class CTranslationComparisonList : public CTranslationListBase {
public:
    enum EStatus { statusDoNothing = 0, statusTakeTheirs = 1, statusNoCounterpart = 2 };
    enum EMatching { matchById = 0, matchByDefaultText = 1, matchByIdAndProject = 2 };
    enum ETakeMethod { methodTranslation = 0, methodDefaultText = 1, methodBoth = 2 };
    enum {
        idDoNothing = 6001,
        idTakeTheirs = 6002,
        idNoCounterpart = 6003,
        idDoNothingAll = 6004,
        idTakeTheirsAll = 6005,
        idNoCounterpartAll = 6006,
        idAutomatic = 6007,
        idAutomaticAll = 6008,
    };

    CTranslationComparisonList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize, long style = 0,
                               const wxString& name = wxPanelNameStr);

    void setBaseProject(core::IProject* project);
    void setCompareProject(core::IProject* project);
    void addFilter(const vexa::P<ITranslationCompareFilter>& filter) { filters.push_back(filter); }
    void clearFilters() { filters.clear(); }
    void setMergeMode(bool on) { mergeMode = on; }
    bool isMergeMode() const { return mergeMode; }
    void setBasedOn(int key);
    int getBasedOn() const { return matching; }
    void setTakeMethod(int method) { takeMethod = method; }
    int getTakeMethod() const { return takeMethod; }
    int getStatusColumnWidth() const { return mergeMode ? statusColumnWidth : 0; }

    void setTakeoverTheirsBitmap(wxBitmap* bitmap) { takeoverTheirs = bitmap; }
    wxBitmap* getTakeoverTheirsBitmap() const { return takeoverTheirs; }
    void setEntryAddedBitmap(wxBitmap* bitmap) { entryAdded = bitmap; }
    void setEntryChangedBitmap(wxBitmap* bitmap) { entryChanged = bitmap; }
    void setEntryRemovedBitmap(wxBitmap* bitmap) { entryRemoved = bitmap; }
    void setTakeoverMineBitmap(wxBitmap* bitmap) { takeoverMine = bitmap; }
    void setWarningBitmap(wxBitmap* bitmap) { warning = bitmap; }
    void setTakeoverTheirsWithWarningsBitmap(wxBitmap* bitmap) { takeoverTheirsWithWarnings = bitmap; }

    // Recreates the rows when the matching changed, then shows those that
    // every filter accepts.
    virtual void rebuild();
    void updateEntry(CTranslationLayoutComparisonListItem* row);
    void updateAllEntries();
    bool hasChangesToApply() const;
    void applyChanges();
    std::vector<vexa::P<core::ITranslation>> getModifiedTranslations() const { return modified; }
    // Every row, shown or not, in creation order.
    const std::vector<vexa::P<CTranslationLayoutComparisonListItem>>& getRows() const { return rows; }
    vexa::P<CTranslationLayoutComparisonListItem> getShownRow(int row);

    void clear() override;
    void onContextMenu(wxMouseEvent& event) override;
    void paintItemBackground(wxDC& dc, const wxRect& rect, ILayoutListItem* item, bool alternate) override;

    // The popup for the selected row; null in view mode or without one.
    wxMenu* createStatusMenu();
    // The width the two halves share.
    int getRowWidth();

    const wxColour& getSeparatorColour() const { return separatorColour; }

private:
    void onStatusCommand(wxCommandEvent& event);
    void takeTranslation(core::ITranslation* mine, core::ITranslation* theirs);
    void takeDefaultText(core::ITranslation* mine, core::ITranslation* theirs);
    void copyProjectProperties(core::ITranslation* mine, core::ITranslation* theirs);

    wxBitmap* takeoverTheirs = nullptr;
    wxBitmap* entryAdded = nullptr;
    wxBitmap* entryChanged = nullptr;
    wxBitmap* entryRemoved = nullptr;
    wxBitmap* takeoverMine = nullptr;
    wxBitmap* warning = nullptr;
    wxBitmap* takeoverTheirsWithWarnings = nullptr;
    wxColour separatorColour{0, 0, 0};
    wxColour rightBackground{255, 245, 190};
    wxColour rightAlternateBackground{255, 225, 100};
    bool mergeMode = false;
    int statusColumnWidth = 24;
    bool rebuildNeeded = true;
    int matching = matchById;
    int takeMethod = methodTranslation;
    std::vector<vexa::P<core::ITranslation>> baseTranslations;
    std::vector<vexa::P<core::ITranslation>> comparedTranslations;
    std::vector<vexa::P<core::ITranslation>> modified;
    std::vector<vexa::P<CTranslationLayoutComparisonListItem>> rows;
    std::vector<vexa::P<ITranslationCompareFilter>> filters;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace plv::components
