#pragma once
// A band object sited in windows of the test's own: a top-level "taskbar", a child site
// window and a site object that answers IOleWindow and IInputObjectSite. The settings key
// is deleted before the band is made and after it is gone; the Date/Time launch is recorded
// instead of run.

#include <windows.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "band/Tickvane.h"
#include "testsupport/SettingsKey.h"

namespace dialogs_tests {

struct LaunchCall {
    HWND hwndOwner;
    bool bVerbNull;
    std::string file;
    std::string parameters;
    bool bDirectoryNull;
    int nShowCmd;
};

// Every launch since the last Clear; ShellExecuteA's result is 42 unless set.
class LaunchRecorder {
public:
    static std::vector<LaunchCall>& Calls();
    static void Clear();
    static void SetResult(INT_PTR result);
    static HINSTANCE WINAPI ShellExecute(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                         LPCSTR directory, INT nShowCmd);
};

// HKCU\Software\Zembrel\TickvaneXP.
using testsupport::SETTINGS_SUBKEY;
using testsupport::DeleteSettingsKey;
void WriteSettingsString(const char* name, const std::string& value);
void WriteSettingsDword(const char* name, DWORD value);
// False when the value is missing.
bool ReadSettingsString(const char* name, std::string& value);
bool ReadSettingsDword(const char* name, DWORD& value);

class CBandTestHost {
public:
    // The settings key is deleted here; write stored settings between this and Site().
    CBandTestHost();
    ~CBandTestHost();
    CBandTestHost(const CBandTestHost&) = delete;
    CBandTestHost& operator=(const CBandTestHost&) = delete;

    // Sites the band (which creates the band window and loads the settings); its result.
    HRESULT Site();
    // CloseDW and SetSite(nullptr): the band window saves its settings and goes.
    void Close();

    CTickvane* Band() const { return m_pBand; }
    IContextMenu* ContextMenu() const { return static_cast<IContextMenu*>(m_pBand); }
    CTickvaneDlg* BandWindow() const;
    HWND BandHwnd() const;
    HWND Taskbar() const { return m_hwndTaskbar; }
    HWND SiteWindow() const { return m_hwndSite; }
    // The site object, for a band made elsewhere (from the built DLL).
    IUnknown* SiteObject() const { return m_pSite; }

    // InvokeCommand with a command offset.
    HRESULT Invoke(UINT offset);

private:
    HWND m_hwndTaskbar = nullptr;
    HWND m_hwndSite = nullptr;
    IUnknown* m_pSite = nullptr;
    CTickvane* m_pBand = nullptr;
    bool m_bClosed = false;
};

}  // namespace dialogs_tests
