#pragma once
// Drives a modal dialog from inside its own message loop. A thread timer finds the dialog
// once it is visible and runs the script on it; a message box that the script's actions open
// (a nested loop on the same timer) is recorded and closed with OK. A dialog the script
// leaves open is cancelled after a generous bound, and the run reports it.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace dialogs_tests {

struct MessageBoxSeen {
    HWND hwndOwner;
    std::string caption;
    std::string text;
};

class ModalDriver {
public:
    using Script = std::function<void(HWND hwndDlg)>;

    // Runs start (which opens the modal dialog whose caption is given and returns when it
    // has closed) while script drives the dialog.
    void Run(const std::string& caption, const std::function<void()>& start,
             const Script& script);

    bool ScriptRan() const { return m_bScriptRan; }
    bool TimedOut() const { return m_bTimedOut; }
    // Message boxes seen since the last call, and forgets them.
    std::vector<MessageBoxSeen> TakeMessageBoxes();

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Step();

    std::string m_caption;
    const Script* m_pScript = nullptr;
    HWND m_hwndDlg = nullptr;
    bool m_bScriptRunning = false;
    bool m_bScriptRan = false;
    bool m_bTimedOut = false;
    DWORD m_dwStart = 0;
    DWORD m_dwScriptDone = 0;
    std::vector<MessageBoxSeen> m_messageBoxes;
};

// Control helpers that send what a user's action would cause.
std::string GetText(HWND hwnd);
std::string GetItemText(HWND hwndDlg, int id);
void SetItemText(HWND hwndDlg, int id, const std::string& text);
void Click(HWND hwndDlg, int id);
// CB_SETCURSEL followed by the CBN_SELCHANGE notification a user's choice sends.
void SelectCombo(HWND hwndDlg, int id, int index);
int Checked(HWND hwndDlg, int id);
bool Enabled(HWND hwndDlg, int id);

}  // namespace dialogs_tests
