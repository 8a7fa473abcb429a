#pragma once
// Whole unit symbols laid out in a grid and compared with a reviewed picture
// in tests/display/icons/looks. The symbols are drawn from the unit sheet's
// own glyphs, so every pixel must match. HALBERD_WRITE_LOOKS=1 writes the
// pictures afresh (then look at them); a mismatch leaves the drawn picture in
// the build tree's test-output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/animation/GameAnimForceData.h"
#include "display/icons/Win32ForceIcons.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "platform/dc.h"
#include "platform/image.h"

namespace symbollooks {

// Where the tests leave their pictures: the build tree's test-output.
inline std::string OutputPath(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(HALBERD_PROGRAM_DIR) / ".." / "test-output";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// The image against looks/<name>.png.
inline ::testing::AssertionResult MatchesLook(const platform::Image& image, const std::string& name)
{
    const std::string path = std::string(HALBERD_SOURCE_DIR) + "/tests/display/icons/looks/" + name + ".png";
    if (const char* write = std::getenv("HALBERD_WRITE_LOOKS"); write && std::string(write) == "1") {
        if (!platform::WritePngFile(image, path))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    const platform::Image stored = platform::ReadPngFile(path);
    if (stored.Width() != image.Width() || stored.Height() != image.Height()) {
        platform::WritePngFile(image, OutputPath(name + "-drawn.png"));
        return ::testing::AssertionFailure() << path << " is " << stored.Width() << " x " << stored.Height()
                                             << ", the drawing " << image.Width() << " x " << image.Height();
    }
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (stored.GetColor(x, y) != image.GetColor(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    platform::WritePngFile(image, OutputPath(name + "-drawn.png"));
    return ::testing::AssertionFailure() << differing << " pixels differ from " << path << ", the first at "
                                         << firstX << "," << firstY << "; the drawing is in test-output";
}

class Grid {
public:
    // A cell holds the large symbol and the small one beside it.
    static constexpr int kCellWidth = 66;
    static constexpr int kCellHeight = 38;

    Grid(int columns, int rows, platform::Color ground)
        : m_columns(columns), m_image(columns * kCellWidth, rows * kCellHeight, ground)
    {
    }

    void Add(const GameAnimForceData& data, const ZRMapViewOptions& view, bool filter = false)
    {
        const int x = (m_count % m_columns) * kCellWidth + 2;
        const int y = (m_count / m_columns) * kCellHeight + 2;
        ++m_count;
        platform::DeviceContext dc(m_image);
        Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
        icons.DrawForceIcon(dc, {x, y}, data, ForceIconOptions(view, filter));
        icons.DrawSmallForceIcon(dc, {x + 39, y}, data, ForceIconOptions(view, filter));
    }

    const platform::Image& GetImage() const { return m_image; }

    ::testing::AssertionResult MatchesLook(const std::string& name) const;

private:
    int m_columns;
    int m_count = 0;
    platform::Image m_image;
};

inline ::testing::AssertionResult Grid::MatchesLook(const std::string& name) const
{
    return symbollooks::MatchesLook(m_image, name);
}

} // namespace symbollooks
