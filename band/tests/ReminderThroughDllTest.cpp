// End to end: TickvaneXP.dll loaded by path and hosted as the shell hosts it, with the real
// input and wall clocks, settings placed in the registry beforehand.

#include <gtest/gtest.h>

#include <objbase.h>
#include <shobjidl.h>

#include <string>

#include "band/Guids.h"
#include "reminder/tests/PopupDriver.h"

namespace {

using remindertest::CPopupDriver;
using remindertest::PumpUntil;
using remindertest::ReadStoredInt;
using remindertest::StoreInt;
using remindertest::VisiblePopups;

// The zero WorkingSecondsThreshold stored in SetUp appears here as 0 minutes. The text is compared
// whole, line break included.
constexpr char MESSAGE_FOR_NO_MINUTES[] =
    "You have been working without a break for 0 minutes.\r\nPlease take a short break and relax.";

// A site of the test's own: a visible strip at the bottom of the screen.
class CSite final : public IOleWindow, public IInputObjectSite {
public:
    // The window needs no behaviour of its own, so DefWindowProcA serves as its procedure. Each
    // fixture builds a new site, and the class stays registered between them, so the result of a
    // repeated registration is ignored and CreateWindowExA finds the class by name.
    CSite() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ReminderTestSite";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(WS_EX_TOOLWINDOW, "ReminderTestSite", "site",
                                   WS_POPUP | WS_VISIBLE, 0, 984, 1280, 40, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    }
    ~CSite() { ::DestroyWindow(m_hWnd); }
    CSite(const CSite&) = delete;
    CSite& operator=(const CSite&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // CSite has two IUnknown bases, one through each interface. IUnknown is answered through
        // IOleWindow each time, since COM identifies an object by a single unchanging IUnknown
        // pointer.
        if (riid == IID_IUnknown || riid == IID_IOleWindow)
            *ppv = static_cast<IOleWindow*>(this);
        else if (riid == IID_IInputObjectSite)
            *ppv = static_cast<IInputObjectSite*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRef; }
    STDMETHODIMP_(ULONG) Release() override { return --m_nRef; }  // owned by the test
    STDMETHODIMP GetWindow(HWND* phwnd) override {
        *phwnd = m_hWnd;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP OnFocusChangeIS(IUnknown*, BOOL) override { return S_OK; }

    HWND m_hWnd = nullptr;
    // Starts at 1 for the test itself, so the object never reaches zero while the band takes and
    // drops references. TearDown expects to find exactly 1 again, which shows that the band gave
    // back what it took.
    ULONG m_nRef = 1;
};

using CanUnloadFunction = HRESULT(STDAPICALLTYPE*)();
using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

class BandHostTest : public ::testing::Test {
protected:
    // Stores the settings first, so they are in place before any code of the DLL runs, then loads
    // the DLL, gets a band from its class factory, gives it the site and shows it. The site has to
    // come before ShowDW, because it supplies the parent for the band window.
    void SetUp() override {
        remindertest::DeleteSettingsKey();
        StoreInt("", "WorkingSecondsThreshold", 0);
        // The largest signed 32-bit value, some 68 years in seconds, so no idle time during a test
        // run can reach it.
        StoreInt("", "IdleSecondsThreshold", 0x7FFFFFFF);
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));

        char path[MAX_PATH] = {};
        const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string dll(path, n);
        // Each pass cuts the last path component: C:\b\band\tests\x.exe becomes C:\b\band\tests,
        // then C:\b\band, then C:\b. No trailing backslash is left, so the DLL name below brings
        // its own.
        for (int up = 0; up < 3; ++up)  // ...\band\tests\x.exe -> the build folder
            dll = dll.substr(0, dll.find_last_of('\\'));
        dll += "\\TickvaneXP.dll";
        m_hModule = ::LoadLibraryA(dll.c_str());
        ASSERT_NE(nullptr, m_hModule) << dll;
        // GetProcAddress returns a generic function pointer type. The step through void* avoids a
        // direct cast between unrelated function types, which some compilers warn about.
        m_pfnCanUnload = reinterpret_cast<CanUnloadFunction>(
            reinterpret_cast<void*>(::GetProcAddress(m_hModule, "DllCanUnloadNow")));
        auto getClassObject = reinterpret_cast<GetClassObjectFunction>(
            reinterpret_cast<void*>(::GetProcAddress(m_hModule, "DllGetClassObject")));
        ASSERT_NE(nullptr, m_pfnCanUnload);
        ASSERT_NE(nullptr, getClassObject);

