#pragma once
// Saved window layouts: for each dialog resource id the window's size, its font
// and one rectangle per child control. The program keeps one set, created empty
// before the main routine and filled from its layout file at start-up.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct KSSavedRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A stored LOGFONT record.
struct KSSavedFont {
    std::int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    std::uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0, outPrecision = 0, clipPrecision = 0,
                 quality = 0, pitchAndFamily = 0;
    std::string faceName;
    // All numbers equal and the face names equal as zero-terminated texts.
    friend bool operator==(const KSSavedFont& a, const KSSavedFont& b);
};

namespace platform {
struct LogFont;
class Window;
} // namespace platform

// The bounds of a stored window size: a layout outside them is a damaged record.
constexpr std::int32_t kKSSavedSizeMin = 1;
constexpr std::int32_t kKSSavedSizeMax = 16384;
// And of a child rectangle's coordinates, which reach at most twice as far either way.
constexpr std::int32_t kKSSavedCoordinateMax = 2 * kKSSavedSizeMax;

class KSSavedWindowParams {
public:
    // The window's screen size, its font and each child's normal-position rectangle in z-order.
    void GetParamsFromWindow(platform::Window& window);
    // The font (from the shared cache), the size centred on the parent, owner or
    // screen, and the children's fonts and rectangles as far as both last.
    void SetParamsToWindow(platform::Window& window) const;
    // The bytes of one record after its id.
    bool SaveParams(std::FILE* file) const;
    bool SaveParams(const std::string& path) const;
    // False when the record is short, its size out of bounds or its end
    // rectangle missing; `reason` then says what and `offset` where.
    bool LoadParams(std::FILE* file, std::string* reason = nullptr);
    bool LoadParams(const std::string& path);

    // The font of a stored record, made the first time it is asked for and kept
    // in the library's one cache, shared by all layouts, until the library is unloaded.
    static const platform::LogFont& GetCachedFont(const KSSavedFont& record);
    static std::size_t GetCachedFontCount();

    std::int32_t width = 0;
    std::int32_t height = 0;
    KSSavedFont font;
    std::vector<KSSavedRect> childRects;
};

class KSSavedWindowParamSet {
public:
    KSSavedWindowParamSet() = default;
    KSSavedWindowParamSet(const KSSavedWindowParamSet&) = delete;
    KSSavedWindowParamSet& operator=(const KSSavedWindowParamSet&) = delete;
    ~KSSavedWindowParamSet() { Clear(); }

    void Create() { Clear(); }
    void Clear() { layouts.clear(); }
    std::size_t GetCount() const { return layouts.size(); }
    // The layout of a window id, or null.
    const KSSavedWindowParams* Find(std::uint32_t windowId) const;

    // Reads records until the end marker (true); a short or damaged record ends
    // it with false and the reason on the debug output, keeping what was read
    // before. The set is not cleared first; a repeated id replaces its layout.
    bool Load(std::FILE* file);
    bool Load(const std::string& path);
    // Every layout in ascending id order, then the end marker.
    bool Save(std::FILE* file) const;
    bool Save(const std::string& path) const;
    void GetParamsFromWindow(std::uint32_t windowId, platform::Window& window);
    // False, and the window unchanged, when the id has no layout.
    bool LoadParamsForWindow(std::uint32_t windowId, platform::Window& window) const;

private:
    bool Load(std::FILE* file, const std::string& name);

    std::map<std::uint32_t, std::unique_ptr<KSSavedWindowParams>> layouts;
};

// The list of stored font records with the fonts made from them.
class KSSavedWindowFontCache {
public:
    KSSavedWindowFontCache();
    ~KSSavedWindowFontCache();
    const platform::LogFont& Find(const KSSavedFont& record);
    std::size_t GetCount() const { return fonts.size(); }

private:
    std::vector<std::pair<KSSavedFont, std::unique_ptr<platform::LogFont>>> fonts;
};

// Inside the library: the cache that its load made.
KSSavedWindowFontCache& KSGetSavedWindowFontCache();
