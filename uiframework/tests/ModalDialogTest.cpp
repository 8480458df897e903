// The modal run: owner, nested loop, showing, centring, ending.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "FrameworkTestIds.h"
#include "UiTestSupport.h"
#include "uiframework/DataExchange.h"
#include "uiframework/Dialog.h"

namespace {

constexpr UINT WM_TEST_PROBE = WM_APP + 10;
// Identifies the dialog's own timer, so OnTimer can ignore others.
constexpr UINT_PTR STEP_TIMER = 7;

// A dialog whose tests script the initialisation and each step of its own timer.
class CProbeDlg : public CDialog {
public:
    CProbeDlg(UINT id, CWnd* parent) : CDialog(id, parent) {}

    std::function<void(CProbeDlg&)> onInit;
    std::function<void(CProbeDlg&)> onStep;
    // One entry for each probe message, in order of arrival.
    std::vector<bool> visibleAtProbe;
    // Taken at the first timer tick, when initialisation and any centring are over, and not
    // updated later.
    RECT rectAtFirstStep = {};
    bool stepped = false;

    // Fails its outward exchange while failExchange is set.
    bool failExchange = false;
    // Counts attempts to save, including refused ones. Exchanges towards the controls are not
    // counted.
    int exchangesOut = 0;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Started before onInit runs, so a script can replace or stop it. WM_TIMER is only
        // generated when no posted message is waiting, so the first step comes after the messages
        // posted during initialisation.
        SetTimer(STEP_TIMER, 20);
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override {
        if (pDX->m_bSaveAndValidate) {
            ++exchangesOut;
            if (failExchange) {
                pDX->PrepareCtrl(IDOK);
                // This text ends up in a message box, which the test reads through a
                // MessageBoxCatcher.
                pDX->Fail("Refused.");
            }
        }
    }
    LRESULT OnTimer(WPARAM wParam, LPARAM) {
        if (wParam == STEP_TIMER) {
            if (!stepped)
                GetWindowRect(&rectAtFirstStep);
            // Set before the script runs, because a script may start a loop of its own that
            // dispatches this timer again. The rectangle is then not taken a second time.
            stepped = true;
            if (onStep)
                onStep(*this);
        }
        return 0;
    }
    LRESULT OnProbe(WPARAM, LPARAM) {
        visibleAtProbe.push_back(IsWindowVisible() != FALSE);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeDlg, CDialog)
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_MESSAGE(WM_TEST_PROBE, OnProbe)
END_MESSAGE_MAP()

RECT WorkArea() {
    MONITORINFO mi = {};
    // GetMonitorInfoA fails unless the size is filled in beforehand.
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoA(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    return mi.rcWork;
}

class ModalDialogTest : public ::testing::Test {
protected:
    // The owner is a local of the test body, so it and its child window are already destroyed
    // here. Detach only makes the object forget the old handle.
    void TearDown() override { parent.Detach(); }

    // A child of the owner: the run must climb to the top-level window.
    CWnd* ParentInside(uitest::TestWindow& owner) {
        child = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                  owner.hwnd(), nullptr, nullptr, nullptr);
        // Attach refuses a second handle, so a test that calls this more than once must call
        // parent.Detach() in between.
        parent.Attach(child);
        return &parent;
    }

    HWND child = nullptr;
    CWnd parent;
};

// The owner's own timer ticks every 10 ms and the dialog ends only after five ticks. The run can
// therefore finish only if its nested loop also dispatches messages for windows other than the
// dialog.
TEST_F(ModalDialogTest, OwnerDisabledDuringTheRunAndOtherTimersKeepFiring) {
    uitest::TestWindow owner{RECT{100, 100, 500, 400}};
    ::SetTimer(owner.hwnd(), 1, 10, nullptr);
    CProbeDlg dlg(IDD_TEST_PLAIN, ParentInside(owner));
    bool ownerEnabledInside = true;
    HWND dialogOwner = nullptr;
    dlg.onStep = [&](CProbeDlg& d) {
        ownerEnabledInside = ::IsWindowEnabled(owner.hwnd()) != FALSE;
        dialogOwner = ::GetWindow(d.m_hWnd, GW_OWNER);
        if (owner.timerCount() >= 5)
            d.EndDialog(42);
    };

    EXPECT_EQ(42, dlg.DoModal());
    EXPECT_FALSE(ownerEnabledInside);
    // The dialog was given the child as parent, but its owner must be the top-level window above
    // that child.
    EXPECT_EQ(owner.hwnd(), dialogOwner);
    EXPECT_GE(owner.timerCount(), 5);
    EXPECT_TRUE(::IsWindowEnabled(owner.hwnd()));
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    ::KillTimer(owner.hwnd(), 1);
}

// Three probes are posted during initialisation, so they are waiting when the loop starts. Each
// records whether the dialog is visible; the timer step, which comes after them, must find it
// shown.
TEST_F(ModalDialogTest, ShownOnlyOnceTheQueueIsEmpty) {
    uitest::TestWindow owner{RECT{100, 100, 500, 400}};
    CProbeDlg dlg(IDD_TEST_VISIBLE, ParentInside(owner));
    dlg.onInit = [](CProbeDlg& d) {
        for (int i = 0; i < 3; ++i)
            d.PostMessageA(WM_TEST_PROBE);
    };
    bool visibleAtStep = false;
    dlg.onStep = [&](CProbeDlg& d) {
        visibleAtStep = d.IsWindowVisible() != FALSE;
        d.EndDialog(IDOK);
    };

    EXPECT_EQ(IDOK, dlg.DoModal());
    // The template asks for WS_VISIBLE; the run still waits for the queue.
    EXPECT_EQ((std::vector<bool>{false, false, false}), dlg.visibleAtProbe);
    EXPECT_TRUE(visibleAtStep);
}

TEST_F(ModalDialogTest, OwnerActiveAgainAfterTheRun) {
    uitest::TestWindow owner{RECT{100, 100, 500, 400}};
    ::SetActiveWindow(owner.hwnd());
    CProbeDlg dlg(IDD_TEST_PLAIN, ParentInside(owner));
    bool dialogActive = false;
    dlg.onStep = [&](CProbeDlg& d) {
        dialogActive = ::GetActiveWindow() == d.m_hWnd;
        d.EndDialog(IDOK);
    };
    dlg.DoModal();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(dialogActive) << "showing activates the dialog";
    // Activation returns to the owner only if it is enabled again before the dialog window goes
    // away; otherwise the system may pick another window.
    EXPECT_EQ(owner.hwnd(), ::GetActiveWindow());
}

struct CentreCase {
    const char* name;
    RECT owner;
    bool ownerVisible;
    // Expected top-left, computed from the dialog's size: 'c' centre over owner, 'w' centre in
    // the work area, 'r'/'b' pulled in to the right/bottom edge, 'l'/'t' to the left/top edge.
    char x;
    char y;
};

// The rows count on a primary work area that ends near 1280 by 1024. For the taskbar row the
// owner's middle is y = 1004, so a centred dialog would hang over the bottom and must be pulled
// up. The last two rows share one rectangle and differ only in visibility, which decides between
// owner and work area.
const CentreCase kCentreCases[] = {
    {"centred over the owner", {200, 150, 800, 650}, true, 'c', 'c'},
    {"owner like a bottom taskbar", {0, 984, 1280, 1024}, true, 'c', 'b'},
    {"owner at the right edge", {1200, 100, 1280, 900}, true, 'r', 'c'},
    {"owner at the top-left corner", {0, 0, 40, 30}, true, 'l', 't'},
    {"invisible owner: work area", {0, 0, 40, 30}, false, 'w', 'w'},
};

TEST_F(ModalDialogTest, CentredOverTheOwnerAndKeptInTheWorkArea) {
    const RECT area = WorkArea();
    for (const CentreCase& c : kCentreCases) {
        SCOPED_TRACE(c.name);
        uitest::TestWindow owner{c.owner, c.ownerVisible};
        // Frees the parent object from the previous round's window; without it the new child would
        // be refused.
        parent.Detach();
        CProbeDlg dlg(IDD_TEST_PLAIN, ParentInside(owner));
        dlg.onStep = [](CProbeDlg& d) { d.EndDialog(IDOK); };
        ASSERT_EQ(IDOK, dlg.DoModal());
        const RECT& got = dlg.rectAtFirstStep;
        const int w = got.right - got.left;
        const int h = got.bottom - got.top;
        // For an owner from 200 to 800 and a dialog 300 wide, 'c' gives 500 - 150 = 350. With a
        // work area ending at 1280, 'r' gives 1280 - 300 = 980.
        auto expected = [&](char how, LONG lo, LONG hi, LONG areaLo, LONG areaHi, int size) {
            switch (how) {
            // The two halves are rounded separately, which matters for odd sizes: a sum of 1000
            // and a size of 301 give 500 - 150 = 350, while (1000 - 301) / 2 would give 349.
            case 'c': return static_cast<LONG>((lo + hi) / 2 - size / 2);
            case 'w': return static_cast<LONG>((areaLo + areaHi) / 2 - size / 2);
            case 'r': case 'b': return static_cast<LONG>(areaHi - size);
            default: return areaLo;
            }
        };
        EXPECT_EQ(expected(c.x, c.owner.left, c.owner.right, area.left, area.right, w), got.left);
        EXPECT_EQ(expected(c.y, c.owner.top, c.owner.bottom, area.top, area.bottom, h), got.top);
    }
}

TEST_F(ModalDialogTest, MovedDuringInitIsNotCentred) {
    uitest::TestWindow owner{RECT{200, 150, 800, 650}};
    CProbeDlg dlg(IDD_TEST_PLAIN, ParentInside(owner));
    dlg.onInit = [](CProbeDlg& d) {
        // The flags leave size, stacking order and activation alone, so the position is the only
        // thing that changes.
        d.SetWindowPos(nullptr, 33, 44, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    dlg.onStep = [](CProbeDlg& d) { d.EndDialog(IDOK); };
    dlg.DoModal();
    EXPECT_EQ(33, dlg.rectAtFirstStep.left);
    EXPECT_EQ(44, dlg.rectAtFirstStep.top);
}

TEST_F(ModalDialogTest, CentreTemplateIsLeftWhereTheSystemPutIt) {
    uitest::TestWindow owner{RECT{0, 0, 200, 100}};
    CProbeDlg dlg(IDD_TEST_CENTER, ParentInside(owner));
    dlg.onStep = [](CProbeDlg& d) { d.EndDialog(IDOK); };
    dlg.DoModal();
    const RECT area = WorkArea();
    const RECT& got = dlg.rectAtFirstStep;
    // Not centred over the small owner at the corner.
    const int ownerCentredX = 100 - (got.right - got.left) / 2;
    EXPECT_NE(ownerCentredX < area.left ? area.left : ownerCentredX, got.left);
}

struct EndCase {
    const char* name;
    WPARAM command;
    bool failExchange;
    INT_PTR expected;
    int exchangesOut;
};

// A command of 0 stands for WM_CLOSE. The last column shows that only OK saves the controls.
const EndCase kEndCases[] = {
    {"OK runs the exchange and ends with IDOK", IDOK, false, IDOK, 1},
    {"Cancel ends without an exchange", IDCANCEL, false, IDCANCEL, 0},
    {"close box ends with IDCANCEL", 0, false, IDCANCEL, 0},
};

TEST_F(ModalDialogTest, OkCancelAndClose) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.name);
        uitest::TestWindow owner{RECT{100, 100, 500, 400}};
        parent.Detach();
        CProbeDlg dlg(IDD_TEST_PLAIN, ParentInside(owner));
        bool posted = false;
        dlg.onStep = [&](CProbeDlg& d) {
            // The timer goes on ticking until the run has ended, so without this guard the message
            // could be posted more than once.
            if (posted)
                return;
            posted = true;
            if (c.command)
                d.PostMessageA(WM_COMMAND, MAKEWPARAM(c.command, BN_CLICKED));
            else
                d.PostMessageA(WM_CLOSE);
        };
        EXPECT_EQ(c.expected, dlg.DoModal());
        EXPECT_EQ(c.exchangesOut, dlg.exchangesOut);
    }
}

TEST_F(ModalDialogTest, OkWithFailingExchangeKeepsTheDialogOpen) {
    uitest::TestWindow owner{RECT{100, 100, 500, 400}};
    CProbeDlg dlg(IDD_TEST_PLAIN, ParentInside(owner));
    // Filled inside the first step, since the dialog has no handle earlier, and kept out here so
    // the caught boxes can be read after the run.
    std::unique_ptr<uitest::MessageBoxCatcher> catcher;
    int steps = 0;
    bool openAfterRefusal = false;
    dlg.failExchange = true;
    dlg.onStep = [&](CProbeDlg& d) {
        ++steps;
        if (steps == 1) {
            // The message box's own loop would run this step again.
            d.KillTimer(STEP_TIMER);
            catcher = std::make_unique<uitest::MessageBoxCatcher>(d.m_hWnd);
            // Returns only after the exchange has failed and the catcher has closed the message
            // box, so the next line sees the dialog as the refusal left it.
            d.SendMessageA(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
            openAfterRefusal = ::IsWindow(d.m_hWnd) && d.IsWindowVisible();
            d.failExchange = false;
            d.SetTimer(STEP_TIMER, 20);
        } else if (steps == 2) {
            // The exchange succeeds this time and ends the run with IDOK, which makes two saving
            // exchanges in all.
            d.SendMessageA(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
        }
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(2, dlg.exchangesOut);
    ASSERT_TRUE(catcher);
    // Stops the test if nothing was caught, as the next line reads the first element.
    ASSERT_EQ(1u, catcher->boxes().size());
    EXPECT_EQ("Refused.", catcher->boxes()[0].text);
}

TEST_F(ModalDialogTest, EndDialogDuringInitEndsWithoutShowing) {
    uitest::TestWindow owner{RECT{100, 100, 500, 400}};
    CProbeDlg dlg(IDD_TEST_PLAIN, ParentInside(owner));
    bool stepped = false;
    dlg.onInit = [](CProbeDlg& d) { d.EndDialog(5); };
    // The timer is already running when onInit ends the dialog, so a step here would mean that the
    // loop had been entered all the same.
    dlg.onStep = [&](CProbeDlg&) { stepped = true; };
    EXPECT_EQ(5, dlg.DoModal());
    EXPECT_FALSE(stepped);
    EXPECT_TRUE(::IsWindowEnabled(owner.hwnd()));
}

TEST_F(ModalDialogTest, MissingTemplateReturnsAtOnceWithOwnerEnabled) {
    uitest::TestWindow owner{RECT{100, 100, 500, 400}};
    // No template has this id, so creation fails. The owner must not stay disabled, since no
    // dialog is there to enable it again.
    CProbeDlg dlg(4242, ParentInside(owner));
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_TRUE(::IsWindowEnabled(owner.hwnd()));
}

TEST_F(ModalDialogTest, OwnerDisabledBeforeStaysDisabled) {
    uitest::TestWindow owner{RECT{100, 100, 500, 400}};
    ::EnableWindow(owner.hwnd(), FALSE);
    CProbeDlg dlg(IDD_TEST_PLAIN, ParentInside(owner));
    dlg.onStep = [](CProbeDlg& d) { d.EndDialog(IDOK); };
    EXPECT_EQ(IDOK, dlg.DoModal());
    // The run puts back the state it found; it does not simply enable the owner.
    EXPECT_FALSE(::IsWindowEnabled(owner.hwnd()));
}

TEST_F(ModalDialogTest, NestedRunsEnableTheOwnerOnlyAtTheOuterEnd) {
    uitest::TestWindow owner{RECT{100, 100, 500, 400}};
    CProbeDlg outer(IDD_TEST_PLAIN, ParentInside(owner));
    bool ownerEnabledAfterInner = true;
    INT_PTR innerResult = 0;
    bool started = false;
    outer.onStep = [&](CProbeDlg& d) {
        // The outer timer also fires inside the inner loop. Without this guard each tick there
        // would start one more nested dialog.
        if (started)
            return;
        started = true;
        // Uses the object already attached by ParentInside, so both runs resolve to the same
        // owner. The inner run finds it disabled and must leave it so.
        CProbeDlg inner(IDD_TEST_PLAIN, &parent);
        inner.onStep = [](CProbeDlg& i) { i.EndDialog(9); };
        innerResult = inner.DoModal();
        ownerEnabledAfterInner = ::IsWindowEnabled(owner.hwnd()) != FALSE;
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(IDOK, outer.DoModal());
    EXPECT_EQ(9, innerResult);
    EXPECT_FALSE(ownerEnabledAfterInner);
    EXPECT_TRUE(::IsWindowEnabled(owner.hwnd()));
}

}  // namespace
