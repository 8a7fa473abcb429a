/*
 * Moves pictures between BMP files, BMP bytes in a ByteBuffer and the platform's 32-bit images,
 * and draws or shrinks them. PackRow and UnpackRow do the conversion between pixel words and file
 * rows, while their callers handle row order and padding. Loading and shrinking build the result
 * in a local bitmap, sized by CreateScreenCompatibleBitmap where the depth must follow a device,
 * and move it into place last, so a failure leaves the destination unchanged. The two classes at
 * the end save a device context's pen or brush on construction and put it back on destruction.
 */
#include "display/media/BetterBitmap.h"

#include "display/media/ByteBuffer.h"

#include "platform/system.h"

#include <optional>

namespace {

constexpr std::uint16_t kSignature = 0x4D42; // "BM"
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kHeadersSize = kFileHeaderSize + DIBHeader::kSize;

// Puts the value together byte by byte, lowest first, so neither the alignment of the pointer nor
// the byte order of the machine matters. Four readable bytes are required.
std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One row of pixel words at a depth of 16, 24 or 32 bits.
void PackRow(const std::uint32_t* from, std::int32_t width, std::uint16_t bpp, std::uint8_t* to)
{
    // Writes the pixels and no row padding; the caller supplies a row of full stride and clears it
    // beforehand.
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t w = from[x];
        if (bpp == 16) {
            const std::uint16_t v = platform::Pack555(w);
            *to++ = static_cast<std::uint8_t>(v);
            *to++ = static_cast<std::uint8_t>(v >> 8);
            continue;
        }
        *to++ = static_cast<std::uint8_t>(w);
        *to++ = static_cast<std::uint8_t>(w >> 8);
        *to++ = static_cast<std::uint8_t>(w >> 16);
        // The fourth byte is written as 0, so whatever the top byte of the word held is not kept.
        if (bpp == 32)
            *to++ = 0;
    }
}

// The reverse of PackRow: bytes 33 22 11 (hex) become the word 00112233. The fourth byte of a
// 32-bit pixel is skipped, not taken over as alpha.
void UnpackRow(const std::uint8_t* from, std::int32_t width, std::uint16_t bpp, std::uint32_t* to)
{
    for (std::int32_t x = 0; x < width; ++x) {
        if (bpp == 16) {
            to[x] = platform::Expand555(static_cast<std::uint16_t>(from[0] | (from[1] << 8)));
            from += 2;
            continue;
        }
        to[x] = (static_cast<std::uint32_t>(from[2]) << 16) | (static_cast<std::uint32_t>(from[1]) << 8) | from[0];
        from += bpp / 8;
    }
}

} // namespace

namespace {

std::optional<std::string> FindBitmapFile(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    // A path that starts with a separator is only converted and not searched for, so its letter
    // case has to match where the file system cares, and a missing file shows up when it is read.
    if (platform::IsPathSeparator(path.front()))
        return platform::ToNativePath(path);
    return platform::FindCaseInsensitive(".", path);
}

} // namespace

bool BetterBitmap::LoadFromFile(const std::string& path)
{
    const std::optional<std::string> found = FindBitmapFile(path);
    if (!found)
        return false;
    try {
        // ReadBmpFile reports bad data by throwing ImageError, which becomes a plain false here;
        // exceptions of other types pass through to the caller.
        platform::Image picture = platform::ReadBmpFile(*found);
        if (picture.IsEmpty())
            return false;
        // The reader returns the base class, so the assignment goes through the base part of this
        // object. It comes after the checks, so a failed load keeps the earlier picture.
        static_cast<platform::Image&>(*this) = std::move(picture);
        return true;
    } catch (const platform::ImageError&) {
        return false;
    }
}

std::optional<std::vector<std::uint8_t>> BetterBitmap::ReadFileBytes(const std::string& path)
{
    const std::optional<std::string> found = FindBitmapFile(path);
    if (!found)
        return std::nullopt;
    // the cap of the bitmap reader's own read
    const std::size_t cap = static_cast<std::size_t>(platform::kMaxImageSide) * platform::kMaxImageSide * 4 + 4096;
    return platform::ReadWholeFile(*found, cap);
}

