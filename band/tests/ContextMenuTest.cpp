// The band's context menu on real menus, its command strings, its commands, and the Date/Time
// launch seen through the band's launch function.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "band/tests/BandTestHost.h"
#include "dialogs/tests/ModalDriver.h"
#include "resources/resource.h"
#include "window/TickvaneDlg.h"
#include "winhandle/UniqueHandle.h"

namespace dialogs_tests {
namespace {

// These two strings do double duty: they are the expected item texts in the menu and the expected
// answers to GCS_VERBA. Changing one in the band therefore breaks both the menu cases and the
// command string cases.
constexpr char OPTIONS_TEXT[] = "Tickvane Options...";
constexpr char DATE_TIME_TEXT[] = "Date/Time Properties...";
// The first identifier offered to the band. An item's identifier is this plus its command offset,
// so Options (offset 0) becomes 100 and Date/Time (offset 1) becomes 101. Invoke and
// GetCommandString take the bare offset instead.
constexpr UINT ID_FIRST = 100;
// Marks a separator in the rows, in both directions. A real item with this text could not be told
// apart from one, so no case may use it as ordinary text.
constexpr char SEPARATOR[] = "----";

// A menu item as a row: its text (SEPARATOR for a separator) and identifier.
struct Item {
    std::string text;
    UINT id;
    bool operator==(const Item& other) const { return text == other.text && id == other.id; }
};

// GoogleTest finds this through the argument's namespace and uses it when two item lists differ,
// so a failure shows texts and identifiers instead of raw bytes.
void PrintTo(const Item& item, std::ostream* os) { *os << "{\"" << item.text << "\", " << item.id << "}"; }

// Reads the menu back by position, so the result keeps the order on screen and can be compared
// with a whole expected list. An empty menu gives an empty list.
std::vector<Item> MenuItems(HMENU menu) {
    std::vector<Item> items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        // The text is not requested here, so the structure needs no buffer; GetMenuStringA fetches
        // it below for items that are not separators.
        info.fMask = MIIM_FTYPE | MIIM_ID;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            items.push_back({SEPARATOR, info.wID});
            continue;
        }
        char text[256] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        items.push_back({text, info.wID});
    }
    return items;
}

// Builds the menu as it stands before the band adds to it. A separator is appended with identifier
// 0 whatever its row says, which is why rows that expect one back must use {SEPARATOR, 0}.
winhandle::UniqueHMenu MakeMenu(const std::vector<Item>& items) {
    winhandle::UniqueHMenu menu(CreatePopupMenu());
    for (const Item& item : items) {
        if (item.text == SEPARATOR)
            AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu.get(), MF_STRING, item.id, item.text.c_str());
    }
    return menu;
}

struct QueryCase {
    const char* name;
    std::vector<Item> host;
    UINT indexMenu;
    UINT flags;
    // On success the code part is the highest offset used plus one: offsets 0 and 1 give 2, and
    // adding nothing gives 0.
    HRESULT result;
    std::vector<Item> after;
    int defaultPosition;  // -1: none
};

// Date/Time stands first in the menu although its offset is the higher one, so position and offset
// must not be confused. Both items must stay defined above QUERY_CASES, which copies them while it
// is being initialised.
const Item DT = {DATE_TIME_TEXT, ID_FIRST + 1};
const Item OPT = {OPTIONS_TEXT, ID_FIRST};

