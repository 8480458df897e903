// The desk band object with a real site and a real parent window, through the built DLL.

#include "band/Guids.h"
#include "winhandle/SelectedObject.h"
#include "band/tests/TestDll.h"
#include "band/tests/TestSite.h"
#include "winhandle/UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using comframework::ComPtr;

namespace {

// Each test gets a fresh band from the shared DLL and a site that it may attach. TearDown then
// verifies that nothing is left over: no reference on the site and no live object in the module,
// so a leak is reported in the test that caused it.
class TickvaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, dll.Module());
        band = dll.CreateBand();
        ASSERT_TRUE(band);
    }
    // The shell's order; the site outlives the band's use of it.
    void TearDown() override {
        // The band is null when SetUp failed or when a test released it itself. Otherwise it is
        // hidden, closed and unsited before the last reference goes. These calls are also made on
        // a band that never had a site or was already closed, so they have to tolerate both.
        if (band) {
            band->ShowDW(FALSE);
            band->CloseDW(0);
            ComPtr<IObjectWithSite> ows = Query<IObjectWithSite>(IID_IObjectWithSite);
            ows->SetSite(nullptr);
        }
        band.Reset();
        EXPECT_EQ(0u, site.ForeignReferences());
        PumpMessages();
        EXPECT_EQ(S_OK, dll.DllCanUnloadNow());
    }

    // Asks the band for another interface and records a test failure if it is refused. The
    // returned pointer holds its own reference, so one kept past the end of a test body would keep
    // the band alive.
    template <typename I>
    ComPtr<I> Query(REFIID riid) {
        ComPtr<I> p;
        EXPECT_EQ(S_OK, band->QueryInterface(riid, p.PutVoid()));
        return p;
    }
    HRESULT SetSite(IUnknown* site) { return Query<IObjectWithSite>(IID_IObjectWithSite)->SetSite(site); }
    HWND BandWindow() {
        // Starts at a value that is neither null nor a real window, so a null result proves that
        // GetWindow wrote it.
        HWND hwnd = reinterpret_cast<HWND>(1);
        EXPECT_EQ(S_OK, band->GetWindow(&hwnd));
        return hwnd;
    }

    CTestDll& dll = CTestDll::Get();
    // Declared before the band and therefore destroyed after it, even when TearDown had nothing to
    // release.
    CTestSite site;
    ComPtr<IDeskBand> band;
};

// Without a site there is no window, yet showing, hiding and closing still succeed and do nothing.
// Focus and accelerator queries answer S_FALSE, meaning no.
TEST_F(TickvaneTest, BeforeAnySiteMethodsActOnNothing) {
    EXPECT_EQ(nullptr, BandWindow());
    EXPECT_EQ(S_OK, band->ShowDW(TRUE));
    EXPECT_EQ(S_OK, band->ShowDW(FALSE));
    EXPECT_EQ(S_OK, band->CloseDW(0));
    ComPtr<IInputObject> input = Query<IInputObject>(IID_IInputObject);
    EXPECT_EQ(S_OK, input->UIActivateIO(TRUE, nullptr));
    EXPECT_EQ(S_FALSE, input->HasFocusIO());
    EXPECT_EQ(S_FALSE, input->TranslateAcceleratorIO(nullptr));

    // The non-null start shows that GetSite clears the output pointer even though it fails.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_FAIL, Query<IObjectWithSite>(IID_IObjectWithSite)->GetSite(IID_IUnknown, &p));
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(S_OK, SetSite(nullptr));

    EXPECT_EQ(E_NOTIMPL, band->ContextSensitiveHelp(TRUE));
    RECT border = {};
    EXPECT_EQ(E_NOTIMPL, band->ResizeBorderDW(&border, nullptr, FALSE));
}

// One request: the mask handed in and the mask expected back. They differ only where the
// background colour bit was asked for.
struct BandInfoRow {
    const char* what;
    DWORD maskIn;
    DWORD maskOut;
};

