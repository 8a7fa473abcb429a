// Strokes of polylines made of short segments (the curves of routes and map
// lines) are laid from runs worked out once per segment shape; they cover
// exactly the pixels that the stroke of each segment covers, as a polyline
// with a long segment in it is still stroked. Plain copies between colour
// images and 24- and 32-bit sections give the words that pixel copies give.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/MonoRaster.h"
#include "platform/dc.h"
#include "platform/image.h"

namespace {

using platform::Point;
using platform::Rect;

using Pixels = std::set<std::pair<int32_t, int32_t>>;

Pixels Stroke(const std::vector<Point>& points, int32_t width, const Rect& clip)
{
    Pixels covered;
    platform::StrokePolyline(points, {width, 0, 0}, clip, [&](int32_t y, int32_t left, int32_t right) {
        for (int32_t x = left; x < right; ++x)
            covered.insert({x, y});
    });
    return covered;
}

TEST(StrokeRuns, ShortSegmentsCoverWhatTheirExactStrokesCover)
{
    const Rect clip{0, 0, 200, 120};
    uint32_t seed = 12345;
    auto next = [&seed](int32_t range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 16) % static_cast<uint32_t>(2 * range + 1)) - range;
    };
    for (int32_t width = 1; width <= 8; ++width) {
        // a wandering line of short steps, some of them repeated points
        std::vector<Point> points{{2, 60}};
        for (int i = 0; i < 120; ++i) {
            const Point last = points.back();
            points.push_back({std::clamp(last.x + next(6), 2, 185), std::clamp(last.y + next(6), 2, 118)});
        }
        // Led in from outside the clip: by a short segment, so that every
        // segment is short, and by a long one before it, outside the clip too,
        // which makes the same line a stroke of exact segments.
        std::vector<Point> led{{-10, 60}};
        led.insert(led.end(), points.begin(), points.end());
        std::vector<Point> exact{{-5000, 60}};
        exact.insert(exact.end(), led.begin(), led.end());
        const Pixels a = Stroke(led, width, clip);
        EXPECT_EQ(a, Stroke(exact, width, clip)) << "width " << width;
        EXPECT_GT(a.size(), 100u);
    }
}

TEST(StrokeRuns, CopiesBetweenImagesAndSectionsKeepEveryWord)
{
    platform::Image picture(7, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x)
            picture.SetPixelWord(x, y, 0x00102030u * static_cast<uint32_t>(x + 1) + 0x00010203u * static_cast<uint32_t>(y));
    for (std::uint16_t bits : {24, 32}) {
        std::vector<uint8_t> memory(static_cast<size_t>(platform::SectionBits::StrideFor(9, bits)) * 6, 0xEE);
        const platform::SectionBits section{memory.data(), 9, 6, platform::SectionBits::StrideFor(9, bits), bits};
        platform::DeviceContext toSection(section);
        // clipped at the section's right and bottom edges
        ASSERT_TRUE(toSection.BitBlt(3, 2, 7, 5, picture, 0, 0, platform::RasterOp::Copy));
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 9; ++x) {
                const bool inside = x >= 3 && y >= 2;
                EXPECT_EQ(section.GetPixelWord(x, y), inside ? picture.GetPixelWord(x - 3, y - 2) : 0x00EEEEEEu)
                    << bits << " " << x << ", " << y;
            }
        platform::Image back(9, 6, platform::RGB(1, 1, 1));
        platform::DeviceContext toImage(back);
        platform::DeviceContext fromSection(section);
        ASSERT_TRUE(toImage.BitBlt(1, 1, 4, 3, fromSection, 3, 2, platform::RasterOp::Copy));
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 9; ++x) {
                const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
                EXPECT_EQ(back.GetPixelWord(x, y), inside ? picture.GetPixelWord(x - 1, y - 1) : 0x00010101u)
                    << bits << " " << x << ", " << y;
            }
    }
}

} // namespace
