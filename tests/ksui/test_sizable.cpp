#include "KSTestSupport.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/drawing/KSSizableBitmap.h"

#include "platform/dc.h"

using kstest::kSentinel;
using kstest::Picture;
using platform::Blit;
using platform::DeviceContext;
using platform::Image;

namespace {

// A copy of a w x h block from the picture into the expected image.
struct Copy {
    std::int32_t x, y, w, h, sx, sy;
};

Image Expected(std::int32_t w, std::int32_t h, const Image& picture, std::initializer_list<Copy> copies)
{
    Image expected(w, h, kSentinel);
    for (const Copy& c : copies)
        Blit(expected, c.x, c.y, picture, c.sx, c.sy, c.w, c.h);
    return expected;
}

Image DrawSizable(KSSizableBitmap& bitmap, std::int32_t w, std::int32_t h, const platform::Rect& target)
{
    Image image(w, h, kSentinel);
    DeviceContext dc(image);
    bitmap.Draw(&dc, target);
    return image;
}

} // namespace

TEST(SizableBitmap, KeepsTheTopLeftCornerAndTakesTheRestFromTheEnds)
{
    const Image face = Picture(3014);
    KSSizableBitmap raised(3014, {1, 1}, kKSBitmapPlain);
    EXPECT_EQ(raised.MinSize(), (platform::Size{1, 1}));
    EXPECT_EQ(raised.MaxSize(), (platform::Size{256, 81}));
    // into (0, 0, 80, 30): (0, 0, 1, 1), (0, 52, 1, 81), (177, 0, 256, 1), (177, 52, 256, 81)
    EXPECT_PRED_FORMAT2(
        kstest::SameImage, DrawSizable(raised, 82, 32, {0, 0, 80, 30}),
        Expected(82, 32, face,
                 {{0, 0, 1, 1, 0, 0}, {0, 1, 1, 29, 0, 52}, {1, 0, 79, 1, 177, 0}, {1, 1, 79, 29, 177, 52}}));
    // the library's own button face is the same drawing
    Image viaHelper(82, 32, kSentinel);
    DeviceContext dc(viaHelper);
    KSGraphics::DrawButtonFace(&dc, {0, 0, 80, 30});
    EXPECT_PRED_FORMAT2(kstest::SameImage, viaHelper, DrawSizable(raised, 82, 32, {0, 0, 80, 30}));

    // a target of the picture's own size shows the whole picture unchanged
    EXPECT_PRED_FORMAT2(kstest::SameImage, DrawSizable(raised, 256, 81, {0, 0, 256, 81}), face);

    // the vertical track (corner 14 x 0) into 14 x 100 shows its rows 410 to 509
    KSSizableBitmap track(3013, {14, 0}, kKSBitmapPlain);
    EXPECT_PRED_FORMAT2(kstest::SameImage, DrawSizable(track, 14, 100, {0, 0, 14, 100}),
                        Expected(14, 100, Picture(3013), {{0, 0, 14, 100, 0, 410}}));

    // narrower than its corner: the corner is drawn whole and nothing else
    KSSizableBitmap pressed(3015, {2, 2}, kKSBitmapPlain);
    EXPECT_PRED_FORMAT2(kstest::SameImage, DrawSizable(pressed, 4, 4, {0, 0, 1, 1}),
                        Expected(4, 4, Picture(3015), {{0, 0, 2, 2, 0, 0}}));
}

TEST(SizableBitmap, TargetsBeyondThePictureShowTheBackgroundWhereItEnds)
{
    const Image face = Picture(3014);
    KSSizableBitmap raised(3014, {1, 1}, kKSBitmapPlain);
    // 300 x 100 asks for 44 columns and 19 rows more than the picture has
    EXPECT_PRED_FORMAT2(
        kstest::SameImage, DrawSizable(raised, 300, 100, {0, 0, 300, 100}),
        Expected(300, 100, face,
                 {{0, 0, 1, 1, 0, 0}, {0, 19, 1, 81, 0, 0}, {44, 0, 256, 1, 0, 0}, {44, 19, 256, 81, 0, 0}}));
}

