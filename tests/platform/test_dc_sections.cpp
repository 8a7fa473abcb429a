/*
 * Runs DeviceContext over raw rows of 1, 16, 24 and 32 bits per pixel and compares the stored
 * bytes and the colours read back with rows worked out by hand, with an image drawn alike, or with
 * a model that handles one pixel at a time. Rows owns the memory and its SectionBits only points
 * into it, so a Rows has to outlive the contexts built on it. Blits between monochrome and colour
 * depend on the text and background colours of the contexts involved, so those are set before the
 * copy. The last test covers contexts made without a surface and the exchange of one surface for
 * another.
 */
#include "platform/dc.h"
#include "platform/image.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace platform;

namespace {

const Color kSectionsWhite = RGB(255, 255, 255);
const Color kBlack = RGB(0, 0, 0);

// Section rows owned by the test.
struct Rows {
    std::vector<std::uint8_t> bytes;
    // Points into bytes above, so bytes must not be resized, and a copied Rows would still
    // describe the buffer of the first.
    SectionBits bits;
    // The vector starts zeroed, which makes every new section black at any depth.
    Rows(std::int32_t w, std::int32_t h, std::uint16_t bpp)
        : bytes(static_cast<std::size_t>(SectionBits::StrideFor(w, bpp) * h))
    {
        bits = {bytes.data(), w, h, SectionBits::StrideFor(w, bpp), bpp};
    }
};

} // namespace

TEST(Sections, EachDepthKeepsItsOwnLayout)
{
    const Color c = RGB(0xF8, 0x84, 0x07);
    struct Case {
        std::uint16_t bpp;
        std::vector<std::uint8_t> firstRow; // after SetPixel(1, 0, c) on black
        Color readBack;
    };
    // At 16 bits, 31 << 10 | 16 << 5 is 0x7E00, stored low byte first as 00 7E. The 24 and 32 bit
    // rows hold blue, green, red in that order.
    const Case cases[] = {
        // 5-5-5: red 31, green 16, blue 0; 16 widens to 132
        {16, {0, 0, 0x00, 0x7E, 0, 0, 0, 0}, RGB(255, 132, 0)},
        {24, {0, 0, 0, 0x07, 0x84, 0xF8, 0, 0, 0, 0, 0, 0}, c},
        {32, {0, 0, 0, 0, 0x07, 0x84, 0xF8, 0, 0, 0, 0, 0}, c},
        // the leftmost pixel in the top bit; orange lies nearer white
        {1, {0x40, 0, 0, 0}, kSectionsWhite},
    };
    for (const Case& k : cases) {
        Rows rows(3, 2, k.bpp);
        DeviceContext dc(rows.bits);
        // Rows are padded to a multiple of 4 bytes: three pixels take 6 bytes at 16 bits and 9 at
        // 24, which become 8 and 12.
        EXPECT_EQ(rows.bits.stride, static_cast<std::int32_t>(k.firstRow.size())) << k.bpp;
        dc.SetPixel(1, 0, c);
        EXPECT_EQ(std::vector<std::uint8_t>(rows.bytes.begin(), rows.bytes.begin() + rows.bits.stride), k.firstRow)
            << k.bpp;
        EXPECT_EQ(dc.GetPixel(1, 0), k.readBack) << k.bpp;
        EXPECT_EQ(dc.GetPixel(0, 1), kBlack) << k.bpp;
    }
    for (std::uint16_t five : {0, 1, 16, 30, 31}) {
        const std::uint32_t wide = Expand555(static_cast<std::uint16_t>(five | five << 5 | five << 10));
        // Widening repeats the top three bits at the bottom, so the range ends map onto each
        // other: 16 gives 128 | 4 = 132, and 31 gives 248 | 7 = 255.
        const std::uint32_t c8 = (five << 3) | (five >> 2);
        EXPECT_EQ(wide, c8 | c8 << 8 | c8 << 16) << five;
        // Packing the widened value must give back the same five bits, or repeated reading and
        // writing would drift.
        EXPECT_EQ(Pack555(wide), five | five << 5 | five << 10);
    }
    EXPECT_EQ(Expand555(0x7FFF), 0x00FFFFFFu);
}

