#pragma once
// The map editor's view as the edit actions need it: its document and draw
// tool, its zoom level and pixel shift, the mouse action that follows a drag,
// and the repaints and cache drops that edits ask of it.
#include <memory>

#include "foundation/base/ZRGeometry.h"

class CChartwrightDoc;
class CWDrawState;
class CWMouseAction;
class Map;
class MapObj;

class CChartwrightView {
public:
    static constexpr int kDeselectAll = 2113;
    static constexpr int kStartZoom = 2;

    explicit CChartwrightView(CChartwrightDoc& document);
    ~CChartwrightView();
    CChartwrightView(const CChartwrightView&) = delete;
    CChartwrightView& operator=(const CChartwrightView&) = delete;

    CChartwrightDoc& GetDocument() const { return m_document; }
    CWDrawState& GetDrawState() const { return *m_tool; }
    Map* GetMap() const;
    int GetZoom() const { return m_zoom; }
    void ZoomTo(int zoom);
    // Map units become view pixels by a right shift of this many bits.
    int GetShift() const { return m_zoom + 1; }

    // The view now follows the drag with the action, and holds the mouse.
    void SetMouseAction(CWMouseAction* action);
    CWMouseAction* GetMouseAction() const { return m_mouseAction; }
    bool HasCapture() const { return m_capture; }
    // The mouse of a drag, in map units: an action becomes an undo step only
    // when the mouse left the 4-pixel square around the press.
    void OnLButtonDown(const ZRPoint<int32_t>& point);
    void OnMouseMove(const ZRPoint<int32_t>& point);
    void OnLButtonUp(const ZRPoint<int32_t>& point);

    void DropCache() { ++m_cacheDrops; }
    // Repainted without erasing.
    void Invalidate() { ++m_repaints; }
    void OnObjectChanged(MapObj* object);
    bool OnCommand(int id);

    int GetCacheDrops() const { return m_cacheDrops; }
    int GetRepaints() const { return m_repaints; }

private:
    CChartwrightDoc& m_document;
    std::unique_ptr<CWDrawState> m_tool;
    int m_zoom = kStartZoom;
    CWMouseAction* m_mouseAction = nullptr;
    bool m_dragged = false;
    bool m_capture = false;
    ZRPoint<int32_t> m_press;
    int m_cacheDrops = 0;
    int m_repaints = 0;
    int m_listener = 0;
};
