/*
 * Checks, pixel by pixel, how a picture with one transparent colour is split into an image and a
 * mask and drawn back onto a target, and also how bitmaps are loaded and how painting is buffered
 * off-screen. MaskedImage holds the two bitmaps, and MaskedImageDC draws from whichever it has
 * selected, in single passes or combined by DrawMasked. The mask passes go through the target's
 * text and background colours, so these must be set before such a pass. OffscreenDC copies its
 * picture to the target when it is destroyed, which is why the tests put it in a block of its own.
 */
#include "display/media/BetterBitmap.h"
#include "display/media/MaskedImage.h"
#include "display/media/OffscreenDC.h"

#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/resources.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <unistd.h>

using platform::Color;
using platform::DeviceContext;
using platform::Image;
using platform::RGB;

namespace {

constexpr Color kMagenta = RGB(255, 0, 255);
// Differs from black, white and the colours of both test pictures, so an untouched pixel can be
// told from a painted one.
constexpr Color kGround = RGB(10, 20, 30);

// 4 x 2: magenta at (1, 0) and (3, 1), every other pixel its own colour.
Image Sprite()
{
    // Red carries the column and green the row: (2, 0) is 102, 150, 7. A copy that is shifted or
    // mirrored therefore fails the comparison.
    Image image(4, 2);
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            image.SetColor(x, y, RGB(static_cast<std::uint8_t>(100 + x), static_cast<std::uint8_t>(150 + y), 7));
    image.SetColor(1, 0, kMagenta);
    image.SetColor(3, 1, kMagenta);
    return image;
}

// The module is registered by its address, so it has to be unregistered before the fixture is
// destroyed; TearDown runs before that.
class ProgramPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The entry gives width, height and depth, and the function paints the picture when it is
        // loaded. 4243 is a single colour, which makes it wholly opaque or wholly transparent
        // depending on the colour asked for.
        module.bitmaps[4242] = {4, 2, 24, [](Image& i) { i = Sprite(); }};
        module.bitmaps[4243] = {4, 2, 24, [](Image& i) { i.Fill(RGB(1, 1, 1)); }};
        platform::RegisterResourceModule(&module);
    }
    void TearDown() override { platform::UnregisterResourceModule(&module); }
    platform::ResourceModule module;
};

} // namespace

