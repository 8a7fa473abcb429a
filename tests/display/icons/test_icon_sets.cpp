// The icon sets: a sheet loaded at first use with white transparent, one
// memory context shared by nested users, the drawing modes, the task icon rows
// and frames, the crossing and supply entry point cells, and establishment
// pictures turned into bitmaps, a damaged one only as far as its block goes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "display/icons/GameIcons.h"
#include "display/icons/IconResources.h"
#include "display/icons/SupplyEntryPointIcons.h"
#include "display/icons/Win32CrossingPointIcons.h"
#include "display/icons/Win32ForceIcons.h"
#include "display/icons/Win32TaskIcons.h"
#include "display/media/BetterBitmap.h"
#include "display/media/MaskedImage.h"
#include "foundation/base/ZRImage.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/resources.h"

using platform::Color;
using platform::DeviceContext;
using platform::Image;
using platform::RGB;

namespace {

constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kGround = RGB(40, 90, 40);
constexpr Color kInk = RGB(200, 30, 30);

// A 4 x 2 sheet: its left half ink, its right half white (transparent).
constexpr int kTestSheet = 4960;
void DrawTestSheet(Image& image)
{
    image = Image(4, 2, kWhite);
    image.Fill({0, 0, 2, 2}, kInk);
}

class IconSets : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterIconResources();
        module.bitmaps[kTestSheet] = {4, 2, 24, DrawTestSheet};
        platform::RegisterResourceModule(&module);
    }
    static platform::ResourceModule module;
};
platform::ResourceModule IconSets::module;

TEST_F(IconSets, TheSheetLoadsAtFirstUseAndNestedUsersShareOneContext)
{
    GameIcons icons(kTestSheet);
    MaskedImage& image = icons.GetImage();
    EXPECT_EQ(&icons.GetImage(), &image);
    EXPECT_EQ(image.GetImage().Width(), 4);
    // White is transparent: white in the mask, black in the picture.
    EXPECT_EQ(image.GetMask().GetColor(3, 0), kWhite);
    EXPECT_EQ(image.GetImage().GetColor(3, 0), kBlack);
    EXPECT_EQ(image.GetSharedDCCount(), 0);
    {
        GameIconsDC outer(icons);
        EXPECT_EQ(image.GetSharedDCCount(), 1);
        {
            GameIconsDC inner(icons);
            EXPECT_EQ(&inner.GetDC(), &outer.GetDC());
            EXPECT_EQ(image.GetSharedDCCount(), 2);
        }
        EXPECT_EQ(image.GetSharedDCCount(), 1);
        // still usable by the outer one
        Image target(4, 2, kGround);
        DeviceContext dc(target);
        EXPECT_TRUE(outer.DrawCopy(dc, {0, 0}, {0, 0, 4, 2}));
        EXPECT_EQ(target.GetColor(0, 0), kInk);
    }
    EXPECT_EQ(image.GetSharedDCCount(), 0);
    // A sheet that cannot be loaded leaves the image empty and draws nothing.
    GameIcons missing(std::string("no such sheet.bmp"));
    GameIconsDC dc(missing);
    Image target(4, 2, kGround);
    DeviceContext targetDC(target);
    EXPECT_FALSE(dc.DrawTransparent(targetDC, {0, 0}, {0, 0, 4, 2}));
    EXPECT_EQ(target, Image(4, 2, kGround));
}

TEST_F(IconSets, TheDrawingModesOverAGround)
{
    const Color tint = RGB(0, 0, 255);
    struct Case {
        const char* name;
        std::function<void(GameIconsDC&, DeviceContext&)> draw;
        Color picture;     // where the sheet has ink
        Color transparent; // where it is white
    };
    const platform::Rect cell{0, 0, 4, 2};
    const Case cases[] = {
        {"copy", [&](auto& i, auto& dc) { i.DrawCopy(dc, {0, 0}, cell); }, kInk, kBlack},
        {"transparent", [&](auto& i, auto& dc) { i.DrawTransparent(dc, {0, 0}, cell); }, kInk, kGround},
        {"two colours", [&](auto& i, auto& dc) {
             i.SetColours(dc, tint, kWhite);
             i.DrawTwoColour(cell, dc, {0, 0});
         }, tint, kWhite},
        {"cut", [&](auto& i, auto& dc) {
             i.BeginMaskedText(dc);
             i.CutMask(cell, dc, {0, 0});
         }, kBlack, kGround},
        {"cut then paint", [&](auto& i, auto& dc) {
             i.BeginMaskedText(dc);
             i.CutMask(cell, dc, {0, 0});
             i.SetColours(dc, tint, kBlack);
             i.PaintMask(cell, dc, {0, 0});
         }, tint, kGround},
    };
    GameIcons icons(kTestSheet);
    for (const Case& c : cases) {
        Image target(4, 2, kGround);
        DeviceContext dc(target);
        GameIconsDC drawing(icons);
        c.draw(drawing, dc);
        EXPECT_EQ(target.GetColor(1, 1), c.picture) << c.name;
        EXPECT_EQ(target.GetColor(2, 0), c.transparent) << c.name;
    }
    // The transparent mode leaves the target's colours black on white.
    Image target(4, 2, kGround);
    DeviceContext dc(target);
    dc.SetTextColor(tint);
    GameIconsDC drawing(icons);
    drawing.DrawTransparent(dc, {0, 0}, cell);
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetBkColor(), kWhite);
}

