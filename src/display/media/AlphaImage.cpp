/*
 * Keeps pictures as 32-bit words with the alpha in the top byte, and changes, blends and exports
 * them in plain memory. Operations that resize, crop or turn a picture fill a fresh buffer while
 * the old one can still be read, then hand it to Replace, so a refused call leaves the picture as
 * it was. Greyscale and the two blends work in place, because a pixel there depends on no other
 * position. Straight and premultiplied alpha have separate paths, and nothing in an image records
 * which kind it holds, so the caller must pick the matching call.
 */
#include "display/media/AlphaImage.h"

#include "display/media/BetterBitmap.h"
#include "display/media/DIB.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t Alpha(std::uint32_t p) { return p >> 24; }
constexpr std::uint32_t Channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFFu; }

// The trailing parentheses zero the array, and Create relies on that for its transparent black.
// The sides are widened before they are multiplied; a negative one would become a huge count, so
// sizes must be checked before this is called.
std::unique_ptr<std::uint32_t[]> NewPixels(std::int32_t w, std::int32_t h)
{
    return std::unique_ptr<std::uint32_t[]>(new std::uint32_t[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)]());
}

// Zero is allowed and gives an image without pixels; Resample, which divides by the new size,
// rules it out separately.
bool UsableSize(std::int32_t w, std::int32_t h)
{
    return w >= 0 && h >= 0 && w <= platform::kMaxImageSide && h <= platform::kMaxImageSide;
}

// The compositing steps over an opaque target, which is what a DIB's pixels are:
// the same results as StraightOver and PremultipliedOver with a target alpha of
// 255, in fewer steps (the result's alpha is always 255, and with ad = 256 the
// target weight is 256 - as).
struct StraightOntoOpaque {
    std::uint32_t weight, source;
    explicit StraightOntoOpaque(std::uint32_t s) : source(s)
    {
        const std::uint32_t as = Alpha(s);
        // Moves the alpha from 0..255 to 0..256, so that the shift by 8 can stand for a division:
        // 127 stays 127, 128 becomes 129 and 255 becomes 256, which leaves the target a weight of
        // 0.
        weight = as + (as >= 128);
    }
    // a transparent source leaves the target
    bool Changes() const { return weight != 0; }
    std::uint8_t operator()(std::uint32_t d, int shift) const
    {
        // The two weights add up to 256, so the result fits a byte. With alpha 128 (weight 129), a
        // target of 100 and a source of 200 give (100 * 127 + 200 * 129) >> 8 = 150.
        return static_cast<std::uint8_t>((d * (256 - weight) + Channel(source, shift) * weight) >> 8);
    }
};

struct PremultipliedOntoOpaque {
    std::uint32_t rest, source;
    explicit PremultipliedOntoOpaque(std::uint32_t s) : rest(255 - Alpha(s)), source(s) {}
    // nothing added and nothing covered
    bool Changes() const { return source != 0; }
    // The sum stays within a byte as long as the source channel is no larger than the source
    // alpha, which premultiplied pixels guarantee; a larger one would wrap in the cast.
    std::uint8_t operator()(std::uint32_t d, int shift) const
    {
        // (d x rest + s x 255) / 255, with the whole s taken out of the division
        return static_cast<std::uint8_t>(Channel(source, shift) + d * rest / 255);
    }
};

// Over is picked at compile time and built once per source pixel, so its weights are shared by the
// three channels. An image without pixels gives a height of 0 and the loop never runs.
template <typename Over>
void DrawOnto(const AlphaImage& image, DIB& dib)
{
    const std::uint16_t bpp = dib.GetBitsPerPixel();
    if (!dib.HasBits() || (bpp != 24 && bpp != 32))
        return;
    const std::int32_t step = bpp / 8;
    const std::int32_t w = std::min(image.GetWidth(), dib.GetWidth());
    const std::int32_t h = std::min(image.GetHeight(), dib.GetHeight());
    for (std::int32_t r = 0; r < h; ++r) {
        const std::uint32_t* from = image.GetPixels() + static_cast<std::ptrdiff_t>(r) * image.GetWidth();
        std::uint8_t* to = dib.GetRow(r);
        for (std::int32_t c = 0; c < w; ++c, to += step) {
            const Over over(from[c]);
            if (!over.Changes())
                continue;
            // Blue, green and red lie in this order in a DIB row, hence the shifts 0, 8 and 16.
            // The fourth byte of a 32-bit pixel is stepped over and keeps its value.
            to[0] = over(to[0], 0);
            to[1] = over(to[1], 8);
            to[2] = over(to[2], 16);
        }
    }
}

} // namespace

