#include "editors/map/MapEditText.h"

#include <cerrno>
#include <cstdlib>

#include "map/MapObj.h"

namespace {

MapEditText::Runner g_textRunner;

// A size box's text as a point size: sizes are kept within what a text stores.
short ReadPointSize(const std::string& text)
{
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value < 0)
        return 0;
    if (value > MapEditText::kLargestSize || errno == ERANGE)
        return MapEditText::kLargestSize;
    return short(value);
}

} // namespace

const std::array<MapEditText::Preset, MapEditText::kPresetCount>& MapEditText::Presets()
{
    static const ZRColor black(0, 0, 0);
    static const ZRColor water(16, 3, 187);
    static const std::array<Preset, kPresetCount> presets = {{
        {"Custom", 0, 0, {0, 0, 0, 0, 0, 0}, black},
        {"City", 0, kBold, {12, 14, 18, 24, 30, 36}, black},
        {"Town", 0, kBold, {9, 10, 12, 14, 18, 24}, black},
        {"Village", 0, 0, {0, 9, 10, 12, 14, 18}, black},
        {"Major River", 0, kBold | kItalic, {9, 10, 12, 14, 18, 24}, water},
        {"Lake/River", 0, kItalic, {0, 9, 10, 12, 14, 18}, water},
        {"Stream", 0, kItalic, {0, 0, 9, 10, 12, 14}, water},
        {"Highway", 0, kBold, {0, 0, 9, 12, 14, 18}, ZRColor(226, 32, 0)},
        {"Road", 0, 0, {0, 0, 9, 12, 14, 18}, ZRColor(246, 92, 0)},
        {"Other", 0, 0, {0, 9, 10, 12, 14, 18}, black},
        {"Author", 0, kItalic | kUnderline, {0, 9, 10, 12, 14, 18}, black},
    }};
    return presets;
}

MapEditText::MapEditText(MapText& text)
    : words(text.GetText()), styles(uint32_t(text.GetStyle()) & 31u), font(text.GetFont()), colour(text.GetColour()),
      m_text(text)
{
    // box 0 is 64 metres per pixel, the text's size 5
    for (int box = 0; box < kZoomLevels; ++box)
        sizes[size_t(box)] = std::to_string(text.GetPointSize(short(kZoomLevels - 1 - box)));
}

void MapEditText::ChooseStyle(int entry)
{
    if (entry <= 0 || entry >= kPresetCount)
        return;
    const Preset& preset = Presets()[size_t(entry)];
    font = preset.font;
    styles = preset.styles;
    for (int box = 0; box < kZoomLevels; ++box)
        sizes[size_t(box)] = std::to_string(preset.sizes[size_t(box)]);
    colour = preset.colour;
}

void MapEditText::OnOK()
{
    m_text.SetStyle(int(styles & 31u));
    m_text.SetText(words.c_str());
    m_text.SetFont(font);
    for (int level = 0; level < kZoomLevels; ++level)
        m_text.SetPointSize(ReadPointSize(sizes[size_t(kZoomLevels - 1 - level)]), short(level));
    m_text.SetPointSize(ReadPointSize(sizes[0]), 6);
}

void MapEditText::SetRunner(Runner runner) { g_textRunner = std::move(runner); }

bool MapEditText::DoModal()
{
    if (!g_textRunner || !g_textRunner(*this))
        return false;
    OnOK();
    return true;
}
