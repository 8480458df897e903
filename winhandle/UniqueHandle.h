#pragma once
// Move-only owners for the Win32 handles the band keeps: one line per handle kind.

#include <windows.h>

#include <utility>

namespace winhandle {

// Owns one handle of type T and frees it with Close, which returns whether it succeeded.
// Invalid is the value that owns nothing.
template <typename T, auto Close, T Invalid = T()>
class UniqueHandle {
public:
    UniqueHandle() noexcept = default;
    explicit UniqueHandle(T h) noexcept : m_h(h) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(UniqueHandle&& other) noexcept : m_h(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    T get() const noexcept { return m_h; }
    explicit operator bool() const noexcept { return m_h != Invalid; }

    // Frees the owned handle (if any) and takes h. Returns whether the free succeeded.
    bool reset(T h = Invalid) noexcept {
        bool ok = true;
        if (m_h != Invalid)
            ok = Close(m_h);
        m_h = h;
        return ok;
    }
    [[nodiscard]] T release() noexcept { return std::exchange(m_h, Invalid); }

    // For out-parameters: frees what is owned and hands out the slot.
    T* put() noexcept {
        reset();
        return &m_h;
    }

private:
    T m_h = Invalid;
};

// Each release function with what success means for it.
namespace detail {
inline bool CloseRegistryKey(HKEY h) { return ::RegCloseKey(h) == ERROR_SUCCESS; }
inline bool DeleteGdiObject(HGDIOBJ h) { return ::DeleteObject(h) != FALSE; }
inline bool DestroyMenuHandle(HMENU h) { return ::DestroyMenu(h) != FALSE; }
inline bool DeleteMemoryDC(HDC h) { return ::DeleteDC(h) != FALSE; }
inline bool CloseKernelHandle(HANDLE h) { return ::CloseHandle(h) != FALSE; }
inline bool UnhookEvent(HWINEVENTHOOK h) { return ::UnhookWinEvent(h) != FALSE; }
}  // namespace detail

using UniqueHKey = UniqueHandle<HKEY, &detail::CloseRegistryKey>;
using UniqueHFont = UniqueHandle<HFONT, &detail::DeleteGdiObject>;
using UniqueHBrush = UniqueHandle<HBRUSH, &detail::DeleteGdiObject>;
using UniqueHBitmap = UniqueHandle<HBITMAP, &detail::DeleteGdiObject>;
using UniqueHMenu = UniqueHandle<HMENU, &detail::DestroyMenuHandle>;
using UniqueHdc = UniqueHandle<HDC, &detail::DeleteMemoryDC>;  // memory DCs
using UniqueHandleKernel = UniqueHandle<HANDLE, &detail::CloseKernelHandle>;
using UniqueWinEventHook = UniqueHandle<HWINEVENTHOOK, &detail::UnhookEvent>;

}  // namespace winhandle