// Takes the parts in file order: file header, info header, the gap up to the pixels, then the
// pixels. Nothing puts the read position back on a refusal, so a caller that wants to try again
// must do so itself.
bool BetterBitmap::LoadFromBMPData(ByteBuffer& buffer)
{
    const std::uint8_t* file = buffer.Take(kFileHeaderSize);
    if (!file || (file[0] | (file[1] << 8)) != kSignature)
        return false;
    const std::uint32_t fileSize = U32(file + 2);
    const std::uint32_t pixelOffset = U32(file + 10);
    const std::uint8_t* info = buffer.Take(DIBHeader::kSize);
    if (!info)
        return false;
    DIBHeader header = DIBHeader::Read(info);
    header.size = DIBHeader::kSize;
    header.clrUsed = 0;
    header.clrImportant = 0;
    // palette formats are not read; other depths and compressed rows are not rows we can set
    if (header.bitCount <= 15 || (header.bitCount != 16 && header.bitCount != 24 && header.bitCount != 32) ||
        header.compression != 0)
        return false;
    // The sizes come from outside: each is checked before anything is made.
    const std::int64_t rows = header.height < 0 ? -static_cast<std::int64_t>(header.height) : header.height;
    // The height was widened to 64 bits before its sign was turned, because the lowest 32-bit
    // value has no positive counterpart in 32 bits.
    if (header.width <= 0 || header.width > platform::kMaxImageSide || rows == 0 || rows > platform::kMaxImageSide)
        return false;
    // Skips whatever lies between the headers and the pixels. An offset equal to kHeadersSize asks
    // for zero bytes, and the data then passes only if Take(0) returns a non-null pointer.
    if (pixelOffset < kHeadersSize || !buffer.Take(pixelOffset - kHeadersSize))
        return false;
    // Without this test the unsigned subtraction below would wrap to a huge block size.
    if (fileSize < pixelOffset)
        return false;
    // The block runs to the end given by the file header, so bytes after the rows but within that
    // size are consumed too, and anything later stays in the buffer.
    const std::uint32_t blockSize = fileSize - pixelOffset;
    const std::uint8_t* pixels = buffer.Take(blockSize);
    // BMP rows are padded to a multiple of four bytes: five 24-bit pixels take 16 bytes, not 15.
    const std::int32_t stride = platform::SectionBits::StrideFor(header.width, header.bitCount);
    if (!pixels || blockSize < static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(rows))
        return false;

    BetterBitmap bitmap;
    platform::DeviceContext screen;
    // The new bitmap gets the depth of the screen context, whatever depth the data had; the rows
    // are expanded to full words in either case.
    if (!CreateScreenCompatibleBitmap(bitmap, screen, header.width, static_cast<std::int32_t>(rows)))
        return false;
    const bool topDown = header.height < 0;
    for (std::int64_t row = 0; row < rows; ++row) {
        // A positive height means the bottom row comes first: of 3 rows, file row 0 goes to y = 2.
        // A negative height marks rows stored from the top.
        const std::int32_t y = static_cast<std::int32_t>(topDown ? row : rows - 1 - row);
        UnpackRow(pixels + row * stride, header.width, header.bitCount, bitmap.Row(y));
    }
    *this = std::move(bitmap);
    return true;
}

bool BetterBitmap::WriteBMPData(ByteBuffer& buffer) const
{
    const std::uint16_t bpp = Depth();
    // Tested before the first Append, so a refusal adds nothing to the buffer.
    if (IsEmpty() || bpp < 16)
        return false;
    DIBHeader header;
    header.width = Width();
    header.height = Height();
    header.planes = 1;
    header.bitCount = bpp;
    const std::int32_t stride = platform::SectionBits::StrideFor(Width(), bpp);
    header.sizeImage = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(Height());

    std::uint8_t headers[kHeadersSize] = {};
    headers[0] = 'B';
    headers[1] = 'M';
    // Padding counts towards the size: a 5 x 2 bitmap of 24 bits has a stride of 16, 32 bytes of
    // pixels and a file size of 86.
    const std::uint32_t fileSize = kHeadersSize + header.sizeImage;
    // Both numbers are stored lowest byte first, the file size at offset 2 and the start of the
    // pixels at offset 10, where LoadFromBMPData reads them.
    for (int i = 0; i < 4; ++i) {
        headers[2 + i] = static_cast<std::uint8_t>(fileSize >> (8 * i));
        headers[10 + i] = static_cast<std::uint8_t>(kHeadersSize >> (8 * i));
    }
    header.Write(headers + kFileHeaderSize);
    buffer.Append(headers, kHeadersSize);
    // One row buffer serves all rows. PackRow does not reach the padding at its end, which
    // therefore stays zero.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride), 0);
    // Runs from the last row up, as the positive height in the header promises.
    for (std::int32_t y = Height() - 1; y >= 0; --y) {
        PackRow(Row(y), Width(), bpp, row.data());
        buffer.Append(row.data(), static_cast<std::uint32_t>(stride));
    }
    return true;
}

