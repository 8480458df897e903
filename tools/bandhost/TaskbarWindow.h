#pragma once
// A stand-in for the shell's taskbar: a topmost "Shell_TrayWnd" window at one screen edge
// that hosts the band as the shell does, from its registration.

#include "comframework/ComPtr.h"
#include "tools/bandhost/HostOptions.h"
#include "tools/bandhost/HostSite.h"

#include <windows.h>
#include <shobjidl.h>

#include <memory>

class CTaskbarWindow {
public:
    explicit CTaskbarWindow(const HostOptions& options);
    ~CTaskbarWindow();
    CTaskbarWindow(const CTaskbarWindow&) = delete;
    CTaskbarWindow& operator=(const CTaskbarWindow&) = delete;

    // The window, and the band in it. False with a message on stderr.
    bool Create();
    // The message loop; the process exit code.
    int Run();

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    bool IsVertical() const;
    RECT BarRect() const;
    bool LoadBand();
    // Sizes the band window from GetBandInfo, at the far end of the bar as a clock sits.
    void LayoutBand();
    void OnContextMenu(int x, int y);
    void WriteScreenshot();
    // The shell's order: ShowDW(FALSE), CloseDW, SetSite(NULL), Release, free the DLL.
    void CloseBand();

    HostOptions m_options;
    HWND m_hwnd = nullptr;
    std::unique_ptr<CHostSite> m_pSite;
    comframework::ComPtr<IDeskBand> m_pBand;
    int m_nExitCode = 0;
};
