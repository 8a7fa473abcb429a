#pragma once
// The strategic map in the side bar: a framed 128 x 129 control that draws the
// overview inside its black frame and passes the left button to it.
#include "display/map/Win32StratMapBase.h"
#include "ksui/frame/KSControl.h"

class FGStratMapControl : public KSControl, public Win32StratMapBase {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 129;

    // Follows the document, the map views and the selections from now on.
    void Create(int x, int y, KSContainerControl* parent);
    void Draw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    void OnLButtonUp(platform::Point p) override;
    void OnLButtonMove(platform::Point p) override;
    void Redraw() override { Invalidate(); }

    // Whether the last press was taken: false without a map view.
    bool WasPressTaken() const { return m_taken; }

private:
    bool m_taken = false;
    bool m_dragging = false;
};
