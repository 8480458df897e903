/*
 * Works out the taskbar's edge from its rectangle, moved so that its monitor starts at 0, 0, and
 * returns the matching background part. Both queries go through ITaskbarGeometry, so the decision
 * itself does not depend on the real shell.
 */
#include "window/TaskbarEdge.h"

namespace {

constexpr int TBP_BACKGROUNDBOTTOM = 1;
constexpr int TBP_BACKGROUNDRIGHT = 2;
constexpr int TBP_BACKGROUNDTOP = 3;
constexpr int TBP_BACKGROUNDLEFT = 4;

class CSystemTaskbarGeometry final : public ITaskbarGeometry {
public:
    UINT_PTR GetTaskbarPos(APPBARDATA* pData) override {
        return ::SHAppBarMessage(ABM_GETTASKBARPOS, pData);
    }
    bool GetMonitorOfRect(const RECT& rect, MONITORINFO* pInfo) override {
        const HMONITOR hMonitor = ::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
        return hMonitor && ::GetMonitorInfoA(hMonitor, pInfo);
    }
};

}  // namespace

ITaskbarGeometry& SystemTaskbarGeometry() {
    static CSystemTaskbarGeometry geometry;
    return geometry;
}

int GetTaskbarEdgePart() { return GetTaskbarEdgePart(SystemTaskbarGeometry()); }

int GetTaskbarEdgePart(ITaskbarGeometry& geometry) {
    const HWND hWndTray = ::FindWindowA("Shell_TrayWnd", nullptr);
    if (!hWndTray)
        return TBP_BACKGROUNDBOTTOM;

    APPBARDATA abd = {};
    abd.cbSize = sizeof(abd);
    abd.hWnd = hWndTray;
    // Without an answer the rectangle would read as a square taskbar (TBP_BACKGROUNDRIGHT):
    // take the bottom, as when there is no taskbar at all.
    if (!geometry.GetTaskbarPos(&abd))
        return TBP_BACKGROUNDBOTTOM;
    RECT rc = abd.rc;

    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    // Without the shift, a top taskbar on a monitor that starts at 1920, 0 would have left above
    // top and read as docked right.
    if (geometry.GetMonitorOfRect(rc, &mi))
        ::OffsetRect(&rc, -mi.rcMonitor.left, -mi.rcMonitor.top);

    // Left and top bars both start at the monitor's corner, so the longer side decides: 0, 0,
    // 1920, 40 is top and 0, 0, 60, 1080 is left.
    if (rc.left == rc.top) {
        if (rc.bottom > rc.right)
            return TBP_BACKGROUNDLEFT;
        if (rc.bottom < rc.right)
            return TBP_BACKGROUNDTOP;
        return TBP_BACKGROUNDRIGHT;
    }
    // On a 1920 by 1080 monitor, a bottom bar starts at 0, 1040 and a right one at 1860, 0.
    return rc.top > rc.left ? TBP_BACKGROUNDBOTTOM : TBP_BACKGROUNDRIGHT;
}