TEST(Sections, DrawingAndTextLandOnASixteenBitSectionAsOnAnImage)
{
    // what an image shows, narrowed to 5-5-5, is what the section holds
    Rows rows(40, 20, 16);
    DeviceContext dc(rows.bits);
    Image image(40, 20);
    DeviceContext idc(image);
    // Both contexts get the same calls in the same order, so any difference comes from the surface
    // beneath.
    for (DeviceContext* d : {&dc, &idc}) {
        d->FillRect({0, 0, 40, 20}, RGB(198, 132, 66)); // exact at 5-5-5, so text blends alike
        d->SelectPen({PenStyle::Solid, 2, RGB(8, 255, 132)});
        d->SelectBrush({BrushStyle::Solid, RGB(66, 66, 255)});
        d->Ellipse({2, 2, 18, 18});
        d->MoveTo(0, 19);
        d->LineTo(39, 0);
        d->SetTextColor(kBlack);
        d->SetBkMode(BkMode::Transparent);
        d->TextOut(20, 4, "Ab");
    }
    int differing = 0;
    for (std::int32_t y = 0; y < 20; ++y)
        for (std::int32_t x = 0; x < 40; ++x)
            differing += dc.GetPixel(x, y) != PixelToColor(Expand555(Pack555(image.GetPixelWord(x, y))));
    // The image keeps 8 bits a channel, so each of its pixels is packed and widened again before
    // the comparison.
    EXPECT_EQ(differing, 0);
    // The first point lies in the ellipse and the second on bare background; two surfaces left
    // blank would also agree with each other.
    EXPECT_NE(dc.GetPixel(10, 10), dc.GetPixel(30, 15));
}