// The cases show that the title is matched exactly: another case, a missing ampersand or a
// trailing space keeps the item. In ShowTitleAtIndexRemoved the index is 1, so Toolbars stays at
// 0, item 7 goes, the two commands land at 1 and 2, and Close follows at 3 with the default at 1.
const QueryCase QUERY_CASES[] = {
    {"EmptyMenu", {}, 0, CMF_NORMAL, MAKE_HRESULT(0, 0, 2), {DT, OPT}, 0},
    {"ShowTitleRemoved", {{"Sho&w Title", 7}, {"Close", 8}}, 0, CMF_NORMAL, MAKE_HRESULT(0, 0, 2),
     {DT, OPT, {"Close", 8}}, 0},
    {"ShowTitleAtIndexRemoved", {{"Toolbars", 6}, {"Sho&w Title", 7}, {"Close", 8}}, 1, CMF_NORMAL,
     MAKE_HRESULT(0, 0, 2), {{"Toolbars", 6}, DT, OPT, {"Close", 8}}, 1},
    {"WithoutAmpersandKept", {{"Show Title", 7}}, 0, CMF_NORMAL, MAKE_HRESULT(0, 0, 2),
     {DT, OPT, {"Show Title", 7}}, 0},
    {"OtherCaseKept", {{"sho&w title", 7}}, 0, CMF_NORMAL, MAKE_HRESULT(0, 0, 2),
     {DT, OPT, {"sho&w title", 7}}, 0},
    {"LongerTextKept", {{"Sho&w Title ", 7}}, 0, CMF_NORMAL, MAKE_HRESULT(0, 0, 2),
     {DT, OPT, {"Sho&w Title ", 7}}, 0},
    {"SeparatorKept", {{SEPARATOR, 0}, {"Close", 8}}, 0, CMF_NORMAL, MAKE_HRESULT(0, 0, 2),
     {DT, OPT, {SEPARATOR, 0}, {"Close", 8}}, 0},
    // Only the item that was at indexMenu is looked at.
    {"ShowTitleElsewhereKept", {{"Close", 8}, {"Sho&w Title", 7}}, 0, CMF_NORMAL,
     MAKE_HRESULT(0, 0, 2), {DT, OPT, {"Close", 8}, {"Sho&w Title", 7}}, 0},
    {"AtTheEnd", {{"Close", 8}}, 1, CMF_NORMAL, MAKE_HRESULT(0, 0, 2), {{"Close", 8}, DT, OPT}, 1},
    {"DefaultOnlyAddsNothing", {{"Sho&w Title", 7}}, 0, CMF_DEFAULTONLY, MAKE_HRESULT(0, 0, 0),
     {{"Sho&w Title", 7}}, -1},
    {"DefaultOnlyWithOtherFlags", {}, 0, CMF_DEFAULTONLY | CMF_EXPLORE, MAKE_HRESULT(0, 0, 0), {},
     -1},
};

class QueryContextMenuTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryContextMenuTest, InsertsTheTwoCommandsAndDropsShowTitle) {
    const QueryCase& row = GetParam();
    CBandTestHost host;
    winhandle::UniqueHMenu menu = MakeMenu(row.host);
    EXPECT_EQ(row.result, host.ContextMenu()->QueryContextMenu(menu.get(), row.indexMenu,
                                                               ID_FIRST, ID_FIRST + 50, row.flags));
    EXPECT_EQ(row.after, MenuItems(menu.get()));
    // With TRUE the default is reported by position. When there is none the call returns all bits
    // set, which is what the cast makes of -1.
    EXPECT_EQ(static_cast<UINT>(row.defaultPosition), GetMenuDefaultItem(menu.get(), TRUE, 0));
}

// The row name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Menus, QueryContextMenuTest, ::testing::ValuesIn(QUERY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The last identifier allowed here is 101, leaving exactly enough room for two commands. The
// default is checked by identifier this time, and again through the state bit of the first item.
TEST(QueryContextMenuDefault, TheDateTimeItemIsTheBoldDefault) {
    CBandTestHost host;
    winhandle::UniqueHMenu menu = MakeMenu({});
    ASSERT_EQ(MAKE_HRESULT(0, 0, 2),
              host.ContextMenu()->QueryContextMenu(menu.get(), 0, ID_FIRST, ID_FIRST + 1, 0));
    EXPECT_EQ(ID_FIRST + 1, GetMenuDefaultItem(menu.get(), FALSE, 0));
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoA(menu.get(), 0, TRUE, &info));
    EXPECT_TRUE(info.fState & MFS_DEFAULT);
}

struct CommandStringCase {
    UINT_PTR idCmd;
    UINT uType;
    UINT cchMax;
    HRESULT result;
    const char* written;  // null: the buffer stays untouched
};

