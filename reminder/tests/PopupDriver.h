#pragma once
// Drives the reminder popups of the test's thread from a thread timer. Timer messages come
// only when nothing else is queued, so each step runs once what the previous step posted has
// been handled by the popup's own modal loop.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "testsupport/MessagePump.h"
#include "testsupport/SettingsKey.h"

namespace remindertest {

struct SeenPopup {
    HWND hwnd = nullptr;
    std::string title;
    std::string text;  // of static 208
    HWND owner = nullptr;
    bool ownerEnabled = true;
    RECT rect = {};
};

class CPopupDriver {
public:
    // A step sees the visible popup (null when none) and returns true when it is done.
    using Step = std::function<bool(HWND popup)>;

    // Without steps every popup is closed with a key release as soon as it is seen.
    explicit CPopupDriver(std::vector<Step> steps = {}, DWORD timeoutMs = 20000);
    ~CPopupDriver();
    CPopupDriver(const CPopupDriver&) = delete;
    CPopupDriver& operator=(const CPopupDriver&) = delete;

    bool Finished() const { return m_nextStep >= m_steps.size(); }
    bool TimedOut() const { return m_bTimedOut; }
    const std::vector<SeenPopup>& Seen() const { return m_seen; }
    // The most popups visible at one time.
    int MostAtOnce() const { return m_nMostAtOnce; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void RunStep();

    std::vector<Step> m_steps;
    size_t m_nextStep = 0;
    DWORD m_dwDeadline;
    bool m_bTimedOut = false;
    UINT_PTR m_idTimer = 0;
    std::vector<SeenPopup> m_seen;
    int m_nMostAtOnce = 0;
};

// The visible reminder popups (top-level dialogs) of this thread.
std::vector<HWND> VisiblePopups();

using testsupport::DeleteSettingsKey;
using testsupport::PumpUntil;
using testsupport::ReadStoredInt;
using testsupport::StoreInt;

}  // namespace remindertest
