// The unit symbols: the bevel frame, the strip with its size glyph and HQ flag,
// the symbol cells of the unit sheet, the sheet font and what it does with
// characters and codes it has no cell for. The whole sheet and a table of
// symbols are written to test-output for a look.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../scenario/model/VictoryTestSupport.h"
#include "SymbolLooks.h"
#include "display/animation/GameAnimForceData.h"
#include "display/icons/IconSheets.h"
#include "display/media/BetterBitmap.h"
#include "display/icons/Win32ForceIcons.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/resources.h"
#include "scenario/units/ScenCommand.h"

using platform::Color;
using platform::RGB;

namespace {

// Each part of the symbol gets a colour of its own, so a probed pixel tells which part painted it.
// The ground fills an image before drawing, so a pixel that still has it was left untouched.
constexpr Color kSymbolGround = RGB(40, 90, 40);
constexpr Color kFace = RGB(200, 0, 0);
constexpr Color kLight = RGB(255, 128, 128);
constexpr Color kDark = RGB(100, 0, 0);
constexpr Color kDesignation = RGB(255, 255, 255);
// The strip takes its two colours from the command the unit belongs to, while the face, bevel and
// designation colours above come from the icon of the unit's type.
constexpr Color kStrip = RGB(20, 60, 200);
constexpr Color kStripText = RGB(250, 250, 0);

// Puts one headquarters unit under a command with known strip colours. Tests vary the icon of the
// unit's type through Snapshot and draw the data it returns, so a single unit serves for every
// symbol.
class UnitSymbols : public victorytest::VictoryFixture {
protected:
    void SetUp() override
    {
        // Must come first: the lines below already use the database and the unit of the base
        // fixture.
        victorytest::VictoryFixture::SetUp();
        command = new ScenCommand();
        db->Add(command.Get());
        command->SetHQUnit(hq);
        command->SetBackgroundColour(ZRColor(kStrip));
        command->SetTextColour(ZRColor(kStripText));
    }

    // The battalion's snapshot with its type's icon made of these codes.
    GameAnimForceData Snapshot(int size, int symbolColour, int military, int picture, bool isHQ,
                               const char* designation = "")
    {
        // The icon belongs to the unit's type, so each call replaces the one set before. It has to
        // be in place before Refresh, which reads the unit into the returned data.
        estab.alliedInfantry->SetIcon(EstabForceIcon(ZRColor(kFace), ZRColor(kLight), ZRColor(kDark),
                                                     ZRColor(kDesignation), size, symbolColour, military, picture,
                                                     isHQ));
        // Set on every call, so that the default empty text also clears a designation left by an
        // earlier snapshot in the same test.
        hq->SetDesignation(designation);
        GameAnimForceData data;
        data.Refresh(*hq);
        return data;
    }