bool BetterBitmap::SaveToFile(const std::string& path) const
{
    ByteBuffer buffer;
    // The file is composed in memory first, so a bitmap that cannot be written leaves the existing
    // file alone.
    if (!WriteBMPData(buffer))
        return false;
    const std::vector<std::uint8_t> bytes(buffer.Data(), buffer.Data() + buffer.Size());
    return platform::ReplaceFileAtomically(platform::ToNativePath(path), bytes);
}

bool CreateScreenCompatibleBitmap(platform::Image& bitmap, platform::DeviceContext& dc, std::int32_t width,
                                  std::int32_t height)
{
    if (!bitmap.IsEmpty() || width <= 0 || height <= 0 || width > platform::kMaxImageSide ||
        height > platform::kMaxImageSide)
        return false;
    // A fresh memory context holds a monochrome bitmap, and a bitmap made like
    // the one selected would be monochrome too: select one of the device's depth
    // for the making.
    platform::Image probe(1, 1);
    probe.SetDepth(dc.GetDeviceBitsPerPixel());
    const platform::DrawSurface previous = dc.Select(probe);
    platform::Image made(width, height);
    made.SetDepth(dc.GetSurface().Depth());
    // The earlier surface goes back before probe is destroyed at the end of the function;
    // otherwise the context would be left with a bitmap that is gone.
    dc.Select(previous);
    bitmap = std::move(made);
    return true;
}

bool DrawBitmap(platform::DeviceContext& dc, const platform::Image& bitmap, std::int32_t x, std::int32_t y)
{
    platform::DeviceContext memory;
    // Select takes a non-const image, hence the cast; the bitmap serves only as the source of the
    // copy below.
    const platform::DrawSurface previous = memory.Select(const_cast<platform::Image&>(bitmap));
    const bool copied = dc.BitBlt(x, y, bitmap.Width(), bitmap.Height(), memory, 0, 0, platform::RasterOp::Copy);
    memory.Select(previous);
    return copied;
}

bool StretchBitmap(platform::DeviceContext& dc, const platform::Image& bitmap, const platform::Rect& rect)
{
    if (bitmap.IsEmpty())
        return false;
    // The outcome of the stretch is not passed on: true means that there was a bitmap to draw.
    dc.StretchBlt(rect, bitmap, bitmap.Bounds());
    return true;
}

void GetBitmapBits24(platform::DeviceContext&, const platform::Image& bitmap, DIBHeader& header,
                     std::vector<std::uint8_t>& bits)
{
    header = DIBHeader{};
    header.width = bitmap.Width();
    header.height = bitmap.Height();
    header.planes = 1;
    header.bitCount = 24;
    const std::int32_t stride = platform::SectionBits::StrideFor(bitmap.Width(), 24);
    header.sizeImage = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(bitmap.Height());
    // Clears the whole block first, so the padding bytes at the row ends are zero.
    bits.assign(header.sizeImage, 0);
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        PackRow(bitmap.Row(bitmap.Height() - 1 - y), bitmap.Width(), 24,
                bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride));
}

