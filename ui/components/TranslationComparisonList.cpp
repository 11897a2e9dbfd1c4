/*
 * Pairs the entries of two language files and shows each pair as one row of two halves, with a
 * status column between them in merge mode. matchTranslations builds the pairs through hash maps
 * keyed by id, default text or id plus project name. rebuild wraps the pairs in row items, keeps
 * them in rows and shows those every filter accepts. updateEntry and the popup menu set each row's
 * status, and applyChanges copies theirs into mine on take-theirs rows. Rows are recreated only
 * while rebuildNeeded is set, which clear() and a new matching key do.
 */
#include "ui/components/TranslationComparisonList.h"

#include <wx/dcclient.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/TranslationInfos.h"
#include "framework/core/Create.h"
#include "ui/components/Status.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

wxString localized(const char* key, const char* english) {
    return vexa::localizeWx(vexa::String(key), vexa::String(english));
}

// A missing project gives an empty name, which takeTranslation then shows as unknown.
std::u16string projectNameOf(core::ITranslation* entry) {
    const vexa::P<core::IProject> project = entry->getProject();
    return project ? project->getName().toU16() : std::u16string();
}

// What two entries must share to match under a matching key; the default
// text of key 1 is compared as it is, empty or not.
std::u16string keyOf(core::ITranslation* entry, int matching) {
    switch (matching) {
        case CTranslationComparisonList::matchById: return entry->getId();
        case CTranslationComparisonList::matchByDefaultText: return entry->getDefaultText();
        case CTranslationComparisonList::matchByIdAndProject: {
            std::u16string key = entry->getId();
            // The NUL separator keeps id "ab" in project "c" apart from id "a" in project "bc".
            key.push_back(u'\0');
            key += projectNameOf(entry);
            return key;
        }
        // Any other matching value yields an empty key for every entry.
        default: return {};
    }
}

// A status window that is told only when the shown percentage changes.
class CRebuildProgress {
public:
    // The status window stays shown for the object's lifetime and the destructor hides it, so a
    // progress scoped to a block disappears when that block ends.
    CRebuildProgress(wxWindow* parent, int range) : range(range) {
        status = vexa::makeObject<CStatus>(parent, true);
        status->setText(localized("plv.components.CTranslationComparisonList.status.update.text", "Please wait..."));
        status->setRange(range);
        status->show();
    }
    ~CRebuildProgress() { status->hide(); }
    CRebuildProgress(const CRebuildProgress&) = delete;
    CRebuildProgress& operator=(const CRebuildProgress&) = delete;

    void step(int value) {
        // The 64-bit product keeps value * 100 from overflowing. With range 400, values 1 to 3
        // give 0 and 4 gives 1. Because shown starts at -1, the first step always reaches the
        // window. The raw value is passed on because the window's range is the entry count.
        const int percent = range > 0 ? int(int64_t(value) * 100 / range) : 0;
        if (percent == shown) return;
        shown = percent;
        status->setProgress(value);
    }

private:
    vexa::P<core::IStatus> status;
    int range;
    int shown = -1;
};

}  // namespace

