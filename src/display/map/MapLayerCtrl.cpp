#include "display/map/MapLayerCtrl.h"

#include "platform/dc.h"
#include "platform/dialog_host.h"

#include <memory>

namespace {

struct MapLayerResources {
    platform::Image pattern{8, 8};
    platform::Image collapsed{9, 9};
    platform::Image expanded{9, 9};
    platform::LogFont font;
};

MapLayerResources& Resources()
{
    static MapLayerResources resources;
    return resources;
}

void DrawBox(platform::Image& image, bool plus)
{
    platform::DeviceContext dc(image);
    dc.FillRect({0, 0, 9, 9}, platform::RGB(255, 255, 255));
    dc.FrameRect({0, 0, 9, 9}, platform::RGB(128, 128, 128));
    dc.FillRect({2, 4, 7, 5}, platform::RGB(0, 0, 0));
    if (plus)
        dc.FillRect({4, 2, 5, 7}, platform::RGB(0, 0, 0));
}

} // namespace

bool MapLayerCtrl::RegisterWindowClass()
{
    MapLayerResources& res = Resources();
    {
        platform::DeviceContext dc(res.pattern);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                dc.SetPixel(x, y, (x + y) % 2 ? platform::RGB(255, 255, 255) : platform::RGB(128, 128, 128));
    }
    DrawBox(res.collapsed, true);
    DrawBox(res.expanded, false);
    res.font.faceName = "Arial";
    res.font.height = -10;
    return platform::RegisterWindowClass(kClassName, [] { return std::make_unique<MapLayerCtrl>(); });
}

const platform::Image& MapLayerCtrl::GetPattern() { return Resources().pattern; }
const platform::Image& MapLayerCtrl::GetCollapsedBox() { return Resources().collapsed; }
const platform::Image& MapLayerCtrl::GetExpandedBox() { return Resources().expanded; }
const platform::LogFont& MapLayerCtrl::GetRowFont() { return Resources().font; }

void MapLayerCtrl::Paint(platform::DeviceContext& dc, const platform::Rect& client)
{
    // The list's white field; no layers have been given, so no rows.
    dc.FillRect(client, platform::GetSysColor(platform::COLOR_WINDOW));
    dc.SelectFont(Resources().font);
}