// Fills the structure with a known pattern, asks for some fields and checks both sides: the
// requested fields hold the band's values and the others still hold the pattern. DBIM_BKCOLOR
// (0x40) is the exception, as the band clears that bit, so 0x7F comes back as 0x3F. A bit the band
// does not know, such as 0x80, comes back unchanged.
TEST_F(TickvaneTest, GetBandInfoFillsWhatTheMaskAsks) {
    const BandInfoRow rows[] = {
        {"everything", 0x7F, 0x3F},
        {"nothing", 0, 0},
        {"background colour alone", DBIM_BKCOLOR, 0},
        {"minimum size", DBIM_MINSIZE, DBIM_MINSIZE},
        {"maximum size", DBIM_MAXSIZE, DBIM_MAXSIZE},
        {"integral", DBIM_INTEGRAL, DBIM_INTEGRAL},
        {"actual", DBIM_ACTUAL, DBIM_ACTUAL},
        {"title", DBIM_TITLE, DBIM_TITLE},
        {"mode flags", DBIM_MODEFLAGS, DBIM_MODEFLAGS},
        {"unknown bits stay", 0x80 | DBIM_TITLE, 0x80 | DBIM_TITLE},
    };
    for (const auto& row : rows) {
        DESKBANDINFO dbi;
        // 0xCD in each byte differs from every value the band is expected to write, so a stray
        // write shows up.
        std::memset(&dbi, 0xCD, sizeof(dbi));
        // Copied before the mask is set; the mask is checked separately against maskOut, the other
        // fields against this copy.
        DESKBANDINFO before = dbi;
        dbi.dwMask = row.maskIn;
        ASSERT_EQ(S_OK, band->GetBandInfo(7, DBIF_VIEWMODE_VERTICAL, &dbi)) << row.what;
        EXPECT_EQ(row.maskOut, dbi.dwMask) << row.what;
        auto asked = [&](DWORD bit) { return (row.maskIn & bit) != 0; };
        auto samePoint = [](POINTL a, POINTL b) { return a.x == b.x && a.y == b.y; };
        if (asked(DBIM_MINSIZE)) {
            // No site has been set and nothing has been painted, so no text has been measured and
            // the minimum is the floor of 70 by 16.
            EXPECT_EQ(70, dbi.ptMinSize.x) << row.what;
            EXPECT_EQ(16, dbi.ptMinSize.y) << row.what;
        } else {
            EXPECT_TRUE(samePoint(before.ptMinSize, dbi.ptMinSize)) << row.what;
        }
        if (asked(DBIM_MAXSIZE)) {
            // For a desk band, -1 as maximum size means no limit.
            EXPECT_EQ(-1, dbi.ptMaxSize.x) << row.what;
            EXPECT_EQ(-1, dbi.ptMaxSize.y) << row.what;
        } else {
            EXPECT_TRUE(samePoint(before.ptMaxSize, dbi.ptMaxSize)) << row.what;
        }
        if (asked(DBIM_INTEGRAL)) {
            EXPECT_EQ(1, dbi.ptIntegral.x) << row.what;
            EXPECT_EQ(1, dbi.ptIntegral.y) << row.what;
        } else {
            EXPECT_TRUE(samePoint(before.ptIntegral, dbi.ptIntegral)) << row.what;
        }
        if (asked(DBIM_ACTUAL)) {
            EXPECT_EQ(0, dbi.ptActual.x) << row.what;
            EXPECT_EQ(0, dbi.ptActual.y) << row.what;
        } else {
            EXPECT_TRUE(samePoint(before.ptActual, dbi.ptActual)) << row.what;
        }
        if (asked(DBIM_TITLE)) {
            EXPECT_EQ(L'\0', dbi.wszTitle[0]) << row.what;
        }
        // Only the first character of the title is written.
        EXPECT_EQ(0, std::memcmp(before.wszTitle + 1, dbi.wszTitle + 1, sizeof(dbi.wszTitle) - sizeof(WCHAR)))
            << row.what;
        // The comparison above starts at the second character, so the first one needs its own
        // check when the title was not asked for.
        if (!asked(DBIM_TITLE)) {
            EXPECT_EQ(before.wszTitle[0], dbi.wszTitle[0]) << row.what;
        }
        EXPECT_EQ(asked(DBIM_MODEFLAGS) ? DWORD(DBIMF_VARIABLEHEIGHT) : before.dwModeFlags, dbi.dwModeFlags)
            << row.what;
        // Checked for each row, including those that ask for the colour: the band declines it by
        // clearing the bit and leaves the field alone.
        EXPECT_EQ(before.crBkgnd, dbi.crBkgnd) << row.what;
    }
    EXPECT_EQ(E_INVALIDARG, band->GetBandInfo(0, 0, nullptr));
}