std::vector<CComparisonPair> matchTranslations(const std::vector<vexa::P<core::ITranslation>>& base,
                                               const std::vector<vexa::P<core::ITranslation>>& compared,
                                               int matching, const std::function<void(int)>& progress) {
    std::vector<CComparisonPair> pairs;
    pairs.reserve(base.size() + compared.size());
    int done = 0;

    // The counterpart of every key, as a walk over the compared entries in
    // their order would find it.
    std::unordered_map<std::u16string, core::ITranslation*> counterparts;
    counterparts.reserve(compared.size());
    // Empty default texts never become keys, so they match nothing.
    if (matching == CTranslationComparisonList::matchByDefaultText) {
        std::unordered_map<std::u16string, bool> translatedFound;
        translatedFound.reserve(compared.size());
        for (const vexa::P<core::ITranslation>& theirs : compared) {
            std::u16string text = theirs->getDefaultText();
            if (text.empty()) continue;
            bool& found = translatedFound[text];
            if (found) continue;
            // The first translated one wins; until there is one, the last.
            counterparts[text] = theirs.get();
            // For compared entries A, B and C with the same text, where only B and C are
            // translated: A is stored, then B replaces it and sets the flag, and C is skipped.
            found = !theirs->getTranslation().empty();
        }
    } else if (matching == CTranslationComparisonList::matchById ||
               matching == CTranslationComparisonList::matchByIdAndProject) {
        // try_emplace keeps the first compared entry for a key, so later duplicates never become a
        // base entry's counterpart.
        for (const vexa::P<core::ITranslation>& theirs : compared)
            counterparts.try_emplace(keyOf(theirs.get(), matching), theirs.get());
    }

    std::unordered_set<std::u16string> shownOnTheRight;
    shownOnTheRight.reserve(base.size() + compared.size());
    for (const vexa::P<core::ITranslation>& mine : base) {
        // Over the two loops the count runs from 1 to the sum of both sizes.
        if (progress) progress(++done);
        core::ITranslation* theirs = nullptr;
        const std::u16string key = keyOf(mine.get(), matching);
        // An empty default text on the left stays without a counterpart, while an empty id is
        // still looked up.
        if (!(matching == CTranslationComparisonList::matchByDefaultText && key.empty())) {
            const auto found = counterparts.find(key);
            if (found != counterparts.end()) theirs = found->second;
        }
        // Records the counterpart's key so that its compared entry does not get a second row of
        // its own.
        if (theirs) shownOnTheRight.insert(keyOf(theirs, matching));
        pairs.push_back({mine, vexa::P<core::ITranslation>(theirs)});
    }
    // Outside the three matching keys every key is empty, so each compared entry gets its own row
    // instead of all of them collapsing into one.
    const bool matchable = matching >= CTranslationComparisonList::matchById &&
                           matching <= CTranslationComparisonList::matchByIdAndProject;
    for (const vexa::P<core::ITranslation>& theirs : compared) {
        if (progress) progress(++done);
        std::u16string key = keyOf(theirs.get(), matching);
        // Inserting also marks the key. Of several compared entries that share a key no base row
        // showed, only the first gets a row.
        if (matchable && !shownOnTheRight.insert(std::move(key)).second) continue;
        pairs.push_back({nullptr, theirs});
    }
    return pairs;
}

CTranslationLayoutComparisonListItem::CTranslationLayoutComparisonListItem(CTranslationComparisonList* owner)
    : CTranslationLayoutListItemBase(owner), owner(owner) {}

// Both halves are laid out at the width left after the status column. The row needs their summed
// width and the taller of the two heights.
wxSize CTranslationLayoutComparisonListItem::measure(wxDC& dc) {
    const int half = (owner->getRowWidth() - owner->getStatusColumnWidth()) / 2;
    const wxSize left = layoutBlock(dc, wxRect(0, 0, half, 0), true, 0, first.get());
    const wxSize right = layoutBlock(dc, wxRect(0, 0, half, 0), true, 0, second.get());
    return wxSize(left.x + right.x, std::max(left.y, right.y));
}

// With row width 524 and a status column of 24, half is 250. The left block spans 250 pixels from
// rect.x, the right block starts at rect.x + 274, and a 16-pixel icon is drawn at x 254, centred
// in the column.
void CTranslationLayoutComparisonListItem::paint(wxDC& dc, const wxRect& rect, int row) {
    const int statusWidth = owner->getStatusColumnWidth();
    const int half = (owner->getRowWidth() - statusWidth) / 2;
    if (first) layoutBlock(dc, wxRect(rect.x, rect.y, half, rect.height), false, row, first.get());
    if (second) layoutBlock(dc, wxRect(rect.x + statusWidth + half, rect.y, half, rect.height), false, row, second.get());
    // Only take-theirs rows get an icon, and only when a valid bitmap was set.
    if (owner->isMergeMode() && status == CTranslationComparisonList::statusTakeTheirs) {
        if (wxBitmap* icon = owner->getTakeoverTheirsBitmap(); icon && icon->IsOk())
            dc.DrawBitmap(*icon, half + statusWidth / 2 - icon->GetWidth() / 2,
                          rect.y + rect.height / 2 - icon->GetHeight() / 2, true);
    }
    dc.SetPen(wxPen(owner->getSeparatorColour()));
    dc.DrawLine(half, rect.y, half, rect.y + rect.height);
    // Outside merge mode the status width is 0, so the single separator at half is enough.
    if (owner->isMergeMode()) dc.DrawLine(half + statusWidth, rect.y, half + statusWidth, rect.y + rect.height);
}

