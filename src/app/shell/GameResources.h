#pragma once
// The game program's own resources: its dialog templates, the pictures its
// windows draw (made by code) and the tool tips of the palette. Registered as the
// program's module, so that they win over a library's of the same id.
#include "platform/resources.h"

namespace game_resources {

constexpr int kRunUntilDialog = 1909;
// Controls of the run-until dialog.
constexpr int kRunUntilTime = 1140;
constexpr int kMinusOneMinute = 1141;
constexpr int kPlusOneMinute = 1142;
constexpr int kMinusTenMinutes = 1143;
constexpr int kPlusTenMinutes = 1144;
constexpr int kMinusOneHour = 1145;
constexpr int kPlusOneHour = 1146;

// The tool palette's window and its pictures.
constexpr int kToolPaletteDialog = 1969;
constexpr int kButtonFaceBitmap = 1065;
constexpr int kTaskIconsBitmap = 1066;
// The end-of-game dialog, its background and the stamps of the five victory levels.
constexpr int kEndGameDialog = 1970;
constexpr int kEndGameBackgroundBitmap = 1057;
constexpr int kStampBitmaps[5] = {1061, 1064, 1060, 1063, 1062};

// The start-up options dialog.
constexpr int kStartupOptionsDialog = 1919;

} // namespace game_resources

const platform::ResourceModule& GameResources();
// Adds the module to the search chain once.
void RegisterGameResources();
