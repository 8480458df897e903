/*
 * Builds the break text and shows it in a popup that blocks Show until dismissed. Its modal loop
 * can bring further calls meanwhile: m_bOpen turns away a second Show, and m_pPopup lets Close
 * reach the popup on Show's stack.
 */
#include "reminder/BreakReminder.h"

#include <string>

#include "reminder/TooltipDlg.h"

namespace {

constexpr char REMINDER_TITLE[] = "Tickvane";

}  // namespace

std::string BreakMessage(int minutes) {
    return "You have been working without a break for " + std::to_string(minutes) +
           (minutes == 1 ? " minute" : " minutes") + ".\r\nPlease take a short break and relax.";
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
    // Reached after a failure too, so no pointer to the destroyed popup remains and the next
    // reminder can open.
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
