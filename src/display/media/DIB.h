#pragma once
// Device-independent pixel rows: top row first, each row padded to a multiple
// of 4 bytes, at 1, 16 (5-5-5), 24 or 32 bits a pixel. A DIB keeps them in plain
// memory; a DIBSection's can also be selected into a device context.
#include "platform/image.h"

#include <cstdint>
#include <vector>

// The 40-byte header of device-independent rows as BMP data holds it.
struct DIBHeader {
    static constexpr std::uint32_t kSize = 40;
    std::uint32_t size = kSize;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;

    // Little-endian, kSize bytes.
    static DIBHeader Read(const std::uint8_t* bytes);
    void Write(std::uint8_t* bytes) const;
};

// The header with its one colour entry.
struct DIBInfo {
    DIBHeader header;
    std::uint32_t colours[1] = {};
};

class DIB {
public:
    DIB() = default;
    DIB(const DIB&) = delete;
    DIB& operator=(const DIB&) = delete;
    virtual ~DIB() = default;

    // Rows of the size and depth (1, 16, 24 or 32 bits), all zero, the header
    // holding the negated height of top-down rows. False, nothing changed, for
    // another depth or a size no bitmap can have.
    bool Create(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel);
    // Row 0 is the top row.
    std::uint8_t* GetRow(std::int32_t row) { return bits + static_cast<std::ptrdiff_t>(row) * stride; }
    const std::uint8_t* GetRow(std::int32_t row) const { return bits + static_cast<std::ptrdiff_t>(row) * stride; }

    bool HasBits() const { return bits != nullptr; }
    const DIBInfo& GetHeader() const { return header; }
    std::int32_t GetWidth() const { return width; }
    std::int32_t GetHeight() const { return height; }
    std::int32_t GetStride() const { return stride; }
    std::uint16_t GetBitsPerPixel() const { return header.header.bitCount; }

protected:
    // Fills the header and the size fields; false for a depth or size it cannot hold.
    bool Describe(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel);

    DIBInfo header;
    std::uint8_t* bits = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;

private:
    std::vector<std::uint8_t> memory;
};

class DIBSection : public DIB {
public:
    ~DIBSection() override;

    // As DIB::Create, the rows in the section's own memory.
    bool Create(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel);
    // The bitmap's size and pixels at the depth, top row first (a monochrome
    // bitmap's black and white as they are, colours narrowed to the depth).
    // False when the bitmap has no pixels or the depth is not one a section has.
    bool CopyFromBitmap(std::uint16_t bitsPerPixel, const platform::Image& bitmap);
    // The section as a device context selects it.
    platform::SectionBits GetBitmap() const;

private:
    std::vector<std::uint8_t> section;
};
