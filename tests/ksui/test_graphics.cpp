/*
 * Checks KSGraphics pixel by pixel: most tests draw into an image filled with kSentinel and
 * compare it with a picture put together by hand from the same bitmaps. Pixels that should stay
 * untouched are thus checked along with the drawn ones. Bitmaps, the slider's picture and the
 * graphics path are state of the whole process, so tests that register modules, change the
 * directory or release the set run in a fresh process. Other tests check plain arithmetic, such as
 * notch positions and hit tests, or the contents of the button sheet itself.
 */
#include "KSTestSupport.h"

#include "ksui/drawing/KSGraphics.h"

#include "platform/dc.h"
#include "platform/system.h"

#include <filesystem>
#include <string>
#include <unistd.h>

using kstest::kSentinel;
using kstest::Picture;
using platform::Blit;
using platform::Color;
using platform::DeviceContext;
using platform::Image;
using platform::Rect;

namespace {

// The pieces of a frame: bitmap id, where it goes, its size (taken from the bitmap's top-left).
struct Piece {
    std::int32_t id;
    std::int32_t x, y, w, h;
};

Image Compose(std::int32_t w, std::int32_t h, std::initializer_list<Piece> pieces)
{
    // Starts from the sentinel, so any area that no piece covers is expected to stay undrawn.
    // Pieces are copied in list order, a later one over an earlier one.
    Image expected(w, h, kSentinel);
    for (const Piece& p : pieces)
        Blit(expected, p.x, p.y, Picture(p.id), 0, 0, p.w, p.h);
    return expected;
}

// The glyph boxes of the fixed engine for a text whose cell starts at (x, y).
void PutText(Image& image, std::int32_t x, std::int32_t y, const platform::LogFont& font, const std::string& text,
             Color colour)
{
    // Calls the text engine directly and not through KSGraphics, so position, font and colour are
    // the test's own statement of what is expected.
    platform::CreateFixedTextEngine()->DrawLine(image, image.Bounds(), x, y, font, text, colour);
}

platform::LogFont CaptionFont()
{
    platform::LogFont f;
    f.faceName = "Arial";
    f.height = 14;
    f.weight = 700;
    return f;
}

// The masked copy as it must look: white source pixels leave the target.
void PutMasked(Image& target, std::int32_t x, std::int32_t y, const Image& picture, const Rect& from)
{
    // The right and bottom of from are exclusive. With from {229, 0, 235, 11} and x = 109, source
    // column 229 lands on 109 and the last one, 234, on 114.
    for (std::int32_t sy = from.top; sy < from.bottom; ++sy)
        for (std::int32_t sx = from.left; sx < from.right; ++sx)
            if (picture.GetColor(sx, sy) != platform::RGB(255, 255, 255))
                target.SetColor(x + sx - from.left, y + sy - from.top, picture.GetColor(sx, sy));
}

// Changes the working directory for the length of a scope. The old one is read in the initialiser,
// before the body changes it, and the destructor puts it back.
class ChangeDirectory {
public:
    explicit ChangeDirectory(const std::string& to) : before(platform::GetCurrentDirectory())
    {
        // EXPECT and not ASSERT, because a fatal assertion returns from its function, which a
        // constructor does not allow.
        EXPECT_TRUE(platform::SetCurrentDirectory(to));
    }
    ~ChangeDirectory() { platform::SetCurrentDirectory(before); }

private:
    std::string before;
};

class Graphics : public kstest::FixedText {};

} // namespace

TEST_F(Graphics, FrameOfTheFirstLookWithItsCaption)
{
    Image image(100, 60, kSentinel);
    DeviceContext dc(image);
    // The flags add up: 1 is the caption and 2 the frame in its first look, so 3 asks for both.
    // The second look is 4.
    KSGraphics::DrawNonClient(&dc, {0, 0, 100, 60}, 3, "Orders");

    // Corners are 3 x 3, which leaves 60 - 6 = 54 rows for the sides and 100 - 6 = 94 columns for
    // the top and bottom. The area inside this ring, below the caption, must stay untouched.
    Image expected = Compose(100, 60,
                             {{3008, 0, 0, 3, 3},
                              {3009, 97, 0, 3, 3},
                              {3003, 0, 57, 3, 3},
                              {3004, 97, 57, 3, 3},
                              {3005, 0, 3, 3, 54},
                              {3006, 97, 3, 3, 54},
                              {3007, 3, 0, 94, 3},
                              {3002, 3, 57, 94, 3}});
    // the caption bar (3, 3)-(97, 19) shows the caption picture where it lies in the window
    Blit(expected, 3, 3, Picture(3010), 3, 3, 94, 16);
    PutText(expected, 6, 5, CaptionFont(), "Orders", 0x182020);
    EXPECT_PRED_FORMAT2(kstest::SameImage, image, expected);
}

