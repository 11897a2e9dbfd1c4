// Routes the messages of skinned windows to the painters: per control kind
// an operation before the toolkit's handling, one after it, and one that
// names the procedure to chain to. The standard override keeps one painter
// per painter type and skin object, shared by every window of that type.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "ui/common/SkinWindow.h"

class wxWindow;

namespace common::skin {

class CSkinnedPainterBase;

// The kinds in the order of the operations (kind 0 first).
#define PLV_SKIN_KINDS(X) \
    X(CheckBox)           \
    X(Button)             \
    X(RadioButton)        \
    X(Label)              \
    X(ListView)           \
    X(ListHeader)         \
    X(ListBox)            \
    X(ProgressBar)        \
    X(Choice)             \
    X(Notebook)           \
    X(Tree)               \
    X(StatusBar)          \
    X(StaticLine)         \
    X(TrackBar)           \
    X(UpDown)             \
    X(Edit)               \
    X(Menu)               \
    X(Panel)              \
    X(GroupBox)           \
    X(Dummy)

// The registry's keys; a different order from the kinds.
enum class EPainterType : int32_t {
    Button = 0,
    RadioButton = 1,
    CheckBox = 2,
    Label = 3,
    ListView = 4,
    ProgressBar = 5,
    Choice = 6,
    Notebook = 7,
    Tree = 8,
    StatusBar = 9,
    StaticLine = 10,
    TrackBar = 11,
    UpDown = 12,
    Edit = 13,
    ListBox = 14,
    Menu = 15,
    Panel = 16,
    GroupBox = 17,
    Dummy = 18,
    ListHeader = 19,
};

class ISkinMessageOverride {
public:
    virtual ~ISkinMessageOverride() = default;

#define PLV_SKIN_DECLARE(Kind)                                                                                     \
    virtual LRESULT on##Kind##PreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, ISkin* skin, \
                                         bool& handled) = 0;                                                        \
    virtual LRESULT on##Kind##PostMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,            \
                                          ISkin* skin) = 0;                                                         \
    virtual void set##Kind##PreviousWndProc(SkinWndProc procedure, ISkin* skin) = 0;
    PLV_SKIN_KINDS(PLV_SKIN_DECLARE)
#undef PLV_SKIN_DECLARE

    // A skinned window was destroyed: its painters drop what they kept for it.
    virtual void onWindowDestroyed(wxWindow* window) = 0;

    // The three operations of a kind chosen at run time.
    LRESULT preMessage(EKind kind, wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, ISkin* skin,
                       bool& handled);
    LRESULT postMessage(EKind kind, wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, ISkin* skin);
    void setPreviousWndProc(EKind kind, SkinWndProc procedure, ISkin* skin);
};

class CBaseSkinMessageOverride : public ISkinMessageOverride {
public:
    CBaseSkinMessageOverride();
    ~CBaseSkinMessageOverride() override;

#define PLV_SKIN_OVERRIDE(Kind)                                                                                    \
    LRESULT on##Kind##PreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, ISkin* skin,        \
                                 bool& handled) override;                                                          \
    LRESULT on##Kind##PostMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, ISkin* skin)       \
        override;                                                                                                  \
    void set##Kind##PreviousWndProc(SkinWndProc procedure, ISkin* skin) override;
    PLV_SKIN_KINDS(PLV_SKIN_OVERRIDE)
#undef PLV_SKIN_OVERRIDE

    void onWindowDestroyed(wxWindow* window) override;

    // The painter of a type for a skin, made on first use.
    std::shared_ptr<CSkinnedPainterBase> getPainter(EPainterType type, ISkin* skin);
    size_t painterCount() const { return registry.size(); }

private:
    struct KeyLess {
        bool operator()(const std::pair<int32_t, ISkin*>& a, const std::pair<int32_t, ISkin*>& b) const {
            if (a.first != b.first) return a.first < b.first;
            return reinterpret_cast<uintptr_t>(a.second) < reinterpret_cast<uintptr_t>(b.second);
        }
    };
    std::map<std::pair<int32_t, ISkin*>, std::shared_ptr<CSkinnedPainterBase>, KeyLess> registry;
};

// The painter type that serves a kind.
EPainterType painterTypeOf(EKind kind);

// The window procedures of the kinds: each routes a message through the
// override of the window's record and on to the toolkit unless a painter
// handled it.
SkinWndProc windowProcOf(EKind kind);
LRESULT checkBoxWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT buttonWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT radioButtonWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT labelWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT listViewWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT listHeaderWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT listBoxWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT progressBarWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT choiceWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT notebookWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT treeWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT statusBarWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT staticLineWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT trackBarWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT upDownWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT editWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT groupBoxWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT dummyWndProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace common::skin
