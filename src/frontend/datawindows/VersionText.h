#pragma once
// The program's version as the map view shows it in its bottom-right corner.
#include <string>

#include "platform/geom.h"

namespace platform {
class DeviceContext;
}

// "4.1.235", kept for the whole run.
const std::string& GetVersionText();
// The version in the unit sheet's small font, ending 2 pixels left of the point
// and starting 10 pixels above it.
void DrawVersionText(platform::DeviceContext& dc, platform::Point point, platform::Color colour);