TEST_F(Graphics, BothFrameFlagsDrawTheFirstLookOnceAndTheSecondLookAlone)
{
    Image both(40, 30, kSentinel), first(40, 30, kSentinel), second(40, 30, kSentinel);
    DeviceContext bothDc(both), firstDc(first), secondDc(second);
    KSGraphics::DrawNonClient(&bothDc, {0, 0, 40, 30}, 6, "");
    KSGraphics::DrawNonClient(&firstDc, {0, 0, 40, 30}, 2, "");
    KSGraphics::DrawNonClient(&secondDc, {0, 0, 40, 30}, 4, "");
    // Flags 2 and 4 together must not paint two frames: the first look wins.
    EXPECT_PRED_FORMAT2(kstest::SameImage, both, first);
    // the second look draws the edge pictures on the opposite sides
    EXPECT_PRED_FORMAT2(kstest::SameImage, second,
                        Compose(40, 30,
                                {{3042, 0, 0, 3, 3},
                                 {3043, 37, 0, 3, 3},
                                 {3044, 0, 27, 3, 3},
                                 {3045, 37, 27, 3, 3},
                                 {3006, 0, 3, 3, 24},
                                 {3005, 37, 3, 3, 24},
                                 {3002, 3, 0, 34, 3},
                                 {3007, 3, 27, 34, 3}}));

    Rect client{0, 0, 100, 60};
    // Both flags still take one frame's 3 pixels off each side, not 6.
    KSGraphics::AdjustClientRect(client, 6);
    EXPECT_EQ(client, (Rect{3, 3, 97, 57}));
    // The hit test sees two rings, one inside the other: x = 1 lies in the outer and answers 2, x
    // = 4 and 5 lie in the inner and answer 4. x = 6 is inside both, and x = 100 is already
    // outside, since the right edge is exclusive.
    const struct {
        platform::Point p;
        int item;
    } hits[] = {{{1, 30}, 2}, {{4, 30}, 4}, {{5, 30}, 4}, {{6, 30}, 0}, {{100, 30}, 0}};
    for (const auto& h : hits)
        EXPECT_EQ(KSGraphics::HitTestNonClient({0, 0, 100, 60}, 6, h.p), h.item) << h.p.x;
}

TEST_F(Graphics, WindowBackgroundTilesFromTheWindowOrigin)
{
    const Image tile = Picture(107);
    // The modulo and the piece sizes below are written for a 799 x 460 tile, so the test stops
    // here if the bitmap has another size.
    ASSERT_EQ(tile.Width(), 799);
    ASSERT_EQ(tile.Height(), 460);
    for (platform::Point origin : {platform::Point{0, 0}, platform::Point{10, 20}}) {
        Image image(1000 + origin.x, 500 + origin.y, kSentinel);
        DeviceContext dc(image);
        dc.SetViewportOrigin(origin);
        KSGraphics::DrawWindowBackground(&dc, {0, 0, 1000, 500});
        Image expected(image.Width(), image.Height(), kSentinel);
        // The tile's phase follows the image's coordinates, not the rectangle's: with origin (10,
        // 20) the first pixel drawn is tile pixel (10, 20), and x = 805 shows column 6.
        // Neighbouring areas drawn with different origins therefore join without a seam. Pixels
        // above and left of the origin stay sentinel.
        for (std::int32_t y = origin.y; y < image.Height(); ++y)
            for (std::int32_t x = origin.x; x < image.Width(); ++x)
                expected.SetPixelWord(x, y, tile.GetPixelWord(x % 799, y % 460));
        EXPECT_PRED_FORMAT2(kstest::SameImage, image, expected) << "origin " << origin.x << ", " << origin.y;
    }
    // at (10, 20) the first piece is 789 x 440, copied from (10, 20)
    Image piece(789, 440);
    Blit(piece, 0, 0, tile, 10, 20, 789, 440);
    Image image(1010, 520, kSentinel);
    DeviceContext dc(image);
    dc.SetViewportOrigin({10, 20});
    // 799 - 10 = 789 and 460 - 20 = 440, so this rectangle ends exactly at the tile's edge and
    // needs no second piece.
    KSGraphics::DrawWindowBackground(&dc, {0, 0, 789, 440});
    Image drawn(789, 440);
    Blit(drawn, 0, 0, image, 10, 20, 789, 440);
    EXPECT_PRED_FORMAT2(kstest::SameImage, drawn, piece);
}

