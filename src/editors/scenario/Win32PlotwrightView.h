#pragma once
// The editor's map view: the scenario view that takes units dragged onto it,
// drawing an inverted marker that follows the mouse, and that opens the
// editable unit window for a selected unit.
#include <cstdint>

#include "app/views/Win32ScenarioView.h"
#include "foundation/base/ZRGeometry.h"
#include "frontend/datawindows/DragDrop.h"

class Win32PlotwrightView : public Win32ScenarioView, public DragDrop::Target {
public:
    Win32PlotwrightView() = default;

    // A unit drag object holding a unit: the marker follows and the answer is yes.
    bool DragOver(DragDrop::DropRecord& record) override;
    void DragLeave(DragDrop::DropRecord& record) override;
    // The marker goes and the object places its unit at the map point.
    void Drop(DragDrop::DropRecord& record) override;

    // The scenario view's painting, then the marker again, so a repaint mid-drag keeps it.
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
    // Sides and contacts open nothing; units the editable window; entry points theirs.
    void OpenDataWindow(const ToolSelectedObject& object) override;

    // (-1, -1) while no marker shows.
    const ZRPoint<std::int32_t>& GetMarkerPoint() const { return m_marker; }
    bool HasMarker() const { return m_marker.GetX() != -1 || m_marker.GetY() != -1; }
    // The marker follows the screen point, limited to the map.
    void MoveMarker(platform::Point screen);
    void EraseMarker();

private:
    void DrawMarker(platform::DeviceContext& dc, const ZRPoint<std::int32_t>& point);
    void DrawMarkerNow(const ZRPoint<std::int32_t>& point);

    ZRPoint<std::int32_t> m_marker{-1, -1};
};