// cchMax counts the terminating NUL. The options text has 19 characters, so 20 holds all of it, 19
// cuts the last dot, and 1 leaves just the NUL. With 0 nothing is written, yet the call still
// succeeds. Validation succeeds even for offset 7, while the wide forms are refused.
const CommandStringCase COMMAND_STRING_CASES[] = {
    {0, GCS_VERBA, 64, S_OK, OPTIONS_TEXT},
    {1, GCS_VERBA, 64, S_OK, DATE_TIME_TEXT},
    {0, GCS_HELPTEXTA, 64, S_OK, "Options for configuring Tickvane"},
    {1, GCS_HELPTEXTA, 64, S_OK, "Display the system Date/Time properties"},
    {0, GCS_HELPTEXTA, 10, S_OK, "Options f"},
    {0, GCS_VERBA, 20, S_OK, OPTIONS_TEXT},  // exactly the text and its NUL
    {0, GCS_VERBA, 19, S_OK, "Tickvane Options.."},
    {1, GCS_VERBA, 1, S_OK, ""},
    {1, GCS_HELPTEXTA, 0, S_OK, nullptr},
    {2, GCS_VERBA, 64, E_INVALIDARG, nullptr},
    {2, GCS_HELPTEXTA, 64, E_INVALIDARG, nullptr},
    {static_cast<UINT_PTR>(-1), GCS_VERBA, 64, E_INVALIDARG, nullptr},
    {0, GCS_VALIDATEA, 64, S_OK, nullptr},
    {1, GCS_VALIDATEA, 64, S_OK, nullptr},
    {7, GCS_VALIDATEA, 64, S_OK, nullptr},
    {0, GCS_VERBW, 64, E_INVALIDARG, nullptr},
    {0, GCS_HELPTEXTW, 64, E_INVALIDARG, nullptr},
    {0, GCS_VALIDATEW, 64, E_INVALIDARG, nullptr},
    {0, 3, 64, E_INVALIDARG, nullptr},
    {1, 0x7FFF, 64, E_INVALIDARG, nullptr},
};

class GetCommandStringTest : public ::testing::TestWithParam<CommandStringCase> {};

// The buffer is larger than the largest cchMax in the table (80 against 64), so a write past the
// limit still lands inside it and is seen.
TEST_P(GetCommandStringTest, CopiesTruncatedAndWritesNothingBeyondCchMax) {
    const CommandStringCase& row = GetParam();
    CBandTestHost host;
    char buffer[80];
    // None of the expected strings contains this byte, so any position that no longer holds it was
    // written to.
    std::memset(buffer, 0x7E, sizeof(buffer));
    EXPECT_EQ(row.result, host.ContextMenu()->GetCommandString(row.idCmd, row.uType, nullptr,
                                                               buffer, row.cchMax));
    size_t written = 0;
    if (row.written) {
        // The NUL counts as written. For an empty string this gives 1, and for a null row it stays
        // 0, so the loop below then checks the whole buffer.
        written = std::strlen(row.written) + 1;
        EXPECT_EQ(std::string(row.written), std::string(buffer));
    }
    for (size_t i = written; i < sizeof(buffer); ++i)
        ASSERT_EQ(0x7E, static_cast<unsigned char>(buffer[i])) << "byte " << i << " written";
}

INSTANTIATE_TEST_SUITE_P(Strings, GetCommandStringTest, ::testing::ValuesIn(COMMAND_STRING_CASES));

// A null buffer is an error only when cchMax promises room in it; with 0 there is nothing to write
// and the call succeeds.
TEST(GetCommandStringNull, ANullBufferWithRoomIsRefused) {
    CBandTestHost host;
    EXPECT_EQ(E_INVALIDARG, host.ContextMenu()->GetCommandString(0, GCS_VERBA, nullptr, nullptr, 10));
    EXPECT_EQ(S_OK, host.ContextMenu()->GetCommandString(0, GCS_VERBA, nullptr, nullptr, 0));
}

// Counts the dialogs created on this thread while it lives.
class DialogCreationCounter {
public:
    // The hook covers just the current thread, so no module handle is needed. The count starts
    // again with each instance, and because it is shared, two counters must not be alive at once.
    DialogCreationCounter() {
        s_count = 0;
        m_hook = SetWindowsHookExA(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
    }
    ~DialogCreationCounter() { UnhookWindowsHookEx(m_hook); }
    int Count() const { return s_count; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            char name[32] = {};
            GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof(name));
            // This is the system's window class for dialog boxes, so other windows created
            // meanwhile are not counted.
            if (std::string(name) == "#32770") {
                ++s_count;
                // Never let it run: a dialog here is a fault, and must not hang the test.
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // Static because Windows calls the hook as a plain function, with no object to reach a member
    // through.
    static int s_count;
    HHOOK m_hook;
};
int DialogCreationCounter::s_count = 0;

struct InvokeCase {
    const char* name;
    // Either a command offset in the low 16 bits with nothing above them, or a pointer to a verb
    // string.
    LPCSTR lpVerb;
    HRESULT result;
};

// The last row has 1 in its low 16 bits, which alone would be Date/Time. Code that just truncated
// the value would launch it, and code that read it as text would touch an arbitrary address.
const InvokeCase INVOKE_REFUSED_CASES[] = {
    {"Offset2", MAKEINTRESOURCEA(2), E_INVALIDARG},
    {"Offset0xFFFF", MAKEINTRESOURCEA(0xFFFF), E_INVALIDARG},
    {"StringVerbOptions", OPTIONS_TEXT, E_INVALIDARG},
    {"StringVerbDateTime", DATE_TIME_TEXT, E_INVALIDARG},
    // Bits above the low 16 make it a string pointer, not an offset.
    {"HighBitsSet", reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0x10001)), E_INVALIDARG},
};