TEST(SizableBitmap, MaskedPicturesLeaveTheirWhitePartsAndCopiesLoadTheirOwn)
{
    KSSizableBitmap tab(3027, {10, 17}, kKSBitmapMasked);
    EXPECT_EQ(tab.MinSize(), (platform::Size{10, 17}));
    EXPECT_EQ(tab.MaxSize(), (platform::Size{402, 18}));
    const Image picture = Picture(3027);
    const Image drawn = DrawSizable(tab, 402, 18, {0, 0, 402, 18});
    int transparent = 0;
    for (std::int32_t y = 0; y < 18; ++y)
        for (std::int32_t x = 0; x < 402; ++x) {
            const bool white = picture.GetColor(x, y) == platform::RGB(255, 255, 255);
            transparent += white;
            ASSERT_EQ(drawn.GetColor(x, y), white ? kSentinel : picture.GetColor(x, y)) << x << ", " << y;
        }
    EXPECT_GT(transparent, 0);

    KSSizableBitmap copy(tab);
    KSSizableBitmap assigned(3014, {1, 1}, kKSBitmapPlain);
    assigned = tab;
    EXPECT_PRED_FORMAT2(kstest::SameImage, DrawSizable(copy, 402, 18, {0, 0, 402, 18}), drawn);
    EXPECT_PRED_FORMAT2(kstest::SameImage, DrawSizable(assigned, 402, 18, {0, 0, 402, 18}), drawn);
    EXPECT_EQ(assigned.MinSize(), (platform::Size{10, 17}));
}

TEST(SizableBitmap, APictureThatCannotBeLoadedIsEmptyAndDrawsNothing)
{
    for (KSBitmapMaskOption option : {kKSBitmapMasked, kKSBitmapPlain}) {
        KSSizableBitmap missingFile("Graphics\\UI\\NoSuchPicture.bmp", {1, 1}, option);
        EXPECT_EQ(missingFile.MaxSize(), (platform::Size{0, 0}));
        EXPECT_PRED_FORMAT2(kstest::SameImage, DrawSizable(missingFile, 20, 10, {0, 0, 20, 10}),
                            Image(20, 10, kSentinel));
        KSSizableBitmap missingResource(61999, {1, 1}, option);
        EXPECT_EQ(missingResource.MaxSize(), (platform::Size{0, 0}));
        EXPECT_PRED_FORMAT2(kstest::SameImage, DrawSizable(missingResource, 20, 10, {0, 0, 20, 10}),
                            Image(20, 10, kSentinel));
    }
}

TEST(SizableBorder, GroupFrameWithoutACaption)
{
    // around (0, 0, 100, 50) from the 420 x 600 picture, corner extent 20 x 20, thickness 3 x 3
    Image image(100, 50, kSentinel);
    DeviceContext dc(image);
    KSGraphics::DrawGroupFrame(&dc, {0, 0, 100, 50}, nullptr);
    EXPECT_PRED_FORMAT2(kstest::SameImage, image,
                        Expected(100, 50, Picture(3028),
                                 {
                                     {0, 0, 3, 20, 0, 0},       // left edge, upper
                                     {0, 20, 3, 30, 0, 570},    // left edge, lower
                                     {3, 47, 17, 3, 3, 597},    // bottom edge, left
                                     {20, 47, 80, 3, 340, 597}, // bottom edge, rest
                                     {97, 20, 3, 27, 417, 570}, // right edge, lower
                                     {97, 0, 3, 20, 417, 0},    // right edge, upper
                                     {20, 0, 77, 3, 340, 0},    // top edge after the (empty) gap
                                     {0, 0, 20, 3, 0, 0},       // top edge's first 20 columns
                                 }));
}

TEST(SizableBorder, FramesLargerThanThePictureCopyOnlyWhatItHolds)
{
    // 500 x 700 around a 420 x 600 picture: the lower and later parts start before its edges
    Image image(500, 700, kSentinel);
    DeviceContext dc(image);
    KSGraphics::DrawGroupFrame(&dc, {0, 0, 500, 700}, nullptr);
    const Image border = Picture(3028);
    // left edge, lower: 680 rows from row 600 - 680 = -80, so rows 20 to 99 keep the background
    EXPECT_EQ(image.GetColor(1, 99), kSentinel);
    EXPECT_EQ(image.GetColor(1, 100), border.GetColor(1, 0));
    EXPECT_EQ(image.GetColor(1, 699), border.GetColor(1, 599));
    // top edge after column 20: from column 420 - 480 = -60
    EXPECT_EQ(image.GetColor(79, 1), kSentinel);
    EXPECT_EQ(image.GetColor(80, 1), border.GetColor(0, 1));
    EXPECT_EQ(image.GetColor(250, 250), kSentinel);
}
