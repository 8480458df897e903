/*
 * Keeps one mutex-guarded list of windows awaiting deletion, each with the thread that held it and
 * a lock on the module. Hold adds an entry without a timer, Schedule starts a thread timer for it,
 * and OnTimer takes the entry out and deletes the window. Schedule has to run on the thread that
 * called Hold, because OnTimer matches the thread id recorded there.
 */
#include "reminder/PendingDeletion.h"

#include <memory>
#include <mutex>
#include <vector>

#include "comframework/ModuleLock.h"
#include "uiframework/Wnd.h"

namespace {

struct PendingEntry {
    CWnd* pWnd;
    DWORD dwThreadId;
    UINT_PTR idTimer;  // 0 until scheduled
    std::unique_ptr<comframework::CModuleLock> pLock;
};

// Guarded because every thread that hosts a band has its own windows in the list.
std::mutex& PendingMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<PendingEntry>& PendingList() {
    static std::vector<PendingEntry> list;
    return list;
}

}  // namespace

bool CPendingDeletion::Hold(CWnd* pWnd) noexcept {
    if (!pWnd)
        return false;
    try {
        auto lock = std::make_unique<comframework::CModuleLock>();
        std::lock_guard<std::mutex> guard(PendingMutex());
        PendingList().push_back(PendingEntry{pWnd, ::GetCurrentThreadId(), 0, std::move(lock)});
        return true;
    } catch (...) {
        return false;
    }
}

void CPendingDeletion::Schedule(CWnd* pWnd) noexcept {
    try {
        std::lock_guard<std::mutex> guard(PendingMutex());
        for (PendingEntry& entry : PendingList()) {
            // An entry that already has a timer is passed over, so scheduling a window twice
            // starts one timer. If SetTimer fails, the id stays 0 and a later call can try again.
            if (entry.pWnd != pWnd || entry.idTimer != 0)
                continue;
            entry.idTimer = ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &CPendingDeletion::OnTimer);
            return;
        }
    } catch (...) {
        // The mutex could not be taken: the object stays held.
    }
}

std::size_t CPendingDeletion::Count() noexcept {
    try {
        std::lock_guard<std::mutex> guard(PendingMutex());
        return PendingList().size();
    } catch (...) {
        return 0;
    }
}

void CALLBACK CPendingDeletion::OnTimer(HWND, UINT, UINT_PTR idEvent, DWORD) {
    ::KillTimer(nullptr, idEvent);
    // When no entry matches, pWnd stays null and the delete below does nothing.
    PendingEntry taken = {};
    try {
        std::lock_guard<std::mutex> guard(PendingMutex());
        std::vector<PendingEntry>& list = PendingList();
        const DWORD dwThreadId = ::GetCurrentThreadId();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->idTimer == idEvent && it->dwThreadId == dwThreadId) {
                // Moved out before the erase, so that the module lock lives on in the local until
                // the function returns.
                taken = std::move(*it);
                list.erase(it);
                break;
            }
        }
    } catch (...) {
        return;
    }
    // Outside the lock: the destructor saves the settings. The module lock goes last.
    try {
        delete taken.pWnd;
    } catch (...) {
    }
}
