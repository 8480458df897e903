/*
 * Defers the deletion of windows through one list shared by all threads of the module. Hold
 * records the object, Schedule ties the record to a hidden message-only window and posts it a
 * message, and MessageWndProc removes the record and deletes the object when that message arrives.
 * Hold must come first: for a pointer with no record, Schedule just destroys the window it
 * created.
 */
#include "window/PendingDeletion.h"

#include <memory>
#include <mutex>
#include <vector>

#include "uiframework/Wnd.h"

namespace {

constexpr UINT WM_DELETE_PENDING = WM_APP + 0x51;

struct PendingEntry {
    CWnd* pWnd;
    HWND hWndMessage;  // null until scheduled
    WNDPROC pfnStatic;
    std::shared_ptr<void> pKeepAlive;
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

// When this returns false, the keepAlive reference passed in is dropped with the call.
bool CPendingDeletion::Hold(CWnd* pWnd, std::shared_ptr<void> keepAlive) noexcept {
    if (!pWnd)
        return false;
    try {
        std::lock_guard<std::mutex> guard(PendingMutex());
        PendingList().push_back(PendingEntry{pWnd, nullptr, nullptr, std::move(keepAlive)});
        return true;
    } catch (...) {
        return false;
    }
}

void CPendingDeletion::Schedule(CWnd* pWnd) noexcept {
    // A system class, subclassed: a class of the module's own would outlive an unloaded module.
    const HWND hWnd = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        nullptr, nullptr);
    if (!hWnd)
        return;
    bool scheduled = false;
    try {
        std::lock_guard<std::mutex> guard(PendingMutex());
        for (PendingEntry& entry : PendingList()) {
            // A record that already has a window is skipped, so a second Schedule for the same
            // object posts no second deletion.
            if (entry.pWnd != pWnd || entry.hWndMessage)
                continue;
            entry.hWndMessage = hWnd;
            entry.pfnStatic = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
                hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CPendingDeletion::MessageWndProc)));
            scheduled = ::PostMessageA(hWnd, WM_DELETE_PENDING, 0, 0) != FALSE;
            // Leaves the record free for a later Schedule. The window's last messages then find no
            // record and go to DefWindowProcA.
            if (!scheduled)
                entry.hWndMessage = nullptr;
            break;
        }
    } catch (...) {
        scheduled = false;
    }
    // Runs after the lock is released: destroying a subclassed window sends it messages, and
    // MessageWndProc takes the same mutex on this thread.
    if (!scheduled)
        ::DestroyWindow(hWnd);
}

std::size_t CPendingDeletion::Count() noexcept {
    try {
        std::lock_guard<std::mutex> guard(PendingMutex());
        return PendingList().size();
    } catch (...) {
        return 0;
    }
}

LRESULT CALLBACK CPendingDeletion::MessageWndProc(HWND hWnd, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
    PendingEntry taken = {};
    WNDPROC pfnStatic = nullptr;
    try {
        std::lock_guard<std::mutex> guard(PendingMutex());
        std::vector<PendingEntry>& list = PendingList();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->hWndMessage != hWnd)
                continue;
            pfnStatic = it->pfnStatic;
            if (message == WM_DELETE_PENDING) {
                // Removed under the lock before anything is deleted, so the object is deleted once
                // and Count no longer includes it while its destructor runs.
                taken = std::move(*it);
                list.erase(it);
            }
            break;
        }
    } catch (...) {
        return 0;
    }
    // Outside the lock: whatever runs now may send this window messages of its own.
    if (!taken.pWnd) {
        return pfnStatic ? ::CallWindowProcA(pfnStatic, hWnd, message, wParam, lParam)
                         : ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(taken.pfnStatic));
    ::DestroyWindow(hWnd);
    // The destructor saves the settings; what the owner kept alive goes last.
    try {
        // An exception must not leave a window procedure through the system code that called it.
        delete taken.pWnd;
    } catch (...) {
    }
    return 0;
}
