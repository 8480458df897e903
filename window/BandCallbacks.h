#pragma once
// What the band window asks of the desk band object that owns it.

#include <windows.h>

class CBandCallbacks {
public:
    // The band window gained (TRUE) or lost (FALSE) the keyboard focus.
    virtual void OnFocusChange(BOOL fSetFocus) = 0;
    // Opens the system's Date/Time properties; false when the launch failed.
    virtual bool ShowDateTimeProperties() = 0;

protected:
    ~CBandCallbacks() = default;
};