TEST_F(ProgramPictures, TheMaskMarksTheTransparentColourAndThePictureTurnsBlackThere)
{
    // the low 16 bits of the id name the resource
    MaskedImage sprite(0x10000u + 4242u, kMagenta);
    // The resource is declared with 24 bits; the loaded picture has 32 and the mask 1. White in
    // the mask means transparent, black means opaque.
    EXPECT_EQ(sprite.GetImage().Info(), (platform::BitmapInfo{4, 2, 32}));
    EXPECT_EQ(sprite.GetMask().Info(), (platform::BitmapInfo{4, 2, 1}));
    EXPECT_EQ(sprite.GetMask().GetColor(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(sprite.GetMask().GetColor(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(sprite.GetImage().GetColor(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(sprite.GetImage().GetColor(2, 0), RGB(102, 150, 7));
    EXPECT_EQ(sprite.GetTransparentColour(), kMagenta);
}

TEST_F(ProgramPictures, MaskedDrawingLeavesTheTargetWhereThePictureIsTransparent)
{
    // The expected colours come from a fresh copy, because the loaded picture is black where the
    // magenta was.
    const Image picture = Sprite();
    MaskedImage sprite(4242u, kMagenta);
    MaskedImageDC source(sprite);
    Image target(8, 5, kGround);
    DeviceContext dc(target);
    // Odd colours on purpose: DrawMasked must set the black and white that the mask needs by
    // itself, not rely on what the target happens to have.
    dc.SetTextColor(RGB(9, 9, 9));
    dc.SetBkColor(RGB(8, 8, 8));
    EXPECT_TRUE(source.DrawMasked({0, 0, 4, 2}, &dc, 2, 1));
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 4; ++x) {
            const Color c = picture.GetColor(x, y);
            EXPECT_EQ(target.GetColor(2 + x, 1 + y), c == kMagenta ? kGround : c) << x << ", " << y;
        }
    EXPECT_EQ(target.GetColor(1, 1), kGround);
    // the target's colours are left black and white
    EXPECT_EQ(dc.SetTextColor(0), RGB(0, 0, 0));
    // The setter returns the colour it replaces, so this reads what DrawMasked left, white instead
    // of the 8, 8, 8 set above.
    EXPECT_EQ(dc.SetBkColor(0), RGB(255, 255, 255));

    // a source rectangle reaching past the picture copies only what it holds
    Image clipped(8, 5, kGround);
    DeviceContext cdc(clipped);
    // The rectangle starts two columns left of the picture and at its second row, so target (x, y)
    // shows source (x - 2, y + 1). Target (2, 0) gets source (0, 1), (5, 0) gets the magenta at
    // (3, 1), and (6, 0) would need column 4, which does not exist.
    source.DrawMasked({-2, 1, 6, 3}, &cdc, 0, 0);
    EXPECT_EQ(clipped.GetColor(1, 0), kGround);
    EXPECT_EQ(clipped.GetColor(2, 0), picture.GetColor(0, 1));
    EXPECT_EQ(clipped.GetColor(4, 0), picture.GetColor(2, 1));
    EXPECT_EQ(clipped.GetColor(5, 0), kGround); // transparent
    EXPECT_EQ(clipped.GetColor(6, 0), kGround); // past the picture
    EXPECT_EQ(clipped.GetColor(2, 1), kGround);
}

TEST_F(ProgramPictures, APictureWithoutTheColourIsAPlainCopyAndOneAllOfItIsNothing)
{
    MaskedImage opaque(4243u, kMagenta);
    Image target(4, 2, kGround);
    DeviceContext dc(target);
    MaskedImageDC(opaque).DrawMasked({0, 0, 4, 2}, &dc, 0, 0);
    EXPECT_EQ(target, Image(4, 2, RGB(1, 1, 1)));

    // The same picture with its own colour as the transparent one: the mask is white throughout
    // and the target must stay as it was.
    MaskedImage clear(4243u, RGB(1, 1, 1));
    Image untouched(4, 2, kGround);
    DeviceContext udc(untouched);
    MaskedImageDC(clear).DrawMasked({0, 0, 4, 2}, &udc, 0, 0);
    EXPECT_EQ(untouched, Image(4, 2, kGround));
}

TEST(MaskedImage, APictureThatCannotBeLoadedIsEmptyAndDrawsNothing)
{
    MaskedImage missing(61998u, kMagenta);
    EXPECT_TRUE(missing.GetImage().IsEmpty());
    EXPECT_TRUE(missing.GetMask().IsEmpty());
    MaskedImage noFile(std::string("Graphics\\None\\Nothing.bmp"), kMagenta);
    EXPECT_TRUE(noFile.GetImage().IsEmpty());
    Image target(4, 4, kGround);
    DeviceContext dc(target);
    // Drawing from an empty picture reports failure and leaves the target alone, so callers need
    // no check of their own after a failed load.
    EXPECT_FALSE(MaskedImageDC(missing).DrawMasked({0, 0, 4, 4}, &dc, 0, 0));
    EXPECT_EQ(target, Image(4, 4, kGround));
}

TEST(BetterBitmap, LoadsBitmapFilesBelowTheWorkingDirectoryWithoutRegardToCase)
{
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("halberd-media-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Graphics" / "UI");
    ASSERT_TRUE(platform::WriteBmpFile(Sprite(), (folder / "Graphics" / "UI" / "Sprite.bmp").string()));
    // Begins with the two letters of a real bitmap file, so a loader that looked no further than
    // these would accept it.
    std::ofstream(folder / "Graphics" / "UI" / "Broken.bmp") << "BM not a bitmap";
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end.
    const std::string before = platform::GetCurrentDirectory();
    ASSERT_TRUE(platform::SetCurrentDirectory(folder.string()));

    BetterBitmap bitmap;
    // Both the backslashes and the case differ from the path on disk, Graphics/UI/Sprite.bmp.
    EXPECT_TRUE(bitmap.LoadFromFile("graphics\\ui\\SPRITE.BMP"));
    EXPECT_EQ(static_cast<const Image&>(bitmap), Sprite());
    MaskedImage fromFile(std::string("Graphics\\UI\\Sprite.bmp"), kMagenta);
    EXPECT_EQ(fromFile.GetMask().GetColor(3, 1), RGB(255, 255, 255));
    BetterBitmap broken;
    EXPECT_FALSE(broken.LoadFromFile("Graphics\\UI\\Broken.bmp"));
    EXPECT_TRUE(broken.IsEmpty());
    EXPECT_FALSE(broken.LoadFromFile(""));
    // The object whose loads have failed can still take a good file, here by its absolute path.
    EXPECT_TRUE(broken.LoadFromFile((folder / "Graphics" / "UI" / "Sprite.bmp").string()));

    // Leave the folder first, so that it is not the working directory while it is being removed.
    platform::SetCurrentDirectory(before);
    std::filesystem::remove_all(folder);
}

TEST(BetterBitmap, ScreenCompatibleBitmapsAreMadeOnlyForEmptyObjects)
{
    Image screen(2, 2);
    DeviceContext dc(screen);
    BetterBitmap bitmap;
    // The 2 x 2 screen supplies the pixel format only; the size comes from the arguments.
    EXPECT_TRUE(CreateScreenCompatibleBitmap(bitmap, dc, 30, 20));
    EXPECT_EQ(bitmap.Info(), (platform::BitmapInfo{30, 20, 32}));
    // The bitmap already holds 30 x 20, so the call is refused and the old contents stay.
    EXPECT_FALSE(CreateScreenCompatibleBitmap(bitmap, dc, 5, 5));
    EXPECT_EQ(bitmap.Width(), 30);
    // Zero, a negative side and one past the largest side are refused, and the object stays empty.
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, -1}, std::pair{platform::kMaxImageSide + 1, 1}}) {
        BetterBitmap empty;
        EXPECT_FALSE(CreateScreenCompatibleBitmap(empty, dc, w, h));
        EXPECT_TRUE(empty.IsEmpty());
    }
}

TEST_F(ProgramPictures, ThePassesComposeSilhouettesAndTheWhiteGround)
{
    MaskedImage sprite(4242u, kMagenta);
    EXPECT_EQ(sprite.GetMask().Depth(), 1);
    MaskedImageDC source(sprite);
    const Image picture = Sprite();
    const Color tint = RGB(0, 200, 40);
    // draw returns the result of its last pass; expected turns a pixel of the picture into the one
    // the target must show.
    struct Case {
        const char* what;
        std::function<bool(DeviceContext*)> draw;
        std::function<Color(Color)> expected; // of the picture's pixel
    };
    const Case cases[] = {
        {"image", [&](DeviceContext* t) { return source.DrawImage({0, 0, 4, 2}, t, 0, 0); },
         [](Color c) { return c == kMagenta ? RGB(0, 0, 0) : c; }},
        {"on white", [&](DeviceContext* t) { return source.DrawOnWhite({0, 0, 4, 2}, t, 0, 0); },
         [](Color c) { return c == kMagenta ? RGB(255, 255, 255) : c; }},
        {"mask",
         [&](DeviceContext* t) {
             // Gives the target black for the opaque pixels of the mask and white for the
             // transparent ones.
             source.PrepareTarget(t);
             return source.DrawMask({0, 0, 4, 2}, t, 0, 0);
         },
         [](Color c) { return c == kMagenta ? RGB(255, 255, 255) : RGB(0, 0, 0); }},
        {"silhouette",
         [&](DeviceContext* t) {
             // The order matters: the picture's shape is cleared from the ground while black and
             // white are set, and only then is the tint chosen and painted in. Black as the second
             // colour leaves the ground showing at the transparent pixels.
             source.PrepareTarget(t);
             source.MaskOut({0, 0, 4, 2}, t, 0, 0);
             source.SetTargetColours(t, tint, RGB(0, 0, 0));
             return source.MaskPaint({0, 0, 4, 2}, t, 0, 0);
         },
         [](Color c) { return c == kMagenta ? kGround : tint; }},
    };
    for (const Case& c : cases) {
        // Every case gets a new target, so no pass can show through from the one before.
        Image target(4, 2, kGround);
        DeviceContext dc(target);
        EXPECT_TRUE(c.draw(&dc)) << c.what;
        for (std::int32_t y = 0; y < 2; ++y)
            for (std::int32_t x = 0; x < 4; ++x)
                EXPECT_EQ(target.GetColor(x, y), c.expected(picture.GetColor(x, y))) << c.what << " " << x << ", " << y;
    }
    // the last pass drew from the mask, which stays selected
    EXPECT_EQ(source.GetSelected(), &sprite.GetMask());
}

TEST_F(ProgramPictures, HoldersShareOneDrawingContextThatGoesWithTheLast)
{
    MaskedImage sprite(4242u, kMagenta);
    MaskedImageDC& first = sprite.AcquireDC();
    MaskedImageDC& second = sprite.AcquireDC();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(sprite.GetSharedDCCount(), 2);
    sprite.ReleaseDC();
    EXPECT_EQ(sprite.GetSharedDCCount(), 1);
    Image target(4, 2, kGround);
    DeviceContext dc(target);
    // One of the two holders has let go, but the count is still 1, so the reference stays valid.
    EXPECT_TRUE(second.DrawMasked({0, 0, 4, 2}, &dc, 0, 0)); // still there
    // The count falls to 0 and the context goes; first and second must not be used from here on.
    sprite.ReleaseDC();
    EXPECT_EQ(sprite.GetSharedDCCount(), 0);
    MaskedImageDC& fresh = sprite.AcquireDC();
    EXPECT_EQ(fresh.GetSelected(), nullptr); // a new context, nothing selected yet
    sprite.ReleaseDC();
    sprite.ReleaseDC(); // one too many changes nothing
    EXPECT_EQ(sprite.GetSharedDCCount(), 0);
}

TEST(OffscreenDC, PaintsItsAreaAndCopiesItWhenItEnds)
{
    Image window(150, 100, kGround);
    DeviceContext target(window);
    platform::PaintStruct paint;
    // Right and bottom are exclusive: 110 - 10 gives 100 columns and 70 - 20 gives 50 rows, the
    // last pixel being (109, 69).
    paint.paint = {10, 20, 110, 70};
    {
        OffscreenDC offscreen(target, paint);
        EXPECT_EQ(offscreen.GetImage().Width(), 100);
        EXPECT_EQ(offscreen.GetImage().Height(), 50);
        // Larger than the area on purpose: what lies outside must not reach the window.
        offscreen.FillRect({0, 0, 150, 100}, RGB(50, 50, 50));
        // Drawing uses the target's coordinates, so (10, 20) is pixel (0, 0) of the buffer.
        offscreen.SetPixel(10, 20, RGB(255, 0, 0));
        EXPECT_EQ(offscreen.GetImage().GetColor(0, 0), RGB(255, 0, 0));
        EXPECT_EQ(window.GetColor(10, 20), kGround); // nothing shows before it ends
    }
    EXPECT_EQ(window.GetColor(10, 20), RGB(255, 0, 0));
    EXPECT_EQ(window.GetColor(109, 69), RGB(50, 50, 50));
    EXPECT_EQ(window.GetColor(110, 69), kGround);
    EXPECT_EQ(window.GetColor(9, 20), kGround);
    EXPECT_EQ(window.GetColor(10, 70), kGround);
    {
        // an all-zero area without a window stands for the whole target
        OffscreenDC whole(target, platform::Rect{});
        EXPECT_EQ(whole.GetArea(), (platform::Rect{0, 0, 150, 100}));
        whole.SetPixel(149, 99, RGB(0, 255, 0));
    }
    EXPECT_EQ(window.GetColor(149, 99), RGB(0, 255, 0));

    // with a window, its client rectangle, whatever the target's clip
    platform::Window owner("TestOffscreen");
    ASSERT_TRUE(platform::CreateWindowEx(owner, 0, "", platform::styles::WS_POPUP, {0, 0, 40, 30}, nullptr, 0));
    DeviceContext windowDC = platform::GetWindowDC(owner);
    // The clip does not shrink the area, which stays 40 x 30, but it does limit the copy at the
    // end: (4, 4) is painted and (5, 5) is not.
    windowDC.IntersectClipRect({0, 0, 5, 5});
    {
        OffscreenDC client(windowDC, platform::Rect{});
        EXPECT_EQ(client.GetArea(), (platform::Rect{0, 0, 40, 30}));
        client.FillRect({0, 0, 40, 30}, RGB(7, 7, 7));
    }
    EXPECT_EQ(platform::GetWindowBuffer(owner)->GetColor(4, 4), RGB(7, 7, 7));
    EXPECT_EQ(platform::GetWindowBuffer(owner)->GetColor(5, 5), RGB(255, 255, 255)); // the target's clip holds
    platform::DestroyWindow(owner);
}