        IClassFactory* factory = nullptr;
        ASSERT_EQ(S_OK, getClassObject(CLSID_Tickvane, IID_IClassFactory,
                                       reinterpret_cast<void**>(&factory)));
        ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IDeskBand,
                                                reinterpret_cast<void**>(&m_pBand)));
        // The band holds its own reference from CreateInstance, so the factory is no longer
        // needed.
        factory->Release();
        IObjectWithSite* withSite = nullptr;
        ASSERT_EQ(S_OK, m_pBand->QueryInterface(IID_IObjectWithSite,
                                                reinterpret_cast<void**>(&withSite)));
        // CSite converts to IUnknown in two ways, so the cast names the base to go through;
        // without it the call would be ambiguous.
        ASSERT_EQ(S_OK, withSite->SetSite(static_cast<IOleWindow*>(&m_site)));
        withSite->Release();
        ASSERT_EQ(S_OK, m_pBand->ShowDW(TRUE));
    }

    // Also runs when an ASSERT in SetUp has failed, hence the checks for null. The order matters:
    // the band is released first, messages are pumped until the module reports that it can unload,
    // and only then is the library freed, because m_pfnCanUnload and the band window's code live
    // inside it.
    void TearDown() override {
        if (m_pBand)
            ReleaseBand();
        // Nothing of the band is left once its popup and window are gone.
        EXPECT_TRUE(PumpUntil([&] { return m_pfnCanUnload && m_pfnCanUnload() == S_OK; }));
        EXPECT_EQ(1u, m_site.m_nRef);
        if (m_hModule)
            ::FreeLibrary(m_hModule);
        ::CoUninitialize();
        // Removes the stored thresholds and whatever the band saved at its end, so the next test
        // does not inherit them.
        remindertest::DeleteSettingsKey();
    }

    // Takes the site away before dropping the reference, so the band lets go of m_site explicitly.
    // The pointer is cleared because a test may call this itself, and TearDown would otherwise
    // release the same band twice.
    void ReleaseBand() {
        IObjectWithSite* withSite = nullptr;
        if (SUCCEEDED(m_pBand->QueryInterface(IID_IObjectWithSite,
                                              reinterpret_cast<void**>(&withSite)))) {
            withSite->SetSite(nullptr);
            withSite->Release();
        }
        m_pBand->Release();
        m_pBand = nullptr;
    }

    // Members are destroyed after TearDown has run, so the site window still exists while the band
    // is being torn down.
    CSite m_site;
    HMODULE m_hModule = nullptr;
    CanUnloadFunction m_pfnCanUnload = nullptr;
    IDeskBand* m_pBand = nullptr;
};

// What the system delivers for a key released over the popup. Not SendInput: the input time it
// sets is shared by every program of the prefix, and would make their reminders due.
void ReleaseKey(WORD vk) {
    ::PostMessageA(::GetFocus(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001));
}

