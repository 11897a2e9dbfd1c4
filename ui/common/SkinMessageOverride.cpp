/*
 * Routes the window messages of skinned controls to painters. Each kind of control has a window
 * procedure, chosen by windowProcOf, that finds the window's mapping and calls the override's
 * pre-message hook. Unless that hook handled the message, the previous window procedure runs next;
 * the post-message hook always runs last. CBaseSkinMessageOverride answers each hook through a
 * painter it creates on first use and caches per painter type and skin. The dispatch switches and
 * per-kind members are generated from the PLV_SKIN_KINDS list.
 */
#include "ui/common/SkinMessageOverride.h"

#include "ui/common/SkinnedButtonPainters.h"
#include "ui/common/SkinnedControlPainters.h"
#include "ui/common/SkinnedListPainters.h"

namespace common::skin {

// Each listed kind maps to the painter type of the same name; a value outside the list falls
// through to Dummy.
EPainterType painterTypeOf(EKind kind) {
    switch (kind) {
#define PLV_SKIN_TYPE(Kind) \
    case EKind::Kind:       \
        return EPainterType::Kind;
        PLV_SKIN_KINDS(PLV_SKIN_TYPE)
#undef PLV_SKIN_TYPE
    }
    return EPainterType::Dummy;
}

// Forwards to the on<Kind>PreMessage member of the kind; a kind outside the list returns 0 and
// leaves handled untouched.
LRESULT ISkinMessageOverride::preMessage(EKind kind, wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                         ISkin* skin, bool& handled) {
    switch (kind) {
#define PLV_SKIN_PRE(Kind) \
    case EKind::Kind:      \
        return on##Kind##PreMessage(window, message, wParam, lParam, skin, handled);
        PLV_SKIN_KINDS(PLV_SKIN_PRE)
#undef PLV_SKIN_PRE
    }
    return 0;
}

// Same dispatch for the post hook, whose result the window procedure ignores.
LRESULT ISkinMessageOverride::postMessage(EKind kind, wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                          ISkin* skin) {
    switch (kind) {
#define PLV_SKIN_POST(Kind) \
    case EKind::Kind:       \
        return on##Kind##PostMessage(window, message, wParam, lParam, skin);
        PLV_SKIN_KINDS(PLV_SKIN_POST)
#undef PLV_SKIN_POST
    }
    return 0;
}

// A kind outside the list is ignored.
void ISkinMessageOverride::setPreviousWndProc(EKind kind, SkinWndProc procedure, ISkin* skin) {
    switch (kind) {
#define PLV_SKIN_SET(Kind)                          \
    case EKind::Kind:                               \
        set##Kind##PreviousWndProc(procedure, skin); \
        return;
        PLV_SKIN_KINDS(PLV_SKIN_SET)
#undef PLV_SKIN_SET
    }
}

CBaseSkinMessageOverride::CBaseSkinMessageOverride() = default;
CBaseSkinMessageOverride::~CBaseSkinMessageOverride() = default;

// Painters are created on the first request and keyed by painter type and skin pointer. Two skins
// therefore get separate painters of one type, while every window of that type under one skin
// shares one painter.
std::shared_ptr<CSkinnedPainterBase> CBaseSkinMessageOverride::getPainter(EPainterType type, ISkin* skin) {
    const std::pair<int32_t, ISkin*> key(int32_t(type), skin);
    auto found = registry.find(key);
    if (found != registry.end()) return found->second;
    std::shared_ptr<CSkinnedPainterBase> painter;
    switch (type) {
        case EPainterType::Button:
            painter = std::make_shared<CSkinnedButtonPainter>(skin, false, 3, 4, 5, 0, 1, 2, 3);
            break;
        case EPainterType::RadioButton:
            painter = std::make_shared<CSkinnedRadioCheckButtonPainter>(skin, false);
            break;
        case EPainterType::CheckBox:
            painter = std::make_shared<CSkinnedRadioCheckButtonPainter>(skin, true);
            break;
        case EPainterType::Label:
            painter = std::make_shared<CSkinnedLabelPainter>(skin);
            break;
        case EPainterType::ListView:
            // One list painter class serves list views, trees and list boxes, told apart by its
            // second argument.
            painter = std::make_shared<CSkinnedListViewPainter>(skin, 0);
            break;
        case EPainterType::Tree:
            painter = std::make_shared<CSkinnedListViewPainter>(skin, 1);
            break;
        case EPainterType::ListBox:
            painter = std::make_shared<CSkinnedListViewPainter>(skin, 2);
            break;
        case EPainterType::ListHeader:
            painter = std::make_shared<CSkinnedListViewHeaderPainter>(skin);
            break;
        case EPainterType::ProgressBar:
            painter = std::make_shared<CSkinnedProgressBarPainter>(skin);
            break;
        case EPainterType::Choice:
            painter = std::make_shared<CSkinnedChoicePainter>(skin);
            break;
        case EPainterType::Notebook:
            painter = std::make_shared<CSkinnedNotebookPainter>(skin);
            break;
        case EPainterType::StatusBar:
            painter = std::make_shared<CSkinnedStatusBarPainter>(skin);
            break;
        case EPainterType::StaticLine:
            painter = std::make_shared<CSkinnedStaticLinePainter>(skin);
            break;
        case EPainterType::TrackBar:
            painter = std::make_shared<CSkinnedTrackBarPainter>(skin);
            break;
        case EPainterType::UpDown:
            painter = std::make_shared<CSkinnedUpDownControlPainter>(skin);
            break;
        case EPainterType::Edit:
            painter = std::make_shared<CSkinnedEditPainter>(skin);
            break;
        case EPainterType::Menu:
            painter = std::make_shared<CSkinnedMenuPainter>(skin);
            break;
        case EPainterType::Panel:
            painter = std::make_shared<CSkinnedPanelPainter>(skin);
            break;
        case EPainterType::GroupBox:
            painter = std::make_shared<CSkinnedGroupBoxPainter>(skin);
            break;
        case EPainterType::Dummy:
            painter = std::make_shared<CSkinnedDummyPainter>(skin);
            break;
    }
    // The new painter is stored before it is returned, so the next message of that type and skin
    // finds it.
    registry.emplace(key, painter);
    return painter;
}

// The window is passed to every cached painter, of any type and skin, since nothing here records
// which painter served it.
void CBaseSkinMessageOverride::onWindowDestroyed(wxWindow* window) {
    for (auto& [key, painter] : registry) painter->forgetWindow(window);
}

// Defines the three hooks for each kind. Each call goes through getPainter, so the first message
// creates the painter. The post hook drops the painter's result and returns 0.
#define PLV_SKIN_DEFINE(Kind)                                                                                     \
    LRESULT CBaseSkinMessageOverride::on##Kind##PreMessage(wxWindow* window, UINT message, WPARAM wParam,         \
                                                           LPARAM lParam, ISkin* skin, bool& handled) {           \
        return getPainter(EPainterType::Kind, skin)->onPreMessage(window, message, wParam, lParam, handled);      \
    }                                                                                                             \
    LRESULT CBaseSkinMessageOverride::on##Kind##PostMessage(wxWindow* window, UINT message, WPARAM wParam,        \
                                                            LPARAM lParam, ISkin* skin) {                         \
        getPainter(EPainterType::Kind, skin)->onPostMessage(window, message, wParam, lParam);                     \
        return 0;                                                                                                 \
    }                                                                                                             \
    void CBaseSkinMessageOverride::set##Kind##PreviousWndProc(SkinWndProc procedure, ISkin* skin) {               \
        getPainter(EPainterType::Kind, skin)->setPreviousWndProc(procedure);                                      \
    }
