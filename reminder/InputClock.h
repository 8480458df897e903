#pragma once
// Where the working-time tracker reads the time of the last input and the tick count, behind
// one interface so that a test can replay a timeline of input.

#include <windows.h>

class IInputClock {
public:
    // GetLastInputInfo: false when the system could not tell.
    virtual bool GetLastInputInfo(LASTINPUTINFO* plii) = 0;
    virtual DWORD GetTickCount() = 0;

protected:
    ~IInputClock() = default;
};

// The real USER and kernel functions.
IInputClock& SystemInputClock();
