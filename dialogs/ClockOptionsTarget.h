#pragma once
// Whoever opened the options dialog: it takes the settings that Apply and OK hand back.

#include "settings/ClockSettings.h"

class IClockOptionsTarget {
public:
    // The settings as edited: format, alignment, bold and shadow text, tracking and its limit
    // are the dialog's; the other fields are those it was opened with.
    virtual void ApplySettings(const ClockSettings& settings) = 0;

protected:
    ~IClockOptionsTarget() = default;
};
