#pragma once
// Fonts, text extents and DrawText-style layout. Text arrives as Windows-1252
// bytes and is converted to UTF-8 (Windows1252ToUtf8) only where it is drawn. Two engines: Cairo
// over fontconfig for real drawing, and a fixed-size engine whose every glyph is
// a box of known size, for tests.
#include "platform/geom.h"
#include "platform/xml_text.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Image;

struct LogFont {
    // Negative: the character height in pixels; positive: the cell height.
    std::int32_t height = -11;
    std::int32_t weight = 400; // 700 bold
    bool italic = false;
    bool underline = false;
    std::string faceName = "MS Sans Serif";
    // The family a face name that no family is known for falls back on: the
    // family in the high four bits (0x10 roman, 0x20 swiss, 0x30 modern), the
    // pitch in the low two (1 fixed); 0 for the default face.
    std::uint8_t pitchAndFamily = 0;
    // kNonAntialiasedQuality draws every glyph pixel fully or not at all, as
    // text drawn into a monochrome surface always is.
    std::uint8_t quality = 0;
};
constexpr std::uint8_t kNonAntialiasedQuality = 3;

// Pixels of a point size on the 96-dots-per-inch screen, as a character height.
std::int32_t PointsToFontHeight(std::int32_t points);

struct FontMetrics {
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t height = 0; // ascent + descent
    std::int32_t averageCharWidth = 0;
};

// The family that draws a face name: Arial, Tahoma and MS Sans Serif to
// Liberation Sans, Courier New to Liberation Mono, Times New Roman to Liberation
// Serif, others DejaVu Sans; with a pitch and family byte, another face takes
// Liberation Mono when it is fixed pitch and Liberation Serif when it is roman.
std::string MapFontFamily(const std::string& faceName);
std::string MapFontFamily(const std::string& faceName, std::uint8_t pitchAndFamily);

// The stock fonts that controls select by name.
enum StockFont { ANSI_VAR_FONT = 12 };
// The proportional system font: MS Sans Serif at 8 points, as MapFontFamily maps it.
LogFont GetStockFont(StockFont font);

class TextEngine {
public:
    TextEngine();
    virtual ~TextEngine() = default;
    // Unique to this engine for the program's run, so that what DrawText keeps of
    // one engine's measures is never taken for another's.
    std::uint64_t Serial() const { return serial; }
    virtual FontMetrics GetMetrics(const LogFont& font) = 0;
    // Width and height of one line of text (no line breaks, no prefix handling).
    virtual Size MeasureLine(const LogFont& font, const std::string& text) = 0;
    // Draws one line with its cell's top-left corner at (x, y), clipped to clip.
    virtual void DrawLine(Image& image, const Rect& clip, std::int32_t x, std::int32_t y, const LogFont& font,
                          const std::string& text, Color color) = 0;
    // As DrawLine with `extra` pixels added after every character (negative
    // for less); the line is then MeasureLine + extra x characters wide. Here
    // the characters are drawn one by one, each after the advance of those
    // before it.
    virtual void DrawLineSpaced(Image& image, const Rect& clip, std::int32_t x, std::int32_t y, const LogFont& font,
                                const std::string& text, Color color, std::int32_t extra);

private:
    std::uint64_t serial;
};

std::unique_ptr<TextEngine> CreateCairoTextEngine();
// Glyph boxes: width = (em + 1) / 2, ascent = em, descent = em / 4, where em is
// the character height; a glyph other than a space fills
// (x, y + ascent - em + 1) to (x + width - 1, y + ascent).
std::unique_ptr<TextEngine> CreateFixedTextEngine();

// The engine that dialogs and message boxes draw with (Cairo unless replaced).
TextEngine& GetTextEngine();
// Replaces the engine (tests); null restores the Cairo engine.
void SetTextEngine(std::unique_ptr<TextEngine> engine);

enum TextFormat : std::uint32_t {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40, // tab stops every 8 average character widths (else a tab is 8 blanks)
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
};

// Lays out and draws text in a rectangle as the dialogs and boxes need it. With
// DT_CALCRECT nothing is drawn and the rectangle's right and bottom are set to
// the extent of the text. Answers the height of the text. The lines a paragraph
// breaks into, and their widths, are kept per engine, font and width, so that a
// long text laid out again (a log that grows) measures only what is new.
std::int32_t DrawText(Image& image, TextEngine& engine, const LogFont& font, const std::string& text, Rect& rect,
                      std::uint32_t format, Color color, const Rect& clip);

} // namespace platform