std::uint32_t StraightOver(std::uint32_t d, std::uint32_t s)
{
    std::uint32_t as = Alpha(s), ad = Alpha(d);
    // 255 counts as 256, so that an opaque pixel covers whole
    as += as >= 128;
    ad += ad >= 128;
    // What both pixels let through is multiplied and taken from the whole. Alphas of 64 and 64
    // give (192 * 192 + 128) >> 8 = 144, so the result is 112. Two opaque pixels reach 256, which
    // would not fit the top byte and is therefore brought back to 255.
    std::uint32_t alpha = 256 - (((256 - as) * (256 - ad) + 128) >> 8);
    if (alpha == 256)
        alpha = 255;
    // The target's weight is its alpha times what the source lets through: 48 for two alphas of
    // 64. It is at most 256 - as, so the weighted sum of a channel cannot pass 255.
    const std::uint32_t wd = ((256 - as) * ad + 128) >> 8;
    std::uint32_t out = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((Channel(d, shift) * wd + Channel(s, shift) * as) >> 8) & 0xFFu) << shift;
    return out;
}

std::uint32_t PremultipliedOver(std::uint32_t d, std::uint32_t s)
{
    const std::uint32_t as = Alpha(s), ad = Alpha(d);
    // Adding 128 before the division keeps the ends exact: two alphas of 0 give 255 - 65153 / 255
    // = 0, and an opaque pixel on either side gives 255.
    const std::uint32_t alpha = 255 - (((255 - as) * (255 - ad) + 128) / 255);
    std::uint32_t out = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((Channel(d, shift) * (255 - as) + Channel(s, shift) * 255) / 255) & 0xFFu) << shift;
    return out;
}

// Buffer, sides and count change together here, since the loops over count and the row arithmetic
// on width must agree with the buffer. The old pixels are freed at the move, so callers finish
// reading them first.
void AlphaImage::Replace(std::unique_ptr<std::uint32_t[]> next, std::int32_t w, std::int32_t h)
{
    pixels = std::move(next);
    width = w;
    height = h;
    count = w * h;
}

bool AlphaImage::LoadPair(const std::string& colourPath, const std::string& alphaPath, bool sameSize)
{
    BetterBitmap colour, alpha;
    // Both files are read into local bitmaps, so a failure of either returns before this image is
    // touched.
    if (!colour.LoadFromFile(colourPath) || !alpha.LoadFromFile(alphaPath))
        return false;
    return LoadPair(colour, alpha, sameSize);
}

bool AlphaImage::LoadPair(const platform::Image& colour, const platform::Image& alpha, bool sameSize)
{
    const std::int32_t w = colour.Width(), h = colour.Height();
    // the alpha is read at every pixel of the colour bitmap
    if (alpha.Width() < w || alpha.Height() < h)
        return false;
    if (sameSize && (alpha.Width() != w || alpha.Height() != h))
        return false;
    // the bitmaps' pixel words hold the 24-bit colours a DIB of their rows would
    auto next = NewPixels(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint32_t* c = colour.Row(y);
        const std::uint32_t* a = alpha.Row(y);
        std::uint32_t* out = next.get() + static_cast<std::ptrdiff_t>(y) * w;
        // Blue is the low byte of a word: an alpha word ending in 80 hex and a colour of 112233
        // hex make 80112233 hex. A larger alpha bitmap contributes its first rows and columns.
        for (std::int32_t x = 0; x < w; ++x)
            out[x] = ((a[x] & 0xFFu) << 24) | (c[x] & 0x00FFFFFFu);
    }
    Replace(std::move(next), w, h);
    return true;
}