// What a site offers and what SetSite should make of it. bandWindow says whether a band window
// exists afterwards, and siteReferences how many references the band then holds on the site.
struct SiteRow {
    const char* what;
    CTestSite::Options options;
    HRESULT expected;
    bool bandWindow;
    ULONG siteReferences;
};

// SetSite needs the parent window first and IInputObjectSite second. A site failing the first step
// leaves no window behind, while one failing the second returns E_FAIL with the band window
// already created. The same band goes through all rows, so each row has to undo its own effects.
TEST_F(TickvaneTest, SetSiteVariants) {
    const SiteRow rows[] = {
        {"a full site", {true, true, false}, S_OK, true, 1},
        {"no IOleWindow", {false, true, false}, E_FAIL, false, 0},
        {"a null window", {true, true, true}, E_FAIL, false, 0},
        {"no IInputObjectSite", {true, false, false}, E_FAIL, true, 0},
    };
    for (const auto& row : rows) {
        CTestSite rowSite(row.options);
        ASSERT_NE(nullptr, rowSite.Window());
        EXPECT_EQ(row.expected, SetSite(static_cast<IOleWindow*>(&rowSite))) << row.what;
        HWND hwnd = BandWindow();
        EXPECT_EQ(row.bandWindow, hwnd != nullptr) << row.what;
        // A full site ends with exactly one reference held, so the IOleWindow used to find the
        // parent is not kept. A failed call holds none.
        EXPECT_EQ(row.siteReferences, rowSite.ForeignReferences()) << row.what;
        if (hwnd) {
            EXPECT_TRUE(IsWindow(hwnd)) << row.what;
            EXPECT_EQ(rowSite.Window(), GetParent(hwnd)) << row.what;
            EXPECT_FALSE(IsWindowVisible(hwnd)) << row.what << ": starts hidden";
            EXPECT_EQ(1, CountChildWindows(rowSite.Window())) << row.what;
        }
        // Closing here also prepares the next row: an existing band window would be kept with its
        // old parent, and the checks on the new site would fail.
        EXPECT_EQ(S_OK, band->CloseDW(0)) << row.what;
        EXPECT_EQ(nullptr, BandWindow()) << row.what;
        if (hwnd) {
            EXPECT_FALSE(IsWindow(hwnd)) << row.what;
        }
        // Must succeed after a failed SetSite too. It comes before rowSite is destroyed at the end
        // of the pass, so the band is not left with a dangling pointer.
        EXPECT_EQ(S_OK, SetSite(nullptr)) << row.what;
        EXPECT_EQ(0u, rowSite.ForeignReferences()) << row.what;
        EXPECT_TRUE(IsWindow(rowSite.Window())) << row.what << ": the site window stays";
    }
}

// A second SetSite replaces the site pointer but does not rebuild or move the window: it stays a
// child of the first site's window, while the only reference moves from the first site to the
// second.
TEST_F(TickvaneTest, SecondSiteKeepsTheBandWindow) {
    CTestSite first, second;
    ASSERT_EQ(S_OK, SetSite(static_cast<IOleWindow*>(&first)));
    HWND hwnd = BandWindow();
    ASSERT_NE(nullptr, hwnd);
    ASSERT_EQ(S_OK, SetSite(static_cast<IOleWindow*>(&second)));
    EXPECT_EQ(hwnd, BandWindow());
    EXPECT_EQ(first.Window(), GetParent(hwnd));
    EXPECT_EQ(0u, first.ForeignReferences());
    EXPECT_EQ(1u, second.ForeignReferences());

    ComPtr<IOleWindow> current;
    ASSERT_EQ(S_OK, Query<IObjectWithSite>(IID_IObjectWithSite)->GetSite(IID_IOleWindow, current.PutVoid()));
    EXPECT_EQ(static_cast<IOleWindow*>(&second), current.Get());
    // Gives back the reference that GetSite added, so it does not outlive the comparison.
    current.Reset();
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, Query<IObjectWithSite>(IID_IObjectWithSite)->GetSite(IID_IDispatch, &p));
    EXPECT_EQ(nullptr, p);

    // Both sites are locals and are destroyed before TearDown runs, so the band has to be closed
    // and unsited here.
    EXPECT_EQ(S_OK, band->CloseDW(0));
    EXPECT_EQ(S_OK, SetSite(nullptr));
}

