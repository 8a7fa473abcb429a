#pragma once
// The map editor's own resources: the cursors of its view's tools and its dialogs.
#include <cstdint>

#include "platform/resources.h"

namespace chartwright {
constexpr std::int32_t kCrossCursor = 1128;
constexpr std::int32_t kMagnifyInCursor = 1129;
constexpr std::int32_t kMagnifyOutCursor = 1130;
constexpr std::int32_t kHandCursor = 1131;
} // namespace chartwright

const platform::ResourceModule& ChartwrightResources();
// Registers the module once, before the program's first view.
void RegisterChartwrightResources();
