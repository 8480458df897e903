// The four exports of TickvaneXP.dll. Each runs inside the module's activation context.

#include "band/CategoryRegistration.h"
#include "band/Guids.h"
#include "band/TickvaneModule.h"
#include "band/TrayNotification.h"
#include "comframework/ComBoundary.h"
#include "uiframework/ActivationScope.h"

#include <olectl.h>
#include <shlguid.h>

using comframework::ComBoundary;

STDAPI DllCanUnloadNow() {
    return ComBoundary([] {
        CActivationScope scope;
        // S_FALSE keeps the DLL loaded for as long as the module counts a lock.
        return g_module.GetLockCount() == 0 ? S_OK : S_FALSE;
    });
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    return ComBoundary([&] {
        CActivationScope scope;
        return g_module.GetClassObject(rclsid, riid, ppv);
    });
}

STDAPI DllRegisterServer() {
    return ComBoundary([] {
        CActivationScope scope;
        HRESULT hr = g_module.RegisterServer(true);
        // The category and the shell notice are follow-ups whose results are dropped: the caller
        // learns only whether the module's own registration succeeded. The notice comes last, so a
        // shell that rereads the registrations finds the category already in place.
        if (SUCCEEDED(hr)) {
            (void)UpdateImplementedCategory(CLSID_Tickvane, CATID_DeskBand, true);
            (void)NotifyDeskBandRegistrationChanged();
        }
        return hr;
    });
}

STDAPI DllUnregisterServer() {
    return ComBoundary([] {
        CActivationScope scope;
        HRESULT hr = g_module.UnregisterServer(true);
        // A failed unregistration leaves the category alone, so a class that may still be
        // registered keeps it.
        if (SUCCEEDED(hr)) {
            (void)UpdateImplementedCategory(CLSID_Tickvane, CATID_DeskBand, false);
            (void)NotifyDeskBandRegistrationChanged();
        }
        return hr;
    });
}