// Closing destroys the window, and a second close finds nothing to do and still succeeds. Setting
// the same site again must then create a new window, since the old one is gone.
TEST_F(TickvaneTest, CloseTwiceThenSiteAgainMakesANewWindow) {
    ASSERT_EQ(S_OK, SetSite(static_cast<IOleWindow*>(&site)));
    HWND first = BandWindow();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(S_OK, band->ShowDW(TRUE));
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_EQ(S_OK, band->ShowDW(FALSE));
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_EQ(S_OK, band->CloseDW(0));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(0, CountChildWindows(site.Window()));
    EXPECT_EQ(S_OK, band->CloseDW(0));
    EXPECT_EQ(nullptr, BandWindow());
    // CloseDW keeps the input object site.
    EXPECT_EQ(1u, site.ForeignReferences());

    ASSERT_EQ(S_OK, SetSite(static_cast<IOleWindow*>(&site)));
    HWND second = BandWindow();
    EXPECT_NE(nullptr, second);
    EXPECT_TRUE(IsWindow(second));
    EXPECT_EQ(1, CountChildWindows(site.Window()));
}

// The extent DrawText gives TEXT in the unthemed band's font, the bold caption font, laid out
// as one centred line in a WIDTH x HEIGHT rectangle.
SIZE MeasureInCaptionFont(const char* text, int width, int height) {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = 340;
    EXPECT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &metrics, 0));
    // Only the weight is overridden; face and height remain those of the user's caption font, so
    // the expected size follows the settings of the machine.
    metrics.lfCaptionFont.lfWeight = FW_BOLD;
    winhandle::UniqueHFont font(CreateFontIndirectA(&metrics.lfCaptionFont));
    winhandle::UniqueHdc dc(CreateCompatibleDC(nullptr));
    // Declared after the font and the device context, so it is destroyed before them and the font
    // is no longer selected when it is deleted.
    const winhandle::SelectedObject selected(dc.get(), font.get());
    RECT rc = {0, 0, width, height};
    // DT_CALCRECT draws nothing and sets the rectangle to the size of the text. A single line is
    // not wrapped, so the result may be wider than the width passed in.
    DrawTextA(dc.get(), text, -1, &rc,
              DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_SINGLELINE | DT_CALCRECT);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

// The minimum size follows the text once the band has painted. The test stores a known format,
// makes the band paint, measures the same text on its own and expects GetBandInfo to report that
// extent.
TEST_F(TickvaneTest, MinimumSizeIsWhatTheBandMeasuredForItsText) {
    // A format without codes: its text is the format itself, wider than the 70-pixel floor.
    const char format[] = "Wednesday, 30 September 2026 23:59:59";
    {
        // The scope ends the key's lifetime before the band gets its site, and the value is in
        // place by then for the band to read.
        winhandle::UniqueHKey key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Zembrel\\TickvaneXP",
                                                 0, nullptr, 0, KEY_WRITE, nullptr, key.put(),
                                                 nullptr));
        // sizeof counts the terminating null, which REG_SZ data should include.
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key.get(), "Format", 0, REG_SZ,
                                                reinterpret_cast<const BYTE*>(format),
                                                sizeof(format)));
    }
    ASSERT_EQ(S_OK, SetSite(static_cast<IOleWindow*>(&site)));
    ASSERT_EQ(S_OK, band->ShowDW(TRUE));
    HWND hwnd = BandWindow();
    SetWindowPos(hwnd, nullptr, 0, 0, 120, 40, SWP_NOZORDER);
    // UpdateWindow paints at once, without waiting for the message queue, but only if part of the
    // window is invalid. Without these two calls GetBandInfo might still answer with sizes from
    // before the text was measured.
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);

    DESKBANDINFO dbi = {};
    dbi.dwMask = DBIM_MINSIZE;
    ASSERT_EQ(S_OK, band->GetBandInfo(0, DBIF_VIEWMODE_NORMAL, &dbi));
    // The same 120 by 40 area that the band window was given above.
    const SIZE text = MeasureInCaptionFont(format, 120, 40);
    // With narrower text the band would report the floor, and the next check would compare the
    // wrong things.
    ASSERT_GT(text.cx, 70) << "the text should be wider than the floor";
    EXPECT_EQ(text.cx, dbi.ptMinSize.x);
    // The height has a floor of 16: text 13 pixels high would give 16, and text 20 high gives 20.
    EXPECT_EQ(std::max<LONG>(16, text.cy), dbi.ptMinSize.y);

    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zembrel\\TickvaneXP");
}

