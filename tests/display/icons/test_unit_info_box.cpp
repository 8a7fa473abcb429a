// The large symbol's info box and activity marker: the gauge windows, the
// facing glyphs, the intelligence bar, the combat power digit, the supply
// swatch and the marker's colours, against the unit sheet's own pixels; and
// the codes and levels that draw no box. A sheet of every code is written
// to test-output for a look.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "SymbolLooks.h"
#include "display/animation/GameAnimForceData.h"
#include "display/icons/IconSheets.h"
#include "display/icons/Win32ForceIcons.h"
#include "display/icons/Win32TaskIcons.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "platform/dc.h"
#include "platform/image.h"

using platform::Color;
using platform::RGB;

namespace {

// Stands for "nothing drawn here": pixels a drawing leaves alone keep this green, which is how the
// tests below tell transparent or skipped parts from painted ones.
constexpr Color kInfoGround = RGB(60, 110, 60);
// Top left corner of the box inside the 20 x 20 test image. An 11 x 11 box then covers 4 to 14
// both ways, so some ground stays visible around it.
constexpr platform::Point kBox{4, 4};

// A face of the establishment's sort, so that the black glyphs show.
EstabForceIcon LookIcon()
{
    return EstabForceIcon(ZRColor(RGB(190, 150, 90)), ZRColor(RGB(230, 200, 150)), ZRColor(RGB(110, 80, 40)),
                          ZRColor(RGB(0, 0, 0)), 6, 0, 0, 14, false);
}

// The whole symbol of the snapshot under the info box code, into the grid.
void AddWhole(symbollooks::Grid& grid, GameAnimForceData data, int code)
{
    // The snapshot comes in by value, so the face set here does not reach the caller's copy, which
    // the tests go on to pass to DrawInfoBox.
    data.SetIcon(LookIcon());
    ZRMapViewOptions options;
    options.SetSymbolType(code);
    grid.Add(data, options);
}

// The reference the expected pixels are read from. It starts white because white is the sheet's
// transparent colour, which the facing test turns back into ground.
platform::Image InfoSheet()
{
    platform::Image sheet(icon_sheets::kUnitSheetWidth, icon_sheets::kUnitSheetHeight, RGB(255, 255, 255));
    icon_sheets::DrawUnitSheet(sheet);
    return sheet;
}

// Each call starts from a fresh ground, so two drawings made through it can be compared pixel by
// pixel without traces of an earlier one.
platform::Image DrawnBox(const std::function<void(platform::DeviceContext&)>& draw)
{
    platform::Image image(20, 20, kInfoGround);
    platform::DeviceContext dc(image);
    draw(dc);
    return image;
}

// The bounds come from the first image alone, so both must have the same size; the callers compare
// images built with equal dimensions.
bool SameImages(const platform::Image& a, const platform::Image& b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetColor(x, y) != b.GetColor(x, y))
                return false;
    return true;
}

// Checks just the outermost ring of the 11 x 11 box at kBox, offsets 0 and 10. The inside is left
// to the caller, since it differs from box to box.
void ExpectFramedInBlack(const platform::Image& image, const char* what)
{
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(image.GetColor(kBox.x + i, kBox.y), RGB(0, 0, 0)) << what << " top " << i;
        EXPECT_EQ(image.GetColor(kBox.x + i, kBox.y + 10), RGB(0, 0, 0)) << what << " bottom " << i;
        EXPECT_EQ(image.GetColor(kBox.x, kBox.y + i), RGB(0, 0, 0)) << what << " left " << i;
        EXPECT_EQ(image.GetColor(kBox.x + 10, kBox.y + i), RGB(0, 0, 0)) << what << " right " << i;
    }
}

