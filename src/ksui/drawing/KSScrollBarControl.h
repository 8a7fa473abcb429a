#pragma once
// The library's scroll bars: a value within a range with a page, stepped by the
// arrows, the track and the wheel, and dragged by the thumb. Both are 14 pixels
// thick whatever their rect; they differ only in the axis.
#include "ksui/drawing/KSGraphics.h"
#include "ksui/frame/KSControl.h"

#include <cstdint>

// The state both axes keep, in the order the bars declare it.
struct KSScrollBarValues {
    bool scrolling = false;
    KSScrollDragState drag;
    std::int32_t minimum = -5;
    std::int32_t maximum = 5;
    std::int32_t page = 6;
    std::int32_t line = 1;
    std::int32_t value = -2;
};

class KSScrollBarControl : public KSControl {
public:
    ~KSScrollBarControl() override;
    void Create(const platform::Rect& rect, KSContainerControl* parent);
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void Draw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    void OnLButtonUp(platform::Point p) override;
    void OnLButtonMove(platform::Point p) override;
    void OnMouseWheel(platform::Point p, MouseWheelDirectionType direction) override;
    virtual bool IsScrolling();

    void SetScrollParams(int minimum, int maximum, int page, int line, int value);
    // Below the minimum gives the minimum; else past maximum - page gives that.
    void SetScrollValue(int v);
    void ChangeScrollValueBy(int d);
    int GetScrollValue() const { return bar.value; }
    int GetMaxScrollValue() const;
    void ScrollToEnd();
    static int GetDefaultWidth() { return m_kDefaultWid; }
    const KSScrollBarValues& GetValues() const { return bar; }

    static constexpr int m_kDefaultWid = 14;

private:
    KSScrollBarValues bar;
};

class KSScrollBarHorizontalControl : public KSControl {
public:
    ~KSScrollBarHorizontalControl() override;
    void Create(const platform::Rect& rect, KSContainerControl* parent);
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void Draw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    // A drag's end tells the parent, as a press does.
    void OnLButtonUp(platform::Point p) override;
    void OnLButtonMove(platform::Point p) override;
    void OnMouseWheel(platform::Point p, MouseWheelDirectionType direction) override;

    void SetScrollParams(int minimum, int maximum, int page, int line, int value);
    void SetScrollValue(int v);
    void ChangeScrollValueBy(int d);
    int GetScrollValue() const { return bar.value; }
    int GetMaxScrollValue() const;
    bool IsScrolling() const { return bar.scrolling; }
    static int GetDefaultHeight() { return m_kDefaultHgt; }
    const KSScrollBarValues& GetValues() const { return bar; }

    static constexpr int m_kDefaultHgt = 14;

private:
    KSScrollBarValues bar;
};
