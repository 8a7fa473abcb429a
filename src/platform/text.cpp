/*
 * Measures and draws text through an exchangeable engine, and lays out whole paragraphs on top of
 * it. DrawText splits its input into paragraphs, breaks them into lines, takes known results from
 * a shared line cache, and then either reports the size or draws each line through the engine. One
 * engine renders with cairo and keeps its resolved fonts; the other draws plain boxes with widths
 * computed from the font height alone. The current engine, the line cache and the cairo font cache
 * each have their own mutex. Each engine carries a serial number that keeps its cached lines apart
 * from those of other engines.
 */
#include "platform/text.h"

#include "platform/image.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace platform {

// The result is negative because a negative font height means the em size, not the cell height.
// For 8 points, (768 + 36) / 72 gives 11, so the answer is -11. The product is formed in 64 bits
// so that it cannot overflow.
std::int32_t PointsToFontHeight(std::int32_t points)
{
    // rounded as the screen's point-to-pixel conversion rounds
    return -static_cast<std::int32_t>((static_cast<std::int64_t>(points) * 96 + 36) / 72);
}

std::string MapFontFamily(const std::string& faceName) { return MapFontFamily(faceName, 0); }

// A known face name decides first; the pitch and family bits count only for other names. Of those,
// the pitch is tested before the family, so 0x11 gives the monospaced face although its upper bits
// ask for the serif one.
std::string MapFontFamily(const std::string& faceName, std::uint8_t pitchAndFamily)
{
    std::string lower;
    // The cast matters for bytes above 127: tolower on a negative char is undefined.
    for (char c : faceName)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "arial" || lower == "ms sans serif" || lower == "microsoft sans serif" || lower == "ms shell dlg" ||
        lower == "ms shell dlg 2" || lower == "tahoma" || lower == "small fonts")
        return "Liberation Sans";
    if (lower == "courier new" || lower == "courier")
        return "Liberation Mono";
    if (lower == "times new roman")
        return "Liberation Serif";
    if ((pitchAndFamily & 0x03) == 1)
        return "Liberation Mono";
    if ((pitchAndFamily & 0xF0) == 0x10)
        return "Liberation Serif";
    return "DejaVu Sans";
}

namespace {
// Serials are handed out once per engine, so a new engine that happens to get a freed one's
// address is still told apart in the line cache.
std::atomic<std::uint64_t> nextEngineSerial{1};
}

TextEngine::TextEngine() : serial(nextEngineSerial.fetch_add(1)) {}

// The fallback for engines that do not override it: each character is drawn alone and the pen
// moves by its own measured width plus extra. With extra 0 it calls DrawLine, so an engine whose
// DrawLine calls this method must override it too, or the two would call each other without end.
void TextEngine::DrawLineSpaced(Image& image, const Rect& clip, std::int32_t x, std::int32_t y, const LogFont& font,
                                const std::string& text, Color color, std::int32_t extra)
{
    if (extra == 0) {
        DrawLine(image, clip, x, y, font, text, color);
        return;
    }
    std::int32_t at = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string one(1, text[i]);
        DrawLine(image, clip, at, y, font, one, color);
        at += MeasureLine(font, one).cx + extra;
    }
}

LogFont GetStockFont(StockFont)
{
    LogFont font;
    font.height = -11;
    font.weight = 400;
    font.faceName = "MS Sans Serif";
    return font;
}

namespace {

// ---- Cairo engine ----

class CairoTextEngine : public TextEngine {
public:
    CairoTextEngine()
    {
        // Cairo needs a surface before it can make a context; measuring never looks at these
        // pixels, so one is enough.
        scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
        options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        // Copied after the hinting is set, so the two option sets differ only in smoothing.
        sharpOptions = cairo_font_options_copy(options);
        cairo_font_options_set_antialias(sharpOptions, CAIRO_ANTIALIAS_NONE);
    }
    ~CairoTextEngine() override
    {
        // Each cache entry owns the one reference taken in Resolve; it is given back here.
        for (auto& [key, resolved] : cache)
            cairo_scaled_font_destroy(resolved.scaled);
        cairo_font_options_destroy(sharpOptions);
        cairo_font_options_destroy(options);
        cairo_surface_destroy(scratch);
    }

    FontMetrics GetMetrics(const LogFont& font) override { return Resolve(font).metrics; }

