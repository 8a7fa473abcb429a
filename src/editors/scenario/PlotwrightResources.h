#pragma once
// The scenario editor's own resources: its two menus and its icon.
#include <cstdint>

#include "platform/resources.h"

namespace plotwright {
constexpr std::int32_t kIcon = 1010;
constexpr std::int32_t kNoScenarioMenu = 1011;
constexpr std::int32_t kScenarioMenu = 1012;

// File and Help commands.
constexpr std::int32_t kNew = 57600, kOpen = 57601, kClose = 57602, kSave = 57603, kSaveAs = 57604;
constexpr std::int32_t kRecentFile = 57616; // the first of four
constexpr std::int32_t kRecentFileCount = 4;
constexpr std::int32_t kAbout = 57664, kExit = 57665, kHelpTopics = 57667;
constexpr std::int32_t kChangeMap = 32769;
// Frame commands.
constexpr std::int32_t kAirAvailability = 2139, kSideMinute = 2140, kReinforcements = 2143, kVictoryConditions = 2144;
constexpr std::int32_t kExportForces = 2145, kImportForces = 2146, kWeather = 2147;
constexpr std::int32_t kSupplySchedule = 32802, kBriefing = 2321, kInitialOrdersDelay = 32873, kDefaultOptions = 32880;
constexpr std::int32_t kShowEventList = 2382, kOpenMapView = 2383;

} // namespace plotwright

const platform::ResourceModule& PlotwrightResources();