// Follows the focus into the band and out again. Each change must reach the site as one
// OnFocusChangeIS call carrying the band's identity, and HasFocusIO must agree with it at each
// stage.
TEST_F(TickvaneTest, FocusFlowsToTheSite) {
    ASSERT_EQ(S_OK, SetSite(static_cast<IOleWindow*>(&site)));
    ASSERT_EQ(S_OK, band->ShowDW(TRUE));
    HWND hwnd = BandWindow();
    ComPtr<IInputObject> input = Query<IInputObject>(IID_IInputObject);
    // COM guarantees a stable pointer only for IUnknown, so the identity passed to the site is
    // compared with this one and not with the IDeskBand pointer.
    ComPtr<IUnknown> self = Query<IUnknown>(IID_IUnknown);

    EXPECT_EQ(S_FALSE, input->HasFocusIO());
    EXPECT_EQ(S_OK, input->UIActivateIO(FALSE, nullptr));
    EXPECT_TRUE(site.m_focusCalls.empty()) << "UIActivateIO(FALSE) does nothing";
    EXPECT_NE(hwnd, GetFocus());

    EXPECT_EQ(S_OK, input->UIActivateIO(TRUE, nullptr));
    EXPECT_EQ(hwnd, GetFocus());
    EXPECT_EQ(S_OK, input->HasFocusIO());
    ASSERT_EQ(1u, site.m_focusCalls.size());
    EXPECT_EQ(self.Get(), site.m_focusCalls[0].punk);
    EXPECT_EQ(TRUE, site.m_focusCalls[0].fSetFocus);

    // Moving the focus away directly, without UIActivateIO, shows that the band reports the loss
    // from its window's own focus change.
    SetFocus(site.Window());
    EXPECT_EQ(S_FALSE, input->HasFocusIO());
    ASSERT_EQ(2u, site.m_focusCalls.size());
    EXPECT_EQ(self.Get(), site.m_focusCalls[1].punk);
    EXPECT_EQ(FALSE, site.m_focusCalls[1].fSetFocus);
}

// The band offers IPersistStream but stores nothing through it: Save leaves the stream empty, Load
// leaves its position alone, and the band is not dirty before or after.
TEST_F(TickvaneTest, PersistenceKeepsNothingInTheStream) {
    ComPtr<IPersistStream> persist = Query<IPersistStream>(IID_IPersistStream);
    CLSID clsid = GUID_NULL;
    EXPECT_EQ(S_OK, persist->GetClassID(&clsid));
    EXPECT_TRUE(InlineIsEqualGUID(CLSID_Tickvane, clsid));
    EXPECT_EQ(S_FALSE, persist->IsDirty());
    ULARGE_INTEGER size = {};
    EXPECT_EQ(E_NOTIMPL, persist->GetSizeMax(&size));

    ComPtr<IStream> stream;
    // TRUE lets the stream free its memory when the last reference is released.
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()));
    EXPECT_EQ(S_OK, persist->Save(stream.Get(), TRUE));
    STATSTG stat = {};
    ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_NONAME));
    EXPECT_EQ(0u, stat.cbSize.QuadPart) << "Save wrote bytes";

    // Data the band did not write, so a Load that consumed anything would move the position away
    // from zero.
    const char bytes[] = "someone else's data";
    ASSERT_EQ(S_OK, stream->Write(bytes, sizeof(bytes), nullptr));
    LARGE_INTEGER zero = {};
    ASSERT_EQ(S_OK, stream->Seek(zero, STREAM_SEEK_SET, nullptr));
    EXPECT_EQ(S_OK, persist->Load(stream.Get()));
    ULARGE_INTEGER position = {};
    // Seeking by zero from the current position changes nothing and returns that position.
    ASSERT_EQ(S_OK, stream->Seek(zero, STREAM_SEEK_CUR, &position));
    EXPECT_EQ(0u, position.QuadPart) << "Load read bytes";
    EXPECT_EQ(S_FALSE, persist->IsDirty());
}

