/*
 * Tests CSystemInformation through a subclass whose overrides answer its platform calls from
 * fields each test sets: monitors, screen depth and DPI, DPI awareness, message boxes and process
 * snapshots. The monitor tests cover enumerating once and caching the result, choosing the primary
 * monitor and mapping points to monitors. They also cover the minimum resolution check, which
 * scales the request by DPI and shows a box only when it fails. Snapshots are turned into a flat
 * list, a root list and a tree, including parents that have exited or form a cycle. The last two
 * tests use the real system information object of this machine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Exception.h"
#include "framework/win32/SystemError.h"
#include "framework/win32/SystemInformation.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

// A machine of the test's choosing: its monitors, its screen, its processes.
class ScriptedSystemInformation : public CSystemInformation {
public:
    // Handed out in order, with handle i + 1 for the rectangle at index i.
    std::vector<RECT> monitors;
    // Returned after all callbacks have run, so FALSE makes the enumeration fail even though the
    // callbacks saw every monitor.
    BOOL enumerationResult = TRUE;
    int bitsPerPixel = 32;
    int screenDpi = 96;
    // With 1, every monitor gets screenDpi. The tests set 2 to make the class ask getDpiForMonitor
    // for each monitor.
    int32_t awareness = 1;
    // Per monitor, in enumeration order, when per-monitor aware.
    std::vector<UINT> monitorDpi;
    // E_INVALIDARG also sets the thread's last error, so the class can report the platform text
    // for it.
    HRESULT monitorDpiResult = S_OK;
    std::vector<ProcessSnapshotEntry> processes;

    // Counts enumerations so tests can check caching and retries.
    int enumerations = 0;
    struct Message {
        void* parent;
        std::string text, caption;
        UINT type;
    };
    std::vector<Message> messages;

protected:
    BOOL enumDisplayMonitors(MONITORENUMPROC callback, LPARAM data) override {
        ++enumerations;
        for (size_t i = 0; i < monitors.size(); ++i) {
            RECT rect = monitors[i];
            // The callback may end the walk early by returning FALSE.
            if (!callback(reinterpret_cast<HMONITOR>(i + 1), nullptr, &rect, data)) break;
        }
        return enumerationResult;
    }
    // Answers bitsPerPixel for BITSPIXEL and screenDpi for any other index.
    int getScreenCaps(int index) override { return index == BITSPIXEL ? bitsPerPixel : screenDpi; }
    int32_t getDPIAwareness() override { return awareness; }
    HRESULT getDpiForMonitor(HMONITOR monitor, UINT* dpiX, UINT* dpiY) override {
        if (monitorDpiResult == E_INVALIDARG) SetLastError(ERROR_INVALID_PARAMETER);
        if (monitorDpiResult != S_OK) return monitorDpiResult;
        *dpiX = *dpiY = monitorDpi.at(reinterpret_cast<size_t>(monitor) - 1);
        return S_OK;
    }
    int messageBox(void* parent, const String& text, const String& caption, UINT type) override {
        // Records the box instead of showing it and answers IDOK.
        messages.push_back({parent, text.toUTF8(), caption.toUTF8(), type});
        return IDOK;
    }
    // Returns a copy, so each snapshot is fixed at the moment it is taken.
    std::vector<ProcessSnapshotEntry> takeProcessSnapshot() override { return processes; }
};

RECT rect(LONG x, LONG y, LONG width, LONG height) {
    // Turns position and size into edges: rect(-1280, 0, 1280, 1024) spans left -1280 to right 0
    // and top 0 to bottom 1024.
    return RECT{x, y, x + width, y + height};
}

P<ScriptedSystemInformation> machine(std::vector<RECT> monitors) {
    P<ScriptedSystemInformation> info = makeObject<ScriptedSystemInformation>();
    info->monitors = std::move(monitors);
    return info;
}

TEST(SystemInformation, ThePrimaryMonitorIsTheOneAtTheOrigin) {
    // The second monitor stands left of the primary one.
    P<ScriptedSystemInformation> info = machine({rect(-1280, 0, 1280, 1024), rect(0, 0, 1920, 1080)});
    EXPECT_EQ(info->getMonitorCount(), 2);
    // The monitor at the origin, listed second, is the primary one at index 1.
    EXPECT_EQ(info->getPrimaryMonitorIndex(), 1);
    int32_t x = 0, y = 0, width = 0, height = 0;
    info->getMonitorRect(0, x, y, width, height);
    EXPECT_EQ((std::vector<int32_t>{x, y, width, height}), (std::vector<int32_t>{-1280, 0, 1280, 1024}));
    // A layout without a monitor at the origin takes the first one.
    EXPECT_EQ(machine({rect(100, 100, 800, 600)})->getPrimaryMonitorIndex(), 0);
    // Read once and kept.
    info->monitors.clear();
    EXPECT_EQ(info->getMonitorCount(), 2);
    EXPECT_EQ(info->enumerations, 1);
}

// Right and bottom edges are exclusive. (-1, 1023) is the last pixel of monitor 0, while (1920, 0)
// and (-1, 1024) are on no monitor. A point on no monitor gives -1, or the primary index 1 when
// fallBack is set. The largest int32 x is on no monitor either.
TEST(SystemInformation, APointBelongsToTheMonitorThatCoversItsPixel) {
    P<ScriptedSystemInformation> info = machine({rect(-1280, 0, 1280, 1024), rect(0, 0, 1920, 1080)});
    struct Case {
        int32_t x, y;
        bool fallBack;
        int32_t expected;
    } cases[] = {
        {-1280, 0, false, 0}, {-1, 1023, false, 0},       {0, 0, false, 1},      {1919, 1079, false, 1},
        {1920, 0, false, -1}, {1920, 0, true, 1},         {-1, 1024, false, -1}, {-1281, 0, true, 1},
        {100, -1, false, -1}, {2147483647, 0, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(info->getMonitorAt(c.x, c.y, c.fallBack), c.expected) << c.x << "," << c.y << " " << c.fallBack;
}

TEST(SystemInformation, DepthAndResolutionComeFromTheScreenUnlessEachMonitorHasItsOwn) {
    P<ScriptedSystemInformation> info = machine({rect(0, 0, 1920, 1080), rect(1920, 0, 3840, 2160)});
    info->screenDpi = 120;
    info->bitsPerPixel = 24;
    // Without per-monitor awareness, each monitor reports the screen's DPI and depth.
    EXPECT_EQ(info->getMonitorDpi(1), 120);
    EXPECT_EQ(info->getPrimaryMonitorDpi(), 120);
    EXPECT_EQ(info->getMonitorBitsPerPixel(1), 24);

    P<ScriptedSystemInformation> aware = machine({rect(0, 0, 1920, 1080), rect(1920, 0, 3840, 2160)});
    // With awareness 2, each monitor's own DPI is taken from monitorDpi in enumeration order.
    aware->awareness = 2;
    aware->monitorDpi = {96, 192};
    EXPECT_EQ(aware->getMonitorDpi(0), 96);
    EXPECT_EQ(aware->getMonitorDpi(1), 192);
}

TEST(SystemInformation, AFailedEnumerationIsAnErrorAndIsTriedAgain) {
    P<ScriptedSystemInformation> info = machine({rect(0, 0, 800, 600)});
    info->enumerationResult = FALSE;
    try {
        // A failed enumeration throws and caches nothing, so the next query enumerates again, two
        // times in all.
        info->getMonitorCount();
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage(), String("Error while fetching monitor information"));
    }
    info->enumerationResult = TRUE;
    EXPECT_EQ(info->getMonitorCount(), 1);
    EXPECT_EQ(info->enumerations, 2);

    // A monitor the platform refuses to describe ends the enumeration with
    // the platform's error.
    P<ScriptedSystemInformation> aware = machine({rect(0, 0, 800, 600)});
    aware->awareness = 2;
    // The message must be the text of ERROR_INVALID_PARAMETER, which the scripted call set as last
    // error.
    aware->monitorDpiResult = E_INVALIDARG;
    try {
        aware->getMonitorCount();
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage(), getErrorText(ERROR_INVALID_PARAMETER));
    }
    // The failure left nothing cached, so the monitor is read afresh and gives 144.
    aware->monitorDpiResult = S_OK;
    aware->monitorDpi = {144};
    EXPECT_EQ(aware->getMonitorDpi(0), 144);
}

TEST(SystemInformation, IndexesWithoutAMonitorAnswerNeutrally) {
    P<ScriptedSystemInformation> none = machine({});
    // With no monitor the primary index is 0 and its DPI 96. The rectangle of index 0 is all zero
    // and an invalid index gives 0 bits. The check passes without any message.
    EXPECT_EQ(none->getMonitorCount(), 0);
    EXPECT_EQ(none->getPrimaryMonitorIndex(), 0);
    EXPECT_EQ(none->getPrimaryMonitorDpi(), 96);
    int32_t x = 1, y = 1, width = 1, height = 1;
    none->getMonitorRect(0, x, y, width, height);
    EXPECT_EQ((std::vector<int32_t>{x, y, width, height}), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(none->getMonitorBitsPerPixel(-1), 0);
    EXPECT_TRUE(none->checkMinimumResolution2(1024, 768, "Parlavo", true, nullptr));
    EXPECT_TRUE(none->messages.empty());
}

TEST(SystemInformation, TheMinimumResolutionIsMetInTheMonitorsOwnPixels) {
    // The minimum is scaled by dpi / 96 before it is compared with the monitor's pixels. At 144
    // DPI, 1024 x 768 needs 1536 x 1152, so 1920 x 1080 fails on height and 1920 x 1200 passes. A
    // side of 0 or less is always met.
    struct Case {
        int32_t width, height, dpi;
        int32_t minimumWidth, minimumHeight;
        bool ok;
    } cases[] = {
        {1280, 1024, 96, 1024, 768, true},
        {1280, 1024, 96, 1280, 1024, true},
        {1280, 1024, 96, 1281, 0, false},
        {1280, 1024, 96, 0, 1025, false},
        // At 150 % the 1024 pixels asked for take 1536 of the monitor's.
        {1280, 1024, 144, 1024, 0, false},
        {1920, 1080, 144, 1024, 0, true},
        {1920, 1080, 144, 1024, 768, false},
        {1920, 1200, 144, 1024, 768, true},
        // Nothing asked for.
        {640, 480, 96, 0, 0, true},
        {640, 480, 96, -1, -1, true},
    };
    for (const Case& c : cases) {
        P<ScriptedSystemInformation> info = machine({rect(0, 0, c.width, c.height)});
        info->screenDpi = c.dpi;
        EXPECT_EQ(info->checkMinimumResolution2(c.minimumWidth, c.minimumHeight, "Parlavo", false, nullptr), c.ok)
            << c.width << "x" << c.height << "@" << c.dpi << " for " << c.minimumWidth << "x" << c.minimumHeight;
    }
}

TEST(SystemInformation, TheUserIsToldOnlyWhenTheMonitorIsTooSmall) {
    // At 144 DPI the request is multiplied by 1.5, so 2000 x 1000 is shown as 3000 x 1500. A
    // negative side leaves the text and only the other direction is named, while 0 stays in it.
    // Caption, icon type and parent pointer are checked as passed.
    struct Case {
        int32_t minimumWidth, minimumHeight;
        const char* text;
    } cases[] = {
        {2000, 1000,
         "Parlavo is designed for a minimum screen resolution of 3000 x 1500 at a scaling of 144 DPI. To avoid "
         "graphical problems please switch to a higher resolution."},
        {0, 1000,
         "Parlavo is designed for a minimum screen resolution of 0 x 1500 at a scaling of 144 DPI. To avoid "
         "graphical problems please switch to a higher resolution."},
        {-1, 1000,
         "Parlavo is designed for a minimum vertical screen resolution of 1500 pixels at a scaling of 144 DPI. To "
         "avoid graphical problems please switch to a higher resolution."},
        {2000, -1,
         "Parlavo is designed for a minimum horizontal screen resolution of 3000 pixels at a scaling of 144 DPI. "
         "To avoid graphical problems please switch to a higher resolution."},
    };
    int parent = 0;
    for (const Case& c : cases) {
        P<ScriptedSystemInformation> info = machine({rect(0, 0, 1920, 1080)});
        info->screenDpi = 144;
        EXPECT_FALSE(info->checkMinimumResolution(5, 5, c.minimumWidth, c.minimumHeight, "Parlavo", true, &parent));
        ASSERT_EQ(info->messages.size(), 1u) << c.text;
        EXPECT_EQ(info->messages[0].text, c.text);
        EXPECT_EQ(info->messages[0].caption, "Screen resolution not supported");
        EXPECT_EQ(info->messages[0].type, UINT(MB_ICONINFORMATION));
        EXPECT_EQ(info->messages[0].parent, &parent);
    }
    // A monitor large enough passes with no message, even though showing one was allowed.
    P<ScriptedSystemInformation> large = machine({rect(0, 0, 3840, 2160)});
    large->screenDpi = 144;
    EXPECT_TRUE(large->checkMinimumResolution(5, 5, 2000, 1000, "Parlavo", true, nullptr));
    EXPECT_TRUE(large->messages.empty());
}

TEST(SystemInformation, TheCheckAtAPointOnNoMonitorMeasuresThePrimaryOne) {
    // The first monitor is small, the primary one at the origin large.
    P<ScriptedSystemInformation> info = machine({rect(-800, 0, 800, 600), rect(0, 0, 1920, 1080)});
    EXPECT_TRUE(info->checkMinimumResolution(5000, 5000, 1024, 768, "Parlavo", false, nullptr));
    EXPECT_FALSE(info->checkMinimumResolution(-10, 10, 1024, 768, "Parlavo", false, nullptr));
    EXPECT_FALSE(info->checkMinimumResolution2(1024, 768, "Parlavo", false, nullptr)) << "the first monitor";
}

std::vector<uint32_t> idsOf(IList<IProcessInformationNode>* list) {
    std::vector<uint32_t> ids;
    // Ids in the list's own order.
    for (P<IProcessInformationNode> node : *list) ids.push_back(node->getProcessId());
    return ids;
}

std::vector<uint32_t> idsOf(IArray* array) {
    std::vector<uint32_t> ids;
    for (int32_t i = 0; i < array->getCount(); ++i)
        ids.push_back(interfaceCast<IProcessInformation>(array->get(i))->getProcessId());
    return ids;
}

// Every node of the tree by id, with the ids of its children.
void walk(IList<IProcessInformationNode>* list, std::map<uint32_t, std::vector<uint32_t>>& tree) {
    for (P<IProcessInformationNode> node : *list) {
        P<IList<IProcessInformationNode>> children = node->getChildren();
        // Fails on a process that appears twice, so a cycle must not repeat nodes.
        EXPECT_EQ(tree.count(node->getProcessId()), 0u) << "a process shows once";
        tree[node->getProcessId()] = idsOf(children.get());
        walk(children.get(), tree);
    }
}

TEST(SystemInformation, TheProcessTreeHangsEveryProcessBelowItsParent) {
    P<ScriptedSystemInformation> info = machine({});
    // Roots are processes whose parent is not in the snapshot: process 0, whose parent is itself,
    // and 1500, whose parent has exited. System (4) hangs below process 0.
    info->processes = {
        {4, 0, "System"},           {1500, 1200, "orphan.exe"},  // its parent has exited
        {0, 0, "[System Process]"}, {700, 600, "services.exe"}, {900, 700, "svchost.exe"},
        {800, 700, "lsass.exe"},    {600, 4, "wininit.exe"},
    };
    P<IList<IProcessInformationNode>> roots = info->getProcessTree();
    EXPECT_EQ(idsOf(roots.get()), (std::vector<uint32_t>{0, 1500}));
    std::map<uint32_t, std::vector<uint32_t>> tree;
    walk(roots.get(), tree);
    EXPECT_EQ(tree[4], (std::vector<uint32_t>{600}));
    EXPECT_EQ(tree[600], (std::vector<uint32_t>{700}));
    EXPECT_EQ(tree[700], (std::vector<uint32_t>{800, 900})) << "children in ascending id";
    EXPECT_EQ(tree[0], (std::vector<uint32_t>{4})) << "process 0 is nobody's child, not even its own";
    // Every process of the snapshot appears exactly once in the tree.
    EXPECT_EQ(tree.size(), info->processes.size());

    // The flat list keeps snapshot order, and getRootProcesses keeps that order too.
    EXPECT_EQ(idsOf(info->getProcessList().get()), (std::vector<uint32_t>{4, 1500, 0, 700, 900, 800, 600}));
    EXPECT_EQ(idsOf(info->getRootProcesses().get()), (std::vector<uint32_t>{1500, 0})) << "in list order";
}

TEST(SystemInformation, ProcessesWhoseParentsRunInACircleStillShow) {
    P<ScriptedSystemInformation> info = machine({});
    // Ids given out again made 20 and 30 each other's parent; 40 hangs below
    // the circle and 50 names itself.
    info->processes = {{1, 0, "init"}, {20, 30, "a"}, {30, 20, "b"}, {40, 20, "c"}, {50, 50, "d"}};
    P<IList<IProcessInformationNode>> roots = info->getProcessTree();
    std::map<uint32_t, std::vector<uint32_t>> tree;
    walk(roots.get(), tree);
    EXPECT_EQ(tree.size(), 5u);
    EXPECT_EQ(idsOf(roots.get()), (std::vector<uint32_t>{1, 30, 50}));
    EXPECT_EQ(tree[30], (std::vector<uint32_t>{20}));
    EXPECT_EQ(tree[20], (std::vector<uint32_t>{40}));
    EXPECT_EQ(tree[50], (std::vector<uint32_t>{}));
    EXPECT_EQ(idsOf(info->getRootProcesses().get()), (std::vector<uint32_t>{1, 30, 50}));
}

TEST(SystemInformation, ANewSnapshotForEveryQuestion) {
    P<ScriptedSystemInformation> info = machine({});
    info->processes = {{1, 0, "init"}};
    // Each question takes a new snapshot. The array got earlier keeps its count of 1, while later
    // queries see both processes, with bash below init.
    P<IArray> before = info->getProcessList();
    info->processes.push_back({2, 1, "bash"});
    EXPECT_EQ(before->getCount(), 1);
    EXPECT_EQ(info->getProcessList()->getCount(), 2);
    EXPECT_EQ(info->getProcessTree()->get(0)->getChildren()->getCount(), 1);
}

// ---- the machine the tests run on

TEST(SystemInformationOfThisMachine, ListsThisProcessBelowItsParent) {
    CPrivateObjFactoryScope scope;
    P<ISystemInformation> info = get<ISystemInformation>();
    // Two lookups of ISystemInformation must give the same object.
    EXPECT_EQ(info.get(), get<ISystemInformation>().get());
    P<IArray> list = info->getProcessList();
    bool found = false;
    // This process must be listed with the parent id that getppid reports and with the test
    // executable's name.
    for (int32_t i = 0; i < list->getCount(); ++i) {
        auto* process = interfaceCast<IProcessInformation>(list->get(i));
        if (process->getProcessId() != uint32_t(getpid())) continue;
        found = true;
        EXPECT_EQ(process->getParentProcessId(), uint32_t(getppid()));
        EXPECT_EQ(process->getExecutableName(), String("vexa_win32_tests"));
    }
    EXPECT_TRUE(found);

    // In the tree this process must hang below its parent.
    std::map<uint32_t, std::vector<uint32_t>> tree;
    walk(info->getProcessTree().get(), tree);
    ASSERT_TRUE(tree.count(uint32_t(getppid())));
    const std::vector<uint32_t>& siblings = tree[uint32_t(getppid())];
    EXPECT_NE(std::find(siblings.begin(), siblings.end(), uint32_t(getpid())), siblings.end());
}

TEST(SystemInformationOfThisMachine, TheMonitorsAreThoseOfTheDisplay) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    CPrivateObjFactoryScope scope;
    P<ISystemInformation> info = get<ISystemInformation>();
    ASSERT_GE(info->getMonitorCount(), 1);
    const int32_t primary = info->getPrimaryMonitorIndex();
    int32_t x = 0, y = 0, width = 0, height = 0;
    info->getMonitorRect(primary, x, y, width, height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // The bottom-right pixel of the primary monitor must map back to it.
    EXPECT_EQ(info->getMonitorAt(x + width - 1, y + height - 1, false), primary);
    EXPECT_GT(info->getPrimaryMonitorDpi(), 0);
    EXPECT_GE(info->getMonitorBitsPerPixel(primary), 8);
    int32_t areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    // The work area must not be empty and must be no wider than the primary monitor.
    info->getDesktopWorkArea(areaX, areaY, areaWidth, areaHeight);
    EXPECT_GT(areaWidth, 0);
    EXPECT_LE(areaWidth, width);
}

}  // namespace