// The range covers all eight status ids, 6001 to 6008, and sends each of them to onStatusCommand.
wxBEGIN_EVENT_TABLE(CTranslationComparisonList, CTranslationListBase)
    EVT_MENU_RANGE(CTranslationComparisonList::idDoNothing, CTranslationComparisonList::idAutomaticAll,
                   CTranslationComparisonList::onStatusCommand)
wxEND_EVENT_TABLE()

CTranslationComparisonList::CTranslationComparisonList(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                       const wxSize& size, long style, const wxString& name)
    : CTranslationListBase(parent, id, pos, size, style | wxSUNKEN_BORDER, name) {
    setMultiLine(true);
    setWordWrap(false);
    setShowId(true);
}

// Entries are appended to those already held and rebuildNeeded is left as it is. After a rebuild,
// new entries therefore get no rows until clear() is called or the matching key changes.
void CTranslationComparisonList::setBaseProject(core::IProject* project) {
    if (!project) return;
    for (int32_t i = 0; i < project->getTranslationCount(); ++i) baseTranslations.push_back(project->getTranslationAt(i));
}

void CTranslationComparisonList::setCompareProject(core::IProject* project) {
    if (!project) return;
    for (int32_t i = 0; i < project->getTranslationCount(); ++i)
        comparedTranslations.push_back(project->getTranslationAt(i));
}

// Setting the same key again keeps the existing rows and their statuses.
void CTranslationComparisonList::setBasedOn(int key) {
    if (key != matching) rebuildNeeded = true;
    matching = key;
}

// Without word wrap, rows may run wider than the window, up to the virtual width.
int CTranslationComparisonList::getRowWidth() {
    const int client = GetClientSize().x;
    if (isWordWrap()) return client;
    // Before the first layout the stored virtual size is still unknown.
    return std::max(getVirtualSize().x, client);
}

void CTranslationComparisonList::rebuild() {
    beginUpdate();
    if (rebuildNeeded) {
        const int total = int(baseTranslations.size() + comparedTranslations.size());
        // Scoped to this block, so the status window hides once the rows are built.
        CRebuildProgress progress(this, total);
        // Recreating the rows drops every status set on the old ones.
        rows.clear();
        for (CComparisonPair& pair : matchTranslations(baseTranslations, comparedTranslations, matching,
                                                       [&progress](int done) { progress.step(done); })) {
            auto row = vexa::makeObject<CTranslationLayoutComparisonListItem>(this);
            row->setFirst(pair.first);
            row->setSecond(pair.second);
            rows.push_back(row);
        }
        rebuildNeeded = false;
    }

    // The selection is cleared before the shown items go. Only the base list is cleared here,
    // because this class's clear() would also drop the entries and rows.
    setSelection(-1);
    CTranslationListBase::clear();
    for (const vexa::P<CTranslationLayoutComparisonListItem>& row : rows) {
        bool accepted = true;
        // With no filters every row is shown. The first filter that refuses a row ends the check
        // for that row.
        for (const vexa::P<ITranslationCompareFilter>& filter : filters) {
            if (!filter->matches(row->getFirst(), row->getSecond())) {
                accepted = false;
                break;
            }
        }
        if (accepted) {
            // Every shown row is flagged for a new layout, including rows kept from an earlier
            // rebuild.
            row->setNeedsLayout(true);
            appendItem(row);
        }
    }
    endUpdate();
}

// The index counts shown items, so it differs from an index into getRows() once a filter hides
// rows.
vexa::P<CTranslationLayoutComparisonListItem> CTranslationComparisonList::getShownRow(int row) {
    return vexa::interfaceCast<CTranslationLayoutComparisonListItem>(getItem(row));
}

void CTranslationComparisonList::updateEntry(CTranslationLayoutComparisonListItem* row) {
    const vexa::P<core::ITranslation> mine = row->getFirst();
    const vexa::P<core::ITranslation> theirs = row->getSecond();
    // A row without mine has nothing to take into.
    if (!mine) {
        row->setStatus(statusDoNothing);
    } else if (!theirs) {
        row->setStatus(mergeMode ? statusDoNothing : statusNoCounterpart);
    } else {
        const std::u16string mineText = mine->getTranslation();
        const std::u16string theirsText = theirs->getTranslation();
        // An empty or equal translation on their side leaves the status as it was instead of
        // resetting it. Mine "Open" against theirs "Öffnen" gives take-theirs.
        if (!theirsText.empty() && theirsText != mineText) row->setStatus(statusTakeTheirs);
    }
}

