/*
 * Drives a modal dialog by polling from a thread timer while the caller's start function blocks in
 * the dialog's loop. Run stores itself in g_pDriver because the timer callback receives no user
 * pointer, and OnTimer passes each tick to Step. Step first waits for the caption, then runs the
 * script, then watches that the dialog closes. The script runs inside a tick, so a message box it
 * opens pumps more ticks that re-enter Step; m_bScriptRunning tells those apart.
 */
#include "dialogs/tests/ModalDriver.h"

#include <gtest/gtest.h>

#include <utility>

namespace dialogs_tests {

namespace {

// Counted from the start of Run, whereas LEFT_OPEN_MS counts from the end of the script.
constexpr DWORD DRIVER_TIMEOUT_MS = 30000;
constexpr DWORD LEFT_OPEN_MS = 10000;

ModalDriver* g_pDriver = nullptr;

struct FindArgs {
    const char* pszCaption;  // null: any dialog owned by hwndOwner
    HWND hwndOwner;
    HWND hwndFound;
};

// Message boxes share the dialog class, so one search serves both. Returning FALSE ends the
// enumeration at the first match.
BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lParam) {
    auto* args = reinterpret_cast<FindArgs*>(lParam);
    char className[32] = {};
    GetClassNameA(hwnd, className, sizeof(className));
    if (std::string(className) != "#32770" || !IsWindowVisible(hwnd))
        return TRUE;
    if (args->pszCaption ? GetText(hwnd) == args->pszCaption
                         : GetWindow(hwnd, GW_OWNER) == args->hwndOwner) {
        args->hwndFound = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindThreadDialog(const char* pszCaption, HWND hwndOwner) {
    FindArgs args = {pszCaption, hwndOwner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&args));
    return args.hwndFound;
}

}  // namespace

void ModalDriver::Run(const std::string& caption, const std::function<void()>& start,
                      const Script& script) {
    m_caption = caption;
    m_pScript = &script;
    m_hwndDlg = nullptr;
    m_bScriptRunning = false;
    m_bScriptRan = false;
    m_bTimedOut = false;
    m_dwStart = GetTickCount();
    m_dwScriptDone = 0;
    g_pDriver = this;
    // Without a window the system chooses the timer id, so the returned value is the one KillTimer
    // needs.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &ModalDriver::OnTimer);
    start();
    KillTimer(nullptr, timer);
    g_pDriver = nullptr;
    m_pScript = nullptr;
    EXPECT_TRUE(m_bScriptRan) << "the dialog \"" << caption << "\" never showed";
    EXPECT_FALSE(m_bTimedOut) << "the dialog \"" << caption << "\" was left open";
}

std::vector<MessageBoxSeen> ModalDriver::TakeMessageBoxes() {
    // Run does not clear this list, so boxes from several runs add up until they are taken.
    return std::exchange(m_messageBoxes, {});
}

void CALLBACK ModalDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (g_pDriver)
        g_pDriver->Step();
}

void ModalDriver::Step() {
    const DWORD now = GetTickCount();
    if (m_bScriptRunning) {
        // The script is blocked in a message box of the dialog.
        if (HWND hwndBox = FindThreadDialog(nullptr, m_hwndDlg)) {
            // Owner and texts are read before OK is posted, because the box is gone once it
            // handles that.
            m_messageBoxes.push_back({GetWindow(hwndBox, GW_OWNER), GetText(hwndBox),
                                      GetItemText(hwndBox, 0xFFFF)});
            PostMessageA(hwndBox, WM_COMMAND, IDOK, 0);
        } else if (now - m_dwStart > DRIVER_TIMEOUT_MS) {
            m_bTimedOut = true;
            if (HWND hwndAny = FindThreadDialog(nullptr, m_hwndDlg))
                PostMessageA(hwndAny, WM_CLOSE, 0, 0);
        }
        return;
    }
    if (!m_bScriptRan) {
        m_hwndDlg = FindThreadDialog(m_caption.c_str(), nullptr);
        if (m_hwndDlg) {
            // Must be set before the call: a nested tick would otherwise start the script a second
            // time.
            m_bScriptRunning = true;
            (*m_pScript)(m_hwndDlg);
            m_bScriptRunning = false;
            m_bScriptRan = true;
            // Read afresh, since the script may have run long after now was taken.
            m_dwScriptDone = GetTickCount();
        } else if (now - m_dwStart > DRIVER_TIMEOUT_MS) {
            m_bTimedOut = true;
            // Ends the search on later ticks; the run still fails through m_bTimedOut.
            m_bScriptRan = true;
            m_dwScriptDone = now;
        }
        return;
    }
    // The script is done; the dialog should be closing.
    if (IsWindow(m_hwndDlg) && now - m_dwScriptDone > LEFT_OPEN_MS) {
        m_bTimedOut = true;
        PostMessageA(m_hwndDlg, WM_COMMAND, IDCANCEL, 0);
        // Restarts the wait, so the cancel is repeated once per interval and not on every tick.
        m_dwScriptDone = now;
    }
}

std::string GetText(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    // One extra byte holds the terminator: for "OK" the buffer is 3, 2 are copied and the result
    // is cut to 2.
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    const int copied = GetWindowTextA(hwnd, &text[0], static_cast<int>(text.size()));
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

std::string GetItemText(HWND hwndDlg, int id) { return GetText(GetDlgItem(hwndDlg, id)); }

void SetItemText(HWND hwndDlg, int id, const std::string& text) {
    SendMessageA(GetDlgItem(hwndDlg, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Sent, not posted: it returns after the click's handler has finished, including any message box
// that opens.
void Click(HWND hwndDlg, int id) { SendMessageA(GetDlgItem(hwndDlg, id), BM_CLICK, 0, 0); }

void SelectCombo(HWND hwndDlg, int id, int index) {
    HWND hwndCombo = GetDlgItem(hwndDlg, id);
    SendMessageA(hwndCombo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(hwndDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(hwndCombo));
}

int Checked(HWND hwndDlg, int id) {
    return static_cast<int>(SendMessageA(GetDlgItem(hwndDlg, id), BM_GETCHECK, 0, 0));
}

bool Enabled(HWND hwndDlg, int id) { return IsWindowEnabled(GetDlgItem(hwndDlg, id)) != FALSE; }

}  // namespace dialogs_tests