TEST(Sections, BlitsConvertBetweenMonochromeAndColour)
{
    // colour to monochrome: the source context's background colour becomes white
    Image picture(3, 1);
    picture.SetColor(0, 0, RGB(255, 0, 255));
    picture.SetColor(1, 0, RGB(255, 0, 254));
    picture.SetColor(2, 0, kSectionsWhite);
    DeviceContext source(picture);
    source.SetBkColor(RGB(255, 0, 255));
    Rows mono(3, 1, 1);
    DeviceContext mdc(mono.bits);
    EXPECT_TRUE(mdc.BitBlt(0, 0, 3, 1, source, 0, 0, RasterOp::Copy));
    // Only an exact match turns white. The second pixel is off by one in blue and becomes black,
    // as does the white third one, which leaves the bits 100, or 0x80.
    EXPECT_EQ(mono.bytes[0], 0x80);
    // an image given directly stands in a fresh context, background white
    EXPECT_TRUE(mdc.BitBlt(0, 0, 3, 1, picture, 0, 0, RasterOp::Copy));
    // Now only the white third pixel matches, so the bits are 001, or 0x20. The 1 left by the copy
    // before is overwritten.
    EXPECT_EQ(mono.bytes[0], 0x20);

    // monochrome to colour: black takes the target's text colour, white its background
    Image target(3, 1, RGB(1, 2, 3));
    DeviceContext tdc(target);
    tdc.SetTextColor(RGB(10, 20, 30));
    tdc.SetBkColor(RGB(40, 50, 60));
    // The section still holds 0x20 from the copy above, so pixels 0 and 1 are black and pixel 2 is
    // white.
    EXPECT_TRUE(tdc.BitBlt(0, 0, 3, 1, mdc, 0, 0, RasterOp::Copy));
    EXPECT_EQ(target.GetColor(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(target.GetColor(2, 0), RGB(40, 50, 60));
    // a monochrome image does the same
    Image maskImage(2, 1, kBlack);
    maskImage.SetColor(1, 0, kSectionsWhite);
    ASSERT_TRUE(maskImage.SetDepth(1));
    // With these colours swapped, a black mask pixel becomes white and And keeps the target, while
    // a white one becomes black and clears it.
    tdc.SetBkColor(kBlack);
    tdc.SetTextColor(kSectionsWhite);
    EXPECT_TRUE(tdc.BitBlt(0, 0, 2, 1, maskImage, 0, 0, RasterOp::And));
    EXPECT_EQ(target.GetColor(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(target.GetColor(1, 0), kBlack);

    // a 16-bit section shows on an image with every channel widened
    Rows wide(2, 1, 16);
    // The list is as long as the one 4-byte row it replaces, since wide.bits goes on pointing at
    // that buffer. The second pixel is 0x4210, or 16 in each channel, which widens to 132.
    wide.bytes = {0xFF, 0x7F, 0x10, 0x42}; // white; 16, 16, 16
    Image screen(2, 1);
    DeviceContext sdc(screen);
    DeviceContext wdc(wide.bits);
    EXPECT_TRUE(sdc.BitBlt(0, 0, 2, 1, wdc, 0, 0, RasterOp::Copy));
    EXPECT_EQ(screen.GetColor(0, 0), kSectionsWhite);
    EXPECT_EQ(screen.GetColor(1, 0), RGB(132, 132, 132));

    // nothing to copy from
    EXPECT_FALSE(sdc.BitBlt(0, 0, 1, 1, Image(), 0, 0, RasterOp::Copy));
}

TEST(Sections, SixteenBitBlitsWidenEveryPixelAsReadingItAlone)
{
    // Random 5-5-5 rows (the unused top bit set at random) blitted onto images
    // and 32-bit sections at random places, partly off both, through a clip and
    // a viewport origin, with each raster op: each target pixel is what reading
    // the source pixel alone and writing it alone gives.
    std::mt19937 random(126);
    // Both bounds are included. The seed is fixed, so a round that fails does so again on the same
    // build.
    auto draw = [&](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(random); };
    const RasterOp ops[] = {RasterOp::Copy, RasterOp::And, RasterOp::Or, RasterOp::Xor};
    for (int round = 0; round < 400; ++round) {
        Rows from(draw(1, 70), draw(1, 20), 16);
        for (std::uint8_t& b : from.bytes)
            b = static_cast<std::uint8_t>(draw(0, 255));
        const bool toSection = round % 2 == 1;
        // Odd rounds copy to a section. Even rounds draw on an image and step through the
        // operations: rounds 0, 2, 4 and 6 take Copy, And, Or and Xor.
        const RasterOp op = toSection ? RasterOp::Copy : ops[round / 2 % 4];
        const std::int32_t w = draw(1, 60), h = draw(1, 20);
        Rows section(w, h, 32);
        Image image(w, h);
        for (std::uint8_t& b : section.bytes)
            b = static_cast<std::uint8_t>(draw(0, 255));
        for (std::int32_t i = 0; i < w * h; ++i)
            image.Data()[i] = static_cast<std::uint32_t>(random()); // a stray top byte as drawing code may leave
        // The targets start with random content, and these copies let the check tell a pixel that
        // was left alone from one that was written.
        const std::vector<std::uint8_t> sectionBefore = section.bytes;
        const Image imageBefore = image;

        DeviceContext sectionDc(section.bits), imageDc(image);
        DeviceContext& target = toSection ? sectionDc : imageDc;
        const Point origin{draw(-8, 8), draw(-4, 4)};
        target.SetViewportOrigin(origin);
        // The edges are chosen independently, so left may pass right and the clip then admits no
        // pixel. It is set after the origin and is therefore in logical coordinates.
        const Rect clip{draw(-10, w), draw(-5, h), draw(0, w + 10), draw(0, h + 5)};
        target.IntersectClipRect(clip);
        DeviceContext source(from.bits);
        const std::int32_t x = draw(-20, w), y = draw(-8, h), bw = draw(0, 80), bh = draw(0, 25);
        const std::int32_t sx = draw(-10, from.bits.width), sy = draw(-5, from.bits.height);
        // The width or height may be 0 and the block may miss the target altogether; the call
        // still has to report success.
        EXPECT_TRUE(target.BitBlt(x, y, bw, bh, source, sx, sy, op));

        int wrong = 0;
        for (std::int32_t ty = 0; ty < h; ++ty)
            for (std::int32_t tx = 0; tx < w; ++tx) {
                const std::int32_t lx = tx - origin.x, ly = ty - origin.y; // logical
                // The source pixel that belongs to this target pixel: with origin.x 3, x 5 and sx
                // 2, target column 10 is logical column 7 and source column 4.
                const std::int32_t fx = lx - x + sx, fy = ly - y + sy;
                const bool drawn = clip.Contains({lx, ly}) && lx >= x && lx < x + bw && ly >= y && ly < y + bh &&
                                   fx >= 0 && fy >= 0 && fx < from.bits.width && fy < from.bits.height;
                if (toSection) {
                    // SectionBits takes a writable pointer, hence the cast; the saved bytes are
                    // only read through it.
                    SectionBits before{const_cast<std::uint8_t*>(sectionBefore.data()), w, h, section.bits.stride, 32};
                    const std::uint32_t want = drawn ? from.bits.GetPixelWord(fx, fy) : before.GetPixelWord(tx, ty);
                    const std::uint8_t* p = section.bytes.data() + ty * section.bits.stride + 4 * tx;
                    const std::uint8_t* q = sectionBefore.data() + ty * section.bits.stride + 4 * tx;
                    // The fourth byte of a pixel is checked on its own: 0 once the pixel is
                    // written, unchanged where it is not.
                    wrong += section.bits.GetPixelWord(tx, ty) != want || p[3] != (drawn ? 0 : q[3]);
                } else {
                    const std::uint32_t old = imageBefore.Data()[ty * w + tx];
                    std::uint32_t want = old;
                    // A drawn pixel loses any stray top byte through the mask, whichever operation
                    // runs, while one that is not drawn must keep its whole word.
                    if (drawn) {
                        const std::uint32_t s = from.bits.GetPixelWord(fx, fy);
                        want = (op == RasterOp::Copy  ? s
                                : op == RasterOp::And ? old & s
                                : op == RasterOp::Or  ? old | s
                                                      : old ^ s) & 0x00FFFFFFu;
                    }
                    wrong += image.Data()[ty * w + tx] != want;
                }
            }
        EXPECT_EQ(wrong, 0) << "round " << round;
    }
}

TEST(Sections, MemoryContextsHoldAMonochromeBitmapUntilAnotherIsSelected)
{
    DeviceContext memory;
    EXPECT_EQ(memory.GetSurface().Depth(), 1);
    EXPECT_EQ(memory.GetSurface().Bounds(), (Rect{0, 0, 1, 1}));
    // The device depth is reported separately from the surface, which has only 1 bit here.
    EXPECT_EQ(memory.GetDeviceBitsPerPixel(), 32);

    Image picture(6, 4, kSectionsWhite);
    // Select hands back the surface it replaces. It is kept so that it can be selected again
    // below.
    const DrawSurface stock = memory.Select(picture);
    EXPECT_EQ(stock.Depth(), 1);
    // The clip follows the new surface, and the fill below, larger than the picture, is cut to it.
    EXPECT_EQ(memory.GetClipBox(), (Rect{0, 0, 6, 4}));
    memory.FillRect({0, 0, 10, 10}, RGB(1, 2, 3));
    EXPECT_EQ(picture.GetColor(5, 3), RGB(1, 2, 3));

    // a monochrome image stays black and white under a colour pen
    Image mono(2, 1, kBlack);
    mono.SetDepth(1);
    memory.Select(mono);
    // A colour goes to the nearer of black and white: 200 becomes white, 90 becomes black.
    memory.SetPixel(0, 0, RGB(200, 200, 200));
    memory.SetPixel(1, 0, RGB(90, 90, 90));
    EXPECT_EQ(mono.GetColor(0, 0), kSectionsWhite);
    EXPECT_EQ(mono.GetColor(1, 0), kBlack);
    EXPECT_TRUE(memory.Select(stock).SameAs(DrawSurface(mono)));

    // a copy within one section reads the source before writing
    Rows rows(4, 1, 24);
    DeviceContext rdc(rows.bits);
    for (int x = 0; x < 4; ++x)
        rdc.SetPixel(x, 0, RGB(static_cast<std::uint8_t>(x * 10), 0, 0));
    rdc.BitBlt(1, 0, 3, 1, rdc, 0, 0, RasterOp::Copy);
    // The row 0, 10, 20, 30 moves one to the right and becomes 0, 0, 10, 20. Writing from left to
    // right without reading first would carry the 0 along to the last pixel.
    EXPECT_EQ(rdc.GetPixel(3, 0), RGB(20, 0, 0));
}