// Covers every row, hidden ones included.
void CTranslationComparisonList::updateAllEntries() {
    beginUpdate();
    for (const vexa::P<CTranslationLayoutComparisonListItem>& row : rows) updateEntry(row.get());
    endUpdate();
}

bool CTranslationComparisonList::hasChangesToApply() const {
    for (const vexa::P<CTranslationLayoutComparisonListItem>& row : rows)
        if (row->getStatus() == statusTakeTheirs) return true;
    return false;
}

// Works on every row, shown or filtered out, and skips rows missing either side even when they are
// marked take-theirs. Each take appends mine to modified, so with methodBoth an entry is listed
// twice.
void CTranslationComparisonList::applyChanges() {
    for (const vexa::P<CTranslationLayoutComparisonListItem>& row : rows) {
        const vexa::P<core::ITranslation> mine = row->getFirst();
        const vexa::P<core::ITranslation> theirs = row->getSecond();
        if (!mine || !theirs || row->getStatus() != statusTakeTheirs) continue;
        if (takeMethod == methodTranslation || takeMethod == methodBoth) takeTranslation(mine.get(), theirs.get());
        if (takeMethod == methodDefaultText || takeMethod == methodBoth) takeDefaultText(mine.get(), theirs.get());
    }
}

void CTranslationComparisonList::takeTranslation(core::ITranslation* mine, core::ITranslation* theirs) {
    mine->setTranslation(theirs->getTranslation());
    // An empty comment in the other file says nothing about this entry: the
    // translator's own comment stays.
    const std::u16string comment = theirs->getComment();
    if (!comment.empty()) mine->setComment(comment);
    mine->setModified(true);

    // The placeholders are replaced in the localized text, so a translation of this template must
    // keep them for them to be filled in.
    wxString note = localized("plv.components.CTranslationComparisonList.imported_from",
                              "Imported: component=\"%COMPONENT%\" ID=\"%ID%\"");
    note.Replace(wxS("%ID%"), vexa::toWxString(vexa::String::fromU16(theirs->getId())));
    const std::u16string component = projectNameOf(theirs);
    note.Replace(wxS("%COMPONENT%"),
                 component.empty() ? localized("plv.components.CTranslationComparisonList.component_unknown", "<Unknown>")
                                   : vexa::toWxString(vexa::String::fromU16(component)));
    mine->removeInfos(nullptr, translationinfo::originImported.get());
    mine->addInfo(vexa::makeObject<translationinfo::CTranslationInfoInformation>(vexa::fromWxString(note),
                                                                                 translationinfo::originImported.get()));
    mine->setRevisit(false);
    copyProjectProperties(mine, theirs);
    modified.push_back(vexa::P<core::ITranslation>(mine));
}

// Unlike takeTranslation, it adds no import note and leaves the comment and the revisit flag
// alone.
void CTranslationComparisonList::takeDefaultText(core::ITranslation* mine, core::ITranslation* theirs) {
    mine->setDefaultText(theirs->getDefaultText());
    mine->setModified(true);
    copyProjectProperties(mine, theirs);
    modified.push_back(vexa::P<core::ITranslation>(mine));
}

void CTranslationComparisonList::copyProjectProperties(core::ITranslation* mine, core::ITranslation* theirs) {
    const vexa::P<core::IProject> mineProject = mine->getProject();
    const vexa::P<core::IProject> theirsProject = theirs->getProject();
    // An entry without a project on either side leaves the project untouched.
    if (!mineProject || !theirsProject) return;
    // The translator's own name, mail and comment describe who made this
    // file; taking texts over from a colleague does not change that. Only the
    // names of the language and country come along.
    if (const vexa::String country = theirsProject->getCountryName(); !country->isEmpty())
        mineProject->setCountryName(country);
    if (const vexa::String language = theirsProject->getLanguageName(); !language->isEmpty())
        mineProject->setLanguageName(language);
}

// Keeps the filters, the matching key and the modified list. Setting rebuildNeeded makes the next
// rebuild recreate the rows from whatever projects are set next.
void CTranslationComparisonList::clear() {
    CTranslationListBase::clear();
    baseTranslations.clear();
    comparedTranslations.clear();
    rows.clear();
    rebuildNeeded = true;
}

