#pragma once
// A GDI object selected into a DC, and the DC's previous object selected back when it goes.

#include <windows.h>

namespace winhandle {

class SelectedObject {
public:
    // A null object selects nothing and restores nothing.
    SelectedObject(HDC hdc, HGDIOBJ object) noexcept
        : m_hdc(hdc), m_hOld(hdc && object ? ::SelectObject(hdc, object) : nullptr) {}
    ~SelectedObject() {
        if (m_hOld)
            ::SelectObject(m_hdc, m_hOld);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_hOld;
};

}  // namespace winhandle
