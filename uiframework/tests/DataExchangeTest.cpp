// Dialog data exchange steps in both directions, their failures, and DLGINIT items.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkTestIds.h"
#include "UiTestSupport.h"
#include "uiframework/Button.h"
#include "uiframework/DataExchange.h"
#include "uiframework/Dialog.h"

namespace {

// A dialog with known start values in its members. Its exchange steps run in a fixed order, so a
// member left unchanged shows where a failed exchange stopped.
class CExchangeDlg : public CDialog {
public:
    std::string text = "Hello";
    int number = 30;
    int check = 1;
    int comboIndex = 1;
    int maxChars = 5;
    CButton button;
    int editChanges = 0;
    int editChangesDuringExchange = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_TEST_BUTTON, button);
        DDX_Text(pDX, IDC_TEST_TEXT, text);
        // Stands right after the DDX_Text of the same edit: inward it sets the typing limit,
        // outward it checks the text just read.
        DDV_MaxChars(pDX, text, maxChars);
        DDX_Text(pDX, IDC_TEST_NUMBER, number);
        DDX_Check(pDX, IDC_TEST_CHECK, check);
        DDX_CBIndex(pDX, IDC_TEST_COMBO, comboIndex);
    }
    // Counts the changes of both edits; only notifications that get through the message map arrive
    // here.
    void OnEditChange() { ++editChanges; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExchangeDlg, CDialog)
    ON_EN_CHANGE(IDC_TEST_TEXT, OnEditChange)
    ON_EN_CHANGE(IDC_TEST_NUMBER, OnEditChange)
END_MESSAGE_MAP()

std::string ItemText(HWND hWnd, UINT getLen, UINT getText, int index) {
    // The length leaves out the terminating null that the text message also writes, so the buffer
    // is one longer and is cut back afterwards. A bad index gives a negative length.
    const auto len = static_cast<int>(::SendMessageA(hWnd, getLen, index, 0));
    if (len < 0)
        return "<error>";
    std::string text(static_cast<size_t>(len) + 1, '\0');
    ::SendMessageA(hWnd, getText, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(len));
    return text;
}

// Gives each test a new owner window and a dialog already filled from its members.
class DataExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only attached: the window still belongs to owner, and TearDown detaches it again.
        parent.Attach(owner.hwnd());
        // Create runs OnInitDialog: the DLGINIT items, then the exchange in.
        ASSERT_TRUE(dlg.Create(IDD_TEST_DDX, &parent));
        dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // Returns FALSE and does nothing when the test has already destroyed the dialog, since its
        // handle is then null.
        dlg.DestroyWindow();
        parent.Detach();
    }
    HWND Item(int id) const { return dlg.GetDlgItem(id); }
    std::string Text(int id) const {
        char buffer[256] = {};
        ::GetWindowTextA(Item(id), buffer, sizeof(buffer));
        return buffer;
    }
    void SetText(int id, const std::string& text) { ::SetWindowTextA(Item(id), text.c_str()); }

    uitest::TestWindow owner{RECT{50, 50, 600, 400}};
    CWnd parent;
    CExchangeDlg dlg;
};