// Expands the definitions once for every kind in the list, so each kind needs an EPainterType of
// the same name that getPainter also creates.
PLV_SKIN_KINDS(PLV_SKIN_DEFINE)
#undef PLV_SKIN_DEFINE

namespace {

// One window procedure template serves every kind, and K picks the hooks. A window without a
// mapping or an override gets the toolkit's own procedure.
template <EKind K>
LRESULT kindWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The mapping is looked up on each message, so a window whose mapping is gone falls back to
    // the toolkit procedure on its next message.
    std::shared_ptr<CProcMapping> mapping = findProcMapping(window);
    if (!mapping || !mapping->override) return toolkitWindowProc(window, message, wParam, lParam);
    // The local shared pointer keeps the override alive through the whole call, even if the
    // mapping drops it meanwhile.
    std::shared_ptr<ISkinMessageOverride> override = mapping->override;
    vexa::P<ISkin> skin = mapping->skin;
    // One painter serves all windows of its type and skin, so it is given this window's previous
    // procedure before every message.
    override->setPreviousWndProc(K, mapping->previousWndProc, skin.get());
    bool handled = false;
    LRESULT result = override->preMessage(K, window, message, wParam, lParam, skin.get(), handled);
    // The previous procedure's result replaces the hook's only when the hook left handled false;
    // the post hook runs either way.
    if (!handled) result = callWindowProc(mapping->previousWndProc, window, message, wParam, lParam);
    override->postMessage(K, window, message, wParam, lParam, skin.get());
    return result;
}

}  // namespace