TEST_F(BandHostTest, ZeroWorkingThresholdShowsTheReminderAndAKeyReleaseDismissesIt) {
    // Reports false until the popup exists and has the focus. ReleaseKey posts to whatever window
    // GetFocus returns, so an earlier key would miss the popup.
    CPopupDriver driver({[](HWND popup) {
        if (!popup || ::GetFocus() != popup)
            return false;
        ReleaseKey(VK_SHIFT);
        return true;
    }});
    // Both conditions are needed: the step finishes as soon as the key is posted, while the popup
    // closes only after that message has been dispatched.
    ASSERT_TRUE(PumpUntil([&] { return driver.Finished() && VisiblePopups().empty(); }));
    ASSERT_FALSE(driver.TimedOut());
    ASSERT_EQ(1u, driver.Seen().size());
    const remindertest::SeenPopup& seen = driver.Seen()[0];
    EXPECT_EQ("Tickvane", seen.title);
    EXPECT_EQ(MESSAGE_FOR_NO_MINUTES, seen.text);
    // The popup belongs to the site's window, not to the band's, and keeps it disabled while open.
    // Once the popup is gone, the site's window must be enabled again.
    EXPECT_EQ(m_site.m_hWnd, seen.owner);
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_TRUE(::IsWindowEnabled(m_site.m_hWnd));
    int top = 0;
    int left = 0;
    // Closing the popup stores its position under the TooltipDlg subkey; it must match the
    // rectangle seen while the popup was up.
    ASSERT_TRUE(ReadStoredInt("TooltipDlg", "Top", &top));
    ASSERT_TRUE(ReadStoredInt("TooltipDlg", "Left", &left));
    EXPECT_EQ(seen.rect.top, top);
    EXPECT_EQ(seen.rect.left, left);

    EXPECT_EQ(S_OK, m_pBand->CloseDW(0));
}

// The shell lets go of the band while the popup waits, with or without CloseDW first: the
// popup goes, the module stays loaded until the band window has been deleted after it, and the
// settings are saved.
class BandHostTeardown : public BandHostTest, public ::testing::WithParamInterface<bool> {};

// Releases the band from inside the driver's step, while the popup is still up. With closeFirst
// the band window is closed beforehand; without it the release alone has to bring everything down.
TEST_P(BandHostTeardown, WhileTheReminderIsOpen) {
    const bool closeFirst = GetParam();
    // In the ReleaseOnly run, closed and bandWindowAfterClose keep these values and their checks
    // pass trivially. canUnloadMeanwhile starts at S_OK, the opposite of what is expected, so a
    // step that never ran cannot pass.
    HRESULT closed = S_OK;
    HWND bandWindowAfterClose = nullptr;
    HRESULT canUnloadMeanwhile = S_OK;
    CPopupDriver driver({[&](HWND popup) {
        if (!popup)
            return false;
        if (closeFirst) {
            closed = m_pBand->CloseDW(0);
            (void)m_pBand->GetWindow(&bandWindowAfterClose);
        }
        ReleaseBand();
        // Asked right after the test's last reference is gone. S_FALSE is required because the
        // popup's code is still running, and unloading now would pull the module out from under
        // it.
        canUnloadMeanwhile = m_pfnCanUnload();
        return true;
    }});
    ASSERT_TRUE(PumpUntil([&] {
        return driver.Finished() && VisiblePopups().empty() && m_pfnCanUnload() == S_OK;
    }));
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(S_OK, closed);
    EXPECT_EQ(nullptr, bandWindowAfterClose);
    EXPECT_EQ(S_FALSE, canUnloadMeanwhile);
    EXPECT_TRUE(::IsWindowEnabled(m_site.m_hWnd));
    // With no class and no title given, any child window would match, so null means that the band
    // window is gone from the site.
    EXPECT_EQ(nullptr, ::FindWindowExA(m_site.m_hWnd, nullptr, nullptr, nullptr));
    // Starts at a value other than the expected 0, so the comparison depends on what was really
    // read.
    int threshold = -1;
    ASSERT_TRUE(ReadStoredInt("", "WorkingSecondsThreshold", &threshold));
    EXPECT_EQ(0, threshold);
    int alignment = -1;
    EXPECT_TRUE(ReadStoredInt("", "Alignment", &alignment));  // written by the deletion only
}

// Bool() supplies false and true, and the lambda turns them into readable names, for example
// Ways/BandHostTeardown.WhileTheReminderIsOpen/ReleaseOnly.
INSTANTIATE_TEST_SUITE_P(Ways, BandHostTeardown, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "CloseDWThenRelease" : "ReleaseOnly");
                         });

}  // namespace