TEST_F(Graphics, PanelAndCaptionPicturesLineUpWithTheWindow)
{
    Image image(60, 50, kSentinel);
    DeviceContext dc(image);
    dc.SetViewportOrigin({3, 3});
    KSGraphics::DrawPanelBackground(&dc, {0, 0, 50, 40});
    Image expected(60, 50, kSentinel);
    // The panel picture starts at its own (0, 0) although it is drawn at (3, 3), unlike the window
    // background and the caption picture.
    Blit(expected, 3, 3, Picture(3031), 0, 0, 50, 40);
    EXPECT_PRED_FORMAT2(kstest::SameImage, image, expected);

    Image caption(60, 50, kSentinel);
    DeviceContext cdc(caption);
    cdc.SetViewportOrigin({20, 4});
    KSGraphics::DrawCaptionBackground(&cdc, {2, 1, 30, 17});
    Image captionExpected(60, 50, kSentinel);
    // Origin (20, 4) plus the rectangle's corner (2, 1) gives (22, 5), which is both the target
    // and the place in the caption picture. The size is 30 - 2 = 28 by 17 - 1 = 16.
    Blit(captionExpected, 22, 5, Picture(3010), 22, 5, 28, 16);
    EXPECT_PRED_FORMAT2(kstest::SameImage, caption, captionExpected);
}

TEST_F(Graphics, PercentageBarsTakeTheirPartsFromTheBarPictures)
{
    // empty bar 3016, value colour 3 (3018), start colour 5 (3020)
    const Image empty = Picture(3016), value = Picture(3018), start = Picture(3020);
    // x and w are columns on the bar, sx is the first column taken from the picture.
    struct Part {
        const Image* picture;
        std::int32_t x, w, sx;
    };
    // The leftmost part is cut from the picture's left end. The others are aligned with its right
    // end: a 100-pixel bar on a 150-pixel picture reads 50 columns further on, so x = 75 takes
    // column 125 and x = 49 takes column 99. A start percentage of -1 means no start part. At 100%
    // the right end, too, comes from the value picture.
    const struct {
        int percentage, startPercentage;
        std::vector<Part> parts;
    } cases[] = {
        {0, -1, {{&empty, 8, 92, 58}, {&empty, 0, 8, 0}}},
        {100, -1, {{&value, 91, 9, 141}, {&value, 0, 91, 0}}},
        {50, 80, {{&empty, 75, 25, 125}, {&start, 49, 26, 99}, {&value, 0, 49, 0}}},
    };
    for (const auto& c : cases) {
        Image image(100, 12, kSentinel);
        DeviceContext dc(image);
        KSGraphics::DrawPercentageBar(&dc, {0, 0, 100, 12}, 3, c.percentage, 5, c.startPercentage);
        Image expected(100, 12, kSentinel);
        // The parts meet without overlapping, as 0-49, 49-75 and 75-100 do in the last case. They
        // are 9 rows high, so rows 9 to 11 of the 12 must stay sentinel.
        for (const Part& p : c.parts)
            Blit(expected, p.x, 0, *p.picture, p.sx, 0, p.w, 9);
        EXPECT_PRED_FORMAT2(kstest::SameImage, image, expected)
            << c.percentage << "% from " << c.startPercentage << "%";
    }
}

