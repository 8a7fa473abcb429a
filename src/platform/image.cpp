/*
 * Holds pictures as rows of 32-bit words, moves them in and out of BMP and PNG files, and copies
 * blocks between them. A BMP goes through checked little-endian reads, then header, masks and
 * palette, and only then into an Image, so damaged data is refused before pixels are decoded. The
 * writers flatten any image to 24-bit colour whatever depth it stands for. The copying functions
 * first cut their block to both images and then work on raw row pointers without further checks.
 * Colour keys are compared as whole words, which relies on the top byte of each pixel being zero.
 */
#include "platform/image.h"

#include "platform/system.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

// Zero sides are accepted and give an empty image. The limit is tested before the members are set,
// and it keeps the product of the sides at 16384 * 16384 words at most, or 1 GiB.
Image::Image(std::int32_t w, std::int32_t h, Color fill)
{
    if (w < 0 || h < 0 || w > kMaxImageSide || h > kMaxImageSide)
        throw ImageError("image size out of range");
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), ColorToPixel(fill));
}

std::uint32_t Image::GetPixelWord(std::int32_t x, std::int32_t y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return Row(y)[x];
}

void Image::SetPixelWord(std::int32_t x, std::int32_t y, std::uint32_t word)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    // The top byte is cleared because the colour-key functions compare whole words with
    // ColorToPixel, whose top byte is zero. The depth is not applied here, so a monochrome image
    // stores the word as given.
    Row(y)[x] = word & 0x00FFFFFFu;
}

