/*
 * Checks the display functions against a running X server: monitors, display devices and their
 * current modes, screen capabilities, the work area, monitor DPI and a message box drawn with GTK,
 * plus the errors for bad arguments. DisplayTest skips when DISPLAY is unset.
 * DisplayWithoutAServer reruns the test binary with no display variables and expects the functions
 * it calls to find nothing. The message-box test answers the dialog from a GLib timer that runs
 * inside the box's own loop.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

// A toolkit window leaves the toolkit's font cache and its accessibility bus
// connection behind for the rest of the process; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer reads these lines as suppressions, so leaks whose stack passes through one of
    // the named libraries are not reported.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\n";
}

namespace {

// Tests run under a virtual X server; without a display there is nothing to see.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
};

std::vector<RECT> monitors() {
    std::vector<RECT> found;
    // A lambda without captures converts to the callback pointer. The vector travels through
    // LPARAM, and returning TRUE continues the enumeration.
    EXPECT_TRUE(EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT rect, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<RECT>*>(data)->push_back(*rect);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found)));
    return found;
}

HMONITOR firstMonitor() {
    HMONITOR first = nullptr;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            *reinterpret_cast<HMONITOR*>(data) = monitor;
            // Returning FALSE stops after the first monitor, and first stays null if there is
            // none.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&first));
    return first;
}

TEST_F(DisplayTest, EveryMonitorIsADisplayDeviceWhoseModeCoversIt) {
    const std::vector<RECT> rects = monitors();
    ASSERT_FALSE(rects.empty());
    int primaries = 0;
    for (DWORD i = 0; i < rects.size(); ++i) {
        DISPLAY_DEVICEW device{};
        device.cb = sizeof(device);
        ASSERT_TRUE(EnumDisplayDevicesW(nullptr, i, &device, EDD_GET_DEVICE_INTERFACE_NAME));
        // Devices follow monitor order and are numbered from 1: monitor i is \\.\DISPLAY followed
        // by i + 1.
        EXPECT_EQ(std::u16string(device.DeviceName), plv::winapi::utf16Of("\\\\.\\DISPLAY" + std::to_string(i + 1)));
        EXPECT_TRUE(device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP);
        if (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) ++primaries;

        DEVMODEW mode{};
        mode.dmSize = sizeof(mode);
        ASSERT_TRUE(EnumDisplaySettingsW(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode));
        // Device pixels: the monitor's rectangle times its scale factor.
        const LONG width = rects[i].right - rects[i].left, height = rects[i].bottom - rects[i].top;
        ASSERT_GT(width, 0);
        // For example, a rectangle 1280 wide with a 2560-pixel mode gives scale 2. The mode must
        // then be twice the rectangle's height and start at twice its left edge. A ratio that is
        // not whole fails the width check after integer division.
        const LONG scale = LONG(mode.dmPelsWidth) / width;
        EXPECT_GE(scale, 1);
        EXPECT_EQ(LONG(mode.dmPelsWidth), width * scale);
        EXPECT_EQ(LONG(mode.dmPelsHeight), height * scale);
        EXPECT_EQ(mode.dmPosition.x, rects[i].left * scale);
        EXPECT_EQ(mode.dmBitsPerPel, DWORD(GetDeviceCaps(GetDC(nullptr), BITSPIXEL)));
        EXPECT_EQ(mode.dmSize, sizeof(DEVMODEW));

        // Only the mode in use is known.
        DEVMODEW first{};
        first.dmSize = sizeof(first);
        EXPECT_TRUE(EnumDisplaySettingsW(device.DeviceName, 0, &first));
        EXPECT_EQ(first.dmPelsWidth, mode.dmPelsWidth);
        EXPECT_FALSE(EnumDisplaySettingsW(device.DeviceName, 1, &first));
    }
    EXPECT_EQ(primaries, 1);
    DISPLAY_DEVICEW beyond{};
    beyond.cb = sizeof(beyond);
    // One index past the last monitor is refused, so devices and monitors agree in count.
    EXPECT_FALSE(EnumDisplayDevicesW(nullptr, DWORD(rects.size()), &beyond, 0));
}

TEST_F(DisplayTest, TheScreenTellsItsPixelSizeAndItsResolution) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    EXPECT_TRUE(bits == 8 || bits == 16 || bits == 24 || bits == 32) << bits;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    EXPECT_GT(dpi, 0);
    // DPI is the same on both axes.
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), dpi);
    // HORZRES is expected to return 0, not a width.
    EXPECT_EQ(GetDeviceCaps(screen, 8 /* HORZRES */), 0);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

    UINT x = 0, y = 0;
    ASSERT_EQ(GetDpiForMonitor(firstMonitor(), MDT_EFFECTIVE_DPI, &x, &y), S_OK);
    // The first monitor's effective DPI equals the screen's LOGPIXELSX.
    EXPECT_EQ(int(x), dpi);
    EXPECT_EQ(int(y), dpi);
}

