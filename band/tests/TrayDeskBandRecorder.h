#pragma once
// band_tray_recorder.dll: a stand-in for the shell's tray band service. The registration tests
// register it under CLSID_TrayDeskBand and read what it was told through the export RecorderState.

#include <windows.h>

struct TrayRecorderState {
    LONG registrationChanged;  // DeskBandRegistrationChanged calls
    LONG otherCalls;           // ShowDeskBand, HideDeskBand, IsDeskBandShown calls
    HRESULT result;            // what DeskBandRegistrationChanged answers
};

// The export "RecorderState": the one state of the loaded DLL.
using TrayRecorderStateFn = TrayRecorderState*(STDAPICALLTYPE*)();