bool ShrinkBitmap(const platform::Image& source, std::int32_t width, std::int32_t height, BetterBitmap& target)
{
    if (source.IsEmpty() || width <= 0 || height <= 0 || width > platform::kMaxImageSide ||
        height > platform::kMaxImageSide)
        return false;
    platform::DeviceContext memory;
    DIBHeader header;
    std::vector<std::uint8_t> from;
    GetBitmapBits24(memory, source, header, from);
    const std::int64_t W = source.Width(), H = source.Height();
    const std::int32_t fromStride = platform::SectionBits::StrideFor(source.Width(), 24);
    const std::int32_t toStride = platform::SectionBits::StrideFor(width, 24);
    std::vector<std::uint8_t> to(static_cast<std::size_t>(toStride) * static_cast<std::size_t>(height), 0);
    for (std::int32_t i = 0; i < height; ++i) {
        // Box edges are whole source pixels. Going from 5 columns to 2, the boxes are 0..2 and
        // 2..5, so each source pixel falls into exactly one box. Rows count from the bottom here,
        // in the source bytes as in the target bytes. The 64-bit products leave room for large
        // sides.
        const std::int64_t top = i * H / height, bottom = (i + 1) * H / height;
        std::uint8_t* out = to.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(toStride);
        for (std::int32_t j = 0; j < width; ++j, out += 3) {
            const std::int64_t left = j * W / width, right = (j + 1) * W / width;
            std::uint64_t sum[3] = {0, 0, 0};
            std::uint64_t count = 0;
            for (std::int64_t r = top; r < bottom; ++r) {
                const std::uint8_t* p = from.data() + r * fromStride + left * 3;
                for (std::int64_t c = left; c < right; ++c, p += 3) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
                count += static_cast<std::uint64_t>(right - left);
            }
            // Enlarging 2 columns to 4, the first box runs from 0 to 0 and would divide by zero
            // below. Its start is still a valid pixel, as i < height and j < width.
            if (count == 0) {
                // an empty box (a target larger than the source) takes the pixel where it starts
                const std::uint8_t* p = from.data() + top * fromStride + left * 3;
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
                continue;
            }
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<std::uint8_t>(sum[k] / count);
        }
    }
    BetterBitmap made;
    if (!CreateScreenCompatibleBitmap(made, memory, width, height))
        return false;
    // The averaged rows are bottom-up, so row 0 goes to the last row of the bitmap.
    for (std::int32_t i = 0; i < height; ++i)
        UnpackRow(to.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(toStride), width, 24,
                  made.Row(height - 1 - i));
    // The source has been read completely by now, so it may be the same object as the target.
    target = std::move(made);
    return true;
}

namespace {

// The default covers WHITE_BRUSH, which has no case of its own; the constructor below passes solid
// brushes only.
platform::Color StockGrey(int index)
{
    switch (index) {
    case platform::LTGRAY_BRUSH: return platform::RGB(192, 192, 192);
    case platform::GRAY_BRUSH: return platform::RGB(128, 128, 128);
    case platform::DKGRAY_BRUSH: return platform::RGB(64, 64, 64);
    case platform::BLACK_BRUSH: return platform::RGB(0, 0, 0);
    default: return platform::RGB(255, 255, 255);
    }
}

} // namespace

// Pen and brush are both saved before the switch changes either one. The context is held by
// reference and must outlive this object. An unknown index selects nothing.
SelectedStockObject::SelectedStockObject(platform::DeviceContext& d, int index)
    : dc(d), pen(d.GetPen()), brush(d.GetBrush())
{
    switch (index) {
    case platform::WHITE_BRUSH:
    case platform::LTGRAY_BRUSH:
    case platform::GRAY_BRUSH:
    case platform::DKGRAY_BRUSH:
    case platform::BLACK_BRUSH: dc.SelectBrush({platform::BrushStyle::Solid, StockGrey(index)}); break;
    case platform::NULL_BRUSH: dc.SelectBrush({platform::BrushStyle::Null, 0}); break;
    case platform::WHITE_PEN: dc.SelectPen({platform::PenStyle::Solid, 0, platform::RGB(255, 255, 255)}); break;
    case platform::BLACK_PEN: dc.SelectPen({platform::PenStyle::Solid, 0, platform::RGB(0, 0, 0)}); break;
    case platform::NULL_PEN: dc.SelectPen({platform::PenStyle::Null, 0, 0}); break;
    default: break;
    }
}

// Restores both, whichever was changed, so a pen or brush selected by other code in the meantime
// is undone too. Nested objects unwind correctly because locals are destroyed in reverse order.
SelectedStockObject::~SelectedStockObject()
{
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
}

// The earlier pen is copied in the initialiser list, before the new one is selected; the brush is
// not touched.
SelectedPen::SelectedPen(platform::DeviceContext& d, platform::PenStyle style, std::int32_t width,
                         platform::Color colour)
    : dc(d), previous(d.GetPen())
{
    dc.SelectPen({style, width, colour});
}

SelectedPen::~SelectedPen() { dc.SelectPen(previous); }