// Plain functions for each kind, so windowProcOf can return an ordinary function for every kind.
LRESULT checkBoxWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::CheckBox>(w, m, wp, lp); }
LRESULT buttonWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::Button>(w, m, wp, lp); }
LRESULT radioButtonWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) {
    return kindWndProc<EKind::RadioButton>(w, m, wp, lp);
}
LRESULT labelWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::Label>(w, m, wp, lp); }
LRESULT listViewWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::ListView>(w, m, wp, lp); }
LRESULT listHeaderWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) {
    return kindWndProc<EKind::ListHeader>(w, m, wp, lp);
}
LRESULT listBoxWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::ListBox>(w, m, wp, lp); }
LRESULT progressBarWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) {
    return kindWndProc<EKind::ProgressBar>(w, m, wp, lp);
}
LRESULT choiceWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::Choice>(w, m, wp, lp); }
LRESULT notebookWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::Notebook>(w, m, wp, lp); }
LRESULT treeWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::Tree>(w, m, wp, lp); }
LRESULT statusBarWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) {
    return kindWndProc<EKind::StatusBar>(w, m, wp, lp);
}
LRESULT staticLineWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) {
    return kindWndProc<EKind::StaticLine>(w, m, wp, lp);
}
LRESULT trackBarWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::TrackBar>(w, m, wp, lp); }
LRESULT upDownWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::UpDown>(w, m, wp, lp); }
LRESULT editWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::Edit>(w, m, wp, lp); }
LRESULT groupBoxWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::GroupBox>(w, m, wp, lp); }
LRESULT dummyWndProc(wxWindow* w, UINT m, WPARAM wp, LPARAM lp) { return kindWndProc<EKind::Dummy>(w, m, wp, lp); }

// Maps each kind to its window procedure; a value outside the list gets the dummy procedure.
SkinWndProc windowProcOf(EKind kind) {
    switch (kind) {
        case EKind::CheckBox: return checkBoxWndProc;
        case EKind::Button: return buttonWndProc;
        case EKind::RadioButton: return radioButtonWndProc;
        case EKind::Label: return labelWndProc;
        case EKind::ListView: return listViewWndProc;
        case EKind::ListHeader: return listHeaderWndProc;
        case EKind::ListBox: return listBoxWndProc;
        case EKind::ProgressBar: return progressBarWndProc;
        case EKind::Choice: return choiceWndProc;
        case EKind::Notebook: return notebookWndProc;
        case EKind::Tree: return treeWndProc;
        case EKind::StatusBar: return statusBarWndProc;
        case EKind::StaticLine: return staticLineWndProc;
        case EKind::TrackBar: return trackBarWndProc;
        case EKind::UpDown: return upDownWndProc;
        case EKind::Edit: return editWndProc;
        case EKind::GroupBox: return groupBoxWndProc;
        // The traverser attaches no window as a menu or a panel, but a window
        // attached so reaches the painter of its own kind.
        case EKind::Menu: return kindWndProc<EKind::Menu>;
        case EKind::Panel: return kindWndProc<EKind::Panel>;
        case EKind::Dummy: return dummyWndProc;
    }
    return dummyWndProc;
}

}  // namespace common::skin
