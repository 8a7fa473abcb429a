#pragma once
// The unit symbol sheet (1072), the small bitmap font on it, and the
// conversion of an establishment record's 16-bit picture into a bitmap for the
// establishment pane.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/PodFloat.h"

#include "display/icons/GameIcons.h"
#include "display/icons/IconSheets.h"

class BetterBitmap;
class EstabForceIcon;
class GameAnimForceData;
class ZRImage;
class ZRMapViewOptions;

// What one symbol drawing asks of the view: military symbols or pictures, the
// info box, and whether the snapshot's colour filter applies.
class ForceIconOptions {
public:
    ForceIconOptions(const ZRMapViewOptions& options, bool colourFilter)
        : m_options(options), m_colourFilter(colourFilter)
    {
    }
    // 0 military symbols, 1 picture symbols.
    int GetSymbolMode() const;
    int32_t GetUnitInfoBox() const;
    bool IsColourFilter() const { return m_colourFilter; }

private:
    const ZRMapViewOptions& m_options;
    bool m_colourFilter;
};

class Win32ForceIcons : public GameIcons {
public:
    static constexpr int32_t kUnitSheetBitmap = 1072;

    Win32ForceIcons();
    static Win32ForceIcons& GetInstance();

    // Makes the bitmap (the image's size, the screen's depth) and fills it from
    // the image's pixels, each widened as v x 255 div 31. Rows past the end of
    // a damaged image's pixel block stay black. False when nothing could be made.
    static bool ConvertImageToBitmap(ZRImage& image, BetterBitmap& bitmap);

    // The font's origin on the sheet and the height of every glyph.
    static constexpr platform::Point kFontOrigin{0, icon_sheets::kUnitFontTop};
    static constexpr int32_t kGlyphHeight = icon_sheets::kUnitGlyphHeight;
    // The glyph of a character from "," to "Z" on the sheet; empty for the
    // characters that have none and for every other character.
    static platform::Rect GetGlyphRect(char c);
    static bool IsGlyphChar(char c);

    // Pixels: 2 for a space and for any character without a glyph, each other
    // character (folded to upper case) its glyph's width plus 1.
    static int32_t GetTextWidth(const std::string& text);
    // Every character, unfolded, has a glyph, and the text is narrower than 36.
    static bool IsValidLabel(const std::string& text);
    // The text from its top-left point, glyphs in the colour and everything
    // else left as it was: every glyph's mask cut in black, then painted in.
    void DrawText(platform::DeviceContext& dc, platform::Point at, const std::string& text, platform::Color colour);
    // Left edge at x less half the text's width.
    void DrawCentredText(platform::DeviceContext& dc, platform::Point at, const std::string& text,
                         platform::Color colour);
    // Each glyph's cell filled: glyph pixels in the colour, the rest in the background.
    void DrawTextOnColour(platform::DeviceContext& dc, platform::Point at, const std::string& text,
                          platform::Color colour, platform::Color background);
    void DrawCentredTextOnColour(platform::DeviceContext& dc, platform::Point at, const std::string& text,
                                 platform::Color colour, platform::Color background);

    // The symbols, top-left at the point: 36 x 33 and 24 x 24.
    static constexpr int32_t kLargeWidth = 36;
    static constexpr int32_t kLargeHeight = 33;
    static constexpr int32_t kSmallSize = 24;
    void DrawForceIcon(platform::DeviceContext& dc, platform::Point at, const GameAnimForceData& data,
                       const ForceIconOptions& options);
    void DrawSmallForceIcon(platform::DeviceContext& dc, platform::Point at, const GameAnimForceData& data,
                            const ForceIconOptions& options);
    // A closed outline of the symbol's size around the centre, in the current pen.
    static void DrawOutlineMarker(platform::DeviceContext& dc, platform::Point centre);
    static void DrawSmallOutlineMarker(platform::DeviceContext& dc, platform::Point centre);
    // A small cross in the command's colour, edged in yellow when selected, else black.
    static void DrawEliminatedMarker(platform::DeviceContext& dc, platform::Point at, const GameAnimForceData& data,
                                     bool selected);

