/*
 * Builds the module that ties each icon sheet's bitmap id to its size and drawing function, and
 * registers it with the platform.
 */
#include "display/icons/IconResources.h"

namespace {

platform::ResourceModule MakeIconResources()
{
    using namespace icon_sheets;
    platform::ResourceModule m;
    m.name = "icons";
    m.bitmaps[kUnitSheetBitmap] = {kUnitSheetWidth, kUnitSheetHeight, 24, DrawUnitSheet};
    m.bitmaps[kTaskIconsBitmap] = {kTaskSheetWidth, kTaskSheetHeight, 24, DrawTaskIconSheet};
    m.bitmaps[kCrossingPointsBitmap] = {kCrossingSheetWidth, kCrossingSheetHeight, 24, DrawCrossingPointSheet};
    m.bitmaps[kSupplyEntryPointsBitmap] = {kSupplySheetWidth, kSupplySheetHeight, 24, DrawSupplyEntryPointSheet};
    return m;
}

} // namespace

const platform::ResourceModule& IconResources()
{
    // Built on the first call and kept until the program ends, because RegisterIconResources hands
    // out its address.
    static const platform::ResourceModule module = MakeIconResources();
    return module;
}

void RegisterIconResources() { platform::RegisterResourceModule(&IconResources()); }
