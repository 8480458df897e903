#pragma once
// Running the test thread's message loop while a test waits for something to happen.

#include <windows.h>

#include <functional>

namespace testsupport {

// Dispatches every message the thread has queued now.
void PumpPending();
// Dispatches the thread's messages until done() holds or timeoutMs passes; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);

}  // namespace testsupport