    // The advance is rounded up, so 40.2 pixels count as 41 and the last glyph is not cut short.
    // The height is the font's line height, whatever the text. Cairo takes UTF-8, hence the
    // conversion.
    Size MeasureLine(const LogFont& font, const std::string& text) override
    {
        const Resolved& r = Resolve(font);
        cairo_text_extents_t ext;
        std::string utf8 = Windows1252ToUtf8(text);
        cairo_scaled_font_text_extents(r.scaled, utf8.c_str(), &ext);
        return {static_cast<std::int32_t>(std::ceil(ext.x_advance)), r.metrics.height};
    }

    void DrawLine(Image& image, const Rect& clip, std::int32_t x, std::int32_t y, const LogFont& font,
                  const std::string& text, Color color) override
    {
        DrawLineSpaced(image, clip, x, y, font, text, color, 0);
    }

    void DrawLineSpaced(Image& image, const Rect& clip, std::int32_t x, std::int32_t y, const LogFont& font,
                        const std::string& text, Color color, std::int32_t extra) override
    {
        // Clipping to the image keeps both cairo and the later pass over the pixel words inside
        // the buffer.
        Rect c = clip.Intersect(image.Bounds());
        if (c.IsEmpty() || text.empty())
            return;
        const Resolved& r = Resolve(font);
        // The surface uses the image's own memory without a copy, so it must be flushed and
        // destroyed before the pixels are touched directly.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(image.Data()), CAIRO_FORMAT_RGB24, image.Width(), image.Height(),
            image.Stride());
        cairo_t* cr = cairo_create(surface);
        cairo_rectangle(cr, c.left, c.top, c.Width(), c.Height());
        cairo_clip(cr);
        cairo_set_scaled_font(cr, r.scaled);
        cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
        std::string utf8 = Windows1252ToUtf8(text);
        const std::int32_t baseline = y + r.metrics.ascent;
        // the glyphs once, for both their ink and their drawing
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        cairo_text_extents_t ext{};
        // Null glyphs make cairo allocate the array, which is freed below. On failure ext stays
        // zero, so the advance is 0 and only the small margin is left to clear.
        if (cairo_scaled_font_text_to_glyphs(r.scaled, x, baseline, utf8.c_str(), -1, &glyphs, &count, nullptr,
                                             nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count > 0) {
            // With extra 2 the glyphs move by 0, 2, 4 and so on. The extents are taken afterwards,
            // so the underline spans the gaps between glyphs but adds none after the last.
            for (int i = 0; i < count; ++i)
                glyphs[i].x += static_cast<double>(i) * extra;
            cairo_scaled_font_glyph_extents(r.scaled, glyphs, count, &ext);
            cairo_show_glyphs(cr, glyphs, count);
        }
        cairo_glyph_free(glyphs);
        const double advance = std::ceil(ext.x_advance);
        if (font.underline) {
            // Without smoothing the underline stays one solid row of pixels.
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            cairo_rectangle(cr, x, baseline + 1, advance, 1);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        // the unused top byte may have been written where ink went: the glyphs' box, with a
        // margin for smoothing, and the underline; pixel words keep it zero
        Rect ink{x + static_cast<std::int32_t>(std::floor(ext.x_bearing)) - 2,
                 baseline + static_cast<std::int32_t>(std::floor(ext.y_bearing)) - 2,
                 x + static_cast<std::int32_t>(std::ceil(ext.x_bearing + ext.width)) + 2,
                 baseline + static_cast<std::int32_t>(std::ceil(ext.y_bearing + ext.height)) + 2};
        if (font.underline) {
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x + static_cast<std::int32_t>(advance));
            // The underline fills the row baseline + 1, and bottom is exclusive, so + 2 takes that
            // row in.
            ink.bottom = std::max(ink.bottom, baseline + 2);
        }
        ink = ink.Intersect(c);
        for (std::int32_t yy = ink.top; yy < ink.bottom; ++yy) {
            std::uint32_t* row = image.Row(yy);
            for (std::int32_t xx = ink.left; xx < ink.right; ++xx)
                row[xx] &= 0x00FFFFFFu;
        }
    }

private:
    struct Resolved {
        double size = 12;
        FontMetrics metrics;
        // the face at that size with the engine's options, so that no call looks it up again
        cairo_scaled_font_t* scaled = nullptr;
    };

