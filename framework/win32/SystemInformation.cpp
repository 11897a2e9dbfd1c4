/*
 * Answers questions about the monitors and the running processes through Windows calls. The first
 * monitor query runs EnumDisplayMonitors into a cached vector, and every later monitor query reads
 * that vector by index. The primary index is derived from the same cache the first time it is
 * asked for. The resolution check scales a minimum size by a monitor's DPI, compares it with the
 * monitor rectangle and can show a localized message. Each process query takes a fresh Toolhelp
 * snapshot, and findCircleCuts decides which processes become roots when parent ids form a cycle.
 */
#include "framework/win32/SystemInformation.h"

#include <cmath>
#include <exception>
#include <map>

#include "framework/core/Array.h"
#include "framework/core/Errors.h"
#include "framework/core/Number.h"
#include "framework/core/System.h"
#include "framework/services/StringLocalizer.h"
#include "framework/win32/ProcessRecords.h"
#include "framework/win32/SystemError.h"

namespace vexa {

// Makes the win32 class the one the creator hands out for ISystemInformation.
P<ISystemInformation>& Creator<ISystemInformation>::create(P<ISystemInformation>& out) {
    return createObjectAs<win32::CSystemInformation>(out);
}

namespace win32 {

namespace {

// The resolution at which nothing is scaled.
constexpr int32_t unscaledDpi = 96;
// The awareness value at which addMonitor asks for each monitor's own DPI instead of keeping the
// screen-wide value.
constexpr int32_t perMonitorAware = 2;

// The bounds are inclusive: a 1920-wide monitor at x 0 covers 0 through 1919, so x 1920 already
// belongs to its neighbour. The edges are summed in 64 bits, so x plus width cannot overflow. A
// width or height of 0 gives an edge below the origin, so that monitor contains no point.
bool contains(const MonitorRecord& monitor, int64_t x, int64_t y) {
    return x >= monitor.x && y >= monitor.y && x <= int64_t(monitor.x) + monitor.width - 1 &&
           y <= int64_t(monitor.y) + monitor.height - 1;
}

// What the enumeration callback works with: the object and the first error
// it met, which must not cross the platform's call.
struct EnumerationContext {
    CSystemInformation* owner;
    std::vector<MonitorRecord>* records;
    // Stays null unless the callback caught something, and it is checked before the enumeration's
    // return value.
    std::exception_ptr error;
};

template <size_t size>
String fieldText(const WCHAR (&field)[size]) {
    // Stops at the first zero or at the end of the array, so a name that fills the whole array
    // without a terminator still gives at most size characters.
    size_t length = 0;
    while (length < size && field[length]) ++length;
    return String::fromWCharText(field, static_cast<int32_t>(length));
}

}  // namespace

// ---- monitors ---------------------------------------------------------------------------------

BOOL CSystemInformation::addMonitor(HMONITOR monitor, HDC, LPRECT rect, LPARAM data) {
    // data is the address of the EnumerationContext on enumerateMonitors' stack, valid only during
    // that enumeration.
    auto& context = *reinterpret_cast<EnumerationContext*>(data);
    CSystemInformation& self = *context.owner;
    try {
        // Both from the whole screen, not from the monitor.
        MonitorRecord record;
        record.bitsPerPixel = self.getScreenCaps(BITSPIXEL);
        record.dpi = self.getScreenCaps(LOGPIXELSX);
        // Only a per-monitor-aware process replaces the screen-wide LOGPIXELSX value with this
        // monitor's effective DPI.
        if (self.getDPIAwareness() == perMonitorAware) {
            UINT dpiX = 0, dpiY = 0;
            // Only E_INVALIDARG is treated as a failure. On any other result dpiX is used as the
            // call left it.
            if (self.getDpiForMonitor(monitor, &dpiX, &dpiY) == E_INVALIDARG) throwSystemError(GetLastError(), null);
            record.dpi = static_cast<int32_t>(dpiX);
        }
        record.x = rect->left;
        record.y = rect->top;
        // The right and bottom edges are exclusive, so left 0 and right 1920 give a width of 1920.
        record.width = rect->right - rect->left;
        record.height = rect->bottom - rect->top;
        context.records->push_back(record);
        return TRUE;
    } catch (...) {
        // Returning FALSE stops the enumeration after this monitor.
        context.error = std::current_exception();
        return FALSE;
    }
}

void CSystemInformation::enumerateMonitors() {
    // Every monitor query calls this first, so whichever query comes first pays for the
    // enumeration.
    if (monitorsEnumerated) return;
    std::vector<MonitorRecord> records;
    EnumerationContext context{this, &records, nullptr};
    const BOOL done = enumDisplayMonitors(&CSystemInformation::addMonitor, reinterpret_cast<LPARAM>(&context));
    // The caught exception is rethrown before the result is looked at, so the caller sees the
    // original error and not the generic one below.
    if (context.error) std::rethrow_exception(context.error);
    // The flag stays down, so that the next question tries again.
    if (!done)
        throw CError(
            localize("vexa.CSystemInformation.ErrorFetchingMonitorInfo", "Error while fetching monitor information"),
            null);
    // records is moved in only after success, so a failed attempt leaves monitors empty and the
    // flag down.
    monitors = std::move(records);
    monitorsEnumerated = true;
}

const MonitorRecord* CSystemInformation::monitorAt(int32_t index) {
    enumerateMonitors();
    // Negative and too-large indices both give null, which each caller turns into its own default.
    if (index < 0 || static_cast<size_t>(index) >= monitors.size()) return nullptr;
    return &monitors[static_cast<size_t>(index)];
}

int32_t CSystemInformation::getMonitorCount() {
    enumerateMonitors();
    return static_cast<int32_t>(monitors.size());
}

int32_t CSystemInformation::getPrimaryMonitorIndex() {
    enumerateMonitors();
    // -1 means not computed yet. Once found, the index is kept for as long as the monitor list is.
    if (primaryMonitorIndex < 0) {
        // 0 is kept when no monitor holds the origin, and also when the list is empty. In that
        // case index 0 has no record behind it.
        primaryMonitorIndex = 0;
        for (size_t i = 0; i < monitors.size(); ++i) {
            // The primary monitor is the one that contains desktop point (0,0). For monitors at x
            // -1920 and x 0, the second one is primary.
            if (contains(monitors[i], 0, 0)) {
                primaryMonitorIndex = static_cast<int32_t>(i);
                break;
            }
        }
    }
    return primaryMonitorIndex;
}

int32_t CSystemInformation::getMonitorAt(int32_t x, int32_t y, bool fallBackToPrimary) {
    enumerateMonitors();
    // If rectangles overlap, the first match in enumeration order wins.
    for (size_t i = 0; i < monitors.size(); ++i)
        if (contains(monitors[i], x, y)) return static_cast<int32_t>(i);
    // Without a match the answer is the primary index, or -1.
    return fallBackToPrimary ? getPrimaryMonitorIndex() : -1;
}

void CSystemInformation::getMonitorRect(int32_t index, int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    const MonitorRecord* monitor = monitorAt(index);
    const MonitorRecord none;
    if (!monitor) monitor = &none;
    x = monitor->x;
    y = monitor->y;
    width = monitor->width;
    height = monitor->height;
}

void CSystemInformation::getDesktopWorkArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    RECT area{};
    // Reads the primary monitor's work area (the desktop minus the taskbar), not any cached
    // monitor. The result is not checked, so a failed call reports the zeroed rectangle.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    x = area.left;
    y = area.top;
    width = area.right - area.left;
    height = area.bottom - area.top;
}

int32_t CSystemInformation::getMonitorBitsPerPixel(int32_t index) {
    const MonitorRecord* monitor = monitorAt(index);
    return monitor ? monitor->bitsPerPixel : 0;
}

int32_t CSystemInformation::getMonitorDpi(int32_t index) {
    const MonitorRecord* monitor = monitorAt(index);
    return monitor ? monitor->dpi : unscaledDpi;
}

int32_t CSystemInformation::getPrimaryMonitorDpi() {
    // If no monitor holds the origin, this is the DPI of monitor 0, or 96 when there are no
    // monitors.
    return getMonitorDpi(getPrimaryMonitorIndex());
}

// ---- the minimum resolution -----------------------------------------------------------------

bool CSystemInformation::checkMinimumResolution(int32_t x, int32_t y, int32_t minimumWidth, int32_t minimumHeight,
                                                const String& applicationName, bool showMessage, void* parentWindow) {
    // A point off every monitor falls back to the primary monitor.
    return checkResolution(getMonitorAt(x, y, true), minimumWidth, minimumHeight, applicationName, showMessage,
                           parentWindow);
}

bool CSystemInformation::checkMinimumResolution2(int32_t minimumWidth, int32_t minimumHeight,
                                                 const String& applicationName, bool showMessage, void* parentWindow) {
    // Always checks monitor 0, the first one enumerated, which need not be the primary.
    return checkResolution(0, minimumWidth, minimumHeight, applicationName, showMessage, parentWindow);
}

bool CSystemInformation::checkResolution(int32_t index, int32_t minimumWidth, int32_t minimumHeight,
                                         const String& applicationName, bool showMessage, void* parentWindow) {
    // With no monitor, or no positive minimum, there is nothing to check and no message.
    if (index < 0 || !monitorAt(index)) return true;
    if (minimumWidth <= 0 && minimumHeight <= 0) return true;

    // The minimum is given at the unscaled resolution; a monitor that scales
    // needs that many more of its own pixels.
    const int32_t dpi = getMonitorDpi(index);
    // Converts 96-DPI pixels to the monitor's pixels and truncates the result. For example, 1024
    // at 144 DPI gives trunc(144 × 10.667) = 1536, and 1000 at 120 DPI gives 1250.
    const auto scaled = [dpi](int32_t size) { return static_cast<int64_t>(std::trunc(dpi * (size / 96.0))); };
    const int64_t requiredWidth = minimumWidth > 0 ? scaled(minimumWidth) : 0;
    const int64_t requiredHeight = minimumHeight > 0 ? scaled(minimumHeight) : 0;

    int32_t x = 0, y = 0, width = 0, height = 0;
    getMonitorRect(index, x, y, width, height);
    bool ok = true;
    // A dimension whose minimum is 0 or less is not checked. Height is tested only if width
    // passed.
    if (minimumWidth > 0) ok = requiredWidth <= width;
    if (minimumHeight > 0) ok = ok && requiredHeight <= height;
    // A failed check without showMessage returns false quietly.
    if (ok || !showMessage) return ok;

    const String caption = localize("vexa.CDisplayInformation.MonitorSize.Caption", "Screen resolution not supported");
    String text;
    // A single-dimension text is chosen only when the other minimum is negative. A minimum of 0
    // falls through to the combined text, where its required value shows as 0.
    if (minimumWidth < 0)
        text = localize("vexa.CDisplayInformation.MonitorHeight.Message",
                        "%APPNAME% is designed for a minimum vertical screen resolution of %YRES% pixels at a "
                        "scaling of %DPISCALE% DPI. To avoid graphical problems please switch to a higher "
                        "resolution.");
    else if (minimumHeight < 0)
        text = localize("vexa.CDisplayInformation.MonitorWidth.Message",
                        "%APPNAME% is designed for a minimum horizontal screen resolution of %XRES% pixels at a "
                        "scaling of %DPISCALE% DPI. To avoid graphical problems please switch to a higher "
                        "resolution.");
    else
        text = localize("vexa.CDisplayInformation.MonitorSize.Message",
                        "%APPNAME% is designed for a minimum screen resolution of %XRES% x %YRES% at a scaling of "
                        "%DPISCALE% DPI. To avoid graphical problems please switch to a higher resolution.");
    // The placeholders get the scaled values, so the message names the pixels needed at the
    // monitor's DPI, for example 1536 rather than 1024 at 144 DPI.
    text = text.replace(String("%APPNAME%"), applicationName)
               .replace(String("%XRES%"), int64ToString(requiredWidth))
               .replace(String("%YRES%"), int64ToString(requiredHeight))
               .replace(String("%DPISCALE%"), intToString(dpi));
    // The box's result is ignored. Here the answer is false, whichever button closes the box.
    messageBox(parentWindow, text, caption, MB_ICONINFORMATION);
    return ok;
}

// ---- processes ------------------------------------------------------------------------------

std::set<uint32_t> CSystemInformation::findCircleCuts(const std::vector<ProcessSnapshotEntry>& processes) {
    // A later entry of the same id replaces the earlier one, as in the tree.
    std::map<uint32_t, uint32_t> parentOf;
    // Processes whose parent id is not in the snapshot are never linked and never cut.
    for (const ProcessSnapshotEntry& process : processes) parentOf[process.processId] = process.parentProcessId;
    // Links are made in ascending id; a link whose parent already leads back
    // to the child would close a circle.
    std::map<uint32_t, uint32_t> linked;
    std::set<uint32_t> cuts;
    // std::map visits ids in ascending order, so the highest id of a circle comes last and is the
    // one cut. With 5→7 and 7→5, 5 links to 7 first; then the walk from 7's parent 5 reaches 7
    // itself, so 7 is cut.
    for (const auto& [id, parent] : parentOf) {
        // Id 0 is never linked, as in getProcessTree. A process that is its own parent, such as id
        // 4 with parent 4, matches at the first step and is cut.
        if (id == 0 || parentOf.count(parent) == 0) continue;
        bool closesCircle = false;
        // Walks the links made so far upwards from the parent. The walk ends because linked never
        // holds a circle.
        for (uint32_t above = parent;;) {
            if (above == id) {
                closesCircle = true;
                break;
            }
            auto next = linked.find(above);
            if (next == linked.end()) break;
            above = next->second;
        }
        // A cut id gets no link, so later walks that pass through it stop there.
        if (closesCircle)
            cuts.insert(id);
        else
            linked[id] = parent;
    }
    return cuts;
}

std::vector<ProcessSnapshotEntry> CSystemInformation::takeProcessSnapshot() {
    std::vector<ProcessSnapshotEntry> processes;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // A failed snapshot gives an empty list, so callers see no processes rather than an error.
    if (snapshot == INVALID_HANDLE_VALUE) return processes;
    PROCESSENTRY32W entry{};
    // dwSize must be set before Process32FirstW reads the structure.
    entry.dwSize = sizeof(PROCESSENTRY32W);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        processes.push_back({entry.th32ProcessID, entry.th32ParentProcessID, fieldText(entry.szExeFile)});
    CloseHandle(snapshot);
    return processes;
}

P<IArray> CSystemInformation::getProcessList() {
    P<CArray> list;
    createObject(list, 10);
    for (const ProcessSnapshotEntry& process : takeProcessSnapshot())
        list->add(
            makeObject<CProcessInformation>(process.processId, process.parentProcessId, process.executableName).get());
    return list;
}

P<IList<IProcessInformationNode>> CSystemInformation::getProcessTree() {
    const std::vector<ProcessSnapshotEntry> processes = takeProcessSnapshot();
    std::map<uint32_t, P<CProcessInformationNode>> nodes;
    // Keyed by id, so a repeated id keeps only its last entry, the same rule findCircleCuts
    // applies.
    for (const ProcessSnapshotEntry& process : processes)
        nodes[process.processId] =
            makeObject<CProcessInformationNode>(process.processId, process.parentProcessId, process.executableName);
    const std::set<uint32_t> cuts = findCircleCuts(processes);

    P<CVectorList<IProcessInformationNode>> roots;
    createObject(roots);
    // Children are attached in ascending id order. A node becomes a root if its id is 0, its
    // parent is absent, or it is cut.
    for (const auto& [id, node] : nodes) {
        auto parent = nodes.find(node->getParentProcessId());
        if (id != 0 && parent != nodes.end() && cuts.count(id) == 0)
            parent->second->addChild(node.get());
        else
            roots->add(node.get());
    }
    return roots;
}

// Applies the tree's root rule to the flat list and returns the same objects that getProcessList
// made.
P<IArray> CSystemInformation::getRootProcesses() {
    P<IArray> list = getProcessList();
    std::vector<ProcessSnapshotEntry> processes;
    std::set<uint32_t> ids;
    for (int32_t i = 0, count = list->getCount(); i < count; ++i) {
        auto* process = interfaceCast<IProcessInformation>(list->get(i));
        // The name is left empty because findCircleCuts only reads the ids.
        processes.push_back({process->getProcessId(), process->getParentProcessId(), String()});
        ids.insert(process->getProcessId());
    }
    const std::set<uint32_t> cuts = findCircleCuts(processes);

    P<CArray> roots;
    createObject(roots, 10);
    for (int32_t i = 0, count = list->getCount(); i < count; ++i) {
        // processes has one entry per list item, in the same order, so index i matches.
        const ProcessSnapshotEntry& process = processes[static_cast<size_t>(i)];
        // Unlike the tree, duplicate ids each stay in the list, and each copy is judged on its
        // own.
        if (process.processId == 0 || ids.count(process.parentProcessId) == 0 || cuts.count(process.processId) != 0)
            roots->add(list->get(i));
    }
    return roots;
}

// ---- the platform ---------------------------------------------------------------------------

BOOL CSystemInformation::enumDisplayMonitors(MONITORENUMPROC callback, LPARAM data) {
    // A null device context and clip rectangle enumerate every monitor of the virtual screen.
    return EnumDisplayMonitors(nullptr, nullptr, callback, data);
}

int CSystemInformation::getScreenCaps(int index) {
    // GetDC(nullptr) gives the whole screen's context, which is released right after the one
    // query.
    HDC screen = GetDC(nullptr);
    const int value = GetDeviceCaps(screen, index);
    if (screen) ReleaseDC(nullptr, screen);
    return value;
}

int32_t CSystemInformation::getDPIAwareness() {
    try {
        return get<ISystem>()->getDPIAwareness();
    } catch (const CMethodNotImplementedError&) {
        // 1 is below perMonitorAware, so addMonitor then keeps the screen-wide DPI.
        return 1;
    }
}

HRESULT CSystemInformation::getDpiForMonitor(HMONITOR monitor, UINT* dpiX, UINT* dpiY) {
    // The effective DPI includes the user's scaling setting. addMonitor reads only dpiX.
    return GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, dpiX, dpiY);
}

int CSystemInformation::messageBox(void* parentWindow, const String& text, const String& caption, UINT type) {
    // The converted texts are held in locals, so their data stays alive for the whole MessageBoxW
    // call.
    const String wideText = toWCharStringTerminated(text);
    const String wideCaption = toWCharStringTerminated(caption);
    return MessageBoxW(static_cast<HWND>(parentWindow), static_cast<const WCHAR*>(wideText->getData()),
                       static_cast<const WCHAR*>(wideCaption->getData()), type);
}

}  // namespace win32

}  // namespace vexa
