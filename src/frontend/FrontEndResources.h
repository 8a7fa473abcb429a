#pragma once
// The game front end's resource module, which the game program registers: the
// templates of its dialogs, the developer menu, and the pictures of the tool
// bars' toggles and of the about box, all drawn by code.
#include <cstdint>

namespace platform {
struct ResourceModule;
} // namespace platform

// The view tool bar's 18 x 18 toggles.
enum FGToolBarBitmap : std::int32_t {
    kFGBitmap_Grid = 2421,
    kFGBitmap_Units = 2422,
    kFGBitmap_Tasks = 2423,
    kFGBitmap_Objectives = 2424,
    kFGBitmap_EliminatedUnits = 2425,
    kFGBitmap_OrganicStructure = 2492,
    kFGBitmap_PlayerStructure = 2493,
    kFGBitmap_PlanStructure = 2494,
    // The order-of-battle tab's filter of units still to arrive.
    kFGBitmap_ReinforcementUnits = 2490,
};

// The tool palette's icons: a column of 18 x 16 icons on magenta, the sight,
// threat and sight-area icons each with a grey twin 17 pixels below.
constexpr std::int32_t kFGBitmap_ToolIcons = 1070;

const platform::ResourceModule& FrontEndResources();