TEST_F(Graphics, PercentageBarsWiderThanThePicturesShowTheBackgroundBeyondThem)
{
    const Image empty = Picture(3016), value = Picture(3018);
    // 10% of 200: filled 18, left 25, right 175 columns, 25 more than the picture has
    Image low(200, 9, kSentinel);
    DeviceContext lowDc(low);
    KSGraphics::DrawPercentageBar(&lowDc, {0, 0, 200, 9}, 3, 10, 1, -1);
    Image lowExpected(200, 9, kSentinel);
    // Aligned right, the 175 columns would begin at picture column 150 - 175 = -25. The picture
    // therefore starts only at 25 + 25 = 50, and columns 25 to 49 keep what was there.
    Blit(lowExpected, 50, 0, empty, 0, 0, 150, 9);
    Blit(lowExpected, 0, 0, value, 0, 0, 25, 9);
    EXPECT_PRED_FORMAT2(kstest::SameImage, low, lowExpected);

    // 95% of 300: left 277 columns, of which the picture holds 150
    Image high(300, 9, kSentinel);
    DeviceContext highDc(high);
    KSGraphics::DrawPercentageBar(&highDc, {0, 0, 300, 9}, 3, 95, 1, -1);
    Image highExpected(300, 9, kSentinel);
    // The right part has 300 - 277 = 23 columns and starts at picture column 150 - 23 = 127.
    // Between the end of the value picture at 150 and column 277 nothing is drawn.
    Blit(highExpected, 277, 0, empty, 127, 0, 23, 9);
    Blit(highExpected, 0, 0, value, 0, 0, 150, 9);
    EXPECT_PRED_FORMAT2(kstest::SameImage, high, highExpected);
}

TEST(Slider, NotchPositionsAndTheClosestNotch)
{
    // Of the 214 pixels 14 are not travel, and the remaining 200 over 4 gaps make 50 per notch.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(KSGraphics::Slider_GetNotchPosition(214, 5, i), 4 + 50 * i);
    // The choice changes halfway between the middles of two marks, not between their left edges.
    // Marks are 6 wide, so those at 4 and 54 have their middles at 7 and 57, and the change comes
    // at 32. Positions beyond either end give the first or last notch.
    const struct {
        int x, notch;
    } closest[] = {{-50, 0}, {31, 0}, {32, 1}, {81, 1}, {82, 2}, {181, 3}, {182, 4}, {400, 4}};
    for (const auto& c : closest)
        EXPECT_EQ(KSGraphics::Slider_FindClosestNotch(214, 5, c.x), c.notch) << c.x;
    // fewer than two notches: one notch, at 4; too narrow to move: always the first
    EXPECT_EQ(KSGraphics::Slider_GetNotchPosition(214, 1, 0), 4);
    EXPECT_EQ(KSGraphics::Slider_GetNotchPosition(214, 0, 0), 4);
    EXPECT_EQ(KSGraphics::Slider_FindClosestNotch(214, 1, 120), 0);
    EXPECT_EQ(KSGraphics::Slider_FindClosestNotch(214, 0, 120), 0);
    // At 14 pixels or less there is no travel, so the distance between notches is zero or negative
    // and must not be used as a divisor.
    for (int width : {14, 10, 0})
        EXPECT_EQ(KSGraphics::Slider_FindClosestNotch(width, 5, 12), 0) << width;
    EXPECT_EQ(KSGraphics::Slider_GetNotchPosition(14, 5, 4), 4);
}

TEST(Slider, DrawsItsPartsFromThePictureFile)
{
    // The picture is looked for relative to the working directory. A process of its own keeps the
    // change of directory, and a picture already loaded, from reaching other tests.
    kstest::InFreshProcess([] {
        ChangeDirectory into(HALBERD_PROGRAM_DIR);
        const Image picture = platform::ReadBmpFile(std::string(HALBERD_PROGRAM_DIR) + "/Graphics/UI/Slider.bmp");
        ASSERT_EQ(picture.Width(), 235);
        ASSERT_EQ(picture.Height(), 11);
        Image image(230, 15, kSentinel);
        DeviceContext dc(image);
        KSGraphics::Slider_Draw(&dc, {5, 2}, 214, 5, 2, false);
        Image expected(230, 15, kSentinel);
        // The track is 210 columns from the left plus a 4-column end taken from 211, which makes
        // the 214 asked for. Picture column 210 is not used.
        PutMasked(expected, 5, 2, picture, {0, 0, 210, 11});
        PutMasked(expected, 215, 2, picture, {211, 0, 215, 11});
        // Mark i lies at the slider's x of 5 plus its notch position, 4 + 50 * i.
        for (int i = 0; i < 5; ++i)
            PutMasked(expected, 9 + 50 * i, 2, picture, {215, 0, 221, 11});
        // The knob for notch 2 comes last, over the mark already drawn at the same place, 9 + 100
        // = 109.
        PutMasked(expected, 109, 2, picture, {229, 0, 235, 11});
        EXPECT_PRED_FORMAT2(kstest::SameImage, image, expected);
    });
}