void AlphaImage::Create(std::int32_t w, std::int32_t h)
{
    if (!UsableSize(w, h))
        return;
    Replace(NewPixels(w, h), w, h);
}

void AlphaImage::CopyFrom(const AlphaImage& other)
{
    // The copy is finished before Replace frees anything, so copying an image from itself works
    // too.
    auto next = NewPixels(other.width, other.height);
    std::copy(other.pixels.get(), other.pixels.get() + other.count, next.get());
    Replace(std::move(next), other.width, other.height);
}

void AlphaImage::CopyRect(const AlphaImage& other, const platform::Rect& rect)
{
    const std::int32_t w = rect.Width(), h = rect.Height();
    if (w < 0 || h < 0 || !UsableSize(w, h))
        return;
    auto next = NewPixels(w, h);
    // Decided once for the whole rectangle: when it lies inside, rows are copied straight;
    // otherwise each pixel goes through GetPixel, which gives 0 outside. A left of -2 thus yields
    // two transparent columns.
    const bool inside = rect.left >= 0 && rect.top >= 0 && rect.right <= other.width && rect.bottom <= other.height;
    for (std::int32_t y = 0; y < h; ++y) {
        std::uint32_t* to = next.get() + static_cast<std::size_t>(y) * w;
        if (inside) {
            std::copy_n(other.pixels.get() + static_cast<std::size_t>(rect.top + y) * other.width + rect.left, w, to);
            continue;
        }
        for (std::int32_t x = 0; x < w; ++x)
            to[x] = other.GetPixel(rect.left + x, rect.top + y);
    }
    Replace(std::move(next), w, h);
}

std::uint32_t AlphaImage::GetPixel(std::int32_t x, std::int32_t y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return pixels[static_cast<std::size_t>(y) * width + x];
}

void AlphaImage::SetPixel(std::int32_t x, std::int32_t y, std::uint32_t pixel)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    pixels[static_cast<std::size_t>(y) * width + x] = pixel;
}

void AlphaImage::Resample(std::int32_t nw, std::int32_t nh)
{
    if (nw <= 0 || nh <= 0 || !UsableSize(nw, nh) || count == 0)
        return;
    const std::uint64_t W = static_cast<std::uint64_t>(width), H = static_cast<std::uint64_t>(height);
    auto next = NewPixels(nw, nh);
    for (std::int32_t i = 0; i < nh; ++i) {
        // Edges are in 1/256 of a source pixel. Going from 3 columns to 2, the first box runs from
        // 0 to 384: all of pixel 0 (256) and half of pixel 1 (128). One box ends where the next
        // begins, so no source area is skipped or counted twice.
        const std::uint64_t top = i * H * 256 / nh, bottom = (i + 1) * H * 256 / nh;
        for (std::int32_t j = 0; j < nw; ++j) {
            const std::uint64_t left = j * W * 256 / nw, right = (j + 1) * W * 256 / nw;
            // 64-bit sums: the same as 32-bit ones wherever those hold
            std::uint64_t weights = 0, sums[4] = {0, 0, 0, 0};
            // The end is rounded up so that a partly covered last row still takes part; the
            // columns below do the same.
            for (std::uint64_t y = top / 256; y < (bottom + 255) / 256; ++y) {
                const std::uint64_t h0 = std::max(top, y * 256), h1 = std::min(bottom, (y + 1) * 256);
                if (h1 <= h0)
                    continue;
                const std::uint32_t* row = pixels.get() + y * W;
                for (std::uint64_t x = left / 256; x < (right + 255) / 256; ++x) {
                    const std::uint64_t w0 = std::max(left, x * 256), w1 = std::min(right, (x + 1) * 256);
                    if (w1 <= w0)
                        continue;
                    const std::uint64_t weight = (w1 - w0) * (h1 - h0);
                    weights += weight;
                    for (int k = 0; k < 4; ++k)
                        sums[k] += weight * Channel(row[x], 8 * k);
                }
            }
            std::uint32_t out = 0;
            // Needs an enlargement of more than 256 times. The index stays in range because i < nh
            // and j < nw keep top and left below the far edges.
            if (weights == 0) {
                // a footprint thinner than 1/256 of a pixel: the pixel it lies in
                out = pixels[(top / 256) * W + left / 256];
            } else {
                for (int k = 0; k < 4; ++k)
                    out |= static_cast<std::uint32_t>(sums[k] / weights) << (8 * k);
            }
            next[static_cast<std::size_t>(i) * nw + j] = out;
        }
    }
    Replace(std::move(next), nw, nh);
}

