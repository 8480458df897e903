/*
 * Ties one paint cycle of a window to the lifetime of a local object.
 */
#pragma once
// BeginPaint on construction, EndPaint on destruction.

#include <windows.h>

class CWnd;

class CPaintDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }

    PAINTSTRUCT m_ps{};

private:
    // Declared before m_hDC: members initialise in declaration order, and the BeginPaint call
    // reads it.
    HWND m_hWnd;
    HDC m_hDC;
};
