// The monitors and the running processes, as the platform reports them.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "framework/core/SystemInformation.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// One monitor in desktop coordinates.
struct MonitorRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t dpi = 0;
};

// One entry of a process snapshot.
struct ProcessSnapshotEntry {
    uint32_t processId = 0;
    uint32_t parentProcessId = 0;
    String executableName;
};

// The monitors are read on the first question that needs them and kept, even
// when monitors come and go later; processes are read anew for every
// question. For the GUI thread only: nothing locks.
class CSystemInformation : public CObject, public virtual ISystemInformation {
public:
    int32_t getMonitorCount() override;
    int32_t getPrimaryMonitorIndex() override;
    int32_t getMonitorAt(int32_t x, int32_t y, bool fallBackToPrimary) override;
    // An index without a monitor gives an empty rectangle, 0 bits per pixel
    // and the unscaled 96 DPI, so that sizes scaled by it stay as they are.
    void getMonitorRect(int32_t index, int32_t& x, int32_t& y, int32_t& width, int32_t& height) override;
    void getDesktopWorkArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override;
    int32_t getMonitorBitsPerPixel(int32_t index) override;
    int32_t getMonitorDpi(int32_t index) override;
    int32_t getPrimaryMonitorDpi() override;
    // Processes whose parent ids run in a circle (ids the system gave out
    // again) are cut where the circle would close: the process with the
    // highest id of the circle becomes a root, so that every process shows.
    P<IList<IProcessInformationNode>> getProcessTree() override;
    P<IArray> getProcessList() override;
    P<IArray> getRootProcesses() override;
    // The message box only appears when the monitor is too small; without a
    // monitor there is nothing to check and the answer is true.
    bool checkMinimumResolution(int32_t x, int32_t y, int32_t minimumWidth, int32_t minimumHeight,
                                const String& applicationName, bool showMessage, void* parentWindow) override;
    bool checkMinimumResolution2(int32_t minimumWidth, int32_t minimumHeight, const String& applicationName,
                                 bool showMessage, void* parentWindow) override;

protected:
    // The platform's answers, one place each, so that a test can stand in
    // for a machine of its choosing.
    virtual BOOL enumDisplayMonitors(MONITORENUMPROC callback, LPARAM data);
    // GetDeviceCaps of the screen's device context.
    virtual int getScreenCaps(int index);
    // The facade's answer; a facade that cannot tell counts as not
    // per-monitor aware.
    virtual int32_t getDPIAwareness();
    virtual HRESULT getDpiForMonitor(HMONITOR monitor, UINT* dpiX, UINT* dpiY);
    virtual int messageBox(void* parentWindow, const String& text, const String& caption, UINT type);
    // Empty when no snapshot could be taken.
    virtual std::vector<ProcessSnapshotEntry> takeProcessSnapshot();

private:
    static BOOL addMonitor(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data);
    void enumerateMonitors();
    // Null for an index without a monitor.
    const MonitorRecord* monitorAt(int32_t index);
    bool checkResolution(int32_t index, int32_t minimumWidth, int32_t minimumHeight, const String& applicationName,
                         bool showMessage, void* parentWindow);
    // The processes whose link to their parent would close a circle.
    static std::set<uint32_t> findCircleCuts(const std::vector<ProcessSnapshotEntry>& processes);

    bool monitorsEnumerated = false;
    std::vector<MonitorRecord> monitors;
    int32_t primaryMonitorIndex = -1;
};

}  // namespace vexa::win32
