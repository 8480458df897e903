// The TASKBAR part for the taskbar's edge, on the primary and on a second monitor.

#include <gtest/gtest.h>

#include "../../uiframework/tests/UiTestSupport.h"
#include "window/TaskbarEdge.h"

namespace {

// Answers both geometry queries from values the test sets, and records the window, structure size
// and rectangle it was asked about, so a test can check the questions as well as the resulting
// part.
class FakeGeometry : public ITaskbarGeometry {
public:
    UINT_PTR GetTaskbarPos(APPBARDATA* pData) override {
        askedWindow = pData->hWnd;
        askedSize = pData->cbSize;
        pData->rc = taskbar;
        return answered;
    }
    bool GetMonitorOfRect(const RECT& rect, MONITORINFO* pInfo) override {
        askedRect = rect;
        // The rectangle is recorded before this exit, so cases without a monitor can still check
        // it; pInfo is then left untouched.
        if (!monitorKnown)
            return false;
        pInfo->rcMonitor = monitor;
        pInfo->rcWork = monitor;
        return true;
    }

    RECT taskbar = {};
    RECT monitor = {0, 0, 1280, 1024};
    bool monitorKnown = true;
    UINT_PTR answered = TRUE;
    HWND askedWindow = nullptr;
    DWORD askedSize = 0;
    RECT askedRect = {};
};

struct EdgeCase {
    const char* name;
    RECT taskbar;
    RECT monitor;
    bool monitorKnown;
    // Expected part: 1 bottom, 2 right, 3 top, 4 left, whichever monitor holds the taskbar.
    int part;
};

// Parts are judged relative to the monitor's origin. Above the primary, top -30 less -1024 gives
// 994, the same as the plain bottom case. The last row repeats the rectangle of "second monitor,
// bottom" but has no monitor to subtract, so its left stays 1280 and part 2 is expected.
const EdgeCase kEdgeCases[] = {
    {"bottom", {0, 994, 1280, 1024}, {0, 0, 1280, 1024}, true, 1},
    {"right", {1240, 0, 1280, 1024}, {0, 0, 1280, 1024}, true, 2},
    {"top", {0, 0, 1280, 30}, {0, 0, 1280, 1024}, true, 3},
    {"left", {0, 0, 40, 1024}, {0, 0, 1280, 1024}, true, 4},
    {"square at the corner", {0, 0, 30, 30}, {0, 0, 1280, 1024}, true, 2},
    {"second monitor, bottom", {1280, 994, 2560, 1024}, {1280, 0, 2560, 1024}, true, 1},
    {"second monitor, left", {1280, 0, 1320, 1024}, {1280, 0, 2560, 1024}, true, 4},
    {"second monitor, top", {1280, 0, 2560, 30}, {1280, 0, 2560, 1024}, true, 3},
    {"monitor above the primary, bottom", {0, -30, 1280, 0}, {0, -1024, 1280, 0}, true, 1},
    {"no monitor: no shift, bottom", {0, 994, 1280, 1024}, {}, false, 1},
    {"no monitor: second screen reads as right", {1280, 994, 2560, 1024}, {}, false, 2},
};

TEST(TaskbarEdgeTest, PartForEachEdge) {
    // A taskbar window of the test's own: the visible topmost one is found first.
    uitest::TestWindow tray{RECT{0, 994, 1280, 1024}, true, "Shell_TrayWnd", WS_EX_TOPMOST};
    // Stops the test if another window of this class is found first, since the askedWindow check
    // below relies on this one.
    ASSERT_EQ(tray.hwnd(), ::FindWindowA("Shell_TrayWnd", nullptr));
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        // A new fake for each case keeps answers recorded by an earlier case from satisfying the
        // checks.
        FakeGeometry geometry;
        geometry.taskbar = c.taskbar;
        geometry.monitor = c.monitor;
        geometry.monitorKnown = c.monitorKnown;
        EXPECT_EQ(c.part, GetTaskbarEdgePart(geometry));
        EXPECT_EQ(tray.hwnd(), geometry.askedWindow);
        EXPECT_EQ(sizeof(APPBARDATA), geometry.askedSize);
        EXPECT_TRUE(::EqualRect(&c.taskbar, &geometry.askedRect));
    }
}

TEST(TaskbarEdgeTest, UnansweredQueryGivesBottom) {
    uitest::TestWindow tray{RECT{0, 994, 1280, 1024}, true, "Shell_TrayWnd", WS_EX_TOPMOST};
    FakeGeometry geometry;
    // The monitor lookup would still succeed here; only the taskbar query reports failure, with an
    // all-zero rectangle.
    geometry.taskbar = RECT{0, 0, 0, 0};
    geometry.answered = FALSE;
    EXPECT_EQ(1, GetTaskbarEdgePart(geometry));
}

TEST(TaskbarEdgeTest, SystemAnswerUnderWineIsBottom) {
    uitest::TestWindow tray{RECT{0, 994, 1280, 1024}, true, "Shell_TrayWnd", WS_EX_TOPMOST};
    EXPECT_EQ(1, GetTaskbarEdgePart());
}

}  // namespace