TEST_F(IconSets, TaskIconRowsFollowTheStateFlags)
{
    struct Case {
        int32_t flags;
        int32_t row;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{8, 1}, Case{9, 3}, Case{2, 4}, Case{4, 8}, Case{16, 0},
                          Case{18, 4}, Case{26, 5}, Case{3, 6}, Case{11, 7}}) {
        EXPECT_EQ(Win32TaskIcons::GetRow(c.flags), c.row) << c.flags;
        const platform::Rect cell = Win32TaskIcons::GetCell(13, c.flags);
        EXPECT_EQ(cell, (platform::Rect{208, 17 * c.row, 223, 17 * c.row + 16})) << c.flags;
    }
    const platform::Image sheet = [] {
        platform::Image image;
        platform::LoadBitmapResource(1073, image);
        return image;
    }();
    ASSERT_EQ(sheet.Width(), 447);
    ASSERT_EQ(sheet.Height(), 153);

    Win32TaskIcons& icons = Win32TaskIcons::GetInstance();
    // Flags 16: row 0 inside a green and then a black frame.
    Image target(40, 40, kGround);
    DeviceContext dc(target);
    icons.DrawTaskIcon(dc, {10, 10}, 13, 16);
    EXPECT_EQ(target.GetColor(9, 9), RGB(0, 255, 0));
    EXPECT_EQ(target.GetColor(25, 26), RGB(0, 255, 0));
    EXPECT_EQ(target.GetColor(8, 8), kBlack);
    EXPECT_EQ(target.GetColor(26, 27), kBlack);
    EXPECT_EQ(target.GetColor(7, 7), kGround);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 15; ++x) {
            const Color sheetColour = sheet.GetColor(208 + x, y);
            EXPECT_EQ(target.GetColor(10 + x, 10 + y), sheetColour == kWhite ? kGround : sheetColour)
                << x << ", " << y;
        }
    // Flags 9 (olive, selected) without a frame; the inner 11 x 10 part from (2, 2) of the cell.
    Image plain(40, 40, kGround);
    DeviceContext plainDC(plain);
    icons.DrawTaskIcon(plainDC, {10, 10}, 0, 9);
    EXPECT_EQ(plain.GetColor(9, 9), kGround);
    EXPECT_EQ(plain.GetColor(11, 11), sheet.GetColor(1, 17 * 3 + 1));
    Image inner(40, 40, kGround);
    DeviceContext innerDC(inner);
    icons.DrawTaskIconInner(innerDC, {0, 0}, 3, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 11; ++x)
            if (sheet.GetColor(48 + 2 + x, 2 + y) != kWhite)
                EXPECT_EQ(inner.GetColor(x, y), sheet.GetColor(48 + 2 + x, 2 + y));
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(inner.GetColor(11, y), kGround);
    for (int x = 0; x < 13; ++x)
        EXPECT_EQ(inner.GetColor(x, 10), kGround);
}

TEST_F(IconSets, IconFramesAndTaskIconBitmaps)
{
    Image target(40, 40, kGround);
    DeviceContext dc(target);
    const platform::Pen pen{platform::PenStyle::Solid, 3, RGB(9, 9, 9)};
    dc.SelectPen(pen);
    Win32TaskIcons::DrawIconFrame(dc, {5, 6});
    for (const platform::Point p : {platform::Point{5, 6}, {20, 6}, {20, 22}, {5, 22}, {12, 6}, {5, 14}})
        EXPECT_EQ(target.GetColor(p.x, p.y), RGB(0, 255, 255)) << p.x << ", " << p.y;
    EXPECT_EQ(target.GetColor(12, 14), kGround);
    EXPECT_EQ(target.GetColor(21, 6), kGround);
    EXPECT_EQ(dc.GetPen().width, 3);
    EXPECT_EQ(dc.GetPen().color, pen.color);

    std::unique_ptr<BetterBitmap> bitmap = Win32TaskIcons::GetInstance().CreateTaskIconBitmap(11);
    ASSERT_EQ(bitmap->Width(), 15);
    ASSERT_EQ(bitmap->Height(), 16);
    platform::Image sheet;
    platform::LoadBitmapResource(1073, sheet);
    // the icon of row 0 over the new bitmap's black
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 15; ++x) {
            const Color c = sheet.GetColor(16 * 11 + x, y);
            EXPECT_EQ(bitmap->GetColor(x, y), c == kWhite ? kBlack : c);
        }
}

