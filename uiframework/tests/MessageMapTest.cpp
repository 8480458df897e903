// Message map dispatch on a real dialog: declaration order, base tables, default processing.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "FrameworkTestIds.h"
#include "UiTestSupport.h"
#include "uiframework/Dialog.h"

namespace {

// Private messages start at WM_APP, so none of these collides with a message the system or a
// standard control sends.
constexpr UINT WM_TEST_A = WM_APP + 1;
constexpr UINT WM_TEST_B = WM_APP + 2;
constexpr UINT WM_TEST_TWICE = WM_APP + 3;
constexpr UINT WM_TEST_THROW = WM_APP + 4;
constexpr UINT WM_TEST_UNMAPPED = WM_APP + 5;

// The lower half of a two-level map. Each handler appends its name to log and returns a number of
// its own, so a test can tell from either one which handler ran.
class CBaseMapDlg : public CDialog {
public:
    std::string log;

protected:
    LRESULT OnBaseA(WPARAM, LPARAM) { log += "BaseA;"; return 1; }
    LRESULT OnBaseB(WPARAM, LPARAM) { log += "BaseB;"; return 22; }
    void OnBaseButton() { log += "BaseButton;"; }

    DECLARE_MESSAGE_MAP()
};

// WM_TEST_B and the button click appear only in this table, so they reach their handlers only if
// the search goes on from the derived table to this one.
BEGIN_MESSAGE_MAP(CBaseMapDlg, CDialog)
    ON_MESSAGE(WM_TEST_A, OnBaseA)
    ON_MESSAGE(WM_TEST_B, OnBaseB)
    ON_BN_CLICKED(IDC_TEST_BUTTON, OnBaseButton)
END_MESSAGE_MAP()

class CDerivedMapDlg : public CBaseMapDlg {
protected:
    LRESULT OnDerivedA(WPARAM, LPARAM) { log += "DerivedA;"; return 11; }
    LRESULT OnFirst(WPARAM, LPARAM) { log += "First;"; return 31; }
    LRESULT OnSecond(WPARAM, LPARAM) { log += "Second;"; return 32; }
    // Default() hands the message being handled on to default processing. Its result is returned
    // so that the sender gets the real answer to WM_SETTEXT.
    LRESULT OnSetText(WPARAM, LPARAM) {
        log += "SetText;";
        return Default();
    }
    LRESULT OnThrow(WPARAM, LPARAM) {
        log += "Throw;";
        // The log entry is made before the throw, so the test can see that the handler was entered
        // although it never returned a result.
        throw std::runtime_error("handler failure");
    }
    void OnEditChange() { log += "EditChange;"; }
    // The answer travels through result, not through a return value: the 77 stored here is what
    // SendMessage gives back to the sender of WM_NOTIFY.
    void OnListClick(NMHDR* header, LRESULT* result) {
        log += "ListClick" + std::to_string(header->idFrom) + ";";
        *result = 77;
    }

    DECLARE_MESSAGE_MAP()
};

// Entry order matters here. WM_TEST_TWICE is listed twice and must reach OnFirst, and WM_TEST_A
// must stop at this table before CBaseMapDlg's entry is looked at.
BEGIN_MESSAGE_MAP(CDerivedMapDlg, CBaseMapDlg)
    ON_MESSAGE(WM_TEST_A, OnDerivedA)
    ON_MESSAGE(WM_TEST_TWICE, OnFirst)
    ON_MESSAGE(WM_TEST_TWICE, OnSecond)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_TEST_THROW, OnThrow)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_TEST_TEXT, IDC_TEST_NUMBER, OnEditChange)
    ON_NOTIFY(NM_CLICK, IDC_TEST_LIST, OnListClick)
END_MESSAGE_MAP()

struct DispatchCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    int notifyFrom;  // WM_NOTIFY: the NMHDR's control id; otherwise a control to pass as lParam
    UINT notifyCode;
    const char* expectedLog;
    LRESULT expectedResult;
};