void AlphaImage::Rotate(float angle)
{
    // The angle is in radians; sine and cosine are held in 1/256 steps.
    const std::int32_t c = static_cast<std::int32_t>(std::cos(angle) * 256.0f);
    const std::int32_t s = static_cast<std::int32_t>(std::sin(angle) * 256.0f);
    const std::int32_t cx = width / 2, cy = height / 2;
    auto next = NewPixels(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::int32_t dy = y - cy;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int32_t dx = x - cx;
            // Works backwards, from each target pixel to the source pixel it shows, so the turned
            // picture has no holes. With c = 0 and s = 256, the pixel 10 to the right of the
            // centre is fetched from 10 below it.
            const std::int32_t sx = ((c * dx - s * dy) >> 8) + cx;
            const std::int32_t sy = ((c * dy + s * dx) >> 8) + cy;
            next[static_cast<std::size_t>(y) * width + x] = GetPixel(sx, sy);
        }
    }
    Replace(std::move(next), width, height);
}

void AlphaImage::Greyscale()
{
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        // The mean is rounded down: pure red (255, 0, 0) becomes 85.
        const std::uint32_t grey = (Channel(p, 16) + Channel(p, 8) + Channel(p, 0)) / 3;
        pixels[i] = (p & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
    }
}

void AlphaImage::BlendOver(const AlphaImage& other)
{
    // Images of different sizes are left unblended without any report to the caller.
    if (other.width != width || other.height != height)
        return;
    for (std::int32_t i = 0; i < count; ++i)
        pixels[i] = StraightOver(pixels[i], other.pixels[i]);
}

void AlphaImage::BlendPremultipliedOver(const AlphaImage& other)
{
    if (other.width != width || other.height != height)
        return;
    for (std::int32_t i = 0; i < count; ++i)
        pixels[i] = PremultipliedOver(pixels[i], other.pixels[i]);
}

void AlphaImage::DrawOver(DIB& dib) const
{
    DrawOnto<StraightOntoOpaque>(*this, dib);
}

void AlphaImage::DrawPremultipliedOver(DIB& dib) const
{
    DrawOnto<PremultipliedOntoOpaque>(*this, dib);
}

namespace {

// Works for both DIB classes through their Create and GetRow. The row pointer is asked for anew on
// each row, so padding at the row ends needs no handling here.
template <typename Rows>
bool CopyInto(const AlphaImage& image, Rows& rows)
{
    if (!rows.Create(image.GetWidth(), image.GetHeight(), 24))
        return false;
    for (std::int32_t y = 0; y < image.GetHeight(); ++y) {
        const std::uint32_t* from = image.GetPixels() + static_cast<std::ptrdiff_t>(y) * image.GetWidth();
        std::uint8_t* to = rows.GetRow(y);
        for (std::int32_t x = 0; x < image.GetWidth(); ++x) {
            *to++ = static_cast<std::uint8_t>(from[x]);
            *to++ = static_cast<std::uint8_t>(from[x] >> 8);
            *to++ = static_cast<std::uint8_t>(from[x] >> 16);
        }
    }
    return true;
}

} // namespace

bool AlphaImage::ToDIBSection(DIBSection& section) const { return CopyInto(*this, section); }

bool AlphaImage::ToDIB(DIB& dib) const { return CopyInto(*this, dib); }