    // Measure and Resolve both set the font up here, so the metrics and the scaled font describe
    // the same face. A weight of 600 or more is bold; cairo's font selection here knows only
    // normal and bold.
    void Select(cairo_t* cr, const LogFont& font, double size)
    {
        std::string family = MapFontFamily(font.faceName, font.pitchAndFamily);
        cairo_select_font_face(cr, family.c_str(), font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               font.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
        cairo_set_font_options(cr, font.quality == kNonAntialiasedQuality ? sharpOptions : options);
    }

    FontMetrics Measure(const LogFont& font, double size)
    {
        cairo_t* cr = cairo_create(scratch);
        Select(cr, font, size);
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        cairo_text_extents_t te;
        cairo_text_extents(cr, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", &te);
        cairo_destroy(cr);
        FontMetrics m;
        m.ascent = static_cast<std::int32_t>(std::ceil(fe.ascent));
        m.descent = static_cast<std::int32_t>(std::ceil(fe.descent));
        m.height = m.ascent + m.descent;
        // The 52 letters' advance is averaged and rounded to the nearest pixel: 600 pixels give
        // (23.08 + 1) / 2 = 12.04, so 12, where 600 / 52 is 11.54.
        m.averageCharWidth = static_cast<std::int32_t>((te.x_advance / 26 + 1) / 2);
        return m;
    }

    // Finds or builds the scaled font and metrics for a font. Entries are not removed before the
    // engine is destroyed, and a map's nodes do not move, so the returned reference stays good
    // after the lock is released.
    const Resolved& Resolve(const LogFont& font)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The mapped family is the key, not the face name, so Arial and Tahoma share an entry.
        // Underlining is left out because it is drawn separately and changes no glyph.
        auto key = std::make_tuple(font.height, font.weight, font.italic,
                                   MapFontFamily(font.faceName, font.pitchAndFamily),
                                   font.quality == kNonAntialiasedQuality);
        auto it = cache.find(key);
        if (it != cache.end())
            return it->second;
        Resolved r;
        // A negative height is the em size itself: -11 gives 11. A height of 0 keeps the default
        // size of 12.
        if (font.height < 0) {
            r.size = -static_cast<double>(font.height);
        } else if (font.height > 0) {
            // A positive height is that of the whole cell, so the face is measured at size 100 and
            // scaled. If that cell is 125 high, a height of 20 gives 20 * 100 / 125 = 16.
            FontMetrics probe = Measure(font, 100);
            r.size = probe.height > 0 ? font.height * 100.0 / probe.height : font.height;
        }
        r.metrics = Measure(font, r.size);
        cairo_t* cr = cairo_create(scratch);
        Select(cr, font, r.size);
        // cairo_get_scaled_font lends a font owned by the context; the extra reference keeps it
        // alive once the context is destroyed.
        r.scaled = cairo_scaled_font_reference(cairo_get_scaled_font(cr));
        cairo_destroy(cr);
        return cache.emplace(key, r).first->second;
    }

    cairo_surface_t* scratch = nullptr;
    cairo_font_options_t* options = nullptr;
    cairo_font_options_t* sharpOptions = nullptr;
    std::mutex mutex;
    std::map<std::tuple<std::int32_t, std::int32_t, bool, std::string, bool>, Resolved> cache;
};

// ---- fixed engine ----

class FixedTextEngine : public TextEngine {
public:
    // A positive height is split so that the em and its quarter below the baseline fill the cell:
    // 20 gives 16, and 16 + 4 is 20 again. The lower bound of 1 keeps a tiny font from having no
    // size.
    static std::int32_t Em(const LogFont& font)
    {
        if (font.height < 0)
            return -font.height;
        if (font.height > 0)
            return std::max(1, font.height * 4 / 5);
        return 12;
    }
    // Integer arithmetic alone makes the results the same on every machine. A height of -11 gives
    // ascent 11, descent 2, line height 13 and character width 6.
    FontMetrics GetMetrics(const LogFont& font) override
    {
        std::int32_t em = Em(font);
        FontMetrics m;
        m.ascent = em;
        m.descent = em / 4;
        m.height = m.ascent + m.descent;
        m.averageCharWidth = (em + 1) / 2;
        return m;
    }
    // Each byte has the same width, so five characters at width 6 measure 30.
    Size MeasureLine(const LogFont& font, const std::string& text) override
    {
        FontMetrics m = GetMetrics(font);
        return {static_cast<std::int32_t>(text.size()) * m.averageCharWidth, m.height};
    }
    void DrawLine(Image& image, const Rect& clip, std::int32_t x, std::int32_t y, const LogFont& font,
                  const std::string& text, Color color) override
    {
        FontMetrics m = GetMetrics(font);
        std::int32_t em = Em(font);
        Rect c = clip.Intersect(image.Bounds());
        for (std::size_t i = 0; i < text.size(); ++i) {
            std::int32_t gx = x + static_cast<std::int32_t>(i) * m.averageCharWidth;
            // A box is one pixel narrower than its advance, which leaves a gap between neighbours.
            // For an em of 11 it is 5 wide and covers rows y + 1 to y + 11. A blank draws nothing
            // but keeps its place.
            if (text[i] != ' ')
                image.Fill(Rect{gx, y + m.ascent - em + 1, gx + m.averageCharWidth - 1, y + m.ascent + 1}.Intersect(c),
                           color);
        }
        if (font.underline)
            image.Fill(Rect{x, y + m.ascent + 1, x + static_cast<std::int32_t>(text.size()) * m.averageCharWidth,
                            y + m.ascent + 2}
                           .Intersect(c),
                       color);
    }
};

// Guards the pointer to the current engine, not the work done with the engine.
std::mutex engineMutex;
std::unique_ptr<TextEngine> currentEngine;

struct TextLine {
    // What is drawn, with the mnemonic marks already taken out; the underline index counts in this
    // text.
    std::string text;
    std::int32_t underline = -1; // index of the mnemonic character
    std::int32_t width = 0;
};

// The lines of each paragraph laid out before, by everything its breaking depends on.
class LineCache {
public:
    using Key = std::tuple<std::uint64_t, std::int32_t, std::int32_t, bool, bool, std::string, std::uint8_t, std::int32_t,
                           bool, bool, std::int32_t>;
    using Paragraphs = std::unordered_map<std::string, std::vector<TextLine>>;

