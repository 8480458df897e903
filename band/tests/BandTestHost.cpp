/*
 * Hosts a real band object in windows made for the tests. The constructor builds the windows, the
 * site object and the band, and puts LaunchRecorder in place of the band's launch function; Site
 * then lets the band create its window, and Close takes it down. The recorder's calls and result
 * are static and shared by the whole process, so each new host clears them. The registry helpers
 * go straight to the settings key, so a test can plant values before Site and check what the band
 * saved.
 */
#include "band/tests/BandTestHost.h"

#include <gtest/gtest.h>

#include "comframework/ComObject.h"
#include "window/TickvaneDlg.h"

namespace dialogs_tests {


namespace {

// ShellExecute reports success by a value above 32, so 42 reads as a launch that worked.
INT_PTR g_launchResult = 42;

// The tracker is told nothing about input, so no break reminder opens over a test's dialog,
// whatever limit the test applies.
class CNoInputClock final : public IInputClock {
public:
    bool GetLastInputInfo(LASTINPUTINFO*) override { return false; }
    DWORD GetTickCount() override { return ::GetTickCount(); }
};

CNoInputClock g_noInputClock;

// IOleWindow gives the site window; IInputObjectSite takes the focus notices.
class CTestSite final : public IOleWindow, public IInputObjectSite {
public:
    explicit CTestSite(HWND hwnd) : m_hwnd(hwnd) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // IUnknown is answered through the IOleWindow base each time, because COM compares objects
        // by their IUnknown pointer and this class has two such bases.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleWindow))
            *ppv = static_cast<IOleWindow*>(this);
        else if (IsEqualIID(riid, IID_IInputObjectSite))
            *ppv = static_cast<IInputObjectSite*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG n = --m_cRef;
        if (n == 0)
            delete this;
        return n;
    }
    STDMETHODIMP GetWindow(HWND* phwnd) override {
        *phwnd = m_hwnd;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP OnFocusChangeIS(IUnknown*, BOOL) override { return S_OK; }

private:
    ~CTestSite() = default;
    // The object starts with one reference, owned by whoever called new; CBandTestHost gives it up
    // in its destructor.
    ULONG m_cRef = 1;
    HWND m_hwnd;
};

const char* TestWindowClass() {
    // The initializer runs once, so the class is registered once however many hosts are made. The
    // name is a string literal and outlives wc.
    static const char* name = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TickvaneDialogsTestHost";
        RegisterClassA(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

}  // namespace

std::vector<LaunchCall>& LaunchRecorder::Calls() {
    static std::vector<LaunchCall> calls;
    return calls;
}

void LaunchRecorder::Clear() {
    Calls().clear();
    g_launchResult = 42;
}

void LaunchRecorder::SetResult(INT_PTR result) { g_launchResult = result; }

HINSTANCE WINAPI LaunchRecorder::ShellExecute(HWND hwnd, LPCSTR verb, LPCSTR file,
                                              LPCSTR parameters, LPCSTR directory,
                                              INT nShowCmd) {
    // Null file and parameters are recorded as empty strings; for verb and directory only the fact
    // that they were null is kept.
    Calls().push_back({hwnd, verb == nullptr, file ? file : "", parameters ? parameters : "",
                       directory == nullptr, nShowCmd});
    return reinterpret_cast<HINSTANCE>(g_launchResult);
}

void WriteSettingsString(const char* name, const std::string& value) {
    // The size counts the terminating NUL, as REG_SZ data should: a value of 2 characters is
    // written as 3 bytes. A failed ASSERT marks the test as failed but returns only from this
    // helper.
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueA(HKEY_CURRENT_USER, SETTINGS_SUBKEY, name, REG_SZ,
                                             value.c_str(),
                                             static_cast<DWORD>(value.size() + 1)));
}

void WriteSettingsDword(const char* name, DWORD value) {
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueA(HKEY_CURRENT_USER, SETTINGS_SUBKEY, name,
                                             REG_DWORD, &value, sizeof(value)));
}

bool ReadSettingsString(const char* name, std::string& value) {
    char buffer[1024] = {};
    DWORD size = sizeof(buffer);
    // A value of another type, or one that does not fit the buffer, also gives false and leaves
    // the caller's string as it was. RegGetValueA sees to the NUL on which the assignment below
    // relies.
    if (RegGetValueA(HKEY_CURRENT_USER, SETTINGS_SUBKEY, name, RRF_RT_REG_SZ, nullptr, buffer,
                     &size) != ERROR_SUCCESS)
        return false;
    value = buffer;
    return true;
}

bool ReadSettingsDword(const char* name, DWORD& value) {
    DWORD size = sizeof(value);
    return RegGetValueA(HKEY_CURRENT_USER, SETTINGS_SUBKEY, name, RRF_RT_REG_DWORD, nullptr,
                        &value, &size) == ERROR_SUCCESS;
}

CBandTestHost::CBandTestHost() {
    // Settings left by an earlier test would otherwise be loaded by Site.
    DeleteSettingsKey();
    LaunchRecorder::Clear();
    m_hwndTaskbar = CreateWindowExA(WS_EX_TOOLWINDOW, TestWindowClass(), "Test taskbar",
                                    WS_POPUP | WS_VISIBLE, 0, 960, 1280, 64, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
    m_hwndSite = CreateWindowExA(0, TestWindowClass(), "", WS_CHILD | WS_VISIBLE, 800, 0, 200,
                                 64, m_hwndTaskbar, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(nullptr, m_hwndSite);
    // The cast picks one of the two IUnknown bases; without it the conversion to IUnknown is
    // ambiguous.
    m_pSite = static_cast<IOleWindow*>(new CTestSite(m_hwndSite));
    m_pBand = new comframework::CComObject<CTickvane>();
    // m_pBand is a plain pointer, so this reference is what keeps the band alive until the
    // destructor releases it.
    static_cast<IDeskBand*>(m_pBand)->AddRef();
    m_pBand->m_pfnShellExecute = &LaunchRecorder::ShellExecute;
}

CBandTestHost::~CBandTestHost() {
    // Closing comes first, while the band, the site and both windows still exist. The key is
    // deleted last because closing saves the settings into it.
    Close();
    static_cast<IDeskBand*>(m_pBand)->Release();
    m_pSite->Release();
    DestroyWindow(m_hwndTaskbar);
    DeleteSettingsKey();
}

HRESULT CBandTestHost::Site() {
    // Lets a host be sited again after Close, with the next Close doing its work once more.
    m_bClosed = false;
    const HRESULT hr = m_pBand->SetSite(m_pSite);
    // The clock can be replaced only now, since SetSite is what creates the window.
    if (CTickvaneDlg* pBandWindow = BandWindow())
        pBandWindow->SetInputClock(g_noInputClock);
    return hr;
}

void CBandTestHost::Close() {
    // A test may close the band itself; the destructor's call then ends here.
    if (m_bClosed)
        return;
    m_bClosed = true;
    m_pBand->CloseDW(0);
    m_pBand->SetSite(nullptr);
}

CTickvaneDlg* CBandTestHost::BandWindow() const {
    HWND hwnd = BandHwnd();
    if (!hwnd)
        return nullptr;
    // Null when the handle has no CWnd or has one that is not a CTickvaneDlg.
    return dynamic_cast<CTickvaneDlg*>(CWnd::FromHandlePermanent(hwnd));
}

HWND CBandTestHost::BandHwnd() const {
    HWND hwnd = nullptr;
    m_pBand->GetWindow(&hwnd);
    return hwnd;
}

HRESULT CBandTestHost::Invoke(UINT offset) {
    CMINVOKECOMMANDINFO ici = {};
    ici.cbSize = sizeof(ici);
    ici.hwnd = m_hwndSite;
    // A command offset in the verb's place names the command by number: 0 is the options dialog
    // and 1 the Date/Time properties.
    ici.lpVerb = MAKEINTRESOURCEA(offset);
    ici.nShow = SW_SHOWNORMAL;
    return m_pBand->InvokeCommand(&ici);
}

}  // namespace dialogs_tests
