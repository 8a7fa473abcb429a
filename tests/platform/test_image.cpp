/*
 * Tests reading and writing BMP and PNG pictures and copying pixels between images. The BMP
 * variants are put together byte by byte, so the reader is checked against the format and not
 * merely against WriteBmp. Damaged files come from cutting a good one short, changing one byte of
 * it at a fixed header offset, or building one with a bad palette, and each has to end in
 * ImageError.
 */
#include "platform/image.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;

namespace {

std::vector<std::uint8_t> Le32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

// A hand-built BMP: file header, 40-byte info header, optional palette, pixels.
std::vector<std::uint8_t> MakeBmp(std::int32_t w, std::int32_t h, std::uint16_t bpp, std::vector<std::uint8_t> palette,
                                  std::vector<std::uint8_t> pixels, std::uint32_t colorsUsed = 0)
{
    std::vector<std::uint8_t> b = {'B', 'M'};
    auto add = [&](std::vector<std::uint8_t> v) { b.insert(b.end(), v.begin(), v.end()); };
    // The file header's 14 bytes and the info header's 40 make 54; a palette follows them and
    // pushes the pixels back.
    std::uint32_t off = 54 + static_cast<std::uint32_t>(palette.size());
    add(Le32(off + static_cast<std::uint32_t>(pixels.size())));
    add(Le32(0));
    add(Le32(off));
    add(Le32(40));
    add(Le32(static_cast<std::uint32_t>(w)));
    // A negative height, which marks rows stored top down, is written as its two's complement
    // bits.
    add(Le32(static_cast<std::uint32_t>(h)));
    add({1, 0, static_cast<std::uint8_t>(bpp), 0});
    add(Le32(0));
    add(Le32(static_cast<std::uint32_t>(pixels.size())));
    add(Le32(0));
    add(Le32(0));
    add(Le32(colorsUsed));
    add(Le32(0));
    add(palette);
    add(pixels);
    return b;
}

} // namespace

TEST(Image, WritesA24BitBmpWithPaddedBottomUpRows)
{
    Image img(1, 2);
    img.SetColor(0, 0, RGB(0x11, 0x22, 0x33)); // top
    img.SetColor(0, 1, RGB(0x44, 0x55, 0x66)); // bottom
    std::vector<std::uint8_t> bmp = WriteBmp(img);
    // Three bytes of colour are padded to four per row, so two rows take 8 and the file 62.
    ASSERT_EQ(bmp.size(), 54u + 8u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[2], 62); // file size
    EXPECT_EQ(bmp[10], 54);
    EXPECT_EQ(bmp[28], 24);
    // bottom row first, blue green red, one pad byte
    std::vector<std::uint8_t> pixels(bmp.begin() + 54, bmp.end());
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0x66, 0x55, 0x44, 0, 0x33, 0x22, 0x11, 0}));
    EXPECT_EQ(ReadBmp(bmp), img);
}

