#include "reminder/BreakReminder.h"

#include <cstdio>

#include "reminder/TooltipDlg.h"

namespace {

constexpr char REMINDER_TITLE[] = "Tickvane";

}  // namespace

std::string BreakMessage(int minutes) {
    char text[160];
    std::snprintf(text, sizeof(text),
                  "You have been working without a break for %d minute%s.\r\n"
                  "Please take a short break and relax.",
                  minutes, minutes == 1 ? "" : "s");
    return text;
}

bool CBreakReminder::Show(CWnd* pParent, const DateTimeSpan& elapsed) {
    if (m_bOpen)
        return false;
    m_bOpen = true;
    try {
        const std::string message = BreakMessage(static_cast<int>(elapsed.TotalMinutes()));
        CTooltipDlg popup(pParent);
        m_pPopup = &popup;
        popup.ShowModal(REMINDER_TITLE, message);
    } catch (...) {
        // Out of memory: counts as dismissed.
    }
    m_pPopup = nullptr;
    m_bOpen = false;
    return true;
}

void CBreakReminder::Close() {
    if (!m_pPopup)
        return;
    m_pPopup->EndDialog(IDCANCEL);
    // Wakes the modal loop should it be waiting with an empty queue.
    (void)m_pPopup->PostMessageA(WM_NULL);
}