// How far the host got before it dropped the band: whether it showed and focused it, and whether
// it took the site away.
struct ReleaseRow {
    const char* what;
    bool shown;
    bool unsite;
};

// A host may release the band without calling CloseDW. The last release must then destroy the
// window, return the site's reference and leave the module ready to unload, whichever state the
// band was in.
TEST_F(TickvaneTest, ReleaseWithoutCloseDWTearsTheBandWindowDown) {
    const ReleaseRow rows[] = {
        {"hidden, still sited", false, false},
        {"shown, still sited", true, false},
        {"shown, unsited", true, true},
    };
    // The fixture's own band would count as a live object and make DllCanUnloadNow answer S_FALSE
    // below. TearDown skips its closing steps for a null band.
    band.Reset();
    for (const auto& row : rows) {
        CTestSite rowSite;
        ComPtr<IDeskBand> b = dll.CreateBand();
        ComPtr<IObjectWithSite> ows;
        ASSERT_EQ(S_OK, b->QueryInterface(IID_IObjectWithSite, ows.PutVoid()));
        ASSERT_EQ(S_OK, ows->SetSite(static_cast<IOleWindow*>(&rowSite))) << row.what;
        HWND hwnd = nullptr;
        // The handle is kept because the band can no longer be asked for it after the release.
        b->GetWindow(&hwnd);
        ASSERT_TRUE(IsWindow(hwnd)) << row.what;
        if (row.shown) {
            b->ShowDW(TRUE);
            ComPtr<IInputObject> input;
            ASSERT_EQ(S_OK, b->QueryInterface(IID_IInputObject, input.PutVoid()));
            input->UIActivateIO(TRUE, nullptr);  // the teardown then moves the focus away
        }
        if (row.unsite)
            ows->SetSite(nullptr);
        // This interface pointer holds a reference too, so both it and b must go before the band
        // is destroyed.
        ows.Reset();
        b.Reset();
        EXPECT_FALSE(IsWindow(hwnd)) << row.what;
        EXPECT_EQ(0, CountChildWindows(rowSite.Window())) << row.what;
        EXPECT_EQ(0u, rowSite.ForeignReferences()) << row.what;
        // Asked before any message is pumped, so the teardown has to be complete when the last
        // release returns.
        EXPECT_EQ(S_OK, dll.DllCanUnloadNow()) << row.what;
        PumpMessages();
    }
}

// The parent window disappears while the band still holds the site. Later calls must cope with a
// window that no longer exists, and the site's COM object stays alive so that its reference can
// still be returned.
TEST_F(TickvaneTest, SiteWindowDestroyedBeforeCloseDW) {
    auto early = std::make_unique<CTestSite>();
    ASSERT_EQ(S_OK, SetSite(static_cast<IOleWindow*>(early.get())));
    HWND hwnd = BandWindow();
    ASSERT_TRUE(IsWindow(hwnd));
    band->ShowDW(TRUE);
    // The host's window goes first and takes the band window with it.
    DestroyWindow(early->Window());
    EXPECT_FALSE(IsWindow(hwnd));
    // Hiding and closing still succeed after the window is gone, and the band then reports no
    // window instead of a stale handle.
    EXPECT_EQ(S_OK, band->ShowDW(FALSE));
    EXPECT_EQ(S_OK, band->CloseDW(0));
    EXPECT_EQ(nullptr, BandWindow());
    // Done here because early is destroyed at the end of the test body, before TearDown would take
    // the site away.
    EXPECT_EQ(S_OK, SetSite(nullptr));
    EXPECT_EQ(0u, early->ForeignReferences());
}

}  // namespace
