#include "platform/winapi/WinApi.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/winapi/Utf16.h"

namespace plv::winapi {

namespace {

// The resolution of a desktop that names none.
constexpr int defaultDpi = 96;

// The display that GDK works on; opened here when the program has not
// opened one yet, so that a program without windows can still ask. GTK and
// GDK belong to the GUI thread, and so do these functions.
GdkDisplay* screenDisplay() {
    if (GdkDisplay* display = gdk_display_get_default()) return display;
    static bool tried = false;
    if (tried) return nullptr;
    tried = true;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return nullptr;
    // GDK alone: the toolkit's accessibility bus and fonts are only needed
    // once a window shows.
    if (!gdk_init_check(nullptr, nullptr)) return nullptr;
    return gdk_display_get_default();
}

// GTK on the display, for the windows that the stand-in shows itself.
bool toolkitReady() {
    if (!screenDisplay()) return false;
    static const bool ready = [] {
        // A message box must not change the locale the program runs in.
        gtk_disable_setlocale();
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return ready;
}

// The screen's device context: there is only the one.
char screenContext;
HDC screenDc() {
    return reinterpret_cast<HDC>(&screenContext);
}

HMONITOR monitorHandle(int index) {
    return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(index) + 1);
}

// The monitor behind a handle, null when it is gone.
GdkMonitor* monitorOf(GdkDisplay* display, HMONITOR handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (!display || value == 0 || value > static_cast<std::uintptr_t>(gdk_display_get_n_monitors(display)))
        return nullptr;
    return gdk_display_get_monitor(display, static_cast<int>(value - 1));
}

GdkMonitor* primaryMonitor(GdkDisplay* display) {
    if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) return primary;
    // Some desktops name no primary monitor: the first one stands in.
    return gdk_display_get_n_monitors(display) > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

int indexOf(GdkDisplay* display, GdkMonitor* monitor) {
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i)
        if (gdk_display_get_monitor(display, i) == monitor) return i;
    return -1;
}

RECT rectOf(const GdkRectangle& area) {
    return RECT{area.x, area.y, area.x + area.width, area.y + area.height};
}

int resolutionOf(GdkDisplay* display) {
    const double dpi = gdk_screen_get_resolution(gdk_display_get_default_screen(display));
    return dpi > 0 ? static_cast<int>(std::lround(dpi)) : defaultDpi;
}

// The bits a pixel of the screen takes in memory; a depth of 24 is stored in
// 32 bits on the usual servers, which only the X server itself can tell.
int bitsPerPixelOf(GdkDisplay* display) {
    const int depth = gdk_visual_get_depth(gdk_screen_get_system_visual(gdk_display_get_default_screen(display)));
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(display)) {
        int count = 0;
        XPixmapFormatValues* formats = XListPixmapFormats(gdk_x11_display_get_xdisplay(display), &count);
        int bits = depth;
        for (int i = 0; formats && i < count; ++i)
            if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
        if (formats) XFree(formats);
        return bits;
    }
#endif
    // Other display servers keep their pixels in whole bytes, four for
    // anything above 16 bits.
    return depth > 16 ? 32 : depth;
}

std::u16string deviceNameOf(int index) {
    return utf16Of("\\\\.\\DISPLAY" + std::to_string(index + 1));
}

// The maker and the model, as far as the monitor names them.
std::u16string descriptionOf(GdkMonitor* monitor) {
    std::string text;
    if (const char* maker = gdk_monitor_get_manufacturer(monitor)) text = maker;
    if (const char* model = gdk_monitor_get_model(monitor)) {
        if (!text.empty()) text += ' ';
        text += model;
    }
    return utf16Of(text);
}

// Copies with a NUL into a field of `size` characters, cutting what does not fit.
template <std::size_t size>
void copyInto(WCHAR (&field)[size], const std::u16string& text) {
    const std::size_t count = text.copy(field, size - 1);
    field[count] = u'\0';
}

bool sameDeviceName(LPCWSTR a, const std::u16string& b) {
    std::size_t i = 0;
    for (; a[i] && i < b.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z') x = char16_t(x - u'a' + u'A');
        if (y >= u'a' && y <= u'z') y = char16_t(y - u'a' + u'A');
        if (x != y) return false;
    }
    return a[i] == u'\0' && i == b.size();
}

}  // namespace

}  // namespace plv::winapi

using namespace plv::winapi;

BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC callback, LPARAM data) {
    if (dc || clip || !callback) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    GdkDisplay* display = screenDisplay();
    if (!display) return TRUE;
    // Taken before the first call: a callback may change what GDK reports.
    std::vector<RECT> monitors;
    for (int i = 0, count = gdk_display_get_n_monitors(display); i < count; ++i) {
        GdkRectangle area{};
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
        monitors.push_back(rectOf(area));
    }
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        RECT rect = monitors[i];
        if (!callback(monitorHandle(static_cast<int>(i)), nullptr, &rect, data)) break;
    }
    return TRUE;
}

