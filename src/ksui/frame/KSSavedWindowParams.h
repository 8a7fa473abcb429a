#pragma once
// Saved window layouts: for each dialog resource id the window's size, its font
// and one rectangle per child control. The program keeps one set, created empty
// before the main routine and filled from its layout file at start-up.
#include <cstdint>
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
}

class KSSavedWindowParams {
public:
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

private:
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