// Checks each gauge twice: the window GetGaugeCell picks, then the pixels DrawInfoBox copies from
// that window into the frame.
TEST(UnitInfoBox, GaugesShowTheWindowOfTheirLevel)
{
    struct Case {
        const char* what;
        int code;
        double level;
        // kind picks one of the sheet's gradient strips, 48 rows apart; offset is how far down the
        // strip the 9 x 9 window starts, 0 to 34. Codes 10 and 12 share strip 5.
        int kind, offset;
    };
    // The offset is 34 times the level, rounded, with the level first held to 0 to 1: 0.5 gives 17
    // and 1.7 gives 34. Strip 1, fatigue, runs the other way, so level 0 gives 34 and level 1
    // gives 0.
    const Case cases[] = {
        {"strength 0: the top", 2, 0.0, 6, 0},
        {"strength 0.5", 2, 0.5, 6, 17},
        {"strength 1: the bottom", 2, 1.0, 6, 34},
        {"clamped above 1", 6, 1.7, 2, 34},
        {"clamped below 0", 7, -0.3, 0, 0},
        {"34 x 0.25 = 8.5 rounds up", 9, 0.25, 4, 9},
        {"fatigue 0: the palest, at the bottom", 8, 0.0, 1, 34},
        {"fatigue 1: the top", 8, 1.0, 1, 0},
        {"artillery ammunition", 10, 0.5, 5, 17},
        {"basics", 11, 0.5, 3, 17},
        {"fuel", 12, 1.0, 5, 34},
    };
    const platform::Image sheet = InfoSheet();
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    // One column for each case. The grid's height is fixed at one row, so the column count has to
    // follow the table.
    symbollooks::Grid whole(int(std::size(cases)), 1, kInfoGround);
    for (const Case& c : cases) {
        GameAnimForceData data;
        data.SetLevel(c.code, CPodFloat(c.level));
        AddWhole(whole, data, c.code);
        // Gets the raw level and the strip only, so both the clamping and the reversal for fatigue
        // have to happen inside GetGaugeCell. For strength 0.5 the top is 48 x 6 + 1 + 17 = 306.
        const platform::Rect window = Win32ForceIcons::GetGaugeCell(CPodFloat(c.level), c.kind);
        EXPECT_EQ(window.left, 101) << c.what;
        EXPECT_EQ(window.top, 48 * c.kind + 1 + c.offset) << c.what;
        EXPECT_EQ(window.Width(), 9) << c.what;
        EXPECT_EQ(window.Height(), 9) << c.what;
        const platform::Image image =
            DrawnBox([&](platform::DeviceContext& dc) { icons.DrawInfoBox(dc, kBox, data, c.code); });
        ExpectFramedInBlack(image, c.what);
        // The window fills the 9 x 9 inside the frame, hence the shift by one. ASSERT ends the
        // whole test at the first wrong pixel, so one shifted window does not report 81 failures.
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(image.GetColor(kBox.x + 1 + x, kBox.y + 1 + y),
                          sheet.GetColor(101 + x, 48 * c.kind + 1 + c.offset + y))
                    << c.what << " at " << x << "," << y;
    }
    // the gradients run from dark to pale: a full gauge is not an empty one
    EXPECT_NE(sheet.GetColor(105, 1), sheet.GetColor(105, 44));
    EXPECT_TRUE(whole.MatchesLook("gauges"));
}

TEST(UnitInfoBox, FacingsGoToTheNearestCompassPoint)
{
    // a turn is 25734 raw, counter-clockwise from north
    struct Case {
        const char* what;
        int32_t raw;
        // Glyphs count clockwise from north while raw angles grow counter-clockwise, so the two
        // run against each other: 9650 is three eighths of a turn to the west side, and 8 - 3
        // gives glyph 5, south-west.
        int glyph;
    };
    // An eighth of a turn is about 3217 raw. 1500 is less than half of that and stays north; 1608
    // is the tie and must go on to glyph 7. Negative angles turn clockwise, so -6434 is east.
    const Case cases[] = {
        {"north", 0, 0},
        {"a little west of north", 1500, 0},
        {"half-way to north-west goes counter-clockwise", 1608, 7},
        {"north-west", 3217, 7},
        {"west", 6434, 6},
        {"south", 12867, 4},
        {"east", -6434, 2},
        {"north-east", -3217, 1},
        {"south-east", -9650, 3},
        {"south-west", 9650, 5},
    };
    const platform::Image sheet = InfoSheet();
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    symbollooks::Grid whole(int(std::size(cases)), 1, kInfoGround);
    for (const Case& c : cases) {
        EXPECT_EQ(Win32ForceIcons::GetFacingCell(CPodFloat::FromRaw(c.raw)), c.glyph) << c.what;
        GameAnimForceData data;
        data.SetFacing(CPodFloat::FromRaw(c.raw));
        AddWhole(whole, data, 5);
        const platform::Image image =
            DrawnBox([&](platform::DeviceContext& dc) { icons.DrawInfoBox(dc, kBox, data, 5); });
        // Unlike the gauges, a facing has no frame: the glyph takes the full 11 x 11 box, so the
        // comparison starts at kBox itself.
        const platform::Rect cell = icon_sheets::FacingRect(c.glyph);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x) {
                // White in the glyph is transparent, so the ground is expected there and the
                // sheet's own colour elsewhere.
                const Color s = sheet.GetColor(cell.left + x, cell.top + y);
                ASSERT_EQ(image.GetColor(kBox.x + x, kBox.y + y), s == RGB(255, 255, 255) ? kInfoGround : s)
                    << c.what << " at " << x << "," << y;
            }
    }
    // the eight glyphs differ
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b) {
            // Guards the pixel checks above: if two directions had the same glyph, drawing the
            // wrong one would still match. The loops stop at the first differing pixel.
            bool differ = false;
            for (int y = 0; y < 11 && !differ; ++y)
                for (int x = 0; x < 11 && !differ; ++x)
                    differ = sheet.GetColor(88 + x, 12 * a + 1 + y) != sheet.GetColor(88 + x, 12 * b + 1 + y);
            EXPECT_TRUE(differ) << a << " and " << b;
        }
    EXPECT_TRUE(whole.MatchesLook("facings"));
}