TEST_F(IconSets, CrossingAndSupplyEntryPointCells)
{
    EXPECT_EQ(Win32CrossingPointIcons::GetCell(0, false, false), (platform::Rect{0, 0, 16, 16}));
    EXPECT_EQ(Win32CrossingPointIcons::GetCell(1, true, false), (platform::Rect{102, 0, 118, 16}));
    EXPECT_EQ(Win32CrossingPointIcons::GetCell(1, true, true), (platform::Rect{102, 16, 118, 32}));
    EXPECT_EQ(Win32CrossingPointIcons::GetCell(5, false, true), (platform::Rect{85, 16, 101, 32}));
    EXPECT_EQ(SupplyEntryPointIcons::GetCell(false), (platform::Rect{0, 0, 15, 15}));
    EXPECT_EQ(SupplyEntryPointIcons::GetCell(true), (platform::Rect{0, 17, 15, 32}));

    // The red ferry, selected: the sheet's cell at (102, 16), drawn transparent.
    Image sheet;
    platform::BitmapInfo info;
    ASSERT_TRUE(platform::LoadBitmapResource(1076, sheet, &info));
    EXPECT_EQ(info, (platform::BitmapInfo{220, 32, 24}));
    Image target(30, 30, kGround);
    DeviceContext dc(target);
    Win32CrossingPointIcons::GetInstance().DrawCrossingPoint(dc, {5, 5}, 1, true, true);
    int red = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Color c = sheet.GetColor(102 + x, 16 + y);
            EXPECT_EQ(target.GetColor(5 + x, 5 + y), c == kWhite ? kGround : c);
            red += c == RGB(200, 24, 24);
        }
    EXPECT_GT(red, 20);
    // The plain set is grey: the same cell a set earlier holds no red.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_NE(sheet.GetColor(17 + x, y), RGB(200, 24, 24));

    Image supply;
    ASSERT_TRUE(platform::LoadBitmapResource(2406, supply, &info));
    EXPECT_EQ(info, (platform::BitmapInfo{15, 50, 24}));
    Image on(20, 40, kGround);
    DeviceContext onDC(on);
    SupplyEntryPointIcons::GetInstance().DrawSupplyEntryPoint(onDC, {2, 2}, true);
    EXPECT_EQ(on.GetColor(2 + 7, 2 + 3), supply.GetColor(7, 17 + 3));
    EXPECT_EQ(on.GetColor(2 + 7, 2 + 3), RGB(255, 230, 0));
    SupplyEntryPointIcons::GetInstance().DrawSupplyEntryPoint(onDC, {2, 20}, false);
    EXPECT_EQ(on.GetColor(2 + 7, 20 + 3), supply.GetColor(7, 3));
    EXPECT_EQ(on.GetColor(2, 20), kGround);
}

// A width x height picture of 16-bit words (stored high byte first) whose
// pixel block holds only heldRows rows when fewer than its height.
void Fill(ZRImage& image, int width, int height, const std::vector<uint16_t>& values, int heldRows)
{
    image.SetSize(width, heldRows);
    std::vector<uint16_t> words(static_cast<size_t>(image.GetDataSize()) / 2, 0);
    for (size_t i = 0; i < values.size() && i < words.size(); ++i) {
        const uint8_t bytes[2] = {static_cast<uint8_t>(values[i] >> 8), static_cast<uint8_t>(values[i])};
        std::memcpy(&words[i], bytes, 2);
    }
    image.SetPixels(words.data());
    image.SetSize(width, height);
}

TEST_F(IconSets, EstablishmentPicturesBecomeBitmaps)
{
    // 3 pixels wide: rows of 8 bytes, so pixel (1, 2) is word 9.
    std::vector<uint16_t> values(12, 0);
    values[9] = (31 << 10) | (16 << 5) | 1;
    ZRImage picture;
    Fill(picture, 3, 3, values, 3);
    ASSERT_EQ(picture.GetRowBytes(), 8);
    BetterBitmap bitmap;
    ASSERT_TRUE(Win32ForceIcons::ConvertImageToBitmap(picture, bitmap));
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 3);
    EXPECT_EQ(bitmap.GetColor(1, 2), RGB(255, 16 * 255 / 31, 8));
    EXPECT_EQ(bitmap.GetColor(0, 2), kBlack);
    EXPECT_EQ(bitmap.GetColor(2, 2), kBlack);

    // A block of two rows for a picture of four: those two rows, the rest black.
    std::vector<uint16_t> lit(16, (10 << 10) | (20 << 5) | 30);
    ZRImage damaged;
    Fill(damaged, 3, 4, lit, 2);
    ASSERT_EQ(damaged.GetHeight(), 4);
    int held = 0;
    ASSERT_NE(damaged.GetPixels(held), nullptr);
    damaged.ReleasePixels();
    ASSERT_EQ(held, 2);
    BetterBitmap partial;
    ASSERT_TRUE(Win32ForceIcons::ConvertImageToBitmap(damaged, partial));
    const Color expected = RGB(10 * 255 / 31, 20 * 255 / 31, 30 * 255 / 31);
    EXPECT_EQ(partial.GetColor(2, 1), expected);
    EXPECT_EQ(partial.GetColor(0, 2), kBlack);
    EXPECT_EQ(partial.GetColor(2, 3), kBlack);

    // Nothing to make of a picture without a size.
    ZRImage empty;
    BetterBitmap none;
    EXPECT_FALSE(Win32ForceIcons::ConvertImageToBitmap(empty, none));
}

} // namespace
