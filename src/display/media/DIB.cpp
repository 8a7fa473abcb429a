/*
 * Builds zeroed top-down pixel rows and converts their 40-byte header to and from little-endian
 * bytes. Both Create methods first let Describe check the request and set the header, size and
 * stride, then allocate from those fields and point bits at the result. Filling from a bitmap
 * creates the rows first and then writes them pixel by pixel through the view that GetBitmap
 * returns.
 */
#include "display/media/DIB.h"

namespace {

std::uint32_t DibU32(const std::uint8_t* p)
{
    // Widened before shifting: a top byte of 0x80 or more, shifted by 24 as an int, would not fit
    // its positive range.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace

DIBHeader DIBHeader::Read(const std::uint8_t* b)
{
    DIBHeader h;
    h.size = DibU32(b);
    h.width = static_cast<std::int32_t>(DibU32(b + 4));
    h.height = static_cast<std::int32_t>(DibU32(b + 8));
    h.planes = U16(b + 12);
    h.bitCount = U16(b + 14);
    h.compression = DibU32(b + 16);
    h.sizeImage = DibU32(b + 20);
    h.xPelsPerMeter = static_cast<std::int32_t>(DibU32(b + 24));
    h.yPelsPerMeter = static_cast<std::int32_t>(DibU32(b + 28));
    h.clrUsed = DibU32(b + 32);
    h.clrImportant = DibU32(b + 36);
    return h;
}

void DIBHeader::Write(std::uint8_t* b) const
{
    Put32(b, size);
    Put32(b + 4, static_cast<std::uint32_t>(width));
    Put32(b + 8, static_cast<std::uint32_t>(height));
    Put16(b + 12, planes);
    Put16(b + 14, bitCount);
    Put32(b + 16, compression);
    Put32(b + 20, sizeImage);
    Put32(b + 24, static_cast<std::uint32_t>(xPelsPerMeter));
    Put32(b + 28, static_cast<std::uint32_t>(yPelsPerMeter));
    Put32(b + 32, clrUsed);
    Put32(b + 36, clrImportant);
}

bool DIB::Describe(std::int32_t w, std::int32_t h, std::uint16_t bpp)
{
    // Checked before any field is written, so a refusal leaves the former rows and their
    // description in step.
    if ((bpp != 1 && bpp != 16 && bpp != 24 && bpp != 32) || w <= 0 || h <= 0 || w > platform::kMaxImageSide ||
        h > platform::kMaxImageSide)
        return false;
    header = DIBInfo{};
    header.header.width = w;
    header.header.height = -h; // rows run top-down
    header.header.planes = 1;
    header.header.bitCount = bpp;
    width = w;
    height = h;
    stride = platform::SectionBits::StrideFor(w, bpp);
    return true;
}

bool DIB::Create(std::int32_t w, std::int32_t h, std::uint16_t bpp)
{
    if (!Describe(w, h, bpp))
        return false;
    memory.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    bits = memory.data();
    return true;
}

// The rows belong to section, which is freed before the base part is destroyed; clearing bits
// keeps the base from holding a dangling pointer.
DIBSection::~DIBSection() { bits = nullptr; }

// This hides the base method and does not override it: a call through a DIB reference would put
// the rows in the base's memory.
bool DIBSection::Create(std::int32_t w, std::int32_t h, std::uint16_t bpp)
{
    if (!Describe(w, h, bpp))
        return false;
    section.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    bits = section.data();
    return true;
}

bool DIBSection::CopyFromBitmap(std::uint16_t bpp, const platform::Image& bitmap)
{
    if (bitmap.IsEmpty() || !Create(bitmap.Width(), bitmap.Height(), bpp))
        return false;
    platform::SectionBits rows = GetBitmap();
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint32_t* from = bitmap.Row(y);
        for (std::int32_t x = 0; x < width; ++x)
            rows.SetPixelWord(x, y, from[x]);
    }
    return true;
}

// The view borrows the rows, so another Create or the end of the section can leave its pointer
// stale. It gets the positive height, not the header's negated one.
platform::SectionBits DIBSection::GetBitmap() const
{
    return {bits, width, height, stride, header.header.bitCount};
}