TEST(Image, ReadsPalettedAndTopDownAnd16BitFiles)
{
    // 4-bit, 3 x 1, palette of two: black and pure red
    auto pal4 = MakeBmp(3, 1, 4, {0, 0, 0, 0, 0, 0, 0xFF, 0}, {0x10, 0x10, 0, 0}, 2);
    // Each byte holds two pixels, the left one in the high half: 0x10, 0x10 gives indices 1, 0, 1
    // and an unused 0.
    Image a = ReadBmp(pal4);
    EXPECT_EQ(a.GetColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(a.GetColor(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(a.GetColor(2, 0), RGB(255, 0, 0));

    // 32-bit top-down, 1 x 2
    auto top = MakeBmp(1, -2, 32, {}, {1, 2, 3, 0, 4, 5, 6, 0});
    Image b = ReadBmp(top);
    EXPECT_EQ(b.GetColor(0, 0), RGB(3, 2, 1));
    EXPECT_EQ(b.GetColor(0, 1), RGB(6, 5, 4));

    // 16-bit 5-5-5: 0x7C00 is pure red
    auto sixteen = MakeBmp(1, 1, 16, {}, {0x00, 0x7C, 0, 0});
    // The five bits at their maximum, 31, must widen to 255 and not to 248.
    EXPECT_EQ(ReadBmp(sixteen).GetColor(0, 0), RGB(255, 0, 0));
}

TEST(Image, RejectsDamagedBmpFiles)
{
    // Two pixels of 3 bytes are padded from 6 to 8, and two rows make 16. Reading this file first
    // shows that the cases made from it fail through their own damage.
    auto good = MakeBmp(2, 2, 24, {}, std::vector<std::uint8_t>(16, 0));
    ASSERT_NO_THROW(ReadBmp(good));

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"pixels cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)});
    auto badHeader = good;
    badHeader[14] = 41;
    cases.push_back({"odd header size", badHeader});
    auto headerPastEnd = std::vector<std::uint8_t>(good.begin(), good.begin() + 30);
    cases.push_back({"header cut short", headerPastEnd});
    auto hugeWidth = good;
    // Byte 21 is the top of the width, now 0x7F000002; at three bytes per pixel a row no longer
    // fits in 32 bits.
    hugeWidth[21] = 0x7F;
    cases.push_back({"huge width", hugeWidth});
    auto offsetPastEnd = good;
    // Byte 12 adds 0x100000 to the offset of 54, in a file of 70 bytes.
    offsetPastEnd[12] = 0x10;
    cases.push_back({"pixel offset past the end", offsetPastEnd});
    cases.push_back({"palette larger than depth", MakeBmp(1, 1, 1, std::vector<std::uint8_t>(12, 0), {0, 0, 0, 0}, 3)});
    cases.push_back({"index past palette", MakeBmp(1, 1, 8, {0, 0, 0, 0}, {5, 0, 0, 0}, 1)});
    // Zero colours used means all 256 at this depth, yet the file ends where they would begin.
    cases.push_back({"palette cut short", MakeBmp(1, 1, 8, {}, {}, 0)});
    auto rle = good;
    rle[30] = 1;
    cases.push_back({"compressed", rle});
    for (const Case& c : cases)
        EXPECT_THROW(ReadBmp(c.bytes), ImageError) << c.what;
}

TEST(Image, BlitsClipToBothImages)
{
    Image src(2, 2, RGB(10, 20, 30));
    src.SetColor(1, 1, RGB(255, 0, 255));
    Image dst(3, 3, RGB(0, 0, 0));
    // The copy aims at columns 2..3 and rows -1..0; only (2, 0) is inside, and it takes source
    // pixel (0, 1).
    Blit(dst, 2, -1, src, 0, 0, 2, 2);
    EXPECT_EQ(dst.GetColor(2, 0), src.GetColor(0, 1));
    EXPECT_EQ(dst.GetColor(1, 0), RGB(0, 0, 0));

    Image keyed(3, 3, RGB(1, 1, 1));
    BlitColorKey(keyed, 0, 0, src, 0, 0, 2, 2, RGB(255, 0, 255));
    EXPECT_EQ(keyed.GetColor(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(keyed.GetColor(1, 1), RGB(1, 1, 1));

    Image mask = MaskFromColorKey(src, RGB(255, 0, 255));
    EXPECT_EQ(mask.GetColor(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(mask.GetColor(0, 0), RGB(0, 0, 0));

    Image ored(2, 2, RGB(0x0F, 0, 0));
    Blit(ored, 0, 0, Image(2, 2, RGB(0xF0, 0, 0)), 0, 0, 2, 2, RasterOp::Or);
    EXPECT_EQ(ored.GetColor(1, 1), RGB(0xFF, 0, 0));

    Image big(4, 4);
    StretchBlit(big, {0, 0, 4, 4}, src, {0, 0, 2, 2});
    // Each source pixel covers 2 x 2, so (3, 3) comes from (1, 1) and (1, 1) from (0, 0).
    EXPECT_EQ(big.GetColor(3, 3), RGB(255, 0, 255));
    EXPECT_EQ(big.GetColor(1, 1), RGB(10, 20, 30));
}

TEST(Image, PngRoundTrips)
{
    Image img(3, 2, RGB(1, 2, 3));
    img.SetColor(2, 1, RGB(200, 100, 50));
    // The process id keeps test runs going on at the same time from sharing one file.
    auto path = std::filesystem::temp_directory_path() / ("halberd-png-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WritePngFile(img, path.string()));
    EXPECT_EQ(ReadPngFile(path.string()), img);
    std::filesystem::remove(path);
}
