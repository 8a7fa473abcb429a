#pragma once
// The map's layers as rows with check boxes; with no layers given it shows its
// empty list.
#include "display/media/CustomCtrl.h"

#include "platform/image.h"
#include "platform/text.h"

class MapLayerCtrl : public CustomCtrl {
public:
    static constexpr const char* kClassName = "FPMAPLAYERCTL";
    static constexpr int kRowHeight = 28;
    // Also makes the drawing resources: the dotted tree-line pattern, the
    // collapsed and expanded boxes and the row font.
    static bool RegisterWindowClass();
    static const platform::Image& GetPattern();
    static const platform::Image& GetCollapsedBox();
    static const platform::Image& GetExpandedBox();
    static const platform::LogFont& GetRowFont();

    MapLayerCtrl() : CustomCtrl(kClassName) {}

protected:
    void Paint(platform::DeviceContext& dc, const platform::Rect& client) override;
};
