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
    // An image's own record: 32 bits per pixel, or all zeros when it is empty.
    BitmapInfo Info() const { return IsEmpty() ? BitmapInfo{} : BitmapInfo{width, height, 32}; }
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
    std::vector<std::uint32_t> pixels;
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