// Going to 1 bit rewrites the pixels and loses their colours; setting a higher depth afterwards
// does not bring them back. The other depths change only the recorded number.
bool Image::SetDepth(std::uint16_t bitsPerPixel)
{
    if (bitsPerPixel != 1 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    depth = bitsPerPixel;
    if (depth == 1)
        for (std::uint32_t& p : pixels)
            p = NearestMono(p);
    return true;
}

std::uint32_t SectionBits::GetPixelWord(std::int32_t x, std::int32_t y) const
{
    if (IsEmpty() || x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
    switch (bitsPerPixel) {
    // The leftmost pixel sits in the highest bit. For x = 10 this takes byte 1 and shifts it right
    // by 7 - 2 = 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0x00FFFFFFu : 0u;
    case 16: return Expand555(static_cast<std::uint16_t>(row[2 * x] | (row[2 * x + 1] << 8)));
    case 24:
        row += 3 * x;
        return (static_cast<std::uint32_t>(row[2]) << 16) | (static_cast<std::uint32_t>(row[1]) << 8) | row[0];
    case 32:
        row += 4 * x;
        return (static_cast<std::uint32_t>(row[2]) << 16) | (static_cast<std::uint32_t>(row[1]) << 8) | row[0];
    default: return 0;
    }
}

// Gives what a SetPixelWord followed by a GetPixelWord would return, without touching the bits. At
// 16 bits a channel of 100 packs to 12 and widens to (12 << 3) | (12 >> 2) = 99, so colours must
// go through here before they are compared with pixels read from the section.
std::uint32_t SectionBits::Quantise(std::uint32_t word) const
{
    word &= 0x00FFFFFFu;
    switch (bitsPerPixel) {
    case 1: return NearestMono(word);
    case 16: return Expand555(Pack555(word));
    default: return word;
    }
}

void SectionBits::SetPixelWord(std::int32_t x, std::int32_t y, std::uint32_t word)
{
    if (IsEmpty() || x < 0 || y < 0 || x >= width || y >= height)
        return;
    std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
    switch (bitsPerPixel) {
    case 1: {
        // Eight pixels share the byte, so only this pixel's bit may be set or cleared. For x = 10
        // the mask is 0x20 in byte 1.
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
        if (NearestMono(word))
            row[x >> 3] |= bit;
        else
            row[x >> 3] &= static_cast<std::uint8_t>(~bit);
        break;
    }
    case 16: {
        // Packing drops the low three bits of each channel without rounding, and the bytes are
        // stored low first whatever the host's order.
        const std::uint16_t v = Pack555(word);
        row[2 * x] = static_cast<std::uint8_t>(v);
        row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        break;
    }
    case 24:
    case 32: {
        // Both depths begin with blue, green and red and differ only in the step, 3 or 4 bytes.
        // The fourth byte is written as zero so that no old value stays in it.
        std::uint8_t* p = row + (bitsPerPixel / 8) * x;
        p[0] = static_cast<std::uint8_t>(word);
        p[1] = static_cast<std::uint8_t>(word >> 8);
        p[2] = static_cast<std::uint8_t>(word >> 16);
        if (bitsPerPixel == 32)
            p[3] = 0;
        break;
    }
    default: break;
    }
}

void Image::Fill(const Rect& r, Color c)
{
    // Row does no range check, so the rectangle has to be cut to the image before any pointer is
    // formed.
    Rect clip = r.Intersect(Bounds());
    std::uint32_t word = ColorToPixel(c);
    for (std::int32_t y = clip.top; y < clip.bottom; ++y)
        std::fill(Row(y) + clip.left, Row(y) + clip.right, word);
}

// ---- BMP ----

namespace {

// Reads little-endian numbers at absolute file offsets and throws ImageError when they run past
// the end. It keeps only a reference, so the byte vector must outlive it.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& b) : bytes(b) {}
    void Need(std::uint64_t offset, std::uint64_t count, const char* what) const
    {
        // The count is compared with what remains after the offset, not added to it, so a huge
        // offset from a damaged header cannot wrap round and pass.
        if (offset > bytes.size() || count > bytes.size() - offset)
            throw ImageError(std::string("BMP file is truncated: ") + what);
    }
    std::uint16_t U16(std::size_t at) const
    {
        Need(at, 2, "header");
        return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    std::uint32_t U32(std::size_t at) const
    {
        Need(at, 4, "header");
        return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    const std::vector<std::uint8_t>& bytes;
};

// One colour channel of a bit-field pixel, widened to 8 bits. The mask 0x7C00 gives shift 10 and
// max 31, so a field of 31 becomes 255 and a field of 16 becomes 16 * 255 / 31 = 131.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        // A zero mask keeps shift and max at 0: it has 32 trailing zeros, and shifting a 32-bit
        // word by that much is undefined. Get then returns 0 for the channel instead of dividing
        // by zero.
        if (m) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    std::uint32_t Get(std::uint32_t v) const
    {
        if (!max)
            return 0;
        return ((v & mask) >> shift) * 255u / max;
    }
};

bool IsContiguous(std::uint32_t mask)
{
    if (!mask)
        return true;
    std::uint32_t m = mask >> std::countr_zero(mask);
    // A single run of ones moved down to bit 0 is one less than a power of two. 0x7C00 becomes 31,
    // and 31 & 32 is 0; a mask of 5 has a gap, and 5 & 6 is 4. A zero mask passes and means the
    // channel is absent.
    return (m & (m + 1)) == 0;
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

Image ReadBmp(const std::vector<std::uint8_t>& bytes)
{
    Reader r(bytes);
    r.Need(0, 14, "file header");
    if (bytes[0] != 'B' || bytes[1] != 'M')
        throw ImageError("not a BMP file");
    std::uint32_t pixelOffset = r.U32(10);
    std::uint32_t headerSize = r.U32(14);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        throw ImageError("BMP header size is not supported");
    // The size field was read on its own; now the whole header it promises must be present.
    r.Need(14, headerSize, "info header");

    std::int64_t width, height;
    std::uint32_t planes, bpp, compression = 0, colorsUsed = 0;
    bool core = headerSize == 12;
    // The 12-byte header has unsigned 16-bit sides and neither a compression nor a colour count
    // field, so it is always bottom-up and uncompressed.
    if (core) {
        width = r.U16(18);
        height = r.U16(20);
        planes = r.U16(22);
        bpp = r.U16(24);
    } else {
        width = r.I32(18);
        height = r.I32(22);
        planes = r.U16(26);
        bpp = r.U16(28);
        compression = r.U32(30);
        colorsUsed = r.U32(46);
    }
    if (planes != 1)
        throw ImageError("BMP plane count is not 1");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        throw ImageError("BMP bit depth is not supported");
    bool topDown = height < 0;
    // A negative height marks rows stored top first. The value is held in 64 bits, so even the
    // lowest 32-bit height can be negated.
    if (topDown)
        height = -height;
    // Tested after the sign is removed, so one limit serves both row orders. The row size
    // arithmetic and the allocation below depend on it.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        throw ImageError("BMP size is out of range");

    std::size_t afterHeader = 14 + headerSize;
    Channel red, green, blue;
    if (compression == 3) {
        if (bpp != 16 && bpp != 32)
            throw ImageError("BMP bit fields need 16 or 32 bits per pixel");
        std::size_t maskAt = 14 + 40;
        // The masks start at offset 54 in either case. After a 40-byte header they are 12 extra
        // bytes that push the palette position on; in the longer headers they are part of the
        // header and already counted.
        if (headerSize == 40)
            afterHeader += 12;
        r.Need(maskAt, 12, "colour masks");
        std::uint32_t m[3] = {r.U32(maskAt), r.U32(maskAt + 4), r.U32(maskAt + 8)};
        for (std::uint32_t mask : m)
            if (!IsContiguous(mask))
                throw ImageError("BMP colour mask is not contiguous");
        red = Channel(m[0]);
        green = Channel(m[1]);
        blue = Channel(m[2]);
    } else if (compression != 0) {
        throw ImageError("BMP compression is not supported");
    } else if (bpp == 16) {
        red = Channel(0x7C00);
        green = Channel(0x03E0);
        blue = Channel(0x001F);
    }

    std::vector<std::uint32_t> palette;
    if (bpp <= 8) {
        std::uint32_t most = 1u << bpp;
        // A count of zero means the full palette for the depth, 16 entries at 4 bits. A shorter
        // palette is allowed, which is why the pixel loop checks each index.
        std::uint32_t count = colorsUsed ? colorsUsed : most;
        if (count > most)
            throw ImageError("BMP palette is larger than its bit depth allows");
        // Entries are blue, green, red, with a fourth unused byte except after the 12-byte header.
        std::size_t entry = core ? 3 : 4;
        r.Need(afterHeader, static_cast<std::uint64_t>(count) * entry, "palette");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* p = bytes.data() + afterHeader + i * entry;
            palette.push_back((static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0]);
        }
    }

    // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12
    // bytes.
    std::uint64_t rowBytes = ((static_cast<std::uint64_t>(width) * bpp + 31) / 32) * 4;
    // This one check covers every row with its padding, so the loop below reads from src without
    // checking again.
    r.Need(pixelOffset, rowBytes * static_cast<std::uint64_t>(height), "pixels");

    Image image(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    for (std::int64_t row = 0; row < height; ++row) {
        const std::uint8_t* src = bytes.data() + pixelOffset + row * rowBytes;
        std::int32_t y = static_cast<std::int32_t>(topDown ? row : height - 1 - row);
        std::uint32_t* dst = image.Row(y);
        for (std::int64_t x = 0; x < width; ++x) {
            std::uint32_t word;
            if (bpp <= 8) {
                std::uint64_t bit = static_cast<std::uint64_t>(x) * bpp;
                // Moves the pixel's bits to the bottom of the byte, leftmost pixel highest. At 4
                // bits, x = 5 starts at bit 20, so byte 2 is shifted by 8 - 4 - 4 = 0 and gives
                // its low half; x = 4 gives the high half.
                std::uint32_t index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                if (index >= palette.size())
                    throw ImageError("BMP pixel refers past the palette");
                word = palette[index];
            } else if (bpp == 24) {
                const std::uint8_t* p = src + x * 3;
                word = (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
            } else if (bpp == 16 || compression == 3) {
                const std::uint8_t* p = src + x * (bpp / 8);
                std::uint32_t v = bpp == 16 ? static_cast<std::uint32_t>(p[0] | (p[1] << 8))
                                            : static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                                  (static_cast<std::uint32_t>(p[2]) << 16) |
                                                  (static_cast<std::uint32_t>(p[3]) << 24);
                word = (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
            } else {
                const std::uint8_t* p = src + x * 4;
                word = (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
            }
            dst[x] = word;
        }
    }
    return image;
}

Image ReadBmpFile(const std::string& path)
{
    // a BMP of the largest accepted size at 32 bits, with headers and palette
    const std::size_t cap = static_cast<std::size_t>(kMaxImageSide) * kMaxImageSide * 4 + 4096;
    auto bytes = ReadWholeFile(path, cap);
    if (!bytes)
        throw ImageError("cannot read " + path);
    return ReadBmp(*bytes);
}

std::vector<std::uint8_t> WriteBmp(const Image& image)
{
    // The same padding rule as in ReadBmp. The 54 used below is the 14-byte file header plus the
    // 40-byte info header, and is also where the pixels start.
    std::uint32_t rowBytes = ((static_cast<std::uint32_t>(image.Width()) * 24 + 31) / 32) * 4;
    std::uint32_t dataSize = rowBytes * static_cast<std::uint32_t>(image.Height());
    std::vector<std::uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + dataSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(image.Width()));
    Put32(out, static_cast<std::uint32_t>(image.Height()));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, dataSize);
    Put32(out, 2835); // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The height is written as a positive number, which means bottom-up, so the last row must go
    // out first.
    for (std::int32_t y = image.Height() - 1; y >= 0; --y) {
        const std::uint32_t* row = image.Row(y);
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            out.push_back(static_cast<std::uint8_t>(row[x]));
            out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
            out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(image.Width()) * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

bool WriteBmpFile(const Image& image, const std::string& path)
{
    return ReplaceFileAtomically(path, WriteBmp(image));
}

// ---- PNG through Cairo ----

bool WritePngFile(const Image& image, const std::string& path)
{
    if (image.IsEmpty())
        return false;
    Image copy = image; // Cairo wants a mutable buffer
    // The surface borrows the copy's pixels and does not own them, so the copy has to live until
    // the surface is destroyed.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(copy.Data()),
                                                                   CAIRO_FORMAT_RGB24, copy.Width(), copy.Height(),
                                                                   copy.Stride());
    // Cairo reports failure through a surface in an error state, not a null pointer, so the
    // surface is destroyed on every path.
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
              cairo_surface_write_to_png(surface, ToNativePath(path).c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

Image ReadPngFile(const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(ToNativePath(path).c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw ImageError("cannot read PNG " + path);
    }
    // Pending drawing must be finished before the pixel memory is read directly.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image image;
    // The constructor throws when the picture is too large or memory runs out, and the surface
    // must be released before the exception goes on.
    try {
        image = Image(w, h);
    } catch (...) {
        cairo_surface_destroy(surface);
        throw;
    }
    for (int y = 0; y < h; ++y) {
        // Copied row by row because Cairo chooses its own stride, which need not equal the
        // image's.
        std::memcpy(image.Row(y), data + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(w) * 4);
        // alpha dropped: premultiplied pixels are the picture over black
        for (int x = 0; x < w; ++x)
            image.Row(y)[x] &= 0x00FFFFFFu;
    }
    cairo_surface_destroy(surface);
    return image;
}

// ---- blits ----

namespace {

// Clips a block against both images; false when nothing is left.
bool ClipBlock(const Image& dst, std::int32_t& dx, std::int32_t& dy, const Image& src, std::int32_t& sx,
               std::int32_t& sy, std::int32_t& w, std::int32_t& h)
{
    // Cutting a negative start moves the other image's start by the same amount, so the pixels
    // stay paired. With sx = -2, dx = 5 and w = 10 the result is sx = 0, dx = 7 and w = 8. The
    // destination is cut after the source and can only raise sx and sy, so neither turns negative
    // again. The arguments are changed even when the result is false.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    w = std::min({w, src.Width() - sx, dst.Width() - dx});
    h = std::min({h, src.Height() - sy, dst.Height() - dy});
    return w > 0 && h > 0;
}

} // namespace

void Blit(Image& dst, std::int32_t dx, std::int32_t dy, const Image& src, std::int32_t sx, std::int32_t sy, std::int32_t w,
          std::int32_t h, RasterOp op)
{
    if (!ClipBlock(dst, dx, dy, src, sx, sy, w, h))
        return;
    // a copy within one image must not read what it has already written
    Image temp;
    const Image* from = &src;
    // The whole source is copied, not just the block, so a blit within a large image costs a full
    // copy of it.
    if (&dst == &src) {
        temp = src;
        from = &temp;
    }
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint32_t* s = from->Row(sy + y) + sx;
        std::uint32_t* d = dst.Row(dy + y) + dx;
        switch (op) {
        case RasterOp::Copy: std::copy(s, s + w, d); break;
        case RasterOp::And:
            for (std::int32_t x = 0; x < w; ++x)
                d[x] &= s[x];
            break;
        case RasterOp::Or:
            for (std::int32_t x = 0; x < w; ++x)
                d[x] |= s[x];
            break;
        case RasterOp::Xor:
            for (std::int32_t x = 0; x < w; ++x)
                d[x] ^= s[x];
            break;
        }
    }
}

void BlitColorKey(Image& dst, std::int32_t dx, std::int32_t dy, const Image& src, std::int32_t sx, std::int32_t sy,
                  std::int32_t w, std::int32_t h, Color key)
{
    // Within a single image nothing is drawn; unlike Blit, no temporary copy is made.
    if (&dst == &src || !ClipBlock(dst, dx, dy, src, sx, sy, w, h))
        return;
    std::uint32_t k = ColorToPixel(key);
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint32_t* s = src.Row(sy + y) + sx;
        std::uint32_t* d = dst.Row(dy + y) + dx;
        for (std::int32_t x = 0; x < w; ++x)
            if (s[x] != k)
                d[x] = s[x];
    }
}

namespace {

// Walks the destination pixels and fetches the nearest source pixel for each, leaving it to put
// whether and how to store it. Source and destination must be different images, or nothing is
// drawn.
template <typename Put>
void Stretch(Image& dst, const Rect& to, const Image& src, const Rect& from, const Rect& clip, Put put)
{
    if (to.IsEmpty() || from.IsEmpty() || &dst == &src)
        return;
    Rect area = to.Intersect(clip).Intersect(dst.Bounds());
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        // The offset is measured from the full target rectangle, not the clipped area, so a clip
        // hides part of the picture without shifting it. Scaling 2 rows to 4 picks rows 0, 0, 1,
        // 1; scaling 4 to 2 picks 0 and 2. The product is taken in 64 bits to keep it from
        // overflowing.
        std::int64_t syy = from.top + (static_cast<std::int64_t>(y - to.top) * from.Height()) / to.Height();
        if (syy < 0 || syy >= src.Height())
            continue;
        const std::uint32_t* s = src.Row(static_cast<std::int32_t>(syy));
        std::uint32_t* d = dst.Row(y);
        for (std::int32_t x = area.left; x < area.right; ++x) {
            std::int64_t sxx = from.left + (static_cast<std::int64_t>(x - to.left) * from.Width()) / to.Width();
            if (sxx >= 0 && sxx < src.Width())
                put(d[x], s[sxx]);
        }
    }
}

} // namespace

void StretchBlit(Image& dst, const Rect& to, const Image& src, const Rect& from)
{
    StretchBlit(dst, to, src, from, dst.Bounds());
}

void StretchBlit(Image& dst, const Rect& to, const Image& src, const Rect& from, const Rect& clip)
{
    Stretch(dst, to, src, from, clip, [](std::uint32_t& d, std::uint32_t s) { d = s; });
}

void StretchBlitColorKey(Image& dst, const Rect& to, const Image& src, const Rect& from, Color key, const Rect& clip)
{
    std::uint32_t k = ColorToPixel(key);
    Stretch(dst, to, src, from, clip, [k](std::uint32_t& d, std::uint32_t s) {
        if (s != k)
            d = s;
    });
}

// Blitted with And, the white parts leave the destination alone and the black parts clear it,
// making room for the picture itself.
Image MaskFromColorKey(const Image& src, Color key)
{
    Image mask(src.Width(), src.Height());
    std::uint32_t k = ColorToPixel(key);
    for (std::int32_t y = 0; y < src.Height(); ++y)
        for (std::int32_t x = 0; x < src.Width(); ++x)
            mask.Row(y)[x] = src.Row(y)[x] == k ? 0x00FFFFFFu : 0;
    return mask;
}

} // namespace platform
