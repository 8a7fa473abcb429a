#include "ksui/frame/KSSavedWindowParams.h"

#include "platform/text.h"

namespace {
// The face name as far as its terminator.
std::string FaceName(const std::string& stored) { return std::string(stored.c_str()); }
} // namespace

bool operator==(const KSSavedFont& a, const KSSavedFont& b)
{
    return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
           a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strikeOut == b.strikeOut && a.charSet == b.charSet &&
           a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision && a.quality == b.quality &&
           a.pitchAndFamily == b.pitchAndFamily && FaceName(a.faceName) == FaceName(b.faceName);
}

KSSavedWindowFontCache::KSSavedWindowFontCache() = default;

KSSavedWindowFontCache::~KSSavedWindowFontCache() = default;

const platform::LogFont& KSSavedWindowFontCache::Find(const KSSavedFont& record)
{
    for (const auto& [stored, font] : fonts)
        if (stored == record)
            return *font;
    auto font = std::make_unique<platform::LogFont>();
    font->height = record.height;
    font->weight = record.weight;
    font->italic = record.italic != 0;
    font->underline = record.underline != 0;
    font->faceName = FaceName(record.faceName);
    fonts.emplace_back(record, std::move(font));
    return *fonts.back().second;
}

const platform::LogFont& KSSavedWindowParams::GetCachedFont(const KSSavedFont& record)
{
    return KSGetSavedWindowFontCache().Find(record);
}

std::size_t KSSavedWindowParams::GetCachedFontCount() { return KSGetSavedWindowFontCache().GetCount(); }

const KSSavedWindowParams* KSSavedWindowParamSet::Find(std::uint32_t windowId) const
{
    auto it = layouts.find(windowId);
    return it == layouts.end() ? nullptr : it->second.get();
}
