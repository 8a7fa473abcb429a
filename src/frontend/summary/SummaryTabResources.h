#pragma once
// The summary pane's tab pages as dialog templates of the front end, and the
// pictures of the supply graph's style buttons and the message filters.
#include <cstdint>

namespace platform {
struct ResourceModule;
}

namespace summarytabs {

constexpr std::uint32_t kReinforcementTemplate = 1926;
constexpr std::uint32_t kArtyTemplate = 1936;
constexpr std::uint32_t kSupplyTemplate = 2416;
constexpr std::uint32_t kMessageTemplate = 6640;

constexpr std::int32_t kStackedColumnsBitmap = 2418;
constexpr std::int32_t kLinesBitmap = 2419;
constexpr std::int32_t kColumnsBitmap = 2420;
constexpr std::int32_t kFlashBitmap = 2426;
constexpr std::int32_t kRoutineBitmap = 2427;
constexpr std::int32_t kUrgentBitmap = 2428;

void AddSummaryTabResources(platform::ResourceModule& module);

} // namespace summarytabs
