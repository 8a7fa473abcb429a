#include "map/MapCoverage.h"

#include "platform/MonoRaster.h"

#include <algorithm>
#include <map>
#include <utility>

namespace MapCoverage {

using platform::MonoRaster;

std::vector<GridIntPcnt> Compute(std::span<const Outline> outlines, int32_t width, int32_t height,
                                 int32_t cellSize)
{
    std::vector<GridIntPcnt> result;
    const int64_t c = cellSize;
    const int64_t s = c / kUnitsPerPixel;  // pixels per cell side
    if (s <= 0 || width <= 0 || height <= 0) {
        return result;
    }

    // A partial last column or row gets an allowance for the part of its cell
    // that lies beyond the map, so that an edge cell reads as fully covered.
    int64_t lastColumn = width / c - 1;
    int64_t lastRow = height / c - 1;
    int64_t ex = 0;
    int64_t ey = 0;
    if (width % c != 0) {
        lastColumn = width / c;
        ex = c - width % c;
    }
    if (height % c != 0) {
        lastRow = height / c;
        ey = c - height % c;
    }
    // The counts are clamped when an allowance is in play. With the usual cell
    // of 100 units a cell has 100 pixels and the bound is 100; larger cells
    // keep their own pixel count, or every cell of such a map would be cut to
    // a fraction of its coverage by the division below.
    const int64_t countLimit = std::max<int64_t>(100, s * s);

    std::map<std::pair<int64_t, int64_t>, uint32_t> counts;  // (row, column)
    std::vector<platform::Point> pixels;
    for (const Outline& outline : outlines) {
        if (outline.empty()) {
            continue;
        }
        pixels.clear();
        int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
        for (const ZRPoint<int32_t>& p : outline) {
            const platform::Point q{p.GetX() / kUnitsPerPixel, p.GetY() / kUnitsPerPixel};
            pixels.push_back(q);
            minX = std::min<int64_t>(minX, q.x);
            maxX = std::max<int64_t>(maxX, q.x);
            minY = std::min<int64_t>(minY, q.y);
            maxY = std::max<int64_t>(maxY, q.y);
        }
        // Only the cells of the table are counted, so the image never reaches
        // beyond them however far an outline does.
        const int64_t columnFrom = std::max<int64_t>(minX / s, 0);
        const int64_t columnTo = std::min<int64_t>(maxX / s, lastColumn);
        const int64_t rowFrom = std::max<int64_t>(minY / s, 0);
        const int64_t rowTo = std::min<int64_t>(maxY / s, lastRow);
        if (columnFrom > columnTo || rowFrom > rowTo) {
            continue;
        }
        const int64_t left = std::max(minX, columnFrom * s);
        const int64_t right = std::min(maxX, columnTo * s + s - 1);
        const int64_t top = std::max(minY, rowFrom * s);
        const int64_t bottom = std::min(maxY, rowTo * s + s - 1);
        if (left > right || top > bottom) {
            continue;
        }
        MonoRaster image(int(right - left + 1), int(bottom - top + 1));
        for (platform::Point& p : pixels) {
            p.x = int32_t(p.x - left);
            p.y = int32_t(p.y - top);
        }
        image.FillPolygon(pixels);

        for (int64_t row = rowFrom; row <= rowTo; ++row) {
            for (int64_t column = columnFrom; column <= columnTo; ++column) {
                const int x0 = int(column * s - left);
                const int y0 = int(row * s - top);
                int64_t count = image.CountSet(x0, y0, int(x0 + s), int(y0 + s));
                if (count <= 0) {
                    continue;
                }
                if (ex != 0 || ey != 0) {
                    const bool inLastColumn = column == lastColumn;
                    const bool inLastRow = row == lastRow;
                    if (inLastColumn && inLastRow) {
                        count = ex + ey + count - ex * ey / c;
                    } else if (inLastColumn) {
                        count += ex;
                    } else if (inLastRow) {
                        count += ey;
                    }
                    count = std::clamp<int64_t>(count, 1, countLimit);
                }
                uint32_t& sum = counts[{row, column}];
                sum = uint32_t(sum + uint64_t(count));
            }
        }
    }

    result.reserve(counts.size());
    for (const auto& [cell, count] : counts) {
        const auto [row, column] = cell;
        int64_t w = s;
        int64_t h = s;
        if ((column + 1) * c > width) {
            w = ((column + 1) * c - width) / kUnitsPerPixel;
        }
        if ((row + 1) * c > height) {
            h = ((row + 1) * c - height) / kUnitsPerPixel;
        }
        const int64_t d = w * h / 100;
        uint32_t percentage = count;
        if (d > 0) {
            percentage = uint32_t(count / uint64_t(d));
        }
        result.push_back({int32_t(column), int32_t(row), std::min<uint32_t>(percentage, 100)});
    }
    return result;
}

uint32_t Find(std::span<const GridIntPcnt> coverage, int32_t column, int32_t row)
{
    const GridIntPcnt key{column, row, 0};
    const auto it = std::lower_bound(coverage.begin(), coverage.end(), key);
    return it != coverage.end() && *it == key ? it->percentage : 0;
}

}  // namespace MapCoverage