TEST(Slider, WithoutItsPictureFileDrawsNothing)
{
    kstest::InFreshProcess([] {
        // The process id in the name keeps test runs at the same time out of each other's
        // directory.
        const std::filesystem::path empty =
            std::filesystem::temp_directory_path() / ("halberd-slider-" + std::to_string(::getpid()));
        std::filesystem::create_directories(empty);
        {
            // The inner block restores the old directory before remove_all, so the directory is
            // not deleted while it is still the current one.
            ChangeDirectory into(empty.string());
            Image image(230, 15, kSentinel);
            DeviceContext dc(image);
            KSGraphics::Slider_Draw(&dc, {5, 2}, 214, 5, 2, true);
            EXPECT_PRED_FORMAT2(kstest::SameImage, image, Image(230, 15, kSentinel));
        }
        std::filesystem::remove_all(empty);
    });
}

TEST_F(Graphics, TabWidthsAndHeaders)
{
    Image image(1, 1);
    DeviceContext dc(image);
    EXPECT_EQ(KSGraphics::GetTabWidth(&dc, ""), 14);
    // the default font's glyphs are 6 wide
    EXPECT_EQ(KSGraphics::GetTabWidth(&dc, "Orders"), 6 * 6 + 14);

    Image tab(60, 20, kSentinel);
    DeviceContext tdc(tab);
    KSGraphics::DrawActiveTab(&tdc, {0, 0, 60, 20}, "Map");
    Image expected(60, 20, kSentinel);
    const Image active = Picture(3027);
    PutMasked(expected, 0, 0, active, {0, 0, 10, 17});
    PutMasked(expected, 0, 17, active, {0, 17, 10, 18});
    // The tab's left 10 columns come from the picture's left end, and the remaining 50 are its
    // last 50, from 352 to 402. The picture parts are 18 rows high, so rows 18 and 19 of the tab
    // stay sentinel.
    PutMasked(expected, 10, 0, active, {352, 0, 402, 17});
    PutMasked(expected, 10, 17, active, {352, 17, 402, 18});
    // the label centred in (0, 2)-(60, 15), cell height 13
    PutText(expected, 21, 2, platform::LogFont{}, "Map", 0xE0FFFF);
    EXPECT_PRED_FORMAT2(kstest::SameImage, tab, expected);
}

TEST_F(Graphics, GroupFrameLeavesAGapForItsCaption)
{
    Image image(120, 60, kSentinel);
    DeviceContext dc(image);
    KSGraphics::DrawGroupFrame(&dc, {0, 0, 120, 60}, "Orders");
    const Color caption = 0xAFC8C8;
    // the caption's text starts at x = 10; its glyph cells are 6 wide
    EXPECT_EQ(image.GetColor(10, 1), caption);
    EXPECT_EQ(image.GetColor(9, 1), kSentinel);
    // the top edge (rows 8 to 10) is left out from x = 5 to the caption's right (46) + 5
    const Image border = Picture(3028);
    // Columns 3 and 4 still carry the border and column 51 carries it again. The values between,
    // 5, 9, 47 and 50, sit at the two ends of the gap on either side of the text.
    for (std::int32_t y = 8; y < 11; ++y) {
        EXPECT_EQ(image.GetColor(3, y), border.GetColor(3, y - 8));
        EXPECT_EQ(image.GetColor(4, y), border.GetColor(4, y - 8));
        for (std::int32_t x : {5, 9, 47, 50})
            EXPECT_EQ(image.GetColor(x, y), kSentinel) << x << ", " << y;
        // Right of the gap the border is aligned with the right end of the 420-pixel picture:
        // column 51 is 69 from the frame's right, so it shows picture column 351.
        EXPECT_EQ(image.GetColor(51, y), border.GetColor(420 - (120 - 51), y - 8));
    }
    // The top band counts as frame down to row 15, well past the drawn edge at rows 8 to 10, so
    // the caption's height belongs to it. Row 16 is inside, and x = 120 is outside because the
    // right edge is exclusive.
    EXPECT_TRUE(KSGraphics::IsOnGroupFrame({0, 0, 120, 60}, {2, 30}));
    EXPECT_TRUE(KSGraphics::IsOnGroupFrame({0, 0, 120, 60}, {60, 15}));
    EXPECT_TRUE(KSGraphics::IsOnGroupFrame({0, 0, 120, 60}, {60, 57}));
    EXPECT_FALSE(KSGraphics::IsOnGroupFrame({0, 0, 120, 60}, {60, 16}));
    EXPECT_FALSE(KSGraphics::IsOnGroupFrame({0, 0, 120, 60}, {120, 30}));
}

