/*
 * Holds a named mutex for the running copy and lets another start ask it to leave. The owner
 * acquires the mutex, then registers a pool wait that turns a signal on the event into a posted
 * window message. The asking side signals the event and waits for the mutex itself, so success
 * means that the owner has let go of it. Acquire has to come before ListenForExit, which refuses
 * without the mutex.
 */
#include "taskbar/SingleInstance.h"

#include <utility>

namespace {

std::string ExitEventName(const std::string& name) { return name + ".Exit"; }

}  // namespace

CSingleInstance::CSingleInstance(std::string name) : m_strName(std::move(name)) {}

CSingleInstance::~CSingleInstance() { Release(); }

bool CSingleInstance::Acquire() {
    if (m_bOwned)
        return true;
    winhandle::UniqueHandleKernel mutex(::CreateMutexA(nullptr, TRUE, m_strName.c_str()));
    // A name already in use still yields a handle, so the error code decides; returning closes
    // that handle again.
    if (!mutex || ::GetLastError() == ERROR_ALREADY_EXISTS)
        return false;
    m_hExitEvent.reset(::CreateEventA(nullptr, FALSE, FALSE, ExitEventName(m_strName).c_str()));
    m_hMutex = std::move(mutex);
    m_bOwned = true;
    return true;
}

bool CSingleInstance::ListenForExit(HWND hwnd, UINT message) {
    if (!m_bOwned || !m_hExitEvent || m_hWait)
        return false;
    m_hwndNotify = hwnd;
    m_nMessage = message;
    return ::RegisterWaitForSingleObject(&m_hWait, m_hExitEvent.get(), &OnExitRequested, this,
                                         INFINITE, WT_EXECUTEONLYONCE) != FALSE;
}

void CALLBACK CSingleInstance::OnExitRequested(void* context, BOOLEAN) {
    const auto* self = static_cast<CSingleInstance*>(context);
    ::PostMessageA(self->m_hwndNotify, self->m_nMessage, 0, 0);
}

void CSingleInstance::StopListening() {
    if (m_hWait) {
        // Waits for a callback that is running: it must not outlive the object.
        ::UnregisterWaitEx(m_hWait, INVALID_HANDLE_VALUE);
        m_hWait = nullptr;
    }
}

void CSingleInstance::Release() {
    // The wait ends before the event it watches is closed. Windows lets only the owning thread
    // release a mutex, so Release belongs on the thread of Acquire.
    StopListening();
    m_hExitEvent.reset();
    if (m_bOwned)
        ::ReleaseMutex(m_hMutex.get());
    m_bOwned = false;
    m_hMutex.reset();
}

CSingleInstance::ExitResult CSingleInstance::RequestExit(const std::string& name,
                                                         DWORD timeoutMs) {
    const winhandle::UniqueHandleKernel mutex(::OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()));
    if (!mutex)
        return EXIT_NONE_RUNNING;
    const winhandle::UniqueHandleKernel event(
        ::OpenEventA(EVENT_MODIFY_STATE, FALSE, ExitEventName(name).c_str()));
    if (event)
        ::SetEvent(event.get());
    const DWORD waited = ::WaitForSingleObject(mutex.get(), timeoutMs);
    // An owner that ended without releasing leaves the mutex abandoned: that copy is gone too.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
        return EXIT_STILL_RUNNING;
    ::ReleaseMutex(mutex.get());
    return EXIT_CLOSED;
}
