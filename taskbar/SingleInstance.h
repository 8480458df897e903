#pragma once
// One copy of the program per session: a named mutex that the running copy owns, and a named
// event through which another start asks it to close.

#include <windows.h>

#include <string>

#include "winhandle/UniqueHandle.h"

inline constexpr char INSTANCE_MUTEX_NAME[] = "Local\\Tickvane.TaskbarClock";

class CSingleInstance {
public:
    explicit CSingleInstance(std::string name = INSTANCE_MUTEX_NAME);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // True when this is the first copy, which now owns the mutex; false when another runs.
    [[nodiscard]] bool Acquire();
    // While the mutex is owned: a request to exit posts message to hwnd (from a pool thread,
    // so it arrives in any message loop, modal ones included).
    bool ListenForExit(HWND hwnd, UINT message);
    // Stops listening and gives the mutex up: another start may run from now on.
    void Release();

    enum ExitResult { EXIT_CLOSED = 0, EXIT_NONE_RUNNING = 1, EXIT_STILL_RUNNING = 2 };
    // From another copy: asks the running one to close and waits until it has released the
    // mutex, at most timeoutMs.
    static ExitResult RequestExit(const std::string& name, DWORD timeoutMs);

private:
    static void CALLBACK OnExitRequested(void* context, BOOLEAN timedOut);
    void StopListening();

    std::string m_strName;
    winhandle::UniqueHandleKernel m_hMutex;
    winhandle::UniqueHandleKernel m_hExitEvent;
    HANDLE m_hWait = nullptr;
    HWND m_hwndNotify = nullptr;
    UINT m_nMessage = 0;
    bool m_bOwned = false;
};
