#pragma once
// The tools the editor view hands the mouse to: the base of all three, the
// magnifier (a click zooms in about the point, with Shift or Ctrl out) and
// the hand (a drag moves the map with the mouse).
#include <cstdint>

#include "foundation/base/ZRGeometry.h"
#include "platform/geom.h"

class CChartwrightView;

class CWToolState {
public:
    // Mouse flags as the view passes them on.
    static constexpr uint32_t kShift = 0x0004;
    static constexpr uint32_t kControl = 0x0008;

    CWToolState() = default;
    explicit CWToolState(CChartwrightView* view) : m_view(view) {}
    CWToolState(const CWToolState&) = delete;
    CWToolState& operator=(const CWToolState&) = delete;
    virtual ~CWToolState() = default;

    void SetView(CChartwrightView* view) { m_view = view; }
    CChartwrightView* GetView() const { return m_view; }

    // Map points; the base does nothing.
    virtual void OnLButtonDown(const ZRPoint<int32_t>& point, uint32_t flags)
    {
        (void)point;
        (void)flags;
    }
    virtual void OnMouseMove(const ZRPoint<int32_t>& point) { (void)point; }
    virtual void OnLButtonUp(const ZRPoint<int32_t>& point) { (void)point; }

protected:
    CChartwrightView* m_view = nullptr;
};

class CWMagState : public CWToolState {
public:
    using CWToolState::CWToolState;
    void OnLButtonDown(const ZRPoint<int32_t>& point, uint32_t flags) override;
};

class CWDragState : public CWToolState {
public:
    using CWToolState::CWToolState;
    void OnLButtonDown(const ZRPoint<int32_t>& point, uint32_t flags) override;
    void OnMouseMove(const ZRPoint<int32_t>& point) override;

    // The positions asked for add up unclamped: past an edge the mouse must
    // come back as far before the map moves again.
    int32_t GetScrollX() const { return m_scrollX; }
    int32_t GetScrollY() const { return m_scrollY; }

private:
    platform::Point m_last;
    int32_t m_scrollX = 0;
    int32_t m_scrollY = 0;
};
