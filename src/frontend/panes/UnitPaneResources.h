#pragma once
// The unit data pane's six tab pages, as dialog templates of the front end.
#include <cstdint>

namespace platform {
struct ResourceModule;
}

namespace unitpane {

constexpr std::uint32_t kGeneralTemplate = 2543;
constexpr std::uint32_t kEquipmentTemplate = 1914;
constexpr std::uint32_t kCommandTemplate = 1928;
constexpr std::uint32_t kSupplyTemplate = 1939;
constexpr std::uint32_t kHistoryTemplate = 6639;
constexpr std::uint32_t kLogTemplate = 1938;

void AddUnitPaneResources(platform::ResourceModule& module);

} // namespace unitpane
