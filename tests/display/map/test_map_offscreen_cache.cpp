// The map image cache's settings: a map is taken again only when it differs
// or when forced, and a changed smoothing or shading clears the tiles once.
#include <gtest/gtest.h>

#include <memory>

#include "display/map/MapOffscreenCache.h"
#include "display/map/Win32MapDrawFactory.h"
#include "map/Map.h"
#include "map/MapSettings.h"

namespace {

TEST(MapOffscreenCacheTest, AMapIsTakenAgainOnlyWhenItDiffersOrWhenForced)
{
    Map first, second;
    MapOffscreenCache cache;
    cache.SetMap(&first, true, "Normal", false);
    EXPECT_EQ(cache.GetMapLoadCount(), 1);
    // Same map and no force, so the whole call is ignored: the new folder "Mud" is dropped too and
    // "Normal" stays.
    cache.SetMap(&first, true, "Mud", false);
    EXPECT_EQ(cache.GetPatternFolder(), "Normal");
    cache.SetMap(&first, true, "Mud", true);
    EXPECT_EQ(cache.GetPatternFolder(), "Mud");
    // A different map needs no force. The count reaches 3 from the first call, the forced one and
    // this one; the unforced repeat added nothing.
    cache.SetMap(&second, false, "Snow", false);
    EXPECT_EQ(cache.GetMap(), &second);
    EXPECT_EQ(cache.GetMapLoadCount(), 3);
    EXPECT_FALSE(cache.UsesCacheFile());
}

TEST(MapOffscreenCacheTest, ChangedSmoothingOrShadingClearsTheTilesOnce)
{
    MapOffscreenCache cache;
    // Counting from a baseline keeps the test independent of any clears made during construction.
    const int32_t clears = cache.GetTileClearCount();
    cache.SetShadingMode(2);
    // Repeating the value already set must not clear again, so the two calls add one clear between
    // them.
    cache.SetShadingMode(2);
    EXPECT_EQ(cache.GetTileClearCount(), clears + 1);
    cache.SetSmoothing(true);
    cache.SetSmoothing(true);
    EXPECT_EQ(cache.GetTileClearCount(), clears + 2);
    EXPECT_TRUE(cache.GetSmoothing());
    EXPECT_EQ(cache.GetShadingMode(), 2);
    // The grid is drawn over the tiles: they stay.
    cache.SetGridShown(true);
    EXPECT_EQ(cache.GetTileClearCount(), clears + 2);
}

TEST(MapOffscreenCacheTest, TheCacheOwnsItsFactoryAndNewSettingsClearItsTiles)
{
    MapOffscreenCache cache;
    auto factory = std::make_unique<Win32MapSettingsMapDrawFactory>();
    // The raw pointer is taken before the move empties the unique_ptr, and may be dereferenced
    // only while the cache still holds this factory.
    Win32MapSettingsMapDrawFactory* settingsFactory = factory.get();
    cache.SetDrawFactory(std::move(factory));
    EXPECT_EQ(settingsFactory->GetCache(), &cache);
    const int32_t clears = cache.GetTileClearCount();
    MapSettings edited("Edited");
    // The factory was linked to the cache by SetDrawFactory, so updating its settings shows up as
    // one more tile clear there.
    settingsFactory->UpdateSettings(edited);
    EXPECT_EQ(cache.GetTileClearCount(), clears + 1);
    cache.SetDrawFactory(std::make_unique<Win32MapDrawFactory>());
    EXPECT_NE(cache.GetDrawFactory(), settingsFactory);
}

} // namespace