TEST_F(DisplayTest, TheWorkAreaLiesOnThePrimaryMonitor) {
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_LT(area.left, area.right);
    EXPECT_LT(area.top, area.bottom);
    bool onAMonitor = false;
    for (const RECT& monitor : monitors())
        onAMonitor |= area.left >= monitor.left && area.right <= monitor.right && area.top >= monitor.top &&
                      area.bottom <= monitor.bottom;
    EXPECT_TRUE(onAMonitor);
}

TEST_F(DisplayTest, RefusesWhatItDoesNotKnow) {
    // Checks the failure and the last error together, then clears the error so the next case
    // cannot pass on a stale code.
    const auto failsWith = [](bool failed, DWORD error) {
        EXPECT_TRUE(failed);
        EXPECT_EQ(GetLastError(), error);
        SetLastError(0);
    };
    DEVMODEW mode{};
    // A dmSize one byte short is refused, and so is an unknown device name.
    mode.dmSize = sizeof(mode) - 1;
    failsWith(!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode), ERROR_INVALID_PARAMETER);
    mode.dmSize = sizeof(mode);
    failsWith(!EnumDisplaySettingsW(u"\\\\.\\DISPLAY99", ENUM_CURRENT_SETTINGS, &mode), ERROR_INVALID_PARAMETER);
    // Device names ignore case, as the system's do.
    EXPECT_TRUE(EnumDisplaySettingsW(u"\\\\.\\display1", ENUM_CURRENT_SETTINGS, &mode));

    DISPLAY_DEVICEW device{};
    device.cb = sizeof(device) - 1;
    failsWith(!EnumDisplayDevicesW(nullptr, 0, &device, 0), ERROR_INVALID_PARAMETER);

    const MONITORENUMPROC none = [](HMONITOR, HDC, LPRECT, LPARAM) -> BOOL { return 1; };
    // Passing a device context, or a clip rectangle, is refused.
    failsWith(!EnumDisplayMonitors(GetDC(nullptr), nullptr, none, 0), ERROR_INVALID_PARAMETER);
    RECT rect{};
    failsWith(!EnumDisplayMonitors(nullptr, &rect, none, 0), ERROR_INVALID_PARAMETER);
    failsWith(!SystemParametersInfoW(0x0068 /* SPI_GETWHEELSCROLLLINES */, 0, &rect, 0), ERROR_INVALID_PARAMETER);

    UINT x = 0, y = 0;
    // A handle value that names no monitor, the raw DPI type, and a handle value that names no
    // window are all refused. The HRESULT calls still set ERROR_INVALID_PARAMETER.
    failsWith(
        GetDpiForMonitor(reinterpret_cast<HMONITOR>(std::uintptr_t(1000)), MDT_EFFECTIVE_DPI, &x, &y) == E_INVALIDARG,
        ERROR_INVALID_PARAMETER);
    failsWith(GetDpiForMonitor(firstMonitor(), 2 /* MDT_RAW_DPI */, &x, &y) == E_INVALIDARG, ERROR_INVALID_PARAMETER);
    failsWith(GetDC(reinterpret_cast<HWND>(std::uintptr_t(8))) == nullptr, ERROR_INVALID_WINDOW_HANDLE);
}