    CPtr<ScenCommand> command;
};

// A pixel and the colour expected there. The coordinates are those of the whole image, not of the
// icon, so they include the point the icon was drawn at.
struct Probe {
    const char* what;
    int x, y;
    Color colour;
};

// Uses EXPECT rather than ASSERT, so one run reports every wrong pixel with its name and place.
void ExpectProbes(const platform::Image& image, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes)
        EXPECT_EQ(image.GetColor(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
}

TEST_F(UnitSymbols, TheFramesBevelsSeparatorAndStripLieWhereTheyBelong)
{
    const GameAnimForceData data = Snapshot(7, 0, 22, 14, true);
    platform::Image image(100, 60, kSymbolGround);
    platform::DeviceContext dc(image);
    ZRMapViewOptions view;
    const ForceIconOptions options(view, true);
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    icons.DrawForceIcon(dc, {10, 10}, data, options);
    icons.DrawSmallForceIcon(dc, {60, 10}, data, options);
    // The flag's soft pixels are the mean of the strip's text and background colours, channel by
    // channel: (250 + 20) / 2 = 135, (250 + 60) / 2 = 155 and (0 + 200) / 2 = 100.
    const Color blend = RGB((250 + 20) / 2, (250 + 60) / 2, (0 + 200) / 2);
    // An icon's last pixel is its origin plus its size less one. The large one spans x 10 to 45
    // and y 10 to 42, the small one x 60 to 83 and y 10 to 33. The flag sits one pixel in and one
    // pixel down from the strip's corner in both: strip (12, 34) and flag (13, 35), strip (62, 25)
    // and flag (63, 26).
    ExpectProbes(image, {
        // large, 36 x 33 from (10, 10), separator row 33
        {"untouched corner", 10, 10, kSymbolGround},
        {"untouched corner", 45, 10, kSymbolGround},
        {"untouched corner", 10, 42, kSymbolGround},
        {"untouched corner", 45, 42, kSymbolGround},
        {"outline top", 11, 10, RGB(0, 0, 0)},
        {"outline left", 10, 11, RGB(0, 0, 0)},
        {"outline bottom", 44, 42, RGB(0, 0, 0)},
        {"outline right", 45, 41, RGB(0, 0, 0)},
        {"light row", 11, 11, kLight},
        {"light row's end", 43, 11, kLight},
        {"dark column beside it", 44, 11, kDark},
        {"light column's end", 11, 32, kLight},
        {"separator", 20, 33, kDark},
        {"dark column below it", 11, 40, kDark},
        {"dark row", 20, 41, kDark},
        {"face", 12, 12, kFace},
        {"strip", 12, 34, kStrip},
        {"strip's end", 43, 40, kStrip},
        // the HQ flag at (13, 35): its block, its staff and the two blended pixels
        {"flag", 16, 37, kStripText},
        {"staff", 13, 39, kStripText},
        {"blended", 14, 38, blend},
        {"blended", 14, 39, blend},
        {"beside the flag", 17, 38, kStrip},
        // military symbol 22's frame at (13, 13)
        {"symbol frame", 13, 13, RGB(0, 0, 0)},
        // small, 24 x 24 from (60, 10), separator row 24
        {"small corner", 60, 10, kSymbolGround},
        {"small corner", 83, 33, kSymbolGround},
        {"small light column's end", 61, 23, kLight},
        {"small separator", 70, 24, kDark},
        {"small dark column", 61, 25, kDark},
        {"small strip", 62, 25, kStrip},
        {"small flag", 63, 26, kStripText},
        {"small blended", 64, 29, blend},
    });
    EXPECT_TRUE(symbollooks::MatchesLook(image, "symbol-frames"));
}

TEST_F(UnitSymbols, TheSymbolModeAndColourChooseTheCell)
{
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    // Runs one drawing call on a fresh white image. A symbol of 16 x 10 drawn at (2, 2) leaves a
    // margin of two pixels on every side, so paint that strays over its edge also shows in a
    // comparison.
    const auto cell = [&](auto draw) {
        platform::Image image(20, 14, RGB(255, 255, 255));
        platform::DeviceContext dc(image);
        draw(dc);
        return image;
    };
    // Compares over the size of the first image, so the second must be at least as large. Both
    // come from the helper above and are 20 x 14.
    const auto same = [](const platform::Image& a, const platform::Image& b) {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.GetColor(x, y) != b.GetColor(x, y))
                    return false;
        return true;
    };
    const platform::Image blank = cell([](platform::DeviceContext&) {});
    // codes outside their cells draw nothing
    const std::vector<std::function<void(platform::DeviceContext&)>> outside = {
        [&](platform::DeviceContext& dc) { icons.DrawMilitarySymbol(dc, {2, 2}, 50, 0); },
        [&](platform::DeviceContext& dc) { icons.DrawMilitarySymbol(dc, {2, 2}, -1, 1); },
        [&](platform::DeviceContext& dc) { icons.DrawPictureSymbol(dc, {2, 2}, 27, 0, false); },
        [&](platform::DeviceContext& dc) { icons.DrawPictureSymbol(dc, {2, 2}, 255, 2, true); },
        [&](platform::DeviceContext& dc) { icons.DrawSizeGlyph(dc, {1, 1}, 10, RGB(0, 0, 0), RGB(9, 9, 9)); },
        [&](platform::DeviceContext& dc) { icons.DrawSizeGlyph(dc, {1, 1}, -3, RGB(0, 0, 0), RGB(9, 9, 9)); },
    };
    // The codes lie just past the end of their range, far beyond it, or below zero: military
    // symbols run from 0 to 49, pictures from 0 to 26 and size glyphs from 0 to 9. The index in
    // the message tells which call painted something.
    for (size_t i = 0; i < outside.size(); ++i)
        EXPECT_TRUE(same(cell(outside[i]), blank)) << i;

    // White picks the grey military set; yellow the black one.
    const platform::Image black = cell([&](platform::DeviceContext& dc) { icons.DrawMilitarySymbol(dc, {2, 2}, 0, 0); });
    const platform::Image grey = cell([&](platform::DeviceContext& dc) { icons.DrawMilitarySymbol(dc, {2, 2}, 0, 1); });
    const platform::Image yellow = cell([&](platform::DeviceContext& dc) { icons.DrawMilitarySymbol(dc, {2, 2}, 0, 2); });
    // The drawing point (2, 2) is the corner of the symbol's frame, so this pixel carries the
    // plain ink of the chosen set.
    EXPECT_EQ(black.GetColor(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(grey.GetColor(2, 2), RGB(128, 128, 128));
    EXPECT_TRUE(same(black, yellow));
    // Whole symbols in both modes and the three symbol colours, Allied and Axis.
    symbollooks::Grid whole(6, 2, kSymbolGround);
    ZRMapViewOptions military, pictures;
    // A default view shows military symbols, so one toggle gives the picture mode.
    pictures.ToggleMilitarySymbols();
    // Two modes, three colours and two sides make 12 symbols, which fills the 6 x 2 grid exactly.
    for (const ZRMapViewOptions* mode : {&military, &pictures})
        for (int colour = 0; colour < 3; ++colour)
            for (bool axis : {false, true}) {
                GameAnimForceData data = Snapshot(6, colour, 9, 14, false, "2/B");
                // The side is changed on the snapshot alone, so the same Allied unit serves for
                // both.
                data.SetAxis(axis);
                whole.Add(data, *mode, true);
            }
    EXPECT_TRUE(whole.MatchesLook("symbol-modes"));
    // The Axis pictures are the others mirrored.
    for (int code = 0; code < icon_sheets::kPictureSymbolCount; ++code) {
        const platform::Image allied =
            cell([&](platform::DeviceContext& dc) { icons.DrawPictureSymbol(dc, {2, 2}, code, 0, false); });
        const platform::Image axis =
            cell([&](platform::DeviceContext& dc) { icons.DrawPictureSymbol(dc, {2, 2}, code, 0, true); });
        // Without this check a picture that drew nothing would pass the mirror test below, since
        // two blank cells mirror each other.
        EXPECT_FALSE(same(allied, blank)) << code;
        // Column x of the one must equal column 15 - x of the other: x = 0 compares image column 2
        // with column 17. The first wrong pixel ends the test.
        for (int y = 2; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(allied.GetColor(2 + x, y), axis.GetColor(2 + 15 - x, y)) << code << " " << x << "," << y;
    }
}

TEST(UnitSheet, TheFiftyMilitarySymbolsDifferPairwise)
{
    platform::Image sheet(icon_sheets::kUnitSheetWidth, icon_sheets::kUnitSheetHeight, RGB(255, 255, 255));
    icon_sheets::DrawUnitSheet(sheet);
    EXPECT_TRUE(platform::WritePngFile(sheet, symbollooks::OutputPath("unit-sheet.png")));
    // Holds the pixels of each cell row by row. A set refuses an equal vector, so the insert fails
    // for the later symbol of an identical pair, and the message names that one.
    std::set<std::vector<Color>> cells;
    for (int code = 0; code < icon_sheets::kMilitarySymbolCount; ++code) {
        const platform::Rect r = icon_sheets::MilitarySymbolRect(code, false);
        std::vector<Color> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(sheet.GetColor(x, y));
        EXPECT_TRUE(cells.insert(pixels).second) << "symbol " << code << " repeats another";
    }
    // Cells of neighbouring sets do not overlap the font or each other.
    EXPECT_LE(icon_sheets::MilitarySymbolRect(49, true).bottom, icon_sheets::PictureSymbolRect(0, 0, false).top);
    // The bottom edge is exclusive, so sets may touch but not overlap. Only the last code of a set
    // is compared with the start of the next.
    EXPECT_LE(icon_sheets::PictureSymbolRect(26, 2, false).bottom, icon_sheets::ForceSizeRect(0).top);
    EXPECT_LE(icon_sheets::ForceSizeRect(9).bottom, icon_sheets::kUnitFontTop);
    EXPECT_LE(icon_sheets::PictureSymbolRect(26, 2, true).bottom, icon_sheets::kUnitSheetHeight);
}

TEST(UnitSheetFont, WidthsLabelsAndCharactersWithoutAGlyph)
{
    struct Case {
        std::string text;
        int32_t width;
        bool label;
    };
    // The widths add up from the glyphs: "1A" is 11 and "1 A" is 13, so a space advances 2; "a"
    // counts as "A" with 7, which leaves 4 for "1". The literal with \x01 is split because B is a
    // hex digit and would otherwise join the escape.
    const Case cases[] = {
        {"1 A", 13, false},  // a space is not a label's character
        {"1A", 11, true},
        {"a", 7, false},     // drawn as "A", not a label
        {"\x01" "B", 9, false}, // a byte without a glyph advances like a space
        {":", 2, false},
        {"WWWW", 36, false}, // 36 wide: too wide
        {"WWW", 27, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Win32ForceIcons::GetTextWidth(c.text), c.width) << c.text;
        EXPECT_EQ(Win32ForceIcons::IsValidLabel(c.text), c.label) << c.text;
    }
    // A byte outside the table draws nothing and leaves the next glyph where a space would.
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    const auto draw = [&](const std::string& text) {
        platform::Image image(30, 12, kSymbolGround);
        platform::DeviceContext dc(image);
        icons.DrawText(dc, {1, 1}, text, RGB(255, 255, 0));
        return image;
    };
    // 0xE9 is negative where char is signed, so this also covers a glyph lookup with a byte that
    // must not be used as a signed index.
    const platform::Image odd = draw(std::string("\xE9") + "B"), spaced = draw(" B");
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(odd.GetColor(x, y), spaced.GetColor(x, y)) << x << "," << y;
    // On colour, each glyph's cell is filled.
    platform::Image image(30, 12, kSymbolGround);
    platform::DeviceContext dc(image);
    icons.DrawTextOnColour(dc, {1, 1}, "1", RGB(255, 255, 0), RGB(0, 0, 200));
    // The cell's top left pixel is not covered by the "1", so it shows the fill instead of the
    // ground.
    EXPECT_EQ(image.GetColor(1, 1), RGB(0, 0, 200));
}

TEST_F(UnitSymbols, ASheetOfSymbolsForALook)
{
    // Each place is 40 x 36, which holds the large icon of 36 x 33 at an offset of 2. Military
    // symbols take rows 0 to 4, large pictures rows 5 to 7 and small pictures rows 8 to 10.
    platform::Image image(10 * 40, 12 * 36, kSymbolGround);
    platform::DeviceContext dc(image);
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    ZRMapViewOptions military;
    ZRMapViewOptions pictures;
    pictures.ToggleMilitarySymbols();
    for (int code = 0; code < icon_sheets::kMilitarySymbolCount; ++code) {
        // The remainders keep the other codes within their ranges while mixing them. Size follows
        // the column, so all symbols below each other share a size glyph.
        const GameAnimForceData data = Snapshot(code % 10, code % 3, code, code % 27, code % 7 == 0, "1/A");
        icons.DrawForceIcon(dc, {(code % 10) * 40 + 2, (code / 10) * 36 + 2}, data, ForceIconOptions(military, true));
    }
    for (int code = 0; code < icon_sheets::kPictureSymbolCount; ++code) {
        const GameAnimForceData data = Snapshot(7, code % 3, 0, code, false, "B");
        icons.DrawForceIcon(dc, {(code % 10) * 40 + 2, (5 + code / 10) * 36 + 2}, data,
                            ForceIconOptions(pictures, true));
        icons.DrawSmallForceIcon(dc, {(code % 10) * 40 + 2, (8 + code / 10) * 36 + 2}, data,
                                 ForceIconOptions(pictures, true));
    }
    EXPECT_TRUE(platform::WritePngFile(image, symbollooks::OutputPath("unit-symbols.png")));
}

} // namespace

namespace {

TEST(EstabIconPreview, TheBitmapHoldsThePreviewWithItsSymbol)
{
    const EstabForceIcon icon(ZRColor(kFace), ZRColor(kLight), ZRColor(kDark), ZRColor(kDesignation), 6, 0, 0, 14,
                              true);
    // The preview is made from an icon alone, with no unit or command to give strip colours, so
    // the strip is silver and the flag black.
    const std::unique_ptr<BetterBitmap> bitmap = Win32ForceIcons::GetInstance().CreateEstabIconBitmap(icon, "1/A");
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->Width(), 36);
    ASSERT_EQ(bitmap->Height(), 33);
    const Color silver = RGB(192, 192, 192), black = RGB(0, 0, 0);
    // The icon starts at (0, 0) here, so these are the offsets within a large symbol: the flag at
    // (3, 25) matches (13, 35) for one drawn at (10, 10). The blend is (0 + 192) / 2 = 96.
    ExpectProbes(*bitmap, {
        {"outline", 1, 0, black},
        {"light row", 1, 1, kLight},
        {"face", 20, 20, kFace},
        {"silver strip", 2, 24, silver},
        {"flag in black", 3, 25, black},
        {"blended into silver", 4, 28, RGB(96, 96, 96)},
        {"military symbol 0's frame at (2, 2)", 2, 2, black},
        {"its cross", 4, 4, black},
    });
    // without a designation the face stays plain where the text would be
    const std::unique_ptr<BetterBitmap> plain = Win32ForceIcons::GetInstance().CreateEstabIconBitmap(icon, nullptr);
    ASSERT_NE(plain, nullptr);
    int differing = 0;
    // Counts differences over the 32 x 8 pixels where the designation goes. Asking for more than
    // five proves that text was drawn without tying the test to the shapes of the glyphs.
    for (int y = 14; y < 22; ++y)
        for (int x = 2; x < 34; ++x)
            differing += bitmap->GetColor(x, y) != plain->GetColor(x, y) ? 1 : 0;
    EXPECT_GT(differing, 5);
}

} // namespace