class InvokeRefusedTest : public ::testing::TestWithParam<InvokeCase> {};

TEST_P(InvokeRefusedTest, RunsNothing) {
    const InvokeCase& row = GetParam();
    CBandTestHost host;
    // The site is needed for the check to mean anything: without a band window, Options opens no
    // dialog even for a valid offset.
    ASSERT_EQ(S_OK, host.Site());
    DialogCreationCounter dialogs;
    CMINVOKECOMMANDINFO ici = {};
    ici.cbSize = sizeof(ici);
    ici.lpVerb = row.lpVerb;
    EXPECT_EQ(row.result, host.Band()->InvokeCommand(&ici));
    EXPECT_EQ(0, dialogs.Count());
    EXPECT_TRUE(LaunchRecorder::Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Verbs, InvokeRefusedTest, ::testing::ValuesIn(INVOKE_REFUSED_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InvokeCommand, NullInfoIsRefused) {
    CBandTestHost host;
    EXPECT_EQ(E_INVALIDARG, host.Band()->InvokeCommand(nullptr));
}

// No site is set, so there is no band window for the dialog to work on. The command still reports
// success.
TEST(InvokeCommand, OptionsWithoutBandWindowOpensNothing) {
    CBandTestHost host;
    DialogCreationCounter dialogs;
    EXPECT_EQ(S_OK, host.Invoke(0));
    EXPECT_EQ(0, dialogs.Count());
}

TEST(InvokeCommand, OptionsAfterCloseOpensNothing) {
    CBandTestHost host;
    ASSERT_EQ(S_OK, host.Site());
    host.Close();
    DialogCreationCounter dialogs;
    EXPECT_EQ(S_OK, host.Invoke(0));
    EXPECT_EQ(0, dialogs.Count());
}

// The returned length leaves out the NUL, so the string is built from exactly the directory's
// characters.
std::string SystemRundll32() {
    char dir[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(dir, MAX_PATH);
    return std::string(dir, length) + "\\rundll32.exe";
}

// The launch is the same from the menu and from a double click: owned by the site window, with the
// default verb and no working directory.
void ExpectDateTimeLaunch(const LaunchCall& call, HWND hwndSite) {
    EXPECT_EQ(hwndSite, call.hwndOwner);
    EXPECT_TRUE(call.bVerbNull);
    EXPECT_EQ(SystemRundll32(), call.file);
    EXPECT_EQ("shell32.dll,Control_RunDLL TimeDate.cpl", call.parameters);
    EXPECT_TRUE(call.bDirectoryNull);
    EXPECT_EQ(SW_SHOWNORMAL, call.nShowCmd);
}

TEST(DateTimeLaunch, FromTheMenuStartsTheSystemRundll32ByFullPath) {
    CBandTestHost host;
    ASSERT_EQ(S_OK, host.Site());
    DialogCreationCounter dialogs;
    EXPECT_EQ(S_OK, host.Invoke(1));
    ASSERT_EQ(1u, LaunchRecorder::Calls().size());
    ExpectDateTimeLaunch(LaunchRecorder::Calls()[0], host.SiteWindow());
    EXPECT_EQ(0, dialogs.Count());
    // A path that names a directory: the search path plays no part.
    const std::string& file = LaunchRecorder::Calls()[0].file;
    // A full path has its drive colon at index 1, as in "C:\". The size check keeps the index in
    // range for an empty or one-character string.
    EXPECT_EQ(':', file.size() > 1 ? file[1] : 0) << file;
    const DWORD attributes = GetFileAttributesA(file.c_str());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, attributes) << file;
    EXPECT_EQ(0u, attributes & FILE_ATTRIBUTE_DIRECTORY) << file;
}

TEST(DateTimeLaunch, FromADoubleClickOnTheBandWindow) {
    CBandTestHost host;
    ASSERT_EQ(S_OK, host.Site());
    ASSERT_NE(nullptr, host.BandHwnd());
    // SendMessageA returns only after the window has handled the click, so the recorder can be
    // read at once.
    SendMessageA(host.BandHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_EQ(1u, LaunchRecorder::Calls().size());
    ExpectDateTimeLaunch(LaunchRecorder::Calls()[0], host.SiteWindow());
}

struct LaunchResultCase {
    // Follows the ShellExecute convention, where values above 32 mean success; 32 and 33 sit on
    // either side of that border.
    INT_PTR shellResult;
    bool accepted;
};

class LaunchResultTest : public ::testing::TestWithParam<LaunchResultCase> {};

// The launch runs twice, directly and through the menu, hence two recorded calls. Only the direct
// call tells whether it was accepted.
TEST_P(LaunchResultTest, AcceptedOnlyAboveThirtyTwoAndTheMenuReportsSuccessAnyway) {
    CBandTestHost host;
    ASSERT_EQ(S_OK, host.Site());
    LaunchRecorder::SetResult(GetParam().shellResult);
    EXPECT_EQ(GetParam().accepted, host.Band()->ShowDateTimeProperties());
    EXPECT_EQ(S_OK, host.Invoke(1));
    EXPECT_EQ(2u, LaunchRecorder::Calls().size());
}

INSTANTIATE_TEST_SUITE_P(Results, LaunchResultTest,
                         ::testing::Values(LaunchResultCase{42, true}, LaunchResultCase{33, true},
                                           LaunchResultCase{32, false},
                                           LaunchResultCase{SE_ERR_NOASSOC, false},
                                           LaunchResultCase{0, false},
                                           LaunchResultCase{-1, false}));

TEST(OptionsCommand, CancelAfterChangesLeavesTheSettings) {
    CBandTestHost host;
    ASSERT_EQ(S_OK, host.Site());
    ModalDriver driver;
    // Starts as a failure, so S_OK afterwards proves that Invoke really returned.
    HRESULT hr = E_FAIL;
    driver.Run("Tickvane Options", [&] { hr = host.Invoke(0); }, [](HWND dlg) {
        SetItemText(dlg, IDC_FORMAT, "%H");
        Click(dlg, IDC_BOLD_TEXT);
        // The alignment is set to 2 here and must still read 1 after Cancel.
        SelectCombo(dlg, IDC_ALIGNMENT, 2);
        SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(S_OK, hr);
    const ClockSettings& settings = host.BandWindow()->Settings();
    EXPECT_EQ(ClockSettings().Format, settings.Format);
    EXPECT_TRUE(settings.BoldText);
    EXPECT_EQ(1, settings.Alignment);
}

TEST(OptionsCommand, HostClosingTheBandEndsTheDialogAndAppliesNothing) {
    CBandTestHost host;
    ASSERT_EQ(S_OK, host.Site());
    ModalDriver driver;
    HRESULT hr = E_FAIL;
    HWND hwndDialog = nullptr;
    driver.Run("Tickvane Options", [&] { hr = host.Invoke(0); }, [&](HWND dlg) {
        // Kept outside the callback so that the test can check, once Run has returned, that the
        // window is gone.
        hwndDialog = dlg;
        SetItemText(dlg, IDC_FORMAT, "%H");
        // The shell tears the band down from inside the dialog's loop.
        host.Close();
        // A click that would have reached the deleted band window, had the run gone on.
        if (IsWindow(dlg))
            Click(dlg, IDC_APPLY);
    });
    EXPECT_EQ(S_OK, hr);
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_FALSE(IsWindow(hwndDialog));
    EXPECT_EQ(nullptr, host.BandHwnd());
    // Saved once, by the closing band window, with what it held: the edit never applied.
    std::string format;
    ASSERT_TRUE(ReadSettingsString("Format", format));
    EXPECT_EQ(ClockSettings().Format, format);
}

}  // namespace
}  // namespace dialogs_tests
