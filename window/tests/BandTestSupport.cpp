/*
 * Gives each test an empty settings key and a fixed time, and turns what a band paints into an
 * array of colours. A test calls MakeBand, may change the object, then calls CreateBand and
 * Render. The time is shared by the bands through FakeNow and set back in SetUp, so a test may
 * move it freely.
 */
#include "BandTestSupport.h"
#include "winhandle/SelectedObject.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "resources/resource.h"
#include "settings/ClockSettings.h"

namespace bandtest {

DateTime g_now{45000.5, TimeStatus::Valid};

DateTime FakeNow() { return g_now; }

RECT BoundsOf(const Pixels& pixels, COLORREF color) {
    // Starts inside out, so that without a match IsEmpty holds. A single pixel at (3, 2) gives {3,
    // 2, 4, 3}, right and bottom being exclusive.
    RECT box = {pixels.width, pixels.height, 0, 0};
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.at(x, y) != color)
                continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

void BandTest::SetUp() {
    DeleteSettingsKey();
    g_now = DateTime{45000.5, TimeStatus::Valid};
    parent.Attach(parentWindow.hwnd());
}

void BandTest::TearDown() {
    // The handle belongs to parentWindow, so the wrapper lets go of it before the members are
    // destroyed.
    parent.Detach();
    DeleteSettingsKey();
}

std::unique_ptr<CTickvaneDlg> BandTest::MakeBand(CBandCallbacks* band) {
    auto dlg = std::make_unique<CTickvaneDlg>(band, &parent);
    // Clock and input must be in place before the window exists, as creation already formats the
    // time.
    dlg->SetNowFunction(&FakeNow);
    dlg->SetInputClock(idleClock);
    return dlg;
}

void BandTest::CreateBand(CTickvaneDlg& dlg, int width, int height) {
    // A failure here only leaves this function; the calling test goes on.
    ASSERT_TRUE(dlg.Create(IDD_TICKVANE_DIALOG, &parent));
    dlg.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    dlg.ShowWindow(SW_SHOWNA);
}

Pixels BandTest::Render(CTickvaneDlg& dlg) {
    RECT rc = {};
    dlg.GetClientRect(&rc);
    Pixels pixels;
    pixels.width = rc.right;
    pixels.height = rc.bottom;

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = pixels.width;
    bmi.bmiHeader.biHeight = -pixels.height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    winhandle::UniqueHdc dc(::CreateCompatibleDC(nullptr));
    winhandle::UniqueHBitmap bitmap(
        ::CreateDIBSection(dc.get(), &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return pixels;
    const winhandle::SelectedObject selected(dc.get(), bitmap.get());
    // A sentinel background: every pixel is painted over by the erase.
    ::memset(bits, 0x5A, static_cast<size_t>(pixels.width) * pixels.height * 4);
    dlg.SendMessageA(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()),
                     PRF_CLIENT | PRF_ERASEBKGND);
    ::GdiFlush();
    // The bytes lie in the order blue, green, red, unused, so red is at offset 2.
    const auto* p = static_cast<const BYTE*>(bits);
    pixels.data.resize(static_cast<size_t>(pixels.width) * pixels.height);
    for (size_t i = 0; i < pixels.data.size(); ++i)
        pixels.data[i] = RGB(p[i * 4 + 2], p[i * 4 + 1], p[i * 4]);
    return pixels;
}

bool BandTest::HasUpdate(const CTickvaneDlg& dlg) {
    return ::GetUpdateRect(dlg.GetSafeHwnd(), nullptr, FALSE) != FALSE;
}

void BandTest::Validate(const CTickvaneDlg& dlg) { ::ValidateRect(dlg.GetSafeHwnd(), nullptr); }

}  // namespace bandtest