TEST(UnitInfoBox, TheIntelligenceBarStepsAtItsThresholds)
{
    struct Case {
        int32_t raw;
        // Height of the red part in pixels, out of the 7 rows inside the box.
        int rows;
    };
    // Apart from the two ends, the values come in neighbouring pairs one raw unit apart, one on
    // each side of a step: 409 still gives no bar and 410 gives 2 rows, 2047 gives 2 and 2048
    // gives 4.
    const Case cases[] = {{0, 0}, {409, 0}, {410, 2}, {2047, 2}, {2048, 4}, {3276, 4}, {3277, 7}, {4096, 7}};
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    const Color red = RGB(168, 0, 0), silver = RGB(192, 192, 192), white = RGB(255, 255, 255);
    symbollooks::Grid whole(int(std::size(cases)), 1, kInfoGround);
    for (const Case& c : cases) {
        EXPECT_EQ(Win32ForceIcons::GetIntelligenceBarHeight(CPodFloat::FromRaw(c.raw)), c.rows) << c.raw;
        GameAnimForceData data;
        data.SetLevel(15, CPodFloat::FromRaw(c.raw));
        AddWhole(whole, data, 15);
        const platform::Image image =
            DrawnBox([&](platform::DeviceContext& dc) { icons.DrawInfoBox(dc, kBox, data, 15); });
        ExpectFramedInBlack(image, "intelligence");
        // The bar grows from the bottom. With 2 rows, row >= 5 is red, so rows 5 and 6 are red and
        // 0 to 4 silver; with 0 rows the limit is 7 and the field stays silver.
        for (int row = 0; row < 7; ++row)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(image.GetColor(kBox.x + 2 + x, kBox.y + 2 + row), row >= 7 - c.rows ? red : silver)
                    << c.raw << " row " << row;
        // Between the black frame and the field, the row at offset 1 and the column at offset 9
        // are white; they meet in the top right corner.
        for (int i = 1; i < 10; ++i) {
            EXPECT_EQ(image.GetColor(kBox.x + i, kBox.y + 1), white) << c.raw;
            EXPECT_EQ(image.GetColor(kBox.x + 9, kBox.y + i), white) << c.raw;
        }
    }
    EXPECT_TRUE(whole.MatchesLook("intelligence-bars"));
}

TEST(UnitInfoBox, TheCombatPowerDigitOneSitsAPixelFurtherRight)
{
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    const platform::Image sheet = InfoSheet();
    // Ten digits across and three rout statuses down. The grid fills row by row, so the loops
    // below must keep the digit innermost.
    symbollooks::Grid whole(10, 3, kInfoGround);
    for (int rout : {0, 2, 3})
        for (int digit = 0; digit <= 9; ++digit) {
            GameAnimForceData data;
            data.SetCombatPowerRating(digit);
            data.SetRoutStatus(rout);
            AddWhole(whole, data, 3);
            const platform::Image drawn =
                DrawnBox([&](platform::DeviceContext& dc) { icons.DrawInfoBox(dc, kBox, data, 3); });
            // the same box by hand: frame, the rout status's cell, the digit in white
            const platform::Image expected = DrawnBox([&](platform::DeviceContext& dc) {
                // Right and bottom edges are exclusive: the frame covers offsets 0 to 10 and the
                // fill below covers 1 to 9.
                dc.FrameRect({kBox.x, kBox.y, kBox.x + 11, kBox.y + 11}, RGB(0, 0, 0));
                const platform::Rect cell = icon_sheets::CombatPowerRect(rout);
                // One pixel from inside the cell gives the colour for the whole 9 x 9 fill. The
                // fill must come before the digit, or it would paint over it.
                dc.FillRect({kBox.x + 1, kBox.y + 1, kBox.x + 10, kBox.y + 10},
                            sheet.GetColor(cell.left + 5, cell.top + 5));
                icons.DrawText(dc, {kBox.x + (digit == 1 ? 4 : 3), kBox.y + 2}, std::to_string(digit),
                               RGB(255, 255, 255));
            });
            EXPECT_TRUE(SameImages(drawn, expected)) << digit << " rout " << rout;
        }
    // green, amber and red boxes
    EXPECT_NE(sheet.GetColor(93, 241 + 5), sheet.GetColor(93, 241 + 24 + 5));
    EXPECT_NE(sheet.GetColor(93, 241 + 24 + 5), sheet.GetColor(93, 241 + 36 + 5));
    EXPECT_TRUE(whole.MatchesLook("combat-power"));
}