    // The sheet's cells; a code outside its cells draws nothing.
    void DrawMilitarySymbol(platform::DeviceContext& dc, platform::Point at, int code, int symbolColour);
    void DrawPictureSymbol(platform::DeviceContext& dc, platform::Point at, int code, int symbolColour, bool axis);
    void DrawSizeGlyph(platform::DeviceContext& dc, platform::Point at, int code, platform::Color glyph,
                       platform::Color background);
    void DrawBridgeGlyph(platform::DeviceContext& dc, platform::Point at, platform::Color glyph,
                         platform::Color background);
    static void DrawHQFlag(platform::DeviceContext& dc, platform::Point at, platform::Color flag,
                           platform::Color background);
    // Channel by channel, rounded down.
    static platform::Color BlendColours(platform::Color a, platform::Color b);
    // The establishment's preview: the large frame in the icon's colours over
    // a silver strip, the designation when given, the size glyph and HQ flag
    // in black; with its symbol also the military symbol at (x + 2, y + 2).
    void DrawEstabIcon(platform::DeviceContext& dc, platform::Point at, const EstabForceIcon& icon,
                       const char* designation);
    void DrawEstabIconWithSymbol(platform::DeviceContext& dc, platform::Point at, const EstabForceIcon& icon,
                                 const char* designation);
    // A new 36 x 33 bitmap of the screen's depth holding the preview with its
    // symbol; null when none could be made.
    std::unique_ptr<BetterBitmap> CreateEstabIconBitmap(const EstabForceIcon& icon, const char* designation);

    // The equipment picture 0 to 5, transparent; other indexes draw nothing.
    void DrawForcePicture(platform::DeviceContext& dc, platform::Point at, int index);

    // The 11 x 11 info box at the box point (the symbol's top-left plus (22, 3))
    // by the view's code; a code outside 0 to 16, code 14, and a negative
    // artillery ammunition or fuel level draw no box.
    static constexpr platform::Point kInfoBoxOffset{22, 3};
    static constexpr platform::Point kActivityMarkerOffset{28, 25};
    void DrawInfoBox(platform::DeviceContext& dc, platform::Point box, const GameAnimForceData& data, int32_t code);
    // The task icon's inside, state flags 4 with the task flag, else 0.
    void DrawTaskInfo(platform::DeviceContext& dc, platform::Point box, int32_t taskType, bool taskFlag);
    void DrawActivityTaskInfo(platform::DeviceContext& dc, platform::Point box, int32_t taskType);
    // The sheet's glyphs, transparent; a code outside the cells draws nothing.
    void DrawRoutInfo(platform::DeviceContext& dc, platform::Point box, int32_t routStatus);
    void DrawDeploymentInfo(platform::DeviceContext& dc, platform::Point box, int32_t deployment);
    void DrawFacingInfo(platform::DeviceContext& dc, platform::Point box, CPodFloat facing);
    // The nearest of the eight compass glyphs (0 north, clockwise); half-way
    // goes to the counter-clockwise one.
    static int32_t GetFacingCell(CPodFloat facing);
    // The 9 x 9 window of the kind's gradient for the level: fatigue (kind 1)
    // runs the other way, the level is clamped to 0..1, the offset is 34 x v
    // rounded half up.
    static platform::Rect GetGaugeCell(CPodFloat level, int32_t kind);
    void DrawGauge(platform::DeviceContext& dc, platform::Point box, CPodFloat level, int32_t kind);
    // The box of the rout status's colour with the digit in white, "1" a pixel
    // further right; a digit outside 0 to 9 draws only the box.
    void DrawCombatPowerInfo(platform::DeviceContext& dc, platform::Point box, int32_t digit, int32_t routStatus);
    static void DrawSupplyLineInfo(platform::DeviceContext& dc, platform::Point box, platform::Color colour);
    // A 7-row column of h dark red rows under silver: 7 from 0.8, 4 from 0.5,
    // 2 from 0.1, else none.
    static void DrawIntelligenceInfo(platform::DeviceContext& dc, platform::Point box, CPodFloat level);
    static int32_t GetIntelligenceBarHeight(CPodFloat level);
    // A 5 x 5 frame in the code's colours with a white highlight; codes 1 to 4.
    static void DrawActivityMarker(platform::DeviceContext& dc, platform::Point at, int32_t activityCode);

    // Solid rectangles: the black outline without its corners, the light and
    // dark bevels, the face above the separator row s and the strip below it.
    static void DrawBevelFrame(platform::DeviceContext& dc, platform::Point at, int32_t width, int32_t height,
                               int32_t separator, bool small, platform::Color face, platform::Color light,
                               platform::Color dark, platform::Color strip);
};
