#pragma once
// A window's DC from GetDC, given back with ReleaseDC; a null window gives the screen's DC.

#include <windows.h>

namespace winhandle {

class WindowDC {
public:
    explicit WindowDC(HWND hWnd) noexcept : m_hWnd(hWnd), m_hdc(::GetDC(hWnd)) {}
    ~WindowDC() {
        if (m_hdc)
            ::ReleaseDC(m_hWnd, m_hdc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC get() const noexcept { return m_hdc; }
    explicit operator bool() const noexcept { return m_hdc != nullptr; }

private:
    HWND m_hWnd;
    HDC m_hdc;
};

}  // namespace winhandle
