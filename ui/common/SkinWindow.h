// The window layer of the skin engine on this platform. A skinned control is
// a toolkit window; its "window procedure" is a function of the window and a
// message number, and the procedure it chains to is the toolkit side
// (toolkitWindowProc), which answers the questions painters ask (text, check
// state, style words) from the control and lets the toolkit handle every
// event a painter did not take. The engine keeps one record per skinned
// window and drops it when the window is destroyed, so a later window at the
// same address starts clean.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <wx/gdicmn.h>

#include "platform/winapi/WinApi.h"
#include "ui/common/Skin.h"

class wxDC;
class wxEvent;
class wxWindow;

namespace common::skin {

class ISkinMessageOverride;

// The message numbers the engine sends and answers; only their identity
// matters here.
namespace msg {
inline constexpr UINT SetFocus = 0x0007;
inline constexpr UINT Enable = 0x000A;
inline constexpr UINT SetText = 0x000C;  // lParam: const char16_t*, NUL-terminated
inline constexpr UINT GetText = 0x000D;  // wParam: buffer size, lParam: char16_t*
inline constexpr UINT GetTextLength = 0x000E;
inline constexpr UINT Paint = 0x000F;
inline constexpr UINT EraseBackground = 0x0014;
inline constexpr UINT WindowPosChanging = 0x0046;
inline constexpr UINT Notify = 0x004E;
inline constexpr UINT NcPaint = 0x0085;
inline constexpr UINT Timer = WM_TIMER;
inline constexpr UINT UpdateUiState = 0x0128;
inline constexpr UINT CtlColorEdit = 0x0133;
inline constexpr UINT CtlColorStatic = 0x0138;
inline constexpr UINT MouseMove = 0x0200;
inline constexpr UINT LeftButtonDown = 0x0201;
inline constexpr UINT LeftButtonUp = 0x0202;
inline constexpr UINT MouseLeave = 0x02A3;
inline constexpr UINT ButtonGetCheck = 0x00F0;
inline constexpr UINT ButtonSetCheck = 0x00F1;
inline constexpr UINT ButtonGetState = 0x00F2;
inline constexpr UINT ButtonSetState = 0x00F3;
}  // namespace msg

// Check and push states of buttons.
inline constexpr LRESULT BST_UNCHECKED = 0;
inline constexpr LRESULT BST_CHECKED = 1;
inline constexpr LRESULT BST_PUSHED = 4;

inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr LONG_PTR WS_EX_TRANSPARENT = 0x20;
inline constexpr LONG_PTR WS_EX_CLIENTEDGE = 0x200;

using SkinWndProc = LRESULT (*)(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);

// The control kinds, in the order of the message override's operations.
enum class EKind : int32_t {
    CheckBox = 0,
    Button,
    RadioButton,
    Label,
    ListView,
    ListHeader,
    ListBox,
    ProgressBar,
    Choice,
    Notebook,
    Tree,
    StatusBar,
    StaticLine,
    TrackBar,
    UpDown,
    Edit,
    Menu,
    Panel,
    GroupBox,
    Dummy,
};

// What the engine keeps about one skinned window.
struct CProcMapping {
    EKind kind = EKind::Dummy;
    SkinWndProc previousWndProc = nullptr;
    std::shared_ptr<ISkinMessageOverride> override;
    vexa::P<ISkin> skin;
    // The native style words the painters read (alignment, static types,
    // transparency); filled from the toolkit style when the window is attached.
    LONG_PTR style = 0;
    LONG_PTR exStyle = 0;
    // The check state as the painters last saw it and whether the left button
    // is held down on the control.
    bool checked = false;
    bool pushed = false;
};

// The record of a window, or null.
std::shared_ptr<CProcMapping> findProcMapping(wxWindow* window);
// Installs the record and the event bindings that turn the window's toolkit
// events into messages; the record goes when the window is destroyed.
void attachProcMapping(wxWindow* window, std::shared_ptr<CProcMapping> mapping);
size_t procMappingCount();

// Sends a message through the window's procedure (a skinned window) or the
// toolkit side (any other).
LRESULT sendMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT callWindowProc(SkinWndProc procedure, wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT toolkitWindowProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);

LONG_PTR getWindowLong(wxWindow* window, int index);
LONG_PTR setWindowLong(wxWindow* window, int index, LONG_PTR value);

// Paints the window through its procedure into dc (at 0, 0), as a paint
// message would paint it on screen. False when the window is not skinned.
bool paintWindowTo(wxWindow* window, wxDC& dc);
// The DC that the paint message in progress draws into, or null for the
// window's own paint DC.
wxDC* paintTarget();

// Repaints the window now.
void repaintWindow(wxWindow* window);

// The window timers the animations run on. The default runs toolkit timers
// that send the timer message; tests install their own and tick it by hand.
class ISkinTimers {
public:
    virtual ~ISkinTimers() = default;
    // A non-zero handle; the window receives msg::Timer with wParam = id
    // every period.
    virtual UINT_PTR setTimer(wxWindow* window, UINT_PTR id, UINT milliseconds) = 0;
    virtual bool killTimer(wxWindow* window, UINT_PTR handle) = 0;
};
ISkinTimers& skinTimers();
// Null goes back to the toolkit timers; returns the one that was in use.
std::shared_ptr<ISkinTimers> setSkinTimers(std::shared_ptr<ISkinTimers> timers);

// The mouse position painters compare with a window; tests may fix it.
wxPoint mousePosition();
void setMousePositionForTests(const wxPoint* position);

}  // namespace common::skin
