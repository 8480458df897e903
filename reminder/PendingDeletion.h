#pragma once
// Band windows that their band object let go of while a reminder was open. The reminder's
// modal loop still runs on the window's own stack then, so the object cannot be deleted at
// once: it is held here, with the module kept loaded, and deleted by a thread timer, which the
// thread's message loop dispatches only after every call into the object has returned.

#include <windows.h>

#include <cstddef>

class CWnd;

class CPendingDeletion {
public:
    // Takes ownership of pWnd until Schedule deletes it; false when it could not be recorded.
    [[nodiscard]] static bool Hold(CWnd* pWnd) noexcept;
    // Deletes pWnd from the calling thread's message loop. A held object whose timer cannot be
    // started stays held: a leak, not a deletion under a caller's feet.
    static void Schedule(CWnd* pWnd) noexcept;
    // Objects held and not yet deleted.
    static std::size_t Count() noexcept;

private:
    static void CALLBACK OnTimer(HWND hWnd, UINT message, UINT_PTR idEvent, DWORD dwTime);
};