    // Callers hold it from For until they are done with what For and Find returned, since both
    // hand out references into the cache.
    std::mutex mutex;

    // Null when the paragraph is not known; the caller holds the mutex.
    const std::vector<TextLine>* Find(Paragraphs& paragraphs, const std::string& p)
    {
        auto it = paragraphs.find(p);
        return it == paragraphs.end() ? nullptr : &it->second;
    }
    // Clearing happens only here, not in Add, so the set returned stays valid while a caller adds
    // paragraphs to it. One call may therefore go past the limit, and the next one clears.
    Paragraphs& For(const Key& key)
    {
        // a bound on what is kept: past it everything is measured afresh
        if (characters > kLimit) {
            sets.clear();
            characters = 0;
        }
        return sets[key];
    }
    void Add(Paragraphs& paragraphs, const std::string& p, std::vector<TextLine> lines)
    {
        // A rough charge for the key and the lines' copy of it; the fixed 16 makes empty
        // paragraphs count too. A paragraph of 100 characters costs 216.
        characters += 2 * p.size() + 16;
        paragraphs.emplace(p, std::move(lines));
    }

private:
    static constexpr std::size_t kLimit = 8u << 20;
    std::map<Key, Paragraphs> sets;
    std::size_t characters = 0;
};

LineCache lineCache;

// Removes the "&" marks and notes where the first marked character ends up: "Save &As" becomes
// "Save As" with underline 5. A doubled "&&" leaves one "&" and marks nothing. Without prefix
// handling the text passes unchanged.
TextLine StripPrefix(const std::string& s, bool prefix)
{
    TextLine line;
    if (!prefix) {
        line.text = s;
        return line;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&' && line.underline < 0)
                line.underline = static_cast<std::int32_t>(line.text.size());
        } else if (s[i] == '&') {
            continue; // a lone "&" at the end shows nothing
        }
        line.text.push_back(s[i]);
    }
    return line;
}

// The width of a line whose tabs advance to the next multiple of `tab` pixels
// from its start; a tab of 0 measures the line as it is.
std::int32_t MeasureExpanded(TextEngine& engine, const LogFont& font, const std::string& text, std::int32_t tab)
{
    if (tab <= 0 || text.find('\t') == std::string::npos)
        return engine.MeasureLine(font, text).cx;
    std::int32_t x = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t stop = text.find('\t', start);
        x += engine.MeasureLine(font, text.substr(start, stop == std::string::npos ? std::string::npos : stop - start)).cx;
        if (stop == std::string::npos)
            return x;
        // The tab moves on even from an exact stop: with stops every 48 pixels, 12 goes to 48, and
        // 48 goes to 96.
        x = (x / tab + 1) * tab;
        start = stop + 1;
    }
}

