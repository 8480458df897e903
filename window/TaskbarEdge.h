#pragma once
// Which TASKBAR background part matches the edge the taskbar is docked at.

#include <windows.h>
#include <shellapi.h>

// The taskbar position query and the monitor query, behind one interface: Wine's
// SHAppBarMessage always answers "bottom".
class ITaskbarGeometry {
public:
    // SHAppBarMessage(ABM_GETTASKBARPOS, pData).
    virtual UINT_PTR GetTaskbarPos(APPBARDATA* pData) = 0;
    // MonitorFromRect, then GetMonitorInfoA; false when either fails.
    virtual bool GetMonitorOfRect(const RECT& rect, MONITORINFO* pInfo) = 0;

protected:
    ~ITaskbarGeometry() = default;
};

ITaskbarGeometry& SystemTaskbarGeometry();

// 1 bottom (also without a "Shell_TrayWnd" window or an answer to the position query),
// 2 right, 3 top, 4 left.
int GetTaskbarEdgePart();
int GetTaskbarEdgePart(ITaskbarGeometry& geometry);
