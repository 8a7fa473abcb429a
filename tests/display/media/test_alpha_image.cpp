/*
 * Checks a 32-bit alpha image: composing it onto another image or a DIB, rotating, resampling,
 * greying, copying, converting and loading it from a pair of bitmaps. Expected values are exact
 * integers, so a change in rounding shows as a failure. Numbered pictures carry each pixel's index
 * as its colour, which tells where a moved pixel came from. StraightOver and PremultipliedOver act
 * as the reference: the first test pins them to worked numbers, the second holds drawing onto a
 * DIB to them over a grid of alphas and levels.
 */
#include "display/media/AlphaImage.h"
#include "display/media/DIB.h"

#include "platform/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Alpha goes into the top byte, blue into the lowest. Nothing is masked, so each argument must
// stay within 0 to 255; a blue of 256 would set the lowest bit of green.
constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// 3 x 3, pixel k (row by row) holding alpha 255 and k in every channel.
AlphaImage Numbered(std::int32_t w = 3, std::int32_t h = 3)
{
    AlphaImage image;
    image.Create(w, h);
    // k % w is the column and k / w the row: in a 4 x 2 picture k = 6 lands at (2, 1). As k enters
    // Argb unmasked, w x h must not exceed 256.
    for (std::int32_t k = 0; k < w * h; ++k)
        image.SetPixel(k % w, k / w, Argb(255, static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(k),
                                          static_cast<std::uint32_t>(k)));
    return image;
}

std::vector<std::uint32_t> PixelsOf(const AlphaImage& image)
{
    // The copy owns its values, so it outlives a temporary such as Numbered() and compares by
    // content.
    return std::vector<std::uint32_t>(image.GetPixels(), image.GetPixels() + image.GetCount());
}

} // namespace

