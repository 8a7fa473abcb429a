// The map tools' cursors are the game's own pictures: every code of the
// cursor table but the system arrow finds one, and distinct resources look
// distinct.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/shell/GameResources.h"
#include "display/tools/Win32ToolView.h"
#include "platform/desktop.h"
#include "platform/resources.h"

namespace {

// Loads the cursor of each tool code from 1 to 30 that has one and compares the pictures pairwise
// as flat lists of pixel words. The mask word is shifted by one bit and mixed into the picture's,
// so that a difference in the mask alone counts too.
std::vector<std::uint32_t> CursorPixels(const platform::LoadedCursor& cursor)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < platform::kCursorSize; ++y)
        for (int x = 0; x < platform::kCursorSize; ++x)
            pixels.push_back(cursor.picture.GetPixelWord(x, y) ^ (cursor.mask.GetPixelWord(x, y) << 1));
    return pixels;
}

TEST(ToolCursors, EveryToolCursorIsDrawnAndDistinctResourcesDiffer)
{
    RegisterGameResources();
    std::map<int32_t, std::vector<std::uint32_t>> pictures;
    for (int32_t code = 1; code <= 30; ++code) {
        const int32_t id = Win32ToolView::CursorResourceFor(code);
        // A negative identifier means that the code has no picture of its own to load.
        if (id < 0)
            continue;
        platform::LoadedCursor cursor;
        ASSERT_TRUE(platform::LoadCursorResource(id, cursor)) << "code " << code << ", cursor " << id;
        // Codes that share a resource fall on one key, so the 28 below counts resources, not
        // codes.
        pictures[id] = CursorPixels(cursor);
        EXPECT_NE(platform::LoadCursor(id), 0) << id;
    }
    EXPECT_EQ(pictures.size(), 28u);
    for (auto a = pictures.begin(); a != pictures.end(); ++a)
        for (auto b = std::next(a); b != pictures.end(); ++b)
            EXPECT_NE(a->second, b->second) << a->first << " and " << b->first;
}

} // namespace