// Draws the line's pieces between its tabs at their stops.
void DrawExpanded(TextEngine& engine, Image& image, const Rect& clip, std::int32_t x, std::int32_t y,
                  const LogFont& font, const std::string& text, Color color, std::int32_t tab)
{
    if (tab <= 0 || text.find('\t') == std::string::npos) {
        engine.DrawLine(image, clip, x, y, font, text, color);
        return;
    }
    // Counted from the line's start, so the stops move along with centred or right-aligned text.
    // The steps must match MeasureExpanded, or the drawn text would not fit the width used to
    // place it.
    std::int32_t at = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t stop = text.find('\t', start);
        const std::string piece = text.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
        // Two tabs in a row leave an empty piece between them; there is nothing to draw, but the
        // second tab still advances.
        if (!piece.empty())
            engine.DrawLine(image, clip, x + at, y, font, piece, color);
        at += engine.MeasureLine(font, piece).cx;
        if (stop == std::string::npos)
            return;
        at = (at / tab + 1) * tab;
        start = stop + 1;
    }
}

} // namespace

std::unique_ptr<TextEngine> CreateCairoTextEngine() { return std::make_unique<CairoTextEngine>(); }
std::unique_ptr<TextEngine> CreateFixedTextEngine() { return std::make_unique<FixedTextEngine>(); }

// Creates the cairo engine on first use. The lock covers only the look-up: the reference is good
// until SetTextEngine replaces the engine, so callers must not keep it beyond that.
TextEngine& GetTextEngine()
{
    std::lock_guard<std::mutex> lock(engineMutex);
    if (!currentEngine)
        currentEngine = CreateCairoTextEngine();
    return *currentEngine;
}

void SetTextEngine(std::unique_ptr<TextEngine> engine)
{
    std::lock_guard<std::mutex> lock(engineMutex);
    // The previous engine is destroyed here. After a null engine, the next GetTextEngine creates a
    // cairo one again.
    currentEngine = std::move(engine);
}