// Each row gives one message with the exact log and result it must produce. The range entry covers
// ids 1001 to 1002 with both ends included, so 1001 and 1002 log EditChange while 1003 logs
// nothing. An empty log with result 0 means that no handler took the message.
const DispatchCase kDispatchCases[] = {
    {"derived entry shadows the base", WM_TEST_A, 0, 0, 0, "DerivedA;", 11},
    {"base table after the derived one", WM_TEST_B, 0, 0, 0, "BaseB;", 22},
    {"first of two entries wins", WM_TEST_TWICE, 0, 0, 0, "First;", 31},
    {"unmapped gets default processing", WM_TEST_UNMAPPED, 0, 0, 0, "", 0},
    {"command in base table", WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED),
     IDC_TEST_BUTTON, 0, "BaseButton;", 0},
    {"other code from the same button", WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_DOUBLECLICKED),
     IDC_TEST_BUTTON, 0, "", 0},
    {"range, first id", WM_COMMAND, MAKEWPARAM(IDC_TEST_TEXT, EN_CHANGE), IDC_TEST_TEXT, 0,
     "EditChange;", 0},
    {"range, last id", WM_COMMAND, MAKEWPARAM(IDC_TEST_NUMBER, EN_CHANGE), IDC_TEST_NUMBER, 0,
     "EditChange;", 0},
    {"range, outside", WM_COMMAND, MAKEWPARAM(IDC_TEST_CHECK, EN_CHANGE), IDC_TEST_CHECK, 0, "", 0},
    {"notify, matching id and code", WM_NOTIFY, IDC_TEST_LIST, IDC_TEST_LIST, NM_CLICK,
     "ListClick1005;", 77},
    {"notify, other id", WM_NOTIFY, IDC_TEST_COMBO, IDC_TEST_COMBO, NM_CLICK, "", 0},
    {"notify, other code", WM_NOTIFY, IDC_TEST_LIST, IDC_TEST_LIST, NM_DBLCLK, "", 0},
    {"exception stays inside the window procedure", WM_TEST_THROW, 0, 0, 0, "Throw;", 0},
};

class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent.Attach(owner.hwnd());
        ASSERT_TRUE(dlg.Create(IDD_TEST_DDX, &parent));
    }
    void TearDown() override {
        // The dialog goes first, while its owner window still exists. Detach then releases the
        // owner's handle without destroying the window, which the TestWindow does itself.
        dlg.DestroyWindow();
        parent.Detach();
    }

    // Declared first so that it is destroyed last, after the two objects that refer to its window.
    uitest::TestWindow owner{RECT{10, 10, 300, 200}};
    CWnd parent;
    CDerivedMapDlg dlg;
};

TEST_F(MessageMapTest, DispatchesInDeclarationOrderThenBaseThenDefault) {
    for (const DispatchCase& c : kDispatchCases) {
        SCOPED_TRACE(c.name);
        // All rows share one dialog, so entries from the row before must be dropped.
        dlg.log.clear();
        LRESULT result;
        if (c.message == WM_NOTIFY) {
            // A local header is enough because SendMessage returns only after the handler has
            // finished with it.
            NMHDR header = {};
            header.hwndFrom = dlg.GetDlgItem(c.notifyFrom);
            header.idFrom = static_cast<UINT_PTR>(c.notifyFrom);
            header.code = c.notifyCode;
            result = ::SendMessageA(dlg.m_hWnd, WM_NOTIFY, c.wParam,
                                    reinterpret_cast<LPARAM>(&header));
        } else {
            // A real WM_COMMAND from a control carries the control's window in lParam. Rows with
            // notifyFrom 0 send 0 instead.
            const LPARAM lParam =
                c.notifyFrom ? reinterpret_cast<LPARAM>(dlg.GetDlgItem(c.notifyFrom)) : 0;
            result = ::SendMessageA(dlg.m_hWnd, c.message, c.wParam, lParam);
        }
        EXPECT_EQ(c.expectedLog, dlg.log);
        EXPECT_EQ(c.expectedResult, result);
        // Checked after each row, since the next one needs the same window, also after the handler
        // that throws.
        EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    }
}

TEST_F(MessageMapTest, HandlerAsksForDefaultProcessing) {
    // TRUE can only come from default processing, as OnSetText has no result of its own. The
    // changed caption confirms it.
    EXPECT_EQ(TRUE, ::SendMessageA(dlg.m_hWnd, WM_SETTEXT, 0,
                                   reinterpret_cast<LPARAM>("New caption")));
    EXPECT_EQ("SetText;", dlg.log);
    EXPECT_EQ("New caption", dlg.GetWindowTextA());
}

TEST_F(MessageMapTest, FromHandleFindsOnlyFrameworkWindows) {
    EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(dlg.m_hWnd));
    // The fixture's parent object is attached to this very window, yet the lookup finds nothing:
    // attaching does not enter a window in the permanent map.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(owner.hwnd()));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_TEST_TEXT)));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(nullptr));
}

TEST_F(MessageMapTest, WindowGoneLeavesObjectWithoutHandle) {
    // Copied first, because the object's own handle is null once the window is gone.
    const HWND hWnd = dlg.m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(MessageMapDestructorTest, DestroysItsOwnWindowWithoutCallingBack) {
    uitest::TestWindow owner{RECT{10, 10, 300, 200}};
    CWnd parent;
    parent.Attach(owner.hwnd());
    HWND hWnd = nullptr;
    {
        // The inner scope runs the destructor while the owner is still alive. If the owner went
        // first, the system would destroy the dialog along with it and the check below would prove
        // nothing.
        CDerivedMapDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_TEST_DDX, &parent));
        hWnd = dlg.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
    parent.Detach();
}

}  // namespace
