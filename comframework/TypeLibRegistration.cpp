#include "comframework/TypeLibRegistration.h"

#include "comframework/ComBoundary.h"
#include "comframework/ComPtr.h"
#include "comframework/ModulePath.h"

#include <oleauto.h>

#include <string>
#include <vector>

namespace comframework {

namespace {

// The module path as a wide string, the form the type library functions take.
HRESULT GetWideModulePath(HINSTANCE hModule, std::wstring& path) {
    std::string narrow;
    HRESULT hr = GetModulePath(hModule, narrow);
    if (FAILED(hr))
        return hr;
    int n = MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, nullptr, 0);
    if (n <= 0)
        return LastErrorResult();
    std::vector<wchar_t> wide(static_cast<size_t>(n));
    if (MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, wide.data(), n) <= 0)
        return LastErrorResult();
    path.assign(wide.data());
    return S_OK;
}

HRESULT LoadModuleTypeLib(HINSTANCE hModule, std::wstring& path, ComPtr<ITypeLib>& typeLib) {
    HRESULT hr = GetWideModulePath(hModule, path);
    if (FAILED(hr))
        return hr;
    return LoadTypeLib(path.c_str(), typeLib.Put());
}

class CLibAttr {
public:
    explicit CLibAttr(ITypeLib* pTypeLib) noexcept : m_pTypeLib(pTypeLib) {}
    ~CLibAttr() {
        if (m_pAttr)
            m_pTypeLib->ReleaseTLibAttr(m_pAttr);
    }
    CLibAttr(const CLibAttr&) = delete;
    CLibAttr& operator=(const CLibAttr&) = delete;

    HRESULT Read() noexcept { return m_pTypeLib->GetLibAttr(&m_pAttr); }
    const TLIBATTR* operator->() const noexcept { return m_pAttr; }

private:
    ITypeLib* m_pTypeLib;
    TLIBATTR* m_pAttr = nullptr;
};

}  // namespace

HRESULT RegisterModuleTypeLib(HINSTANCE hModule) noexcept {
    return ComBoundary([&] {
        std::wstring path;
        ComPtr<ITypeLib> typeLib;
        HRESULT hr = LoadModuleTypeLib(hModule, path, typeLib);
        if (FAILED(hr))
            return hr;
        return RegisterTypeLib(typeLib.Get(), const_cast<LPOLESTR>(path.c_str()), nullptr);
    });
}

HRESULT UnRegisterModuleTypeLib(HINSTANCE hModule) noexcept {
    return ComBoundary([&] {
        std::wstring path;
        ComPtr<ITypeLib> typeLib;
        HRESULT hr = LoadModuleTypeLib(hModule, path, typeLib);
        if (FAILED(hr))
            return hr;
        CLibAttr attr(typeLib.Get());
        hr = attr.Read();
        if (FAILED(hr))
            return hr;
        return UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid,
                                 attr->syskind);
    });
}

}  // namespace comframework
