// The program's tool factory makes the tool of every code, and the key names
// and hot-key letters that the tool tips and key commands use.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "display/tools/MapTools.h"
#include "display/tools/Win32ToolPathDisplay.h"
#include "display/tools/selection/ToolSelections.h"

namespace {

// Letters and digits come back as themselves with their case kept, 97 as "a" and 65 as "A", while
// the space, -1 and 282 give an empty string rather than an error.
TEST(ToolKeys, KeyNamesAndHotKeys)
{
    const struct {
        int32_t code;
        const char* name;
    } names[] = {{279, ""}, {280, ""}, {281, ""}, {97, "a"}, {65, "A"},  {122, "z"},  {48, "0"},
                 {8, "Backspace"}, {9, "Tab"}, {256, "Escape"}, {257, "F1"}, {268, "F12"}, {269, "Enter"},
                 {270, "Delete"}, {273, "Page Up"}, {274, "Page Down"}, {278, "Down"}, {32, ""}, {-1, ""}, {282, ""}};
    for (const auto& row : names)
        EXPECT_EQ(maptools::GetKeyName(row.code), row.name) << row.code;

    EXPECT_EQ(maptools::GetTaskHotKey(0, false), 'M');
    EXPECT_EQ(maptools::GetTaskHotKey(0, true), 0) << "no Move in the editor";
    // Task 4 has its S in the editor only, so in the game the same letter is free for the air
    // strike tool checked below.
    EXPECT_EQ(maptools::GetTaskHotKey(4, true), 'S') << "Secure in the editor";
    EXPECT_EQ(maptools::GetTaskHotKey(4, false), 0);
    EXPECT_EQ(maptools::GetToolHotKey(ToolAirStrike::kCode), 'S') << "the air strike in the game";
    EXPECT_EQ(maptools::GetTaskHotKey(16, true), 'N');
    EXPECT_EQ(maptools::GetTaskHotKey(16, false), 'E');
    // An answer of 0 means that the tool has no hot key, as with 1, 11 and 12.
    const int32_t tools[][2] = {{8, 'S'}, {9, 'L'}, {10, 'K'}, {13, 'T'}, {1, 0}, {11, 0}, {12, 0}};
    for (const auto& tool : tools)
        EXPECT_EQ(maptools::GetToolHotKey(tool[0]), tool[1]) << tool[0];
}

TEST(ToolFactoryCodes, EveryCodeMakesItsToolThroughTheRegisteredFactory)
{
    // Constructing the factory registers it, so it has to stay alive while SelectTool below makes
    // tools through it.
    Win32ToolFactory factory;
    ASSERT_EQ(&ToolFactory::Get(), &factory);
    const struct {
        int32_t code;
        // A reference, because type_info cannot be copied. Comparing it with typeid of the tool
        // demands the exact class, so a derived or base tool under the same code fails.
        const std::type_info& type;
    } codes[] = {{1, typeid(ToolArrow)},  {2, typeid(ToolMag)},      {3, typeid(ToolDrag)},
                 {8, typeid(ToolAirStrike)}, {9, typeid(ToolLOS)},   {10, typeid(ToolLOSArea)},
                 {12, typeid(ToolUnitLOS)}, {13, typeid(ToolUnitToUnitLOS)}, {14, typeid(ToolSep)}};
    for (const auto& row : codes) {
        maptools::SelectTool(row.code);
        ToolState* tool = maptools::GetActiveTool();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetToolCode(), row.code);
        EXPECT_EQ(typeid(*tool), row.type) << row.code;
    }
    // The path tools share code 11 and are told apart by their route kind alone, which also makes
    // the downcast below right.
    for (int32_t kind = 0; kind <= 7; ++kind) {
        const std::unique_ptr<ToolState> path = factory.CreatePathTool(kind, 1);
        EXPECT_EQ(path->GetToolCode(), 11);
        EXPECT_EQ(static_cast<ToolPath&>(*path).GetRouteKind(), kind);
    }
    // The 13 here is the method's argument, not a tool code: the tool made reports 4.
    EXPECT_EQ(factory.CreateNewTaskTool(13)->GetToolCode(), 4);

    const std::vector<ZRPoint<int32_t>> route{ZRPoint<int32_t>(0, 0), ZRPoint<int32_t>(500, 700)};
    const std::unique_ptr<ToolPathDisplay> display = factory.CreatePathDisplay(route);
    EXPECT_NE(dynamic_cast<Win32ToolPathDisplay*>(display.get()), nullptr);
    EXPECT_EQ(display->GetPoints(), route);
    // The active tool and the selection outlive a test, so both are dropped here, the tool while
    // its factory still exists.
    maptools::ResetTools();
    ToolSelections::ReleaseInstance();
}

} // namespace
