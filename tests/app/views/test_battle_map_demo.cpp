// The demo's battle map with orders given, drawn headless to
// test-output/battle-map-demo.png in the build tree and checked where the
// orders' legs, a frontage box and the primed crossing are drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BattleMapScene.h"
#include "platform/image.h"
#include "platform/message.h"

namespace {

TEST(BattleMapDemo, OrdersSelectionEntryPointsAndCrossingsAreDrawnOnTheMap)
{
    battlemap::BattleMapScene scene;
    namespace st = platform::styles;
    scene.Build(st::WS_POPUP | st::WS_VISIBLE);
    ASSERT_FALSE(HasFatalFailure());
    platform::InvalidateRect(*scene.view, nullptr, false);
    scene.view->WindowProc(platform::msg::Paint, 0, 0);
    const platform::Image& picture = *platform::GetWindowBuffer(*scene.view);
    const std::string output = std::string(HALBERD_PROGRAM_DIR) + "/../test-output";
    std::filesystem::create_directories(output);
    EXPECT_TRUE(platform::WritePngFile(picture, output + "/battle-map-demo.png"));
    scene.CheckPixels(picture);
}

} // namespace