TEST_F(DataExchangeTest, DialogInitialisationAddsTheItemsInOrder) {
    const HWND combo = Item(IDC_TEST_COMBO);
    // The items come from the template's resource; no test code adds them.
    ASSERT_EQ(3, ::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    const char* expected[] = {"One", "Four", "Three"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(expected[i], ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, i)) << i;
    const HWND list = Item(IDC_TEST_LIST);
    ASSERT_EQ(1, ::SendMessageA(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ("Alpha", ItemText(list, LB_GETTEXTLEN, LB_GETTEXT, 0));
}

TEST_F(DataExchangeTest, InwardFillsTheControls) {
    EXPECT_EQ("Hello", Text(IDC_TEST_TEXT));
    EXPECT_EQ("30", Text(IDC_TEST_NUMBER));
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(Item(IDC_TEST_CHECK), BM_GETCHECK, 0, 0));
    // Index 1 can be selected only because the items were added before the exchange ran.
    EXPECT_EQ(1, ::SendMessageA(Item(IDC_TEST_COMBO), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(5, ::SendMessageA(Item(IDC_TEST_TEXT), EM_GETLIMITTEXT, 0, 0));
    EXPECT_EQ(Item(IDC_TEST_BUTTON), dlg.button.GetSafeHwnd());
}

TEST_F(DataExchangeTest, NotificationsDuringAnExchangeAreIgnored) {
    // Starts from zero, whatever was counted during creation.
    dlg.editChanges = 0;
    dlg.text = "Other";
    dlg.number = -12;
    // Both texts differ from what the edits hold, so both are written and both edits send
    // EN_CHANGE. WindowProc drops these while m_nLockNotifications is above zero.
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ("Other", Text(IDC_TEST_TEXT));
    EXPECT_EQ("-12", Text(IDC_TEST_NUMBER));
    EXPECT_EQ(0, dlg.editChanges);
    // Outside an exchange the same change is seen.
    SetText(IDC_TEST_TEXT, "Typed");
    EXPECT_EQ(1, dlg.editChanges);
}

TEST_F(DataExchangeTest, InwardLeavesAnEditAloneWhenItHoldsTheText) {
    const HWND edit = Item(IDC_TEST_TEXT);
    ::SendMessageA(edit, EM_SETSEL, 1, 3);
    // Writing the text again would reset the selection, so finding 1 to 3 afterwards shows that
    // the edit was not written.
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    DWORD start = 0, end = 0;
    ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(1u, start);
    EXPECT_EQ(3u, end);
}

struct CheckCase {
    int value;
    LRESULT shown;
};

TEST_F(DataExchangeTest, CheckValuesOutsideTheRangeAreWrittenAsZero) {
    const CheckCase cases[] = {{0, BST_UNCHECKED}, {1, BST_CHECKED}, {2, BST_INDETERMINATE},
                               {3, BST_UNCHECKED}, {-1, BST_UNCHECKED}};
    // The box is checked before each case, so an unchecked result for 3 or -1 means that zero was
    // really written, not that the step was skipped.
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.value);
        ::SendMessageA(Item(IDC_TEST_CHECK), BM_SETCHECK, BST_CHECKED, 0);
        dlg.check = c.value;
        ASSERT_TRUE(dlg.UpdateData(FALSE));
        EXPECT_EQ(c.shown, ::SendMessageA(Item(IDC_TEST_CHECK), BM_GETCHECK, 0, 0));
    }
}

TEST_F(DataExchangeTest, OutwardReadsTheControls) {
    SetText(IDC_TEST_TEXT, "Abc");
    SetText(IDC_TEST_NUMBER, "  -7 days");
    ::SendMessageA(Item(IDC_TEST_CHECK), BM_SETCHECK, BST_INDETERMINATE, 0);
    ::SendMessageA(Item(IDC_TEST_COMBO), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Reading the number skips the leading blanks and stops at the first character that is not a
    // digit, so "  -7 days" gives -7.
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ("Abc", dlg.text);
    EXPECT_EQ(-7, dlg.number);
    EXPECT_EQ(2, dlg.check);
    // Without a selection the combo box answers CB_ERR, which is -1.
    EXPECT_EQ(-1, dlg.comboIndex);
}

// value counts only when ok is true; a refused text must leave the member alone.
struct NumberCase {
    const char* text;
    bool ok;
    int value;
};

// Leading blanks, a sign and trailing text are accepted, but at least one digit is required:
// "12abc" gives 12, while "-" fails.
const NumberCase kNumberCases[] = {
    {"0", true, 0},
    {"120", true, 120},
    {"+5", true, 5},
    {"\t 42", true, 42},
    {"12abc", true, 12},
    {"", false, 0},
    {"   ", false, 0},
    {"abc", false, 0},
    {"-", false, 0},
    // Only 63 characters are read: the 7 after the zeros is cut off.
    {"000000000000000000000000000000000000000000000000000000000000000"
     "7", true, 0},
};

TEST_F(DataExchangeTest, IntegerText) {
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.text);
        // No case expects 999, so finding it afterwards means that the member was not written.
        dlg.number = 999;
        // The member says 0 while the box is checked, so it turns 1 only if the check step, which
        // comes after the number, has run.
        dlg.check = 0;
        ::SendMessageA(Item(IDC_TEST_CHECK), BM_SETCHECK, BST_CHECKED, 0);
        // Two characters pass the limit of 5, so the exchange gets as far as the number.
        SetText(IDC_TEST_TEXT, "ok");
        SetText(IDC_TEST_NUMBER, c.text);
        // In place before UpdateData, because a message box is modal and the call does not return
        // while it is open.
        uitest::MessageBoxCatcher catcher(dlg.m_hWnd);
        EXPECT_EQ(c.ok ? TRUE : FALSE, dlg.UpdateData(TRUE));
        if (c.ok) {
            EXPECT_EQ(c.value, dlg.number);
            EXPECT_TRUE(catcher.boxes().empty());
            EXPECT_EQ(1, dlg.check);
        } else {
            EXPECT_EQ(999, dlg.number);
            // The steps after the failing one did not run.
            EXPECT_EQ(0, dlg.check);
            ASSERT_EQ(1u, catcher.boxes().size());
            EXPECT_EQ("Please enter an integer.", catcher.boxes()[0].text);
            EXPECT_EQ(Item(IDC_TEST_NUMBER), ::GetFocus());
        }
    }
}

struct LengthCase {
    const char* text;
    bool ok;
};

TEST_F(DataExchangeTest, MaximumLength) {
    // The limit is inclusive: five characters pass, six are refused.
    const LengthCase cases[] = {{"", true}, {"12345", true}, {"123456", false}};
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.text);
        dlg.number = 999;
        // Placed by code, past the typing limit.
        SetText(IDC_TEST_TEXT, c.text);
        // The number is read after the length check, so 8 arrives only when the text passed;
        // otherwise 999 stays.
        SetText(IDC_TEST_NUMBER, "8");
        uitest::MessageBoxCatcher catcher(dlg.m_hWnd);
        EXPECT_EQ(c.ok ? TRUE : FALSE, dlg.UpdateData(TRUE));
        if (c.ok) {
            EXPECT_EQ(8, dlg.number);
            EXPECT_EQ(c.text, dlg.text);
            continue;
        }
        EXPECT_EQ(999, dlg.number);
        ASSERT_EQ(1u, catcher.boxes().size());
        const uitest::CaughtBox& box = catcher.boxes()[0];
        EXPECT_EQ("Please enter no more than 5 characters.", box.text);
        EXPECT_EQ(dlg.m_hWnd, box.owner);
        // Focus on the edit, its whole text selected.
        EXPECT_EQ(Item(IDC_TEST_TEXT), ::GetFocus());
        // Starts at 1 so that the expected 0 can come only from the control.
        DWORD start = 1, end = 0;
        ::SendMessageA(Item(IDC_TEST_TEXT), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(0u, start);
        // Six is the whole of "123456", including the character over the limit.
        EXPECT_EQ(6u, end);
    }
}

TEST_F(DataExchangeTest, MessageBoxHasTheExclamationIcon) {
    SetText(IDC_TEST_NUMBER, "x");
    uitest::MessageBoxCatcher catcher(dlg.m_hWnd);
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(1u, catcher.boxes().size());
    EXPECT_NE(nullptr, catcher.boxes()[0].icon);
    // System icons are shared: loading one again gives the same handle, so the handles can be
    // compared.
    EXPECT_EQ(::LoadIconA(nullptr, IDI_EXCLAMATION), catcher.boxes()[0].icon);
}

TEST_F(DataExchangeTest, ControlsAreAttachedOnceAndDetachedWithTheDialog) {
    const HWND button = dlg.button.GetSafeHwnd();
    ASSERT_NE(nullptr, button);
    // Creation already ran DDX_Control once. This second run must accept the button as it is,
    // since Attach refuses an object that already holds a handle.
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(button, dlg.button.GetSafeHwnd());
    // Destruction is synchronous: WM_NCDESTROY and PostNcDestroy have run by the time this
    // returns, so the button's handle can be checked at once.
    dlg.DestroyWindow();
    EXPECT_EQ(nullptr, dlg.button.GetSafeHwnd());
}

}  // namespace
