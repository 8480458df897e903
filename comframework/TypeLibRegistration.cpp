/*
 * Registers and unregisters the type library that a module carries, given the module's handle.
 * Both entry points run the same first steps inside ComBoundary: they turn the module's path into
 * a wide string and load the library from it. Registration then hands on the library with that
 * path, while unregistration reads the library's attributes to learn what to remove. The first
 * step that fails ends the run with its HRESULT, and nothing is kept between calls.
 */
#include "comframework/TypeLibRegistration.h"

#include "comframework/ComBoundary.h"
#include "comframework/ComPtr.h"
#include "comframework/ModulePath.h"

#include <oleauto.h>

#include <string>
#include <vector>

namespace comframework {

namespace {

// The module path as a wide string, the form the type library functions take, with its
// terminating null. A vector rather than a std::wstring: the DLL uses no other wide string.
HRESULT GetWideModulePath(HINSTANCE hModule, std::vector<wchar_t>& path) {
    std::string narrow;
    HRESULT hr = GetModulePath(hModule, narrow);
    if (FAILED(hr))
        return hr;
    // With a length of -1 the count includes the terminating null, so a path of 8 single-byte
    // characters gives n = 9 and path.data() can be passed on as a C string.
    int n = MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, nullptr, 0);
    if (n <= 0)
        return LastErrorResult();
    path.assign(static_cast<size_t>(n), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, path.data(), n) <= 0)
        return LastErrorResult();
    return S_OK;
}

HRESULT LoadModuleTypeLib(HINSTANCE hModule, std::vector<wchar_t>& path,
                          ComPtr<ITypeLib>& typeLib) {
    HRESULT hr = GetWideModulePath(hModule, path);
    if (FAILED(hr))
        return hr;
    return LoadTypeLib(path.data(), typeLib.Put());
}

// Holds the attributes that GetLibAttr lends out and gives them back to the same library. Use
// operator-> only after Read has succeeded, since m_pAttr is null until then.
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
        std::vector<wchar_t> path;
        ComPtr<ITypeLib> typeLib;
        HRESULT hr = LoadModuleTypeLib(hModule, path, typeLib);
        if (FAILED(hr))
            return hr;
        return RegisterTypeLib(typeLib.Get(), path.data(), nullptr);
    });
}

HRESULT UnRegisterModuleTypeLib(HINSTANCE hModule) noexcept {
    return ComBoundary([&] {
        std::vector<wchar_t> path;
        ComPtr<ITypeLib> typeLib;
        HRESULT hr = LoadModuleTypeLib(hModule, path, typeLib);
        if (FAILED(hr))
            return hr;
        // Declared after typeLib, so it is destroyed first: its destructor calls into the library
        // through a pointer that holds no reference.
        CLibAttr attr(typeLib.Get());
        hr = attr.Read();
        if (FAILED(hr))
            return hr;
        return UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid,
                                 attr->syskind);
    });
}

}  // namespace comframework
