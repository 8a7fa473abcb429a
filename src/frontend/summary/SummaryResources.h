#pragma once
// The summary pane's header and the pages of its objectives and briefing tabs,
// as dialog templates of the front end.
#include <cstdint>

namespace platform {
struct ResourceModule;
}

namespace summarypane {

constexpr std::uint32_t kHeaderTemplate = 6590;
constexpr std::uint32_t kObjectivesTemplate = 1917;
constexpr std::uint32_t kBriefingTemplate = 1935;
constexpr std::uint32_t kForceTreeTemplate = 102;
// The order-of-battle tree's 8 x 8 boxes of a collapsed and an expanded unit.
constexpr std::int32_t kCollapsedBox = 1123;
constexpr std::int32_t kExpandedBox = 1124;

void AddSummaryPaneResources(platform::ResourceModule& module);

} // namespace summarypane
