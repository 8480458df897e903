// Many band lifetimes in the shell's order leave no window, lock or GDI object behind.

#include "uiframework/tests/UiTestSupport.h"
#include "band/tests/TestDll.h"
#include "band/tests/TestSite.h"

#include <gtest/gtest.h>

using comframework::ComPtr;

namespace {

constexpr int CYCLES = 1000;
constexpr int WARM_UP_CYCLES = 5;

// The enumeration gives only the thread's top-level windows, so each adds itself and its children;
// lParam carries the address of count into the callback, which captures nothing.
int CountThreadWindows() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            *reinterpret_cast<int*>(lParam) += 1 + CountChildWindows(hwnd);
            // FALSE would end the enumeration at the first window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// One whole lifetime, from creation to the loss of the site; the last references go when the two
// pointers leave scope. A failed ASSERT returns from this function only.
void RunCycle(IClassFactory* factory, CTestSite& site) {
    ComPtr<IDeskBand> band;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IDeskBand, band.PutVoid()));
    ComPtr<IObjectWithSite> ows;
    ASSERT_EQ(S_OK, band->QueryInterface(IID_IObjectWithSite, ows.PutVoid()));
    ASSERT_EQ(S_OK, ows->SetSite(static_cast<IOleWindow*>(&site)));
    ASSERT_EQ(S_OK, band->ShowDW(TRUE));
    DESKBANDINFO dbi = {};
    dbi.dwMask = 0x7F;
    ASSERT_EQ(S_OK, band->GetBandInfo(0, DBIF_VIEWMODE_NORMAL, &dbi));
    ASSERT_EQ(S_OK, band->ShowDW(FALSE));
    ASSERT_EQ(S_OK, band->CloseDW(0));
    ASSERT_EQ(S_OK, ows->SetSite(nullptr));
}

TEST(LifecycleSoak, ThousandBandLifetimesLeaveNothingBehind) {
    CTestDll& dll = CTestDll::Get();
    ASSERT_NE(nullptr, dll.Module());
    CTestSite site;
    ComPtr<IClassFactory> factory = dll.ClassFactory();
    ASSERT_TRUE(factory);

    // The first lifetimes fill the system's caches (DCs, theme data) for good.
    for (int i = 0; i < WARM_UP_CYCLES; ++i) {
        RunCycle(factory.Get(), site);
        PumpMessages();
    }
    const int gdiBefore = uitest::CountGdiObjects();
    const int windowsBefore = CountThreadWindows();
    // A counter stuck at 0 or -1 would make the comparison at the end pass without measuring
    // anything.
    ASSERT_GT(gdiBefore, 0);

    for (int i = 0; i < CYCLES; ++i) {
        RunCycle(factory.Get(), site);
        // Without this check the loop would go on after a failed cycle.
        if (HasFatalFailure())
            FAIL() << "cycle " << i;
        PumpMessages();
    }

    EXPECT_EQ(0, CountChildWindows(site.Window()));
    EXPECT_EQ(windowsBefore, CountThreadWindows());
    EXPECT_EQ(gdiBefore, uitest::CountGdiObjects());
    EXPECT_EQ(0u, site.ForeignReferences());
    // The factory reference alone would keep the module in use.
    factory.Reset();
    EXPECT_EQ(S_OK, dll.DllCanUnloadNow());
}

}  // namespace
