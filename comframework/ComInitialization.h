#pragma once
// COM on the calling thread for the length of one step: CoInitialize on construction, and
// CoUninitialize only when that call succeeded (S_FALSE included: it was counted too). A thread
// already in the multithreaded apartment gets RPC_E_CHANGED_MODE and keeps working there.

#include <objbase.h>

namespace comframework {

class CComInitialization {
public:
    CComInitialization() noexcept : m_hr(CoInitialize(nullptr)) {}
    ~CComInitialization() {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    CComInitialization(const CComInitialization&) = delete;
    CComInitialization& operator=(const CComInitialization&) = delete;

private:
    HRESULT m_hr;
};

}  // namespace comframework