TEST_F(Graphics, CheckBoxesShowTheirStateAndLabel)
{
    // States 0 to 2 change only the box picture, while state 3 also changes the label's colour.
    const struct {
        int state;
        std::int32_t picture;
        Color text;
    } cases[] = {{0, 3035, 0xE0FFFF}, {1, 3036, 0xE0FFFF}, {2, 3037, 0xE0FFFF}, {3, 3034, 0x80A0A0}};
    for (const auto& c : cases) {
        Image image(60, 20, kSentinel);
        DeviceContext dc(image);
        KSGraphics::DrawCheckBox(&dc, {0, 0, 60, 20}, "On", c.state);
        Image expected(60, 20, kSentinel);
        // The 8-pixel box is centred in 20 rows, (20 - 8) / 2 = 6. The label starts 2 pixels right
        // of it, and its 13-pixel cell begins at (20 - 13) / 2 = 3, rounded down.
        Blit(expected, 0, 6, Picture(c.picture), 0, 0, 8, 8);
        PutText(expected, 10, 3, platform::LogFont{}, "On", c.text);
        EXPECT_PRED_FORMAT2(kstest::SameImage, image, expected) << c.state;
    }
}

TEST(ProgramBitmaps, AProgramsBitmapOfTheSameIdIsDrawnInPlaceOfTheLibrarys)
{
    kstest::InFreshProcess([] {
        platform::ResourceModule program;
        // Every pixel carries its own position, red for the column and green for the row, so a
        // drawn colour tells where it was taken from. At 256 columns x still fits into one colour
        // byte.
        program.bitmaps[3014] = {256, 81, 24, [](Image& i) {
                                     for (std::int32_t y = 0; y < i.Height(); ++y)
                                         for (std::int32_t x = 0; x < i.Width(); ++x)
                                             i.SetColor(x, y, platform::RGB(x, y, 200));
                                 }};
        // Must come before the first drawing call in this process, because the bitmaps are loaded
        // once and kept.
        platform::RegisterResourceModule(&program);
        Image image(80, 30, kSentinel);
        DeviceContext dc(image);
        KSGraphics::DrawButtonFace(&dc, {0, 0, 80, 30});
        EXPECT_EQ(image.GetColor(0, 0), platform::RGB(0, 0, 200));
        // The face is cut, not stretched. Row 0 comes from the top, while row 1 already counts
        // from the bottom, 81 - 29 = 52. Column 1 likewise reads 256 - 79 = 177, so the last pixel
        // shows (255, 80).
        EXPECT_EQ(image.GetColor(0, 1), platform::RGB(0, 52, 200));
        EXPECT_EQ(image.GetColor(1, 0), platform::RGB(177, 0, 200));
        EXPECT_EQ(image.GetColor(79, 29), platform::RGB(255, 80, 200));
        // The module is a local registered by address, so it has to be taken out before the lambda
        // ends.
        platform::UnregisterResourceModule(&program);
    });
}

