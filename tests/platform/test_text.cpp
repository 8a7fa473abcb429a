/*
 * Checks character conversion, font mapping, measuring and DrawText layout, the drawing ones
 * against small in-memory images. Layout rules are pinned with the fixed engine, whose glyph cells
 * follow from the font height by plain arithmetic, so expected widths and pixels are exact. The
 * Cairo engine is held to comparisons and ranges instead, because real glyph sizes depend on the
 * fonts. Drawings are black on a white image, so a pixel that is not white counts as ink. Calls
 * with DT_CALCRECT write the measured size back into the rectangle they are given.
 */
#include "platform/image.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

const Color kTextWhite = RGB(255, 255, 255);
const Color kTextBlack = RGB(0, 0, 0);

// The right and bottom edges are left out, so {0, 0, 40, 20} and {40, 0, 80, 20} split an image
// without sharing a column. The rectangle is not cut to the image, so callers pass one that lies
// inside it.
bool AnyInk(const Image& img, const Rect& r)
{
    for (std::int32_t y = r.top; y < r.bottom; ++y)
        for (std::int32_t x = r.left; x < r.right; ++x)
            if (img.GetColor(x, y) != kTextWhite)
                return true;
    return false;
}

LogFont Font(std::int32_t height)
{
    LogFont f;
    f.height = height;
    return f;
}

} // namespace

TEST(Text, ConvertsWindows1252ToUtf8)
{
    // Byte E9 is code point U+00E9, which takes two bytes in UTF-8.
    EXPECT_EQ(Windows1252ToUtf8("Caf\xE9"), "Caf\xC3\xA9");
    // Byte 80 is the euro sign, U+20AC, so its code point cannot be had by widening the byte.
    EXPECT_EQ(Windows1252ToUtf8("\x80"), "\xE2\x82\xAC");
    // the five bytes without a character keep their own code points, so none is lost
    EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xC2\x81");
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8("\x81\x8D\x8F\x90\x9D")), "\x81\x8D\x8F\x90\x9D");
    // At 96 dots per inch 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11 and negated to
    // mean glyph height.
    EXPECT_EQ(PointsToFontHeight(8), -11);
}