// The dialog is answered from inside its own loop once it shows.
TEST_F(DisplayTest, AMessageBoxShowsItsTextAndCaptionUntilItIsClosed) {
    struct Seen {
        std::string title, text;
        GtkMessageType type = GTK_MESSAGE_OTHER;
        bool found = false;
    } seen;
    // Polls every 50 ms. Since MessageBoxW runs the GLib loop, the callback sees the visible
    // message dialog, records its text, title and type, and answers OK to close it, then removes
    // itself.
    const guint timer = g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
            auto& seen = *static_cast<Seen*>(data);
            GList* windows = gtk_window_list_toplevels();
            for (GList* item = windows; item; item = item->next) {
                if (!GTK_IS_MESSAGE_DIALOG(item->data) || !gtk_widget_get_visible(GTK_WIDGET(item->data))) continue;
                gchar* text = nullptr;
                // The text comes back as a copy, which is freed once stored.
                g_object_get(item->data, "text", &text, "message-type", &seen.type, nullptr);
                seen.text = text ? text : "";
                g_free(text);
                seen.title = gtk_window_get_title(GTK_WINDOW(item->data));
                seen.found = true;
                gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_OK);
            }
            g_list_free(windows);
            return seen.found ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
        },
        &seen);
    const int answer =
        MessageBoxW(nullptr, u"Parlavo needs 1024 \u00D7 768.", u"Screen resolution not supported", MB_ICONINFORMATION);
    // If the box ended without the timer finding it, the source is still installed and would later
    // write to seen after it is gone.
    if (!seen.found) g_source_remove(timer);
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(seen.found);
    EXPECT_EQ(seen.title, "Screen resolution not supported");
    // The × arrives as UTF-8 bytes, so the UTF-16 text was converted for GTK.
    EXPECT_EQ(seen.text, "Parlavo needs 1024 \xC3\x97 768.");
    EXPECT_EQ(seen.type, GTK_MESSAGE_INFO);

    SetLastError(0);
    // MB_OKCANCEL is not supported: the call returns 0 and sets ERROR_NOT_SUPPORTED.
    EXPECT_EQ(MessageBoxW(nullptr, u"?", u"?", 0x00000001 /* MB_OKCANCEL */), 0);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

}  // namespace

namespace {

// Without a display there is nothing to enumerate and nothing to show. A
// process that has a display runs the test again in one that has none.
TEST(DisplayWithoutAServer, HasNoMonitorsAndShowsNothing) {
    // With a display present, the test forks, clears both variables in the child, and reruns only
    // this test there. The child takes the lower branch, and its exit status carries the result.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            execl("/proc/self/exe", "plv_winapi_tests", "--gtest_filter=DisplayWithoutAServer.*", nullptr);
            // Reached only if exec fails.
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // gtest exits with 0 only when every test it ran passed.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        return;
    }
    int calls = 0;
    EXPECT_TRUE(EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT, LPARAM data) -> BOOL {
            ++*reinterpret_cast<int*>(data);
            return 1;
        },
        reinterpret_cast<LPARAM>(&calls)));
    EXPECT_EQ(calls, 0);
    // With no screen there is no device context, DPI, work area, display device, mode or message
    // box.
    EXPECT_EQ(GetDC(nullptr), nullptr);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
    RECT area{};
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    DISPLAY_DEVICEW device{};
    device.cb = sizeof(device);
    EXPECT_FALSE(EnumDisplayDevicesW(nullptr, 0, &device, 0));
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    EXPECT_FALSE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", MB_OK), 0);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

}  // namespace