// Returns the height of all the lines, whether it draws or only measures. The rectangle is changed
// only with DT_CALCRECT.
std::int32_t DrawText(Image& image, TextEngine& engine, const LogFont& font, const std::string& text, Rect& rect,
                      std::uint32_t format, Color color, const Rect& clip)
{
    bool prefix = !(format & DT_NOPREFIX);
    // Tab stops every eight average character widths; without DT_EXPANDTABS a
    // tab stands for eight blanks.
    const std::int32_t tab = (format & DT_EXPANDTABS) ? 8 * engine.GetMetrics(font).averageCharWidth : 0;
    std::vector<std::string> paragraphs;
    std::string current;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\t' && tab <= 0) {
            current += "        ";
            continue;
        }
        if (c == '\n') {
            if (format & DT_SINGLELINE)
                continue;
            paragraphs.push_back(current);
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    // Added even when empty, so an empty text has one line and "a" followed by a line feed has
    // two.
    paragraphs.push_back(current);

    std::vector<TextLine> lines;
    std::int32_t width = rect.Width();
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    // Turns one paragraph into measured lines. It depends only on values that are part of the
    // cache key; anything new it reads must be added to that key, or stale lines would be reused.
    auto breakParagraph = [&](const std::string& p) {
        std::vector<TextLine> out;
        if (!wrap) {
            out.push_back(StripPrefix(p, prefix));
        } else {
            // greedy breaking at spaces; a word wider than the rectangle keeps a line of its own
            std::size_t pos = 0;
            // The body runs at least once, so an empty paragraph still yields an empty line.
            do {
                std::size_t lineEnd = pos;
                std::size_t scan = pos;
                while (scan < p.size()) {
                    std::size_t wordEnd = p.find(' ', scan);
                    if (wordEnd == std::string::npos)
                        wordEnd = p.size();
                    std::string candidate = StripPrefix(p.substr(pos, wordEnd - pos), prefix).text;
                    // The first word is taken without a width test, which guarantees progress.
                    // With characters 10 wide and a width of 50, "aa bb cc" takes "aa bb" at
                    // exactly 50, stops at 80, and puts "cc" on the next line. Marks are stripped
                    // before measuring because they take no room.
                    if (lineEnd > pos && MeasureExpanded(engine, font, candidate, tab) > width)
                        break;
                    lineEnd = wordEnd;
                    scan = wordEnd + 1;
                }
                out.push_back(StripPrefix(p.substr(pos, lineEnd - pos), prefix));
                pos = lineEnd;
                // Blanks at a break are dropped, so the next line does not start indented.
                while (pos < p.size() && p[pos] == ' ')
                    ++pos;
            } while (pos < p.size());
        }
        for (TextLine& l : out)
            l.width = MeasureExpanded(engine, font, l.text, tab);
        return out;
    };
    {
        // Held while paragraphs are measured, and the cairo engine takes its own mutex inside
        // that. An engine must therefore not call DrawText from its measuring, as this mutex
        // cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(lineCache.mutex);
        // The width enters the key only when wrapping, so an unwrapped label is found again
        // whatever rectangle it is drawn in. Colour and alignment do not affect breaking and are
        // left out.
        LineCache::Paragraphs& known =
            lineCache.For({engine.Serial(), font.height, font.weight, font.italic, font.underline, font.faceName,
                           font.pitchAndFamily, wrap ? width : 0, wrap, prefix, tab});
        for (const std::string& p : paragraphs) {
            const std::vector<TextLine>* cached = lineCache.Find(known, p);
            if (!cached) {
                std::vector<TextLine> broken = breakParagraph(p);
                lines.insert(lines.end(), broken.begin(), broken.end());
                lineCache.Add(known, p, std::move(broken));
                continue;
            }
            // The lines are copied out, because another thread may clear the cache as soon as the
            // lock is released.
            lines.insert(lines.end(), cached->begin(), cached->end());
        }
    }

    FontMetrics m = engine.GetMetrics(font);
    std::int32_t lineHeight = m.height;
    std::int32_t total = lineHeight * static_cast<std::int32_t>(lines.size());
    if (format & DT_CALCRECT) {
        std::int32_t widest = 0;
        for (const TextLine& l : lines)
            widest = std::max(widest, l.width);
        // The top left corner stays and the size becomes that of the text, so a rectangle can
        // shrink as well as grow, also in width when wrapping.
        rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }

    std::int32_t y = rect.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.top + (rect.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - lineHeight;
    }
    // DT_NOCLIP lets text run out of its rectangle, but the caller's clip still holds.
    Rect area = (format & DT_NOCLIP) ? clip : clip.Intersect(rect);
    const Rect visible = area.Intersect(image.Bounds());
    for (const TextLine& l : lines) {
        // a line more than a line's height outside what can show draws nothing
        if (y + 2 * lineHeight <= visible.top || y - lineHeight >= visible.bottom) {
            // A skipped line still takes its height, so the lines after it keep their places.
            y += lineHeight;
            continue;
        }
        std::int32_t w = l.width;
        std::int32_t x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.Width() - w) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - w;
        DrawExpanded(engine, image, area, x, y, font, l.text, color, tab);
        if (l.underline >= 0) {
            // The text before the mnemonic is measured with the same tab stops as the drawing: for
            // "Save As" with underline 5, the mark starts after the width of "Save " and is as
            // wide as "A".
            std::int32_t ux =
                x + MeasureExpanded(engine, font, l.text.substr(0, static_cast<std::size_t>(l.underline)), tab);
            std::int32_t uw = engine.MeasureLine(font, l.text.substr(static_cast<std::size_t>(l.underline), 1)).cx;
            // One row, just below the baseline, where the engines also put a font's own underline.
            image.Fill(Rect{ux, y + m.ascent + 1, ux + uw, y + m.ascent + 2}.Intersect(area), color);
        }
        y += lineHeight;
    }
    return total;
}

} // namespace platform
