#pragma once
// A minimal PNG encoder: 8-bit RGB or RGBA, one IDAT of stored (uncompressed) deflate blocks.

#include <cstdint>
#include <string>
#include <vector>

// pixels: width * height values 0x00RRGGBB, top row first. False when the file cannot be
// written.
[[nodiscard]] bool WritePng(const std::string& path, int width, int height,
                            const std::vector<std::uint32_t>& pixels);
// pixels: width * height values 0xAARRGGBB (straight, not premultiplied alpha), top row first.
[[nodiscard]] bool WritePngRgba(const std::string& path, int width, int height,
                                const std::vector<std::uint32_t>& pixels);
