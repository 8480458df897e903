/*
 * Repaints a window, dispatches the calling thread's messages for a moment and copies the window's
 * rectangle from the screen into a 32-bit bitmap, whose bits become the pixel vector. As the
 * source is the screen, anything covering the window is captured as well.
 */
#include "tools/bandhost/WindowCapture.h"

#include "winhandle/SelectedObject.h"
#include "winhandle/UniqueHandle.h"
#include "winhandle/WindowDC.h"

#include <cstring>

namespace {

void PumpPaint(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG msg;
    // Five rounds with 20 ms pauses, at least about 100 ms, leave time for paints that follow
    // later. Dispatching here can re-enter the caller's own window procedure.
    for (int round = 0; round < 5; ++round) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(20);
    }
    GdiFlush();
}

}  // namespace

bool CaptureWindow(HWND hwnd, int& width, int& height, std::vector<std::uint32_t>& pixels) {
    PumpPaint(hwnd);
    RECT rc = {};
    if (!GetWindowRect(hwnd, &rc))
        return false;
    width = rc.right - rc.left;
    height = rc.bottom - rc.top;
    if (width <= 0 || height <= 0)
        return false;

    winhandle::WindowDC screen(nullptr);
    winhandle::UniqueHdc memory(CreateCompatibleDC(screen.get()));
    if (!screen.get() || !memory)
        return false;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;  // top row first
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    winhandle::UniqueHBitmap bitmap(CreateDIBSection(memory.get(), &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return false;
    {
        winhandle::SelectedObject selection(memory.get(), bitmap.get());
        if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), rc.left, rc.top, SRCCOPY))
            return false;
        // GDI may batch drawing calls, so they are flushed before the bitmap's memory is read
        // directly.
        GdiFlush();
    }
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Rows of 32-bit pixels have no padding, so the whole image is one block. The top byte carries
    // no colour and is cleared to give 0x00RRGGBB.
    std::memcpy(pixels.data(), bits, pixels.size() * sizeof(std::uint32_t));
    for (auto& p : pixels)
        p &= 0x00FFFFFFu;
    return true;
}