TEST(Text, MapsFaceNamesToInstalledFamilies)
{
    EXPECT_EQ(MapFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(MapFontFamily("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(MapFontFamily("Microsoft Sans Serif"), "Liberation Sans");
    EXPECT_EQ(MapFontFamily("Small Fonts"), "Liberation Sans");
    // A fixed-pitch face must stay fixed-pitch, or text aligned by counting characters would
    // drift.
    EXPECT_EQ(MapFontFamily("Courier New"), "Liberation Mono");
    EXPECT_EQ(MapFontFamily("Wingdings"), "DejaVu Sans");
}

TEST(Text, CairoEngineFindsTheMappedFamilies)
{
    auto engine = CreateCairoTextEngine();
    LogFont mono = Font(-13);
    mono.faceName = "Courier New"; // Liberation Mono: every glyph as wide as the next
    EXPECT_EQ(engine->MeasureLine(mono, "iiiiiiii").cx, engine->MeasureLine(mono, "WWWWWWWW").cx);
    LogFont sans = Font(-13);
    sans.faceName = "Arial";
    // If both face names fell back to one family, either this check or the equal widths above
    // would fail.
    EXPECT_LT(engine->MeasureLine(sans, "iiiiiiii").cx, engine->MeasureLine(sans, "WWWWWWWW").cx);
    LogFont bold = sans;
    bold.weight = 700;
    EXPECT_GT(engine->MeasureLine(bold, "Halberd").cx, engine->MeasureLine(sans, "Halberd").cx);
}

TEST(Text, FixedEngineLaysOutLinesExactly)
{
    auto engine = CreateFixedTextEngine();
    LogFont f = Font(-8); // glyphs 4 wide, line 10 high, ascent 8
    Image img(40, 30, kTextWhite);
    Rect r{0, 0, 40, 30};
    EXPECT_EQ(DrawText(img, *engine, f, "ab", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kTextBlack, img.Bounds()), 10);
    // "ab" is 8 wide, centred at x 16; the line is centred at y 10
    EXPECT_EQ(img.GetColor(16, 12), kTextBlack);
    // The line starts at y 10 with an ascent of 8, so row 17 is the last above the baseline; x 18
    // is the last inked column of the "a", whose cell runs from 16 to 19.
    EXPECT_EQ(img.GetColor(18, 17), kTextBlack);
    EXPECT_EQ(img.GetColor(19, 12), kTextWhite); // gap between glyphs
    EXPECT_EQ(img.GetColor(15, 12), kTextWhite);
    EXPECT_FALSE(AnyInk(img, {0, 0, 40, 10}));

    Rect right{0, 0, 40, 10};
    Image img2(40, 10, kTextWhite);
    DrawText(img2, *engine, f, "a", right, DT_RIGHT | DT_SINGLELINE, kTextBlack, img2.Bounds());
    // One glyph 4 wide set against the right edge of 40 starts at 36.
    EXPECT_EQ(img2.GetColor(36, 5), kTextBlack);
    EXPECT_EQ(img2.GetColor(35, 5), kTextWhite);
}

TEST(Text, ExpandedTabsStopEveryEightAverageWidthsAndOthersStandForEightBlanks)
{
    auto engine = CreateFixedTextEngine();
    LogFont f = Font(-8); // glyphs 4 wide: stops every 32 pixels
    struct Case {
        const char* text;
        std::uint32_t format;
        std::int32_t width;
    };
    // "ab" ends at 8, the tab moves on to 32 and "c" adds 4, which makes 36. Without DT_EXPANDTABS
    // the tab counts as eight glyphs, so "ab\tc" is 11 glyphs or 44 pixels.
    const Case cases[] = {
        {"ab\tc", DT_EXPANDTABS, 32 + 4},
        {"abcdefgh\tc", DT_EXPANDTABS, 64 + 4},   // a full stop's width goes on to the next
        {"a\t\tb", DT_EXPANDTABS, 64 + 4},
        {"ab\tc", 0, (2 + 8 + 1) * 4},
    };
    for (const Case& c : cases) {
        Image img(1, 1);
        Rect r{0, 0, 0, 0};
        DrawText(img, *engine, f, c.text, r, c.format | DT_SINGLELINE | DT_CALCRECT, kTextBlack, img.Bounds());
        EXPECT_EQ(r.right, c.width) << c.text;
    }
    // The piece after a tab is drawn at its stop.
    Image img(80, 10, kTextWhite);
    Rect r{0, 0, 80, 10};
    DrawText(img, *engine, f, "a\tb", r, DT_EXPANDTABS | DT_SINGLELINE, kTextBlack, img.Bounds());
    EXPECT_EQ(img.GetColor(33, 5), kTextBlack);
    // The "a" has its cell in 0 to 3 and the "b" starts at 32, so ink between them would mean the
    // tab itself was drawn.
    EXPECT_FALSE(AnyInk(img, {5, 0, 32, 10}));
}

TEST(Text, WordBreakAndCalcRect)
{
    auto engine = CreateFixedTextEngine();
    LogFont f = Font(-8);
    Image img(1, 1);
    Rect r{0, 0, 20, 0}; // room for five glyphs
    // "aa bb" fills the 20 pixels exactly, the eight c's need 32 and cannot be broken, and "d"
    // comes last: three lines of 10.
    EXPECT_EQ(DrawText(img, *engine, f, "aa bb cccccccc d", r, DT_WORDBREAK | DT_CALCRECT, kTextBlack, img.Bounds()), 30);
    EXPECT_EQ(r.bottom, 30);
    EXPECT_EQ(r.right, 32); // the long word keeps its own line
    Rect lines{0, 0, 100, 0};
    // A carriage return with its line feed is one break, not two. The width shrinks from 100 to
    // that of "three", 5 * 4 = 20.
    EXPECT_EQ(DrawText(img, *engine, f, "one\r\ntwo\nthree", lines, DT_CALCRECT, kTextBlack, img.Bounds()), 30);
    EXPECT_EQ(lines.right, 20);
}

namespace {

// One pixel per glyph and lines 5 high: measures no fixed engine gives.
class NarrowEngine : public TextEngine {
public:
    FontMetrics GetMetrics(const LogFont&) override { return {4, 1, 5, 1}; }
    Size MeasureLine(const LogFont&, const std::string& text) override
    {
        // "aa bb cc" measures 8 here but 32 with the fixed engine at -8, so a width carried over
        // from that engine would change the breaks.
        return {static_cast<std::int32_t>(text.size()), 5};
    }
    // Can stay empty because this engine is used with DT_CALCRECT alone.
    void DrawLine(Image&, const Rect&, std::int32_t, std::int32_t, const LogFont&, const std::string&, Color) override
    {
    }
};

} // namespace

TEST(Text, TextLaidOutAgainBreaksAsNewForEachEngineFontAndWidth)
{
    Image img(1, 1);
    // The rectangle is made anew for each call, since measuring writes to it and would otherwise
    // change the width the next case breaks at.
    auto height = [&img](TextEngine& engine, std::int32_t font, std::int32_t width, const char* text,
                         std::uint32_t format = DT_WORDBREAK) {
        Rect r{0, 0, width, 0};
        return DrawText(img, engine, Font(font), text, r, format | DT_CALCRECT, kTextBlack, img.Bounds());
    };
    auto engine = CreateFixedTextEngine();
    // At -8 and width 20 the lines are "aa bb", "cc" and "dd", 30 high; at width 12 each pair
    // stands alone, giving 40. At -12 three glyphs of 6 fit in 20, so there are four lines of 15.
    // Without DT_WORDBREAK the line feed alone breaks, and DT_SINGLELINE ignores even that.
    const char* text = "aa bb cc\nd&d";
    struct Case {
        std::int32_t font, width;
        std::uint32_t format;
        std::int32_t height;
    };
    // glyphs 4 wide and lines 10 high at -8, 6 and 15 at -12; each case twice, so the second is laid out again
    for (int pass = 0; pass < 2; ++pass)
        for (Case c : {Case{-8, 20, DT_WORDBREAK, 30}, Case{-8, 12, DT_WORDBREAK, 40}, Case{-12, 20, DT_WORDBREAK, 60},
                       Case{-8, 12, DT_WORDBREAK | DT_SINGLELINE, 10}, Case{-8, 12, 0, 20}})
            EXPECT_EQ(height(*engine, c.font, c.width, text, c.format), c.height)
                << pass << ": " << c.font << " " << c.width << " " << c.format;
    Rect prefix{0, 0, 100, 0};
    DrawText(img, *engine, Font(-8), "d&d", prefix, DT_CALCRECT, kTextBlack, img.Bounds());
    Rect raw{0, 0, 100, 0};
    DrawText(img, *engine, Font(-8), "d&d", raw, DT_CALCRECT | DT_NOPREFIX, kTextBlack, img.Bounds());
    // The ampersand is a mnemonic mark and takes no width, two glyphs against three below. Text,
    // font and width are the same in both calls, so the format must tell the layouts apart.
    EXPECT_EQ(prefix.right, 8);
    EXPECT_EQ(raw.right, 12);

    // a new engine, perhaps where the old one lay, measures for itself
    engine.reset();
    NarrowEngine narrow;
    // At one pixel a glyph "aa bb cc" fits in 20, leaving two lines of 5; at width 4 even "aa bb"
    // is too long, which makes four.
    EXPECT_EQ(height(narrow, -8, 20, text), 10);
    EXPECT_EQ(height(narrow, -8, 4, text), 20);
}

TEST(Text, MnemonicsAreUnderlinedUnlessNoPrefix)
{
    auto engine = CreateFixedTextEngine();
    LogFont f = Font(-8);
    Image img(40, 12, kTextWhite);
    Rect r{0, 0, 40, 12};
    DrawText(img, *engine, f, "&Yes", r, DT_LEFT, kTextBlack, img.Bounds());
    EXPECT_EQ(img.GetColor(1, 9), kTextBlack); // underline below Y
    // x 5 lies under the "e", so the underline must end with its own letter.
    EXPECT_EQ(img.GetColor(5, 9), kTextWhite);
    Rect calc{0, 0, 40, 0};
    DrawText(img, *engine, f, "A&&B", calc, DT_CALCRECT, kTextBlack, img.Bounds());
    // A doubled ampersand shows as one, so "A&B" is three glyphs; with DT_NOPREFIX below all four
    // count.
    EXPECT_EQ(calc.right, 12);
    Rect raw{0, 0, 40, 0};
    DrawText(img, *engine, f, "A&&B", raw, DT_CALCRECT | DT_NOPREFIX, kTextBlack, img.Bounds());
    EXPECT_EQ(raw.right, 16);
}

TEST(Text, CairoEngineDrawsInsideTheClip)
{
    auto engine = CreateCairoTextEngine();
    LogFont f = Font(PointsToFontHeight(8));
    FontMetrics m = engine->GetMetrics(f);
    EXPECT_GE(m.height, 11);
    EXPECT_LE(m.height, 16);
    Size wide = engine->MeasureLine(f, "WWWW");
    Size narrow = engine->MeasureLine(f, "iiii");
    EXPECT_GT(wide.cx, narrow.cx);

    Image img(80, 20, kTextWhite);
    Rect r{0, 0, 40, 20};
    DrawText(img, *engine, f, "Working...", r, DT_LEFT | DT_SINGLELINE | DT_VCENTER, kTextBlack, img.Bounds());
    EXPECT_TRUE(AnyInk(img, {0, 0, 40, 20}));
    // The clip passed in is the whole image, so it is the text rectangle that must cut here.
    EXPECT_FALSE(AnyInk(img, {40, 0, 80, 20})); // clipped to the rectangle
    for (std::int32_t y = 0; y < 20; ++y)
        for (std::int32_t x = 0; x < 80; ++x)
            ASSERT_EQ(img.GetPixelWord(x, y) >> 24, 0u);

    LogFont positive = Font(16);
    EXPECT_NEAR(engine->GetMetrics(positive).height, 16, 1);

    // accents above the capitals, italic overhangs and underlines leave no top byte either
    Image marks(120, 40, kTextWhite);
    LogFont styled = Font(-16);
    styled.italic = true;
    styled.underline = true;
    Rect line{0, 4, 120, 40};
    // C5 and F6 are single Windows-1252 bytes for accented letters; the hex escapes end where they
    // should because "n" and "m" are not hex digits.
    DrawText(marks, *engine, styled, "\xC5ngstr\xF6m f&ij", line, DT_LEFT, kTextBlack, marks.Bounds());
    EXPECT_TRUE(AnyInk(marks, marks.Bounds()));
    for (std::int32_t y = 0; y < 40; ++y)
        for (std::int32_t x = 0; x < 120; ++x)
            ASSERT_EQ(marks.GetPixelWord(x, y) >> 24, 0u) << x << ", " << y;
}