TEST(UnitInfoBox, TheSupplySwatchAndTheActivityMarkerTakeTheirColours)
{
    struct Swatch {
        int status;
        Color colour;
    };
    // Statuses 0 to 2 have colours of their own; 3 and -4 lie on either side of that range and
    // both come out black.
    const Swatch swatches[] = {
        {0, RGB(0, 255, 0)}, {1, RGB(255, 190, 0)}, {2, RGB(255, 0, 0)}, {3, RGB(0, 0, 0)}, {-4, RGB(0, 0, 0)}};
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    // The 4 leaves room for the markers further down. A marker added there needs a column here
    // too, as the grid is one row high and a tenth symbol would land below the image.
    symbollooks::Grid whole(int(std::size(swatches)) + 4, 1, kInfoGround);
    for (const Swatch& s : swatches) {
        GameAnimForceData data;
        data.SetSupplyRouteState(s.status);
        AddWhole(whole, data, 13);
        const platform::Image image =
            DrawnBox([&](platform::DeviceContext& dc) { icons.DrawInfoBox(dc, kBox, data, 13); });
        ExpectFramedInBlack(image, "swatch");
        // Two opposite corners of the 9 x 9 inside show that the colour reaches right up to the
        // frame.
        EXPECT_EQ(image.GetColor(kBox.x + 1, kBox.y + 1), s.colour) << s.status;
        EXPECT_EQ(image.GetColor(kBox.x + 9, kBox.y + 9), s.colour) << s.status;
    }

    struct Marker {
        int code;
        Color frame, fill;
    };
    const Marker markers[] = {
        {1, RGB(0, 0, 128), RGB(0, 188, 242)},
        {2, RGB(145, 112, 0), RGB(255, 198, 0)},
        {3, RGB(244, 0, 0), RGB(255, 74, 74)},
        {4, RGB(51, 51, 51), RGB(255, 255, 255)},
    };
    for (const Marker& m : markers) {
        GameAnimForceData marked;
        marked.SetRecentCombat(m.code);
        // Code 14 draws no info box, so the marker stands alone beside the symbol in the picture.
        AddWhole(whole, marked, 14);
        const platform::Image image =
            DrawnBox([&](platform::DeviceContext& dc) { Win32ForceIcons::DrawActivityMarker(dc, kBox, m.code); });
        // The marker is 5 x 5, so its frame lies at offsets 0 and 4 and leaves a 3 x 3 inside.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(image.GetColor(kBox.x + i, kBox.y), m.frame) << m.code;
            EXPECT_EQ(image.GetColor(kBox.x + i, kBox.y + 4), m.frame) << m.code;
            EXPECT_EQ(image.GetColor(kBox.x, kBox.y + i), m.frame) << m.code;
            EXPECT_EQ(image.GetColor(kBox.x + 4, kBox.y + i), m.frame) << m.code;
        }
        // The inside's top left pixel is a white highlight; its neighbours carry the fill. For
        // code 4 the fill is white as well, so the two cannot be told apart there.
        EXPECT_EQ(image.GetColor(kBox.x + 1, kBox.y + 1), RGB(255, 255, 255)) << m.code;
        EXPECT_EQ(image.GetColor(kBox.x + 2, kBox.y + 1), m.fill) << m.code;
        EXPECT_EQ(image.GetColor(kBox.x + 3, kBox.y + 3), m.fill) << m.code;
        // One pixel past the lower right corner, to show that the marker does not spill over.
        EXPECT_EQ(image.GetColor(kBox.x + 5, kBox.y + 5), kInfoGround) << m.code;
    }
    EXPECT_TRUE(whole.MatchesLook("swatches-markers"));
}