TEST(ProgramBitmaps, PicturesWithoutPixelsDrawNothing)
{
    kstest::InFreshProcess([] {
        // a program whose pictures of these ids are empty, as a picture that cannot be loaded is
        platform::ResourceModule program;
        // These are the ids the calls below draw from. A width or height of zero is the hard case
        // for tiling, which steps by the tile's size and takes remainders of it.
        for (std::int32_t id : {107, 3008, 3010, 3014, 3016, 3018, 3028, 3031, 3035})
            program.bitmaps[id] = {0, 0, 24, nullptr};
        platform::RegisterResourceModule(&program);
        Image image(120, 60, kSentinel);
        DeviceContext dc(image);
        // An origin other than zero makes the tiled and aligned pictures work out an offset into a
        // picture that has no size.
        dc.SetViewportOrigin({7, 5});
        KSGraphics::DrawWindowBackground(&dc, {0, 0, 100, 50});
        KSGraphics::DrawPanelBackground(&dc, {0, 0, 100, 50});
        KSGraphics::DrawCaptionBackground(&dc, {0, 0, 100, 16});
        KSGraphics::DrawButtonFace(&dc, {0, 0, 100, 50});
        KSGraphics::DrawPercentageBar(&dc, {0, 0, 100, 9}, 3, 50, 1, -1);
        KSGraphics::DrawGroupFrame(&dc, {0, 0, 100, 50}, nullptr);
        KSGraphics::DrawCheckBox(&dc, {0, 0, 100, 20}, "", 0);
        EXPECT_PRED_FORMAT2(kstest::SameImage, image, Image(120, 60, kSentinel));
        platform::UnregisterResourceModule(&program);
    });
}

TEST(ProgramBitmaps, TheSetStaysLoadedWhenTheButtonsAreReleased)
{
    kstest::InFreshProcess([] {
        Image before(20, 10, kSentinel), after(20, 10, kSentinel);
        DeviceContext beforeDc(before), afterDc(after);
        KSGraphics::DrawWindowBackground(&beforeDc, {0, 0, 20, 10});
        // Despite this call the background must stay available, which the comparison of after with
        // before shows.
        KSGraphics::ReleaseGUIGraphics();
        // a picture registered now is not taken: the set is not loaded again
        platform::ResourceModule program;
        program.bitmaps[107] = {4, 4, 24, [](Image& i) { i.Fill(platform::RGB(9, 9, 9)); }};
        platform::RegisterResourceModule(&program);
        KSGraphics::DrawWindowBackground(&afterDc, {0, 0, 20, 10});
        EXPECT_PRED_FORMAT2(kstest::SameImage, after, before);
        KSGraphics::StoreGameResolution(1280, 1024);
        EXPECT_EQ(KSGraphics::GetGameWidth(), 1280);
        EXPECT_EQ(KSGraphics::GetGameHeight(), 1024);
        // "." is the path before anyone sets one, which can be relied on only in a fresh process.
        EXPECT_STREQ(KSGraphics::GetGraphicsPath(), ".");
        KSGraphics::SetGraphicsPath("Graphics");
        EXPECT_STREQ(KSGraphics::GetGraphicsPath(), "Graphics");
        platform::UnregisterResourceModule(&program);
    });
}

