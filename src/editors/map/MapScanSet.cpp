/*
 * Keeps up to sixteen scanned pictures and paints them as a square grid over the map's rectangle.
 * Drawing walks the grid, asks for each picture and so loads it from disk on first use; a loaded
 * picture stays until the grid is set or the set is freed. Changing the grid has to drop them all,
 * because file numbers depend on the grid while slots do not.
 */
#include "editors/map/MapScanSet.h"

#include <fstream>
#include <iterator>

#include "editors/map/ChartwrightDoc.h"
#include "map/Map.h"
#include "platform/dc.h"
#include "platform/system.h"
#include "platform/waitcursor.h"

void MapScanSet::SetGrid(int n)
{
    // Another value leaves the grid and its pictures as they are; 4 is also the most the slot
    // array can hold.
    if (n != 1 && n != 2 && n != 4)
        return;
    m_grid = n;
    // Column 0, row 1 is slot 1 in both grids, but file 2 in a 2 x 2 grid and file 4 in a 4 x 4
    // one.
    Free();
}

void MapScanSet::Free()
{
    for (auto& scan : m_scans)
        scan.reset();
}

std::string MapScanSet::FileName(int number)
{
    return std::string(kFolder) + "/MapScan " + std::to_string(number) + ".bmp";
}

std::unique_ptr<platform::Image> MapScanSet::Decode(const std::vector<uint8_t>& bytes)
{
    // pixels that start inside the headers belong to no picture
    if (bytes.size() >= 18) {
        const auto word = [&bytes](size_t at) {
            return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24;
        };
        // In a bitmap file the pixel offset stands at byte 10 and the info header's size at byte
        // 14, after a 14-byte file header. With a 40-byte info header the pixels may start at 54
        // at the earliest. The sum is 64-bit so that a huge header size cannot wrap.
        if (uint64_t(word(10)) < 14 + uint64_t(word(14)))
            return nullptr;
    }
    try {
        auto picture = std::make_unique<platform::Image>(platform::ReadBmp(bytes));
        if (picture->IsEmpty())
            return nullptr;
        return picture;
    } catch (const std::exception&) {
        // a damaged scan is a missing one
        return nullptr;
    }
}

const platform::Image* MapScanSet::GetScan(int j, int i)
{
    if (j < 0 || i < 0 || j >= m_grid || i >= m_grid)
        return nullptr;
    std::unique_ptr<platform::Image>& slot = m_scans[Slot(j, i)];
    if (slot)
        return slot.get();
    platform::BeginWaitCursor();
    // below the program folder only, whatever the letter case
    if (const auto path = platform::FindCaseInsensitive(CChartwrightDoc::GetProgramFolder(), FileName(j + i * m_grid))) {
        std::ifstream in(*path, std::ios::binary);
        if (in) {
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            slot = Decode(bytes);
        }
    }
    platform::EndWaitCursor();
    return slot.get();
}

platform::Rect MapScanSet::GetTarget(int32_t mapWidth, int32_t mapHeight, int shift, int j, int i) const
{
    const int64_t w = mapWidth, h = mapHeight, n = m_grid;
    // The products are 64-bit and divided before the shift. One share's right edge is the next
    // one's left edge, so no gap opens: width 1001 in a 2 x 2 grid gives 0 to 500 and 500 to 1001.
    return {static_cast<int32_t>((j * w / n) >> shift), static_cast<int32_t>((i * h / n) >> shift),
            static_cast<int32_t>(((j + 1) * w / n) >> shift), static_cast<int32_t>(((i + 1) * h / n) >> shift)};
}

void MapScanSet::Draw(const Map& map, int shift, platform::DeviceContext& dc)
{
    Draw(map.GetSize().GetX(), map.GetSize().GetY(), shift, dc);
}

void MapScanSet::Draw(int32_t mapWidth, int32_t mapHeight, int shift, platform::DeviceContext& dc)
{
    for (int i = 0; i < m_grid; ++i)
        for (int j = 0; j < m_grid; ++j) {
            const platform::Rect target = GetTarget(mapWidth, mapHeight, shift, j, i);
            if (const platform::Image* scan = GetScan(j, i))
                dc.StretchBlt(target, *scan, scan->Bounds());
            else
                dc.FillRect(target, platform::RGB(255, 255, 255));
        }
}