TEST(UnitInfoBox, CodesAndLevelsWithoutABoxDrawNothing)
{
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    const platform::Image blank = DrawnBox([](platform::DeviceContext&) {});
    // These defaults count as "has none" and suppress the box for codes 10 and 12. That differs
    // from an empty gauge: in the gauge test, code 7 at -0.3 is still drawn, clamped to 0.
    GameAnimForceData data; // artillery ammunition and fuel -1
    struct Case {
        const char* what;
        std::function<void(platform::DeviceContext&)> draw;
    };
    // The numbers mostly lie just outside a range, such as activity codes 0 and 5 around 1 to 4.
    // The lambdas hold icons and data by reference, so both must outlive this list.
    const std::vector<Case> cases = {
        {"code 14", [&](platform::DeviceContext& dc) { icons.DrawInfoBox(dc, kBox, data, 14); }},
        {"code 17", [&](platform::DeviceContext& dc) { icons.DrawInfoBox(dc, kBox, data, 17); }},
        {"code -1", [&](platform::DeviceContext& dc) { icons.DrawInfoBox(dc, kBox, data, -1); }},
        {"no artillery ammunition", [&](platform::DeviceContext& dc) { icons.DrawInfoBox(dc, kBox, data, 10); }},
        {"no fuel", [&](platform::DeviceContext& dc) { icons.DrawInfoBox(dc, kBox, data, 12); }},
        {"rout status 6", [&](platform::DeviceContext& dc) { icons.DrawRoutInfo(dc, kBox, 6); }},
        {"rout status -1", [&](platform::DeviceContext& dc) { icons.DrawRoutInfo(dc, kBox, -1); }},
        {"deployment 6", [&](platform::DeviceContext& dc) { icons.DrawDeploymentInfo(dc, kBox, 6); }},
        {"deployment 200", [&](platform::DeviceContext& dc) { icons.DrawDeploymentInfo(dc, kBox, 200); }},
        {"equipment picture 6", [&](platform::DeviceContext& dc) { icons.DrawForcePicture(dc, kBox, 6); }},
        {"activity code 0", [&](platform::DeviceContext& dc) { Win32ForceIcons::DrawActivityMarker(dc, kBox, 0); }},
        {"activity code 5", [&](platform::DeviceContext& dc) { Win32ForceIcons::DrawActivityMarker(dc, kBox, 5); }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameImages(DrawnBox(c.draw), blank)) << c.what;

    // a rout status outside the cells leaves the combat power box its frame and digit only
    const platform::Image outside = DrawnBox([&](platform::DeviceContext& dc) {
        icons.DrawCombatPowerInfo(dc, kBox, 4, 9);
    });
    // The digit starts further in, so this inner corner would show the rout colour if a cell had
    // been filled.
    EXPECT_EQ(outside.GetColor(kBox.x + 1, kBox.y + 1), kInfoGround);
    ExpectFramedInBlack(outside, "combat power");
}

// Code 0 shows the first task type and code 16 the second, each compared with a direct call to
// Win32TaskIcons.
TEST(UnitInfoBox, TheTaskCodesDrawTheTaskIconsInside)
{
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    GameAnimForceData data;
    data.SetTaskTypes(7, 11);
    symbollooks::Grid whole(3, 1, kInfoGround);
    for (bool inPlan : {false, true}) {
        data.SetInPlayerPlan(inPlan);
        AddWhole(whole, data, 0);
        const platform::Image drawn =
            DrawnBox([&](platform::DeviceContext& dc) { icons.DrawInfoBox(dc, kBox, data, 0); });
        const platform::Image expected = DrawnBox([&](platform::DeviceContext& dc) {
            // Flag 4 marks a unit in the player's plan and selects row 8 of the task sheet; flag 0
            // selects row 0.
            Win32TaskIcons::GetInstance().DrawTaskIconInner(dc, kBox, 7, inPlan ? 4 : 0);
        });
        EXPECT_TRUE(SameImages(drawn, expected)) << inPlan;
        // Keeps the comparison above from passing merely because both drawings came out empty.
        EXPECT_FALSE(SameImages(drawn, DrawnBox([](platform::DeviceContext&) {})));
    }
    // The plan flag is still set from the loop's last pass, yet flag 1 alone is expected: code 16
    // ignores the plan and uses row 2 of the task sheet.
    const platform::Image activity =
        DrawnBox([&](platform::DeviceContext& dc) { icons.DrawInfoBox(dc, kBox, data, 16); });
    EXPECT_TRUE(SameImages(activity, DrawnBox([&](platform::DeviceContext& dc) {
        Win32TaskIcons::GetInstance().DrawTaskIconInner(dc, kBox, 11, 1);
    })));
    AddWhole(whole, data, 16);
    EXPECT_TRUE(whole.MatchesLook("task-codes"));
}

TEST(UnitInfoBox, TheLargeSymbolCarriesTheBoxAndTheMarker)
{
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    GameAnimForceData data;
    data.SetRecentCombat(3);
    data.SetSupplyRouteState(2);
    ZRMapViewOptions options;
    options.SetSymbolType(13);
    platform::Image image(50, 50, kInfoGround);
    platform::DeviceContext dc(image);
    icons.DrawForceIcon(dc, {5, 5}, data, ForceIconOptions(options, false));
    // Within the large symbol the box starts at (22, 3) and the marker at (28, 25). The four
    // pixels are the box's frame and red centre for supply status 2, then the marker's frame and
    // highlight for combat code 3.
    EXPECT_EQ(image.GetColor(5 + 22, 5 + 3), RGB(0, 0, 0));
    EXPECT_EQ(image.GetColor(5 + 22 + 5, 5 + 3 + 5), RGB(255, 0, 0));
    EXPECT_EQ(image.GetColor(5 + 28, 5 + 25), RGB(244, 0, 0));
    EXPECT_EQ(image.GetColor(5 + 28 + 1, 5 + 25 + 1), RGB(255, 255, 255));
    // the small symbol has neither
    platform::Image small(30, 30, kInfoGround), plain(30, 30, kInfoGround);
    platform::DeviceContext smallDc(small), plainDc(plain);
    icons.DrawSmallForceIcon(smallDc, {2, 2}, data, ForceIconOptions(options, false));
    // A snapshot with neither combat nor supply state set, under the code without a box. If the
    // small symbol used any of these, the two images would differ.
    GameAnimForceData quiet;
    ZRMapViewOptions none;
    none.SetSymbolType(14);
    icons.DrawSmallForceIcon(plainDc, {2, 2}, quiet, ForceIconOptions(none, false));
    EXPECT_TRUE(SameImages(small, plain));
}

// Compares nothing with a stored picture; it fails only if the PNG cannot be written.
TEST(UnitInfoBox, ASheetOfEveryCodeForALook)
{
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    // 17 codes across and 3 states down at a step of 40, with 4 pixels to spare: 684 x 124.
    platform::Image image(17 * 40 + 4, 3 * 40 + 4, kInfoGround);
    platform::DeviceContext dc(image);
    const double levels[] = {0.15, 0.55, 0.95};
    const EstabForceIcon icon = LookIcon();
    for (int row = 0; row < 3; ++row) {
        GameAnimForceData data;
        data.SetIcon(icon);
        for (int code : {2, 6, 7, 8, 9, 10, 11, 12, 15})
            data.SetLevel(code, CPodFloat(levels[row]));
        // The factors spread the rows over the valid values: rout status 1, 3, 5, combat power 1,
        // 4, 7 and deployment 0, 2, 4.
        data.SetRoutStatus(row * 2 + 1);
        data.SetCombatPowerRating(row * 3 + 1);
        data.SetDeployment(row * 2);
        // Gives 0, 9651 and 19302 raw: north, south-west and, three quarters of a turn
        // counter-clockwise, east.
        data.SetFacing(CPodFloat::FromRaw(row * 3217 * 3));
        data.SetSupplyRouteState(row);
        data.SetTaskTypes(row * 7, row * 9);
        data.SetRecentCombat(row + 1);
        for (int code = 0; code <= 16; ++code) {
            ZRMapViewOptions options;
            options.SetSymbolType(code);
            icons.DrawForceIcon(dc, {code * 40 + 2, row * 40 + 2}, data, ForceIconOptions(options, false));
        }
    }
    // three times the size, for the eye
    platform::Image large(image.Width() * 3, image.Height() * 3, kInfoGround);
    // Integer division maps each 3 x 3 block to one source pixel, so the edges stay sharp.
    for (int y = 0; y < large.Height(); ++y)
        for (int x = 0; x < large.Width(); ++x)
            large.SetColor(x, y, image.GetColor(x / 3, y / 3));
    EXPECT_TRUE(platform::WritePngFile(large, symbollooks::OutputPath("unit-info-boxes.png")));
}

} // namespace
