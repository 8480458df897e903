#pragma once
// Band windows that their band object let go of while a reminder was open. The reminder's
// modal loop still runs on the window's own stack then, so the object cannot be deleted at
// once: it is held here, with whatever its owner needs kept alive until then (the band
// object's module lock), and deleted by a message posted to a message-only window of its
// thread. The thread's message loop dispatches that message only
// after every call into the object has returned, and before a WM_QUIT that the host may have
// posted meanwhile, so the settings are saved even when the host is shutting down.

#include <windows.h>

#include <cstddef>
#include <memory>

class CWnd;

class CPendingDeletion {
public:
    // Takes ownership of pWnd until Schedule deletes it, and of keepAlive until just after
    // that; false when it could not be recorded.
    [[nodiscard]] static bool Hold(CWnd* pWnd, std::shared_ptr<void> keepAlive) noexcept;
    // Deletes pWnd from the calling thread's message loop. A held object whose message cannot
    // be posted stays held: a leak, not a deletion under a caller's feet.
    static void Schedule(CWnd* pWnd) noexcept;
    // Objects held and not yet deleted.
    static std::size_t Count() noexcept;

private:
    static LRESULT CALLBACK MessageWndProc(HWND hWnd, UINT message, WPARAM wParam,
                                           LPARAM lParam);
};
