/*
 * Collects the terrain facts of one map point and lays them out as icon rows followed by text
 * lines. SetLocation reads the scenario's tables once and stores the results, so measuring and
 * drawing never go back to the tables. GetContentSize and DrawContent then walk the same entries
 * and the same GetTextLines result. Their spacing has to change together, or the box no longer
 * fits what is drawn in it.
 */
#include "display/map/Win32MapTerrainPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "map/MapLayers.h"
#include "map/MapMovementTable.h"
#include "platform/dc.h"
#include "scenario/model/ScenScenario.h"

namespace {

// DT_NOPREFIX keeps an ampersand in a layer name as a plain character instead of an underline
// mark.
constexpr std::uint32_t kLineFormat = platform::DT_SINGLELINE | platform::DT_NOPREFIX | platform::DT_LEFT |
                                      platform::DT_TOP;
constexpr std::uint32_t kTextFormat = kLineFormat | platform::DT_EXPANDTABS;
constexpr int32_t kIcon = Win32MapLayerIcons::kIconSize;

// With DT_CALCRECT, DrawText only grows the empty rectangle to the text's extent and paints
// nothing. The result depends on the font selected in dc.
platform::Size Measure(platform::DeviceContext& dc, const std::string& text, std::uint32_t format)
{
    platform::Rect r{0, 0, 0, 0};
    dc.DrawText(text, r, format | platform::DT_CALCRECT);
    return {r.Width(), r.Height()};
}

// Arguments the pattern does not use are ignored, which lets one helper serve patterns with one to
// three integers. Text beyond 95 characters is cut off.
std::string Format(const char* pattern, int a, int b = 0, int c = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

} // namespace

Win32MapTerrainPopup::Win32MapTerrainPopup(const std::string& mapKeyPath)
    : m_mapKeyPath(mapKeyPath), m_icons(std::make_unique<Win32MapLayerIcons>(mapKeyPath))
{
}

void Win32MapTerrainPopup::SetLocation(const ZRPoint<int32_t>& point, const TerrainCellInfo& cell)
{
    SetLocation(point, cell, ScenScenario::Get());
}

void Win32MapTerrainPopup::SetLocation(const ZRPoint<int32_t>& point, const TerrainCellInfo& cell,
                                       ScenScenario* scenario)
{
    m_cell = cell;
    // Cleared before the tables are checked, so a failed lookup leaves no rows from the previous
    // point.
    m_entries.clear();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    MapMovementTable* motorised = scenario ? scenario->GetMovementTable(5, 0) : nullptr;
    MapMovementTable* foot = scenario ? scenario->GetMovementTable(1, 0) : nullptr;
    if (!table || !motorised || !foot || !motorised->IsValid() || !foot->IsValid()) {
        Hide();
        return;
    }
    const int32_t height = table->GetAltitude(point);
    m_motorised = motorised->GetValueAt(point);
    m_foot = foot->GetValueAt(point);
    m_directHit = table->GetTerrainFactor(0, point, 2, 11).ToFloat();
    m_areaHit = table->GetTerrainFactor(1, point, 2, 11).ToFloat();
    m_slope = SlopeDegrees(table->GetSlope(point).ToFloat());
    // This order is the order of the rows. A cell may lack any of the three layers, and every row
    // carries the same height because it belongs to the point.
    for (MapRegionLayer* layer : {cell.areaLayer, cell.vegetationLayer, cell.lineLayer})
        if (layer)
            m_entries.push_back({layer->GetCode(), layer->GetName(), height});
    // Guarantees at least one row once the tables were found, so GetTextLines can take the height
    // from the first entry.
    if (m_entries.empty())
        m_entries.push_back({kClearCode, "Clear", height});
    Show(point);
}

void Win32MapTerrainPopup::DrawLayerIcon(platform::DeviceContext& dc, int code, int32_t left, int32_t top)
{
    m_icons->DrawIcon(dc, code, left, top);
}

std::vector<std::string> Win32MapTerrainPopup::GetTextLines() const
{
    return FormatLines(GetPoint(), m_entries.empty() ? 0 : m_entries.front().height, m_foot, m_motorised, m_directHit,
                       m_areaHit, m_slope);
}

// The tabs bring the values into one column: short labels need two, the longer hit labels one. The
// casts drop the fraction, so a factor of 0.379 shows as 37%.
std::vector<std::string> Win32MapTerrainPopup::FormatLines(const ZRPoint<int32_t>& p, int32_t height, int32_t foot,
                                                           int32_t motorised, float directHit, float areaHit,
                                                           float slope)
{
    return {Format("X:%d  Y:%d  Z:%d", p.GetX(), p.GetY(), height),
            Format("Foot:\t\t%d%%", foot),
            Format("Mot:\t\t%d%%", motorised),
            Format("Direct Hit:\t%d%%", static_cast<int>(directHit * 100.0f)),
            Format("Area Hit:\t%d%%", static_cast<int>(areaHit * 100.0f)),
            Format("Slope:\t\t%d deg", static_cast<int>(slope))};
}

// atan gives radians and the constant is 180 / pi, so a gradient of 1 comes out as about 45
// degrees.
float Win32MapTerrainPopup::SlopeDegrees(float gradient) { return std::atan(gradient) * 57.29578f; }

void Win32MapTerrainPopup::GetContentSize(platform::DeviceContext& dc, platform::Size& size)
{
    int32_t widest = 0;  // the widest name met so far
    int32_t width = 0;
    int32_t height = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const platform::Size name = Measure(dc, m_entries[i].name, kLineFormat);
        widest = std::max(widest, name.cx);
        width = std::max(width, widest + 4 + kIcon);
        // A row is at least as tall as its icon, with 2 pixels between rows. Two rows of ordinary
        // names take 27 + 29 = 56.
        height += std::max(name.cy, kIcon) + (i > 0 ? 2 : 0);
    }
    for (const std::string& line : GetTextLines()) {
        const platform::Size extent = Measure(dc, line, kTextFormat);
        width = std::max(width, extent.cx);
        height += extent.cy;
    }
    // A margin of 2 pixels on each side, matching the offset of 2 at which DrawContent starts.
    size = {width + 4, height + 4};
}