wxMenu* CTranslationComparisonList::createStatusMenu() {
    if (!mergeMode) return nullptr;
    const vexa::P<CTranslationLayoutComparisonListItem> row = getShownRow(getSelection());
    if (!row) return nullptr;
    // Take theirs, for one row or for all, needs both sides; Do nothing (All) needs only theirs.
    const bool both = row->getFirst() && row->getSecond();
    auto menu = std::make_unique<wxMenu>();
    menu->AppendCheckItem(idDoNothing, localized("plv.components.CTranslationComparisonList.popup.status.do_nothing",
                                                 "Do nothing"))
        ->Check(row->getStatus() == statusDoNothing);
    wxMenuItem* take = menu->AppendCheckItem(
        idTakeTheirs, localized("plv.components.CTranslationComparisonList.popup.status.take_theirs", "Take theirs"));
    take->Check(row->getStatus() == statusTakeTheirs);
    take->Enable(both);
    menu->AppendSeparator();
    menu->Append(idDoNothingAll, localized("plv.components.CTranslationComparisonList.popup.status.do_nothing_all",
                                           "Do nothing (All)"))
        ->Enable(bool(row->getSecond()));
    menu->Append(idTakeTheirsAll, localized("plv.components.CTranslationComparisonList.popup.status.take_theirs_all",
                                            "Take theirs (All)"))
        ->Enable(both);
    // The caller owns the returned menu and must delete it, as onContextMenu does through
    // unique_ptr.
    return menu.release();
}

void CTranslationComparisonList::onContextMenu(wxMouseEvent& event) {
    if (getItemCount() == 0) return;
    const wxSize start = getViewStartPixels();
    // The click arrives in client coordinates. Adding the view start turns it into a position
    // within the scrolled content.
    const int row = hitTest(event.GetX() + start.x, event.GetY() + start.y);
    if (row == -1) return;
    // Selecting the row first lets createStatusMenu and onStatusCommand act on the clicked row.
    setSelection(row);
    std::unique_ptr<wxMenu> menu(createStatusMenu());
    if (menu) PopupMenu(menu.get(), event.GetPosition());
}

void CTranslationComparisonList::onStatusCommand(wxCommandEvent& event) {
    beginUpdate();
    const int id = event.GetId();
    // Ids 6001 to 6003 act on the selected row, and their offset from idDoNothing is the status:
    // 6002 gives 1, take-theirs.
    if (id <= idNoCounterpart || id == idAutomatic) {
        if (const vexa::P<CTranslationLayoutComparisonListItem> row = getShownRow(getSelection())) {
            if (id == idAutomatic) updateEntry(row.get());
            else row->setStatus(id - idDoNothing);
        }
    } else {
        // The All commands reach shown rows only, unlike updateAllEntries, which also reaches rows
        // a filter hides.
        for (int i = 0; i < getItemCount(); ++i) {
            const vexa::P<CTranslationLayoutComparisonListItem> row = getShownRow(i);
            if (!row) continue;
            switch (id) {
                case idDoNothingAll: row->setStatus(statusDoNothing); break;
                case idTakeTheirsAll:
                    // Rows with mine but no theirs are marked too; applyChanges skips them.
                    if (row->getFirst()) row->setStatus(statusTakeTheirs);
                    break;
                case idNoCounterpartAll: row->setStatus(statusNoCounterpart); break;
                case idAutomaticAll: updateEntry(row.get()); break;
                default: break;
            }
        }
    }
    endUpdate();
}

void CTranslationComparisonList::paintItemBackground(wxDC& dc, const wxRect& rect, ILayoutListItem* item,
                                                     bool alternate) {
    // This half ignores the status column, so the coloured right part starts at half the full
    // width.
    const int half = getRowWidth() / 2;
    CTranslationListBase::paintItemBackground(dc, wxRect(rect.x, rect.y, half, rect.height), item, alternate);
    // A selected row gets a gradient across its whole width, painted over the left half just
    // drawn.
    if (selectionDisplay && item->isSelected()) {
        dc.GradientFillLinear(rect, selectionColour, lightenColour(selectionColour, 1.3), wxDOWN);
        return;
    }
    fillRectangle(dc, wxRect(rect.x + half, rect.y, half, rect.height),
                  alternate ? rightAlternateBackground : rightBackground);
}

}  // namespace plv::components
