#pragma once
// Move-only owners for the Win32 handles the band keeps: one line per handle kind.

#include <windows.h>
#include <uxtheme.h>

#include <utility>

namespace winhandle {

// Owns one handle of type T and frees it with Close. Invalid is the value that owns nothing.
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
            ok = Succeeded(Close(m_h));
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
    template <typename R>
    static bool Succeeded(R r) {
        if constexpr (std::is_same_v<R, LONG>)
            return r == ERROR_SUCCESS;  // registry functions
        else if constexpr (std::is_same_v<R, HRESULT>)
            return SUCCEEDED(r);
        else
            return r != 0;  // BOOL
    }

    T m_h = Invalid;
};

namespace detail {
inline BOOL DeleteGdiObject(HGDIOBJ h) { return ::DeleteObject(h); }
inline BOOL DestroyMenuHandle(HMENU h) { return ::DestroyMenu(h); }
}  // namespace detail

using UniqueHKey = UniqueHandle<HKEY, &::RegCloseKey>;
using UniqueHFont = UniqueHandle<HFONT, &detail::DeleteGdiObject>;
using UniqueHBrush = UniqueHandle<HBRUSH, &detail::DeleteGdiObject>;
using UniqueHBitmap = UniqueHandle<HBITMAP, &detail::DeleteGdiObject>;
using UniqueHTheme = UniqueHandle<HTHEME, &::CloseThemeData>;
using UniqueHMenu = UniqueHandle<HMENU, &detail::DestroyMenuHandle>;
using UniqueHdc = UniqueHandle<HDC, &::DeleteDC>;  // memory DCs
using UniqueHandleKernel = UniqueHandle<HANDLE, &::CloseHandle>;

}  // namespace winhandle
