/*
 * Forwards both clock queries to the Win32 functions of the same name through one shared object
 * without state.
 */
#include "reminder/InputClock.h"

namespace {

class CSystemInputClock final : public IInputClock {
public:
    bool GetLastInputInfo(LASTINPUTINFO* plii) override { return ::GetLastInputInfo(plii) != FALSE; }
    DWORD GetTickCount() override { return ::GetTickCount(); }
};

}  // namespace

IInputClock& SystemInputClock() {
    static CSystemInputClock clock;
    return clock;
}