TEST(AlphaImage, ComposesInTheStatedIntegerSteps)
{
    const std::uint32_t white = Argb(255, 255, 255, 255);
    const std::uint32_t ground = Argb(255, 10, 100, 200);
    struct Case {
        const char* what;
        bool premultiplied;
        std::uint32_t target, source, expected;
    };
    // "Both half": the source counts 129 of 256 and the target, itself weighing 129, keeps (127 x
    // 129 + 128) / 256 = 64. Red is 200 x 64 / 256 = 50, blue 200 x 129 / 256 = 100, alpha 129 +
    // 64 = 193. In "premultiplied 191" the source channel is added unscaled: 64 plus the 127 left
    // of white.
    const Case cases[] = {
        {"opaque source", false, ground, Argb(255, 1, 2, 3), Argb(255, 1, 2, 3)},
        {"opaque over transparent", false, 0, Argb(255, 1, 2, 3), Argb(255, 1, 2, 3)},
        {"transparent source", false, ground, Argb(0, 99, 99, 99), ground},
        // alpha 128 counts 129/256: white over black gives 255 x 129 / 256 = 128,
        // and the target keeps (127 x 256 + 128) / 256 = 127 of 256
        {"alpha 128", false, Argb(255, 0, 0, 0), Argb(128, 255, 255, 255), Argb(255, 128, 128, 128)},
        {"alpha 128 over white", false, white, Argb(128, 0, 0, 0), Argb(255, 126, 126, 126)}, // 255 x 127 / 256
        {"both half", false, Argb(128, 200, 0, 0), Argb(128, 0, 0, 200), Argb(193, 50, 0, 100)},
        {"premultiplied 191", true, white, Argb(128, 64, 64, 64), Argb(255, 191, 191, 191)},
        {"premultiplied opaque", true, ground, Argb(255, 1, 2, 3), Argb(255, 1, 2, 3)},
        {"premultiplied nothing", true, Argb(100, 7, 8, 9), 0, Argb(100, 7, 8, 9)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.premultiplied ? PremultipliedOver(c.target, c.source) : StraightOver(c.target, c.source),
                  c.expected)
            << c.what;

    // the same steps over a DIB, whose pixels count as opaque, and between images
    AlphaImage half;
    half.Create(2, 1);
    half.SetPixel(0, 0, Argb(128, 255, 255, 255));
    // Over white this pixel gives 64 x 129 / 256 = 32 plus 255 x 127 / 256 = 126, so 158, when
    // read as straight colour, but 191 when read as premultiplied. That tells the two drawing
    // calls apart.
    half.SetPixel(1, 0, Argb(128, 64, 64, 64));
    DIB dib;
    // One pixel wider than the image, so the last pixel must come through unchanged.
    ASSERT_TRUE(dib.Create(3, 1, 24));
    std::fill(dib.GetRow(0), dib.GetRow(0) + 9, 0xFF);
    dib.GetRow(0)[0] = dib.GetRow(0)[1] = dib.GetRow(0)[2] = 0;
    half.DrawOver(dib);
    EXPECT_EQ(std::vector<std::uint8_t>(dib.GetRow(0), dib.GetRow(0) + 9),
              (std::vector<std::uint8_t>{128, 128, 128, 158, 158, 158, 0xFF, 0xFF, 0xFF}));
    DIB white24;
    ASSERT_TRUE(white24.Create(2, 1, 32));
    std::fill(white24.GetRow(0), white24.GetRow(0) + 8, 0xFF);
    half.DrawPremultipliedOver(white24);
    // At 32 bits a pixel takes four bytes: byte 4 is the second pixel's blue, byte 7 its fourth
    // byte.
    EXPECT_EQ(white24.GetRow(0)[4], 191);
    EXPECT_EQ(white24.GetRow(0)[7], 0xFF); // the fourth byte is not touched

    AlphaImage under;
    under.Create(2, 1);
    under.SetPixel(0, 0, Argb(255, 0, 0, 0));
    under.BlendOver(half);
    EXPECT_EQ(under.GetPixel(0, 0), Argb(255, 128, 128, 128));
    // The transparent target adds nothing: 64 x 129 / 256 = 32, and the alpha is the source's
    // weight of 129, not its stored 128.
    EXPECT_EQ(under.GetPixel(1, 0), Argb(129, 32, 32, 32)); // over transparent black
    // A 3 x 3 image over a 2 x 1 one: unequal sizes leave the target as it was.
    AlphaImage wrongSize = Numbered();
    under.BlendOver(wrongSize);
    EXPECT_EQ(under.GetPixel(0, 0), Argb(255, 128, 128, 128));
}

TEST(AlphaImage, DrawingOntoADIBIsComposingOverOpaquePixels)
{
    // every alpha and channel worth telling apart, over every kind of DIB byte
    const std::vector<std::uint32_t> alphas = {0, 1, 64, 127, 128, 129, 200, 254, 255};
    const std::vector<std::uint32_t> levels = {0, 1, 63, 64, 127, 128, 200, 254, 255};
    for (bool premultiplied : {false, true}) {
        AlphaImage image;
        // Nine alphas by nine levels make one row of 81 pixels, drawn by a single call for each
        // ground.
        image.Create(static_cast<std::int32_t>(alphas.size() * levels.size()), 1);
        std::int32_t x = 0;
        // In the premultiplied run only green is held down to alpha. Red and blue may exceed it,
        // so both routes must also agree where a sum passes 255.
        for (std::uint32_t a : alphas)
            for (std::uint32_t c : levels)
                image.SetPixel(x++, 0, Argb(a, c, premultiplied ? std::min(c, a) : 255 - c, c / 2));
        for (std::uint32_t under : levels) {
            DIB dib;
            ASSERT_TRUE(dib.Create(image.GetWidth(), 1, 24));
            for (std::int32_t i = 0; i < image.GetWidth(); ++i) {
                // Memory order is blue, green, red. Unequal values catch swapped channels: under =
                // 200 gives 200, 55, 66.
                dib.GetRow(0)[3 * i] = static_cast<std::uint8_t>(under);
                dib.GetRow(0)[3 * i + 1] = static_cast<std::uint8_t>(255 - under);
                dib.GetRow(0)[3 * i + 2] = static_cast<std::uint8_t>(under / 3);
            }
            if (premultiplied)
                image.DrawPremultipliedOver(dib);
            else
                image.DrawOver(dib);
            const std::uint32_t target = Argb(255, under / 3, 255 - under, under);
            for (std::int32_t i = 0; i < image.GetWidth(); ++i) {
                const std::uint32_t s = image.GetPixel(i, 0);
                const std::uint32_t want = premultiplied ? PremultipliedOver(target, s) : StraightOver(target, s);
                const std::uint8_t* p = dib.GetRow(0) + 3 * i;
                // A 24-bit row has no alpha to compare, so both sides are given 255. ASSERT stops
                // at the first mismatch among 2 x 9 x 81 = 1458 comparisons.
                ASSERT_EQ(Argb(255, p[2], p[1], p[0]), want | 0xFF000000u) << premultiplied << " " << s << " " << under;
            }
        }
    }
}

TEST(AlphaImage, RotatesAboutTheCentreByTruncatedSineAndCosine)
{
    AlphaImage same = Numbered();
    same.Rotate(0.0f);
    EXPECT_EQ(PixelsOf(same), PixelsOf(Numbered()));

    // a quarter turn anticlockwise: the top-middle pixel (1) goes to the middle left
    AlphaImage turned = Numbered();
    // As a float, pi / 2 has a cosine close to zero but not equal to it; the exact list below
    // shows that the remainder moves no pixel.
    turned.Rotate(static_cast<float>(M_PI / 2));
    auto k = [](std::uint32_t v) { return Argb(255, v, v, v); };
    EXPECT_EQ(PixelsOf(turned), (std::vector<std::uint32_t>{k(2), k(5), k(8), k(1), k(4), k(7), k(0), k(3), k(6)}));

    // on a 4 x 2 picture corners leave the frame and become transparent black
    AlphaImage wide = Numbered(4, 2);
    wide.Rotate(static_cast<float>(M_PI / 2));
    EXPECT_EQ(wide.GetWidth(), 4);
    EXPECT_EQ(wide.GetPixel(0, 0), 0u);
    // The centre (4 / 2, 2 / 2) = (2, 1) stays in place and holds 1 x 4 + 2 = 6. The corner (0, 0)
    // would draw from (3, -1), outside the picture.
    EXPECT_EQ(wide.GetPixel(2, 1), k(6));
}

TEST(AlphaImage, ResamplesByAreaWeightedAverages)
{
    AlphaImage four;
    four.Create(2, 2);
    four.SetPixel(0, 0, Argb(255, 10, 0, 1));
    four.SetPixel(1, 0, Argb(0, 20, 0, 2));
    four.SetPixel(0, 1, Argb(100, 30, 255, 3));
    four.SetPixel(1, 1, Argb(200, 41, 255, 3));
    AlphaImage one;
    one.CopyFrom(four);
    one.Resample(1, 1);
    ASSERT_EQ(one.GetCount(), 1);
    // Channels are averaged apart, without weighting by alpha: red is (10 + 20 + 30 + 41) / 4 =
    // 25.25, cut to 25, though the 20 belongs to a transparent pixel. Alpha is 555 / 4, cut to
    // 138.
    EXPECT_EQ(one.GetPixel(0, 0), Argb(138, 25, 127, 2)); // means, truncated

    AlphaImage big;
    big.CopyFrom(four);
    big.Resample(4, 4);
    ASSERT_EQ(big.GetCount(), 16);
    // Doubling splits no target pixel between sources, so each source pixel becomes an unmixed 2 x
    // 2 block.
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(big.GetPixel(x, y), four.GetPixel(x / 2, y / 2)) << x << ", " << y;

    // 3 to 2 columns: the middle pixel is split half and half
    AlphaImage row = Numbered(3, 1);
    row.Resample(2, 1);
    EXPECT_EQ(row.GetPixel(0, 0), Argb(255, 0, 0, 0)); // (0 x 256 + 1 x 128) / 384
    // (1 x 128 + 2 x 256) / 384 = 1.67, truncated to 1 where rounding would give 2.
    EXPECT_EQ(row.GetPixel(1, 0), Argb(255, 1, 1, 1));

    // no width or height changes nothing; far past 256 times, each pixel its own
    AlphaImage kept;
    kept.CopyFrom(four);
    kept.Resample(0, 3);
    kept.Resample(3, 0);
    EXPECT_EQ(PixelsOf(kept), PixelsOf(four));
    AlphaImage stretched = Numbered(1, 1);
    // A target column here covers 1/1000 of a source column, so weights in 256ths would all come
    // out as zero; the pixel itself has to be taken.
    stretched.Resample(1000, 1);
    EXPECT_EQ(stretched.GetPixel(0, 0), Argb(255, 0, 0, 0));
    EXPECT_EQ(stretched.GetPixel(999, 0), Argb(255, 0, 0, 0));
}

TEST(AlphaImage, GreysCopiesAndConvertsToDIBs)
{
    AlphaImage grey;
    grey.Create(1, 1);
    grey.SetPixel(0, 0, Argb(128, 16, 32, 48));
    grey.Greyscale();
    // (16 + 32 + 48) / 3 = 32 goes into each colour channel, and alpha stays.
    EXPECT_EQ(grey.GetPixel(0, 0), Argb(128, 32, 32, 32));

    AlphaImage part;
    // Right and bottom are exclusive: columns 1 to 3, rows 1 and 2. Column 3 lies outside the
    // source, yet the copy keeps the width asked for.
    part.CopyRect(Numbered(), {1, 1, 4, 3});
    EXPECT_EQ(part.GetWidth(), 3);
    EXPECT_EQ(part.GetPixel(0, 0), Argb(255, 4, 4, 4));
    EXPECT_EQ(part.GetPixel(2, 0), 0u); // past the other image

    DIBSection section;
    ASSERT_TRUE(Numbered().ToDIBSection(section));
    EXPECT_EQ(section.GetBitsPerPixel(), 24);
    EXPECT_EQ(section.GetRow(1)[0], 3); // alpha dropped, rows top-down
    DIB dib;
    ASSERT_TRUE(Numbered().ToDIB(dib));
    // Row 2 starts at k = 6, and byte 6 is the blue of its third pixel, k = 8.
    EXPECT_EQ(dib.GetRow(2)[6], 8);
}

TEST(AlphaImage, LoadsAColourAndAnAlphaBitmapAndRefusesASmallerAlpha)
{
    // The process id keeps test runs going on at the same time out of each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("halberd-alpha-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    platform::Image colour(2, 2, platform::RGB(10, 20, 30));
    platform::Image alpha(2, 2, platform::RGB(0, 0, 200));
    alpha.SetColor(1, 1, platform::RGB(255, 255, 7));
    ASSERT_TRUE(platform::WriteBmpFile(colour, (folder / "c.bmp").string()));
    ASSERT_TRUE(platform::WriteBmpFile(alpha, (folder / "a.bmp").string()));
    ASSERT_TRUE(platform::WriteBmpFile(platform::Image(2, 1), (folder / "small.bmp").string()));

    AlphaImage image;
    ASSERT_TRUE(image.LoadPair((folder / "c.bmp").string(), (folder / "a.bmp").string()));
    EXPECT_EQ(image.GetPixel(0, 0), Argb(200, 10, 20, 30));
    EXPECT_EQ(image.GetPixel(1, 1), Argb(7, 10, 20, 30)); // the alpha is the blue byte

    AlphaImage refused = Numbered();
    EXPECT_FALSE(refused.LoadPair((folder / "c.bmp").string(), (folder / "small.bmp").string()));
    EXPECT_FALSE(refused.LoadPair((folder / "c.bmp").string(), (folder / "missing.bmp").string()));
    // The earlier picture survives both refusals, so LoadPair may not replace anything until both
    // files have proved usable.
    EXPECT_EQ(PixelsOf(refused), PixelsOf(Numbered()));
    std::filesystem::remove_all(folder);
}
