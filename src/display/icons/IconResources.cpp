#include "display/icons/IconResources.h"

#include "display/icons/Win32ForceIcons.h"

const platform::ResourceModule& IconResources()
{
    static const platform::ResourceModule module = [] {
        platform::ResourceModule m;
        m.name = "icons";
        m.kind = platform::ResourceModuleKind::Library;
        m.bitmaps[Win32ForceIcons::kSheetBitmap] = {Win32ForceIcons::kSheetWidth, Win32ForceIcons::kSheetHeight, 24,
                                                    Win32ForceIcons::DrawSheet};
        return m;
    }();
    return module;
}
