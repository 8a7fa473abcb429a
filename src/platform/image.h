#pragma once
// 32-bit pixel images. A pixel word is 0x00RRGGBB (blue in the low byte), the
// layout of a 32-bit device-independent bitmap and of Cairo's RGB24 surfaces,
// so that text can be drawn straight into an image.
#include "platform/geom.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Largest width or height accepted from a file; guards allocation from a damaged header.
constexpr std::int32_t kMaxImageSide = 16384;

constexpr std::uint32_t ColorToPixel(Color c)
{
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr Color PixelToColor(std::uint32_t p)
{
    return RGB(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p));
}

// A 5-5-5 pixel's channels widened to 8 bits: c becomes (c << 3) | (c >> 2), so
// that 31 gives 255 and 0 gives 0; and back, keeping the top five bits.
constexpr std::uint32_t Expand555(std::uint16_t v)
{
    auto c = [](std::uint32_t five) { return (five << 3) | (five >> 2); };
    return (c((v >> 10) & 31u) << 16) | (c((v >> 5) & 31u) << 8) | c(v & 31u);
}
constexpr std::uint16_t Pack555(std::uint32_t word)
{
    return static_cast<std::uint16_t>((((word >> 19) & 31u) << 10) | (((word >> 11) & 31u) << 5) | ((word >> 3) & 31u));
}
// A colour on a monochrome surface: white (1) when it lies nearer white than black.
constexpr std::uint32_t NearestMono(std::uint32_t word)
{
    std::int32_t toBlack = 0, toWhite = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::int32_t c = static_cast<std::int32_t>((word >> shift) & 0xFFu);
        toBlack += c * c;
        toWhite += (255 - c) * (255 - c);
    }
    return toWhite < toBlack ? 0x00FFFFFFu : 0u;
}

// What a bitmap tells of itself: its size and depth.
struct BitmapInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 0;
    friend bool operator==(const BitmapInfo&, const BitmapInfo&) = default;
};

class Image {
public:
    Image() = default;
    Image(std::int32_t width, std::int32_t height, Color fill = 0);

    std::int32_t Width() const { return width; }
    std::int32_t Height() const { return height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    Rect Bounds() const { return {0, 0, width, height}; }
    // An image's own record, all zeros when it is empty.
    BitmapInfo Info() const { return IsEmpty() ? BitmapInfo{} : BitmapInfo{width, height, depth}; }
    // The depth the image stands for: 32 at first; 16 and 24 say how it is
    // written out, and 1 makes it monochrome (every pixel black or white), which
    // device contexts keep and which turns blits to and from it into the
    // monochrome conversions. The pixels stay 32-bit words.
    std::uint16_t Depth() const { return depth; }
    // 1, 16, 24 or 32; false, nothing changed, for another depth. A monochrome
    // image's pixels become black or white.
    bool SetDepth(std::uint16_t bitsPerPixel);
    std::int32_t Stride() const { return width * 4; }

    std::uint32_t* Data() { return pixels.data(); }
    const std::uint32_t* Data() const { return pixels.data(); }
    std::uint32_t* Row(std::int32_t y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(std::int32_t y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }

    // Out-of-range reads give 0 and writes are ignored.
    std::uint32_t GetPixelWord(std::int32_t x, std::int32_t y) const;
    void SetPixelWord(std::int32_t x, std::int32_t y, std::uint32_t word);
    Color GetColor(std::int32_t x, std::int32_t y) const { return PixelToColor(GetPixelWord(x, y)); }
    void SetColor(std::int32_t x, std::int32_t y, Color c) { SetPixelWord(x, y, ColorToPixel(c)); }

    void Fill(const Rect& r, Color c);
    void Fill(Color c) { Fill(Bounds(), c); }

    bool operator==(const Image& o) const = default;

private:
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t depth = 32;
    std::vector<std::uint32_t> pixels;
};

// The pixel rows of a device-independent section, not owned: the top row first,
// each row `stride` bytes, at 1 (most significant bit leftmost, 1 white), 16
// (5-5-5, little-endian), 24 (blue, green, red) or 32 bits (blue, green, red, 0)
// a pixel. Device contexts draw into it and blit to and from it.
struct SectionBits {
    std::uint8_t* bits = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
    std::uint16_t bitsPerPixel = 0;

    bool IsEmpty() const { return !bits || width <= 0 || height <= 0; }
    Rect Bounds() const { return {0, 0, width, height}; }
    // Bytes a row of a depth takes: padded to 32 bits.
    static std::int32_t StrideFor(std::int32_t width, std::uint16_t bitsPerPixel)
    {
        return static_cast<std::int32_t>(((static_cast<std::int64_t>(bitsPerPixel) * width + 31) / 32) * 4);
    }
    // As 0x00RRGGBB words, widened on the way up; out-of-range reads give 0.
    std::uint32_t GetPixelWord(std::int32_t x, std::int32_t y) const;
    // Narrowed to the section's depth (nearest of black and white at 1 bit);
    // out-of-range writes are ignored.
    void SetPixelWord(std::int32_t x, std::int32_t y, std::uint32_t word);
    // A word as the section would hold it.
    std::uint32_t Quantise(std::uint32_t word) const;
};

// BMP file bytes to an image. Accepts the core (12), info (40), V4 (108) and V5
// (124) headers, 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or with bit
// fields, bottom-up or top-down. Every size and offset is checked against the
// data; a damaged file throws ImageError.
Image ReadBmp(const std::vector<std::uint8_t>& bytes);
Image ReadBmpFile(const std::string& path);
// A 24-bit bottom-up BMP with the 40-byte header.
std::vector<std::uint8_t> WriteBmp(const Image& image);
bool WriteBmpFile(const Image& image, const std::string& path);

bool WritePngFile(const Image& image, const std::string& path);
Image ReadPngFile(const std::string& path);

enum class RasterOp { Copy, And, Or, Xor };

// Copies a w x h block from src at (sx, sy) to dst at (dx, dy), clipped to both images.
void Blit(Image& dst, std::int32_t dx, std::int32_t dy, const Image& src, std::int32_t sx, std::int32_t sy, std::int32_t w,
          std::int32_t h, RasterOp op = RasterOp::Copy);
// As Blit, skipping source pixels of the key colour.
void BlitColorKey(Image& dst, std::int32_t dx, std::int32_t dy, const Image& src, std::int32_t sx, std::int32_t sy,
                  std::int32_t w, std::int32_t h, Color key);
// Nearest-pixel scaling of a source rectangle onto a destination rectangle, clipped
// to dst (and to the clip rectangle); source pixels outside src are not drawn.
void StretchBlit(Image& dst, const Rect& to, const Image& src, const Rect& from);
void StretchBlit(Image& dst, const Rect& to, const Image& src, const Rect& from, const Rect& clip);
// As StretchBlit, skipping source pixels of the key colour.
void StretchBlitColorKey(Image& dst, const Rect& to, const Image& src, const Rect& from, Color key, const Rect& clip);
// White where the source has the key colour, black elsewhere.
Image MaskFromColorKey(const Image& src, Color key);

} // namespace platform
