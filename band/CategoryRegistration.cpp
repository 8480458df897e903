/*
 * Creates the system's component categories manager in-process and has it add or remove one
 * implemented category for one class; a failure at either step comes back as false.
 */
#include "band/CategoryRegistration.h"

#include "comframework/ComInitialization.h"
#include "comframework/ComPtr.h"

#include <comcat.h>

bool UpdateImplementedCategory(REFCLSID clsid, REFGUID catid, bool bRegister) noexcept {
    // Declared first so that it is destroyed last, after catRegister has released its interface.
    comframework::CComInitialization com;
    comframework::ComPtr<ICatRegister> catRegister;
    HRESULT hr = CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_ICatRegister, catRegister.PutVoid());
    if (FAILED(hr))
        return false;
    CATID ids[1] = {catid};
    hr = bRegister ? catRegister->RegisterClassImplCategories(clsid, 1, ids)
                   : catRegister->UnRegisterClassImplCategories(clsid, 1, ids);
    return SUCCEEDED(hr);
}