HDC GetDC(HWND window) {
    if (window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!screenDisplay()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return screenDc();
}

int ReleaseDC(HWND, HDC dc) {
    return dc == screenDc() ? 1 : 0;
}

int GetDeviceCaps(HDC dc, int index) {
    GdkDisplay* display = dc == screenDc() ? screenDisplay() : nullptr;
    if (!display) return 0;
    switch (index) {
        case BITSPIXEL:
            return bitsPerPixelOf(display);
        case LOGPIXELSX:
        case LOGPIXELSY:
            return resolutionOf(display);
        default:
            return 0;
    }
}

HRESULT GetDpiForMonitor(HMONITOR monitor, int dpiType, UINT* dpiX, UINT* dpiY) {
    GdkDisplay* display = screenDisplay();
    if (dpiType != MDT_EFFECTIVE_DPI || !dpiX || !dpiY || !monitorOf(display, monitor)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_INVALIDARG;
    }
    *dpiX = *dpiY = static_cast<UINT>(resolutionOf(display));
    return S_OK;
}

BOOL SystemParametersInfoW(UINT action, UINT, void* data, UINT) {
    if (action != SPI_GETWORKAREA || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    GdkDisplay* display = screenDisplay();
    GdkMonitor* primary = display ? primaryMonitor(display) : nullptr;
    if (!primary) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    GdkRectangle area{};
    gdk_monitor_get_workarea(primary, &area);
    *static_cast<RECT*>(data) = rectOf(area);
    return TRUE;
}

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    constexpr UINT buttonBits = 0x0000000F;
    constexpr UINT iconBits = 0x000000F0;
    if ((type & buttonBits) != MB_OK) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    if (!toolkitReady()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    GtkMessageType kind = GTK_MESSAGE_OTHER;
    switch (type & iconBits) {
        case MB_ICONERROR:
            kind = GTK_MESSAGE_ERROR;
            break;
        case MB_ICONQUESTION:
            kind = GTK_MESSAGE_QUESTION;
            break;
        case MB_ICONWARNING:
            kind = GTK_MESSAGE_WARNING;
            break;
        case MB_ICONINFORMATION:
            kind = GTK_MESSAGE_INFO;
            break;
        default:
            break;
    }
    const std::string message = text ? utf8Of(text) : std::string();
    // The system's caption of a box that names none.
    const std::string title = caption ? utf8Of(caption) : std::string("Error");
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, kind, GTK_BUTTONS_OK, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    return IDOK;
}

BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, DISPLAY_DEVICEW* record, DWORD) {
    if (device || !record || record->cb < sizeof(DISPLAY_DEVICEW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    GdkDisplay* display = screenDisplay();
    if (!display || index >= static_cast<DWORD>(gdk_display_get_n_monitors(display))) return FALSE;
    GdkMonitor* monitor = gdk_display_get_monitor(display, static_cast<int>(index));
    copyInto(record->DeviceName, deviceNameOf(static_cast<int>(index)));
    copyInto(record->DeviceString, descriptionOf(monitor));
    record->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
    if (monitor == primaryMonitor(display)) record->StateFlags |= DISPLAY_DEVICE_PRIMARY_DEVICE;
    record->DeviceID[0] = u'\0';
    record->DeviceKey[0] = u'\0';
    return TRUE;
}

BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNumber, DEVMODEW* mode) {
    if (!mode || mode->dmSize < sizeof(DEVMODEW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (modeNumber != 0 && modeNumber != ENUM_CURRENT_SETTINGS && modeNumber != ENUM_REGISTRY_SETTINGS) return FALSE;
    GdkDisplay* display = screenDisplay();
    if (!display) return FALSE;
    int index = -1;
    if (!deviceName) {
        index = indexOf(display, primaryMonitor(display));
    } else {
        for (int i = 0, count = gdk_display_get_n_monitors(display); i < count && index < 0; ++i)
            if (sameDeviceName(deviceName, deviceNameOf(i))) index = i;
    }
    if (index < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    GdkMonitor* monitor = gdk_display_get_monitor(display, index);
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    const WORD size = mode->dmSize;
    const WORD extra = mode->dmDriverExtra;
    std::memset(mode, 0, sizeof(DEVMODEW));
    mode->dmSize = size;
    mode->dmDriverExtra = extra;
    copyInto(mode->dmDeviceName, descriptionOf(monitor));
    mode->dmFields = DM_POSITION | DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_LOGPIXELS;
    mode->dmPosition = POINTL{area.x * scale, area.y * scale};
    mode->dmPelsWidth = static_cast<DWORD>(area.width * scale);
    mode->dmPelsHeight = static_cast<DWORD>(area.height * scale);
    mode->dmBitsPerPel = static_cast<DWORD>(bitsPerPixelOf(display));
    mode->dmLogPixels = static_cast<WORD>(resolutionOf(display));
    // GDK counts in thousandths of a hertz; 0 when the monitor does not say.
    if (const int milliHertz = gdk_monitor_get_refresh_rate(monitor); milliHertz > 0) {
        mode->dmDisplayFrequency = static_cast<DWORD>((milliHertz + 500) / 1000);
        mode->dmFields |= DM_DISPLAYFREQUENCY;
    }
    return TRUE;
}
