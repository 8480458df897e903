#pragma once
// The pixels of a visible window as they are on the screen, children included.

#include <windows.h>

#include <cstdint>
#include <vector>

// Repaints the window, then copies its screen rectangle. Pixels 0x00RRGGBB, top row first.
[[nodiscard]] bool CaptureWindow(HWND hwnd, int& width, int& height, std::vector<std::uint32_t>& pixels);