void Win32MapTerrainPopup::DrawContent(platform::DeviceContext& dc)
{
    int32_t widest = 0;
    int32_t y = 0;
    int32_t lastTop = 0;
    for (const Entry& entry : m_entries) {
        const platform::Size name = Measure(dc, entry.name, kLineFormat);
        platform::Rect box{2, y + 2, 2 + name.cx, y + 2 + name.cy};
        // Widens a row to the widest name so far; rows already drawn keep their width.
        if (box.Width() < widest)
            box.right = box.left + widest;
        else
            widest = box.Width();
        if (box.Height() < kIcon)
            box.bottom = box.top + kIcon;
        // Makes room for the icon and a gap of 2. A name 40 wide ends at 2 + 40 + 2 + 27 = 71, and
        // its text starts at 31.
        box.right += 2 + kIcon;
        DrawLayerIcon(dc, entry.code, 2, y + 2);
        platform::Rect text{2 + kIcon + 2, box.top, box.right, box.bottom};
        dc.DrawText(entry.name, text, kLineFormat);
        lastTop = box.top;
        y += box.Height() + 2;
    }
    // The text follows the last icon without a gap. With two rows the second top is 31, so the
    // text starts at 58, the 56 measured plus the margin of 2.
    int32_t top = lastTop + kIcon;
    for (const std::string& line : GetTextLines()) {
        const platform::Size extent = Measure(dc, line, kTextFormat);
        platform::Rect r{2, top, 2 + extent.cx, top + extent.cy};
        dc.DrawText(line, r, kTextFormat);
        top = r.bottom;
    }
}
