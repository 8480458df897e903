/*
 * Encodes 32-bit pixels as a PNG in memory and then writes the file in one go. WritePngOf lays out
 * the scanlines, StoredZlib wraps them without compressing, and PutChunk frames each part with its
 * length and CRC-32. The two public functions differ only in whether a pixel's top byte is written
 * as alpha or dropped.
 */
#include "tools/bandhost/PngWriter.h"

#include <array>
#include <cstdio>

namespace {

// Holds the CRC remainder of each byte value after eight shift steps with the reflected
// polynomial. The table is built on the first call and shared by later ones.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Inverts on entry and exit, so a result can be passed back as crc to continue over more data; 0
// starts a new sum.
std::uint32_t Crc32(const std::uint8_t* data, size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = CrcTable()[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// PNG fields and the zlib checksum are stored highest byte first: 0x01020304 goes out as 01 02 03
// 04.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    // The length counts the data alone while the CRC covers type and data, which is why the two
    // are joined before summing.
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian(out, Crc32(typed.data(), typed.size()));
}

// zlib stream of stored blocks (at most 65535 bytes each) with its Adler-32.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    size_t pos = 0;
    // The body runs at least once, so empty input still yields the final block that the stream
    // needs. 100000 bytes become blocks of 65535 and 34465.
    do {
        size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        bool last = pos + n == raw.size();
        // A stored block starts with its last-block flag, then the length and its complement, both
        // low byte first: n = 5 gives 05 00 FA FF.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    // Reducing at each byte keeps both sums below 65521, so b fits the upper half of the checksum.
    // The single byte 97 gives a = 98 and b = 98, stored as 0x00620062.
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

namespace {

bool WritePngOf(const std::string& path, int width, int height,
                const std::vector<std::uint32_t>& pixels, bool alpha) {
    // The pixel indexing below has no bounds check of its own and relies on this exact size match.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    const size_t channels = alpha ? 4 : 3;
    std::vector<std::uint8_t> raw;
    // Each row is one filter byte plus its pixels: a 2 x 3 RGB image takes 3 * (1 + 3 * 2) = 21
    // bytes.
    raw.reserve(static_cast<size_t>(height) * (1 + channels * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
            if (alpha)
                raw.push_back(static_cast<std::uint8_t>(p >> 24));
        }
    }
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits, RGB (2) or RGBA (6), deflate, no filter set, no interlace
    header.insert(header.end(), {8, static_cast<std::uint8_t>(alpha ? 6 : 2), 0, 0, 0});
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", StoredZlib(raw));
    PutChunk(file, "IEND", {});

    // The C library's stream: iostreams would bring their locales into every program.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    // The file is closed even after a short write, and the result of fclose counts too, because
    // buffered bytes may fail only when they are flushed there.
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
    return WritePngOf(path, width, height, pixels, false);
}

bool WritePngRgba(const std::string& path, int width, int height,
                  const std::vector<std::uint32_t>& pixels) {
    return WritePngOf(path, width, height, pixels, true);
}