// The sheet holds the start window's six buttons where the window cuts them:
// 158 x 35 cells on a 37-pixel pitch, the highlighted one 160 pixels to the
// right, magenta between them, each with its word on the face.
TEST(StartWindowPictures, TheButtonSheetHoldsEveryButtonsWordInBothStates)
{
    const Image sheet = Picture(111);
    const Color key = platform::RGB(255, 0, 255);
    // the words' pixels are bright; faces and rims stay darker inside the rim
    auto wordPixels = [&sheet](const Rect& cell) {
        int count = 0;
        // Leaves out 4 pixels on each side so that the rim does not count. The magenta key has no
        // green and can never be taken for part of a word.
        for (std::int32_t y = cell.top + 4; y < cell.bottom - 4; ++y)
            for (std::int32_t x = cell.left + 4; x < cell.right - 4; ++x)
                count += platform::GetGValue(sheet.GetColor(x, y)) >= 220 ? 1 : 0;
        return count;
    };
    int words[6] = {};
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        // For row 3 the cell covers rows 111 to 145, and the two rows up to 148 are the gap.
        const Rect normal{0, row * 37, 158, row * 37 + 35};
        const Rect lit = normal.Offset(160, 0);
        for (const Rect& cell : {normal, lit}) {
            EXPECT_NE(sheet.GetColor(cell.left + cell.Width() / 2, cell.top + 1), key) << "the face fills the cell";
            EXPECT_NE(sheet.GetColor(cell.left + 1, cell.top + cell.Height() / 2), key);
            // Runs two rows past the cell, so the corner where the gaps cross is checked too. The
            // two columns tested, 158 and 159 for the normal cell, fill the space up to the
            // highlighted one at 160.
            for (std::int32_t y = cell.top; y < cell.bottom + 2; ++y) {
                EXPECT_EQ(sheet.GetColor(cell.right, y), key) << "a gap right of the cell";
                EXPECT_EQ(sheet.GetColor(cell.right + 1, y), key);
            }
            for (std::int32_t x = cell.left; x < cell.right; ++x)
                ASSERT_EQ(sheet.GetColor(x, cell.bottom), key) << "a gap below the cell";
        }
        words[row] = wordPixels(normal);
        EXPECT_GT(words[row], 40);
        EXPECT_GT(wordPixels(lit), words[row] / 2) << "the word in the highlighted state too";
        // Columns 10 and 170 are the same spot in the two cells, 160 apart.
        EXPECT_NE(sheet.GetColor(10, normal.top + 17), sheet.GetColor(170, normal.top + 17)) << "the highlight shows";
        // Looking only at earlier rows compares each pair once. What is compared is which pixels
        // are bright, not their colours, so a different shade of face does not pass for a
        // different word.
        for (int other = 0; other < row; ++other) {
            bool same = true;
            for (std::int32_t y = 0; y < 35 && same; ++y)
                for (std::int32_t x = 0; x < 158 && same; ++x)
                    same = (platform::GetGValue(sheet.GetColor(x, normal.top + y)) >= 220) ==
                           (platform::GetGValue(sheet.GetColor(x, other * 37 + y)) >= 220);
            EXPECT_FALSE(same) << "rows " << other << " and " << row << " hold different words";
        }
    }
    EXPECT_GT(words[4], words[0]) << "ABOUT is a longer word than NEW";
}

TEST(StartWindowPictures, MainMenuButtonsAndKnobs)
{
    KSGraphics::LoadGUIGraphics();
    const Color key = platform::RGB(255, 0, 255);
    // the main menu stretched to half size takes every second pixel
    Image menu(512, 384, kSentinel);
    DeviceContext mdc(menu);
    KSGraphics::DrawMainMenu(&mdc, {0, 0, 512, 384});
    const Image mainMenu = Picture(110);
    EXPECT_EQ(menu.GetColor(100, 50), mainMenu.GetColor(200, 100));
    EXPECT_EQ(menu.GetColor(511, 383), mainMenu.GetColor(1022, 766));

    // buttons at their own size, magenta left out
    const Image sheet = Picture(111);
    Image buttons(170, 64, kSentinel);
    DeviceContext bdc(buttons);
    // Target and source are the same rectangle, so nothing is scaled. It takes in the first cell,
    // the gaps beside and below it, and parts of the neighbouring cells, so both copied and
    // skipped pixels occur.
    KSGraphics::DrawButtons(&bdc, {0, 0, 170, 64}, {0, 0, 170, 64});
    for (std::int32_t y = 0; y < 64; ++y)
        for (std::int32_t x = 0; x < 170; ++x)
            ASSERT_EQ(buttons.GetColor(x, y), sheet.GetColor(x, y) == key ? kSentinel : sheet.GetColor(x, y));

    // knob frame 2 of the strip at (394, 0), 196 x 200
    const Image strip = Picture(104);
    Image knob(196, 200, kSentinel);
    DeviceContext kdc(knob);
    KSGraphics::DrawKnobs(&kdc, {0, 0, 196, 200}, 2);
    // Frames are 196 wide with one column between them, so frame 2 starts at 2 * 197 = 394.
    EXPECT_EQ(knob.GetColor(98, 100), strip.GetColor(394 + 98, 100));
    // The corner lies outside the knob's shape and must let the background through.
    EXPECT_EQ(knob.GetColor(0, 0), kSentinel);
    Image sub(138, 118, kSentinel);
    DeviceContext sdc(sub);
    KSGraphics::DrawSubKnob(&sdc, {0, 0, 138, 118}, 1);
    // The same spacing applies here: frame 1 starts at 138 + 1 = 139.
    EXPECT_EQ(sub.GetColor(69, 80), Picture(105).GetColor(139 + 69, 80));
}
