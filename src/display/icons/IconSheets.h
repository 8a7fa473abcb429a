#pragma once
// The icon sheets of the map and the panes, drawn by code: the unit sheet
// (1072), the task icons (1073), the crossing points (1076) and the supply
// entry points (2406). Pure
// white is the sheets' transparent colour. The resource module of the icons
// draws them when they are asked for, and the content tool writes the same
// pictures out, so that two builds can be compared byte for byte.
#include "platform/image.h"

namespace icon_sheets {

constexpr int kUnitSheetBitmap = 1072;
constexpr int kTaskIconsBitmap = 1073;
constexpr int kCrossingPointsBitmap = 1076;
constexpr int kSupplyEntryPointsBitmap = 2406;

// 128 x 830: the military symbols (black and grey sets), the picture symbols
// in three colour bands (and mirrored for the Axis), the force-size glyphs, the
// small font and the bridge glyph. Cells of codes outside their sets are empty.
constexpr int kUnitSheetWidth = 128;
constexpr int kUnitSheetHeight = 830;
void DrawUnitSheet(platform::Image& image);
constexpr int kMilitarySymbolCount = 50;
constexpr int kPictureSymbolCount = 27;
constexpr int kForceSizeCount = 10;
// 16 x 10 cells.
platform::Rect MilitarySymbolRect(int code, bool grey);
// colour 0 black, 1 white, 2 yellow.
platform::Rect PictureSymbolRect(int code, int colour, bool axis);
// 18 x 7 cells.
platform::Rect ForceSizeRect(int code);
constexpr platform::Rect kBridgeGlyphRect{88, 313, 93, 318};
// The info box's 11 x 11 glyphs at column 88: facings 0 to 7 (north, then
// clockwise), deployments, rout statuses and combat power boxes 0 to 5.
constexpr int kFacingCount = 8;
constexpr int kInfoGlyphCount = 6;
platform::Rect FacingRect(int code);
platform::Rect DeploymentRect(int code);
platform::Rect RoutStatusRect(int code);
platform::Rect CombatPowerRect(int code);
// Seven gauge gradients in columns 101 to 109, 48 rows each, the first colour
// at the top; the 9 x 9 window at an offset of 0 to 34 rows.
constexpr int kGaugeKindCount = 7;
platform::Rect GaugeWindowRect(int kind, int offset);
// Six equipment pictures from (2, 536).
constexpr int kEquipmentPictureCount = 6;
platform::Rect EquipmentPictureRect(int index);
// Every cell of the unit sheet but the font's.
void DrawUnitSymbolCells(platform::Image& image);
// The sheet's small font from (0, 472), every glyph 8 pixels high: the glyph of a
// character from "," to "Z", empty for those without one and any other.
constexpr int kUnitFontTop = 472;
constexpr int kUnitGlyphHeight = 8;
platform::Rect UnitSheetGlyphRect(char c);

// 447 x 153: 28 columns of 15 x 16 icons on a 16 x 17 grid, the task types 0 to
// 26 and the plain way-point 27, in nine rows of colours.
constexpr int kTaskSheetWidth = 447;
constexpr int kTaskSheetHeight = 153;
void DrawTaskIconSheet(platform::Image& image);

// 220 x 32: 16 x 16 icons on a 17-pixel column step, the six crossing kinds in
// grey and from column 5 (85 pixels) kinds 1 to 5 in red; the selected row at 16.
constexpr int kCrossingSheetWidth = 220;
constexpr int kCrossingSheetHeight = 32;
void DrawCrossingPointSheet(platform::Image& image);

// 15 x 50: the 15 x 15 supply entry point, plain at row 0 and highlighted at
// row 17, and the tool palette's 11 x 8 button picture at (2, 37).
constexpr int kSupplySheetWidth = 15;
constexpr int kSupplySheetHeight = 50;
void DrawSupplyEntryPointSheet(platform::Image& image);

} // namespace icon_sheets
