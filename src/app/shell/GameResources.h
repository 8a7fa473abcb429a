#pragma once
// The game program's own resources: its dialog templates. Registered as the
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

} // namespace game_resources

const platform::ResourceModule& GameResources();
// Adds the module to the search chain once.
void RegisterGameResources();
