#pragma once
// The break reminder as a face shows it: the popup with the minutes worked, at most one at a
// time for its owner however many ticks arrive while it is open.

#include <string>

#include "clock/DateTime.h"

class CWnd;
class CTooltipDlg;

// The popup's text for a working period of this many whole minutes.
std::string BreakMessage(int minutes);

class CBreakReminder {
public:
    CBreakReminder() = default;
    CBreakReminder(const CBreakReminder&) = delete;
    CBreakReminder& operator=(const CBreakReminder&) = delete;

    // Runs the popup modally over pParent and returns once it has been dismissed. False when
    // one is already open (the ticks of its own modal loop ask again): nothing is shown then.
    bool Show(CWnd* pParent, const DateTimeSpan& elapsed);
    bool IsOpen() const { return m_bOpen; }
    // Ends an open popup from inside its run, for an owner that is going away.
    void Close();

private:
    bool m_bOpen = false;
    CTooltipDlg* m_pPopup = nullptr;
};
