/*
 * Asks the shell's tray band service to look at the desk band registrations again; a missing
 * service and a refused call both give false.
 */
#include "band/TrayNotification.h"

#include "comframework/ComInitialization.h"
#include "comframework/ComPtr.h"

#include <windows.h>
#include <shobjidl.h>

bool NotifyDeskBandRegistrationChanged() noexcept {
    // Declared first so that it is destroyed last, after tray has released its interface.
    comframework::CComInitialization com;
    comframework::ComPtr<ITrayDeskBand> tray;
    // The service lives in Explorer; regsvr32 reaches it from another process.
    HRESULT hr = CoCreateInstance(CLSID_TrayDeskBand, nullptr,
                                  CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_ITrayDeskBand,
                                  tray.PutVoid());
    if (FAILED(hr))
        return false;
    return SUCCEEDED(tray->DeskBandRegistrationChanged());
}
