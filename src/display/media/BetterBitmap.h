#pragma once
// The program's bitmaps: 32-bit images that record their depth, loaded from
// bitmap files or BMP data, written back as BMP data, and made for drawing
// into; with the bitmap functions that draw, stretch, shrink and read them.
#include "display/media/DIB.h"

#include "platform/dc.h"
#include "platform/image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ByteBuffer;

class BetterBitmap : public platform::Image {
public:
    BetterBitmap() = default;

    // Loads a bitmap file; a relative path is taken below the working directory,
    // its names matched without regard to letter case ("\" accepted). The bitmap
    // takes the screen's depth. False, and nothing attached, when the file
    // cannot be read as a bitmap.
    bool LoadFromFile(const std::string& path);
    // The whole file LoadFromFile would read for the path; none when it reads none.
    static std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);
    // Reads BMP data of 16, 24 or 32 bits a pixel (uncompressed) from the
    // buffer's read position, passing over a larger header or a colour table.
    // Every size is checked against what the buffer holds before anything is
    // made; false, with the bitmap unchanged, when the data is refused.
    bool LoadFromBMPData(ByteBuffer& buffer);
    // Appends the bitmap as a BMP file: the 54 bytes of headers, no colour
    // table, rows bottom-up at the bitmap's depth (16, 24 or 32). False, nothing
    // appended, for an empty bitmap or one of fewer bits.
    bool WriteBMPData(ByteBuffer& buffer) const;
    // The BMP data written in one go over the file ("\" accepted), which holds
    // either the old or the new bytes.
    bool SaveToFile(const std::string& path) const;
};

// Gives an empty bitmap a new picture of the given size (black at first) at the
// depth the device context reports. False, leaving the bitmap as it was, when
// it already holds a picture or the size is not one a bitmap can have.
bool CreateScreenCompatibleBitmap(platform::Image& bitmap, platform::DeviceContext& dc, std::int32_t width,
                                  std::int32_t height);
// The whole bitmap at (x, y), through a memory context; false when nothing could be copied.
bool DrawBitmap(platform::DeviceContext& dc, const platform::Image& bitmap, std::int32_t x, std::int32_t y);
// The whole bitmap stretched over the rectangle.
bool StretchBitmap(platform::DeviceContext& dc, const platform::Image& bitmap, const platform::Rect& rect);
// The bitmap as 24-bit rows, bottom row first, and their header (positive height).
void GetBitmapBits24(platform::DeviceContext& dc, const platform::Image& bitmap, DIBHeader& header,
                     std::vector<std::uint8_t>& bits);
// Makes target a width x height bitmap of box averages of the source. A target
// pixel whose source box is empty (a target larger than the source) takes the
// source pixel where the box starts. False when the source is empty or the size
// is not one a bitmap can have.
bool ShrinkBitmap(const platform::Image& source, std::int32_t width, std::int32_t height, BetterBitmap& target);

// Selects a stock pen or brush (platform::StockObject) for its lifetime and then
// the one before back.
class SelectedStockObject {
public:
    SelectedStockObject(platform::DeviceContext& dc, int index);
    SelectedStockObject(const SelectedStockObject&) = delete;
    SelectedStockObject& operator=(const SelectedStockObject&) = delete;
    ~SelectedStockObject();

private:
    platform::DeviceContext& dc;
    platform::Pen pen;
    platform::Brush brush;
};

// Selects a pen for its lifetime and then the one before back.
class SelectedPen {
public:
    SelectedPen(platform::DeviceContext& dc, platform::PenStyle style, std::int32_t width, platform::Color colour);
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;
    ~SelectedPen();

private:
    platform::DeviceContext& dc;
    platform::Pen previous;
};
