#pragma once
// The child frame that holds one map view inside a main window of several
// documents. The view always covers the frame's whole client area; keys and
// commands go on to it, and a drag of the frame's left or top edge moves the
// view's scroll position by as much, so that the map stays where it was.
// Along the bottom and right edges the frame lays out a size box, two scroll
// bars and the scale box, keeps them in step with the view and hides them:
// the player zooms and scrolls through the view itself.
//
// The frame owns its view and deletes it with itself.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/ZRObserver.h"
#include "ksui/controls/KSComboBoxControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "display/map/MapScrollBar.h"
#include "platform/text.h"
#include "platform/mdi.h"
#include "platform/window.h"

class Win32ScenarioView;

// The drop-down list of the view's six zoom levels, "2 Metres Per Pixel" to
// "64 Metres Per Pixel"; item i is zoom level i + 1.
class MapScaleComboBox : public KSComboBoxControl {
public:
    static constexpr int kItems = 6;
    // The selection-change code of the command the box sends its window.
    static constexpr int kSelectionChanged = 1;
    static const char* GetItemText(int index);

    MapScaleComboBox() = default;
    // The box at the rectangle with the list height below it, the items and
    // the zoom's item selected; selection changes go to the window as
    // commands with the control id.
    bool Create(const platform::Rect& rect, int32_t listHeight, platform::Window* window, uint32_t id);
    bool IsCreated() const { return m_created; }
    void SetZoom(int16_t zoom);
    // The selected item + 1 once the box exists, else the stored level.
    int16_t GetZoom() const;
    void Move(const platform::Rect& rect);
    const platform::LogFont& GetFont() const { return m_font; }
    int32_t GetListHeight() const { return m_listHeight; }
    int32_t GetFieldHeight() const { return m_fieldHeight; }

    // As the list's choice of an item.
    void ChooseItem(int index);

protected:
    void OnListItemChosen(int index) override;

private:
    void TellWindow();

    int32_t m_listHeight = 0;
    platform::LogFont m_font;
    int16_t m_zoom = 4;
    bool m_created = false;
    int32_t m_fieldHeight = 0;
    platform::Window* m_window = nullptr;
};

class Win32MapViewFrame : public platform::MdiChildFrame, public ZRSubject, public ZRObserver {
public:
    // Sent on the frame's own subject before it closes, with a CloseRequest.
    static constexpr int kClosing = 13001;
    struct CloseRequest {
        Win32MapViewFrame* frame;
        bool allow;
    };
    static constexpr uint32_t kScaleBoxId = 1873;
    static constexpr int32_t kScaleBoxWidth = 110;
    static constexpr int32_t kScaleBoxListHeight = 500;
    // The scroll messages: the low word of wParam a request, the high word the
    // thumb position, lParam the bar.
    static constexpr uint32_t kHScrollMessage = 0x0114;
    static constexpr uint32_t kVScrollMessage = 0x0115;
    enum ScrollRequest { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5 };

    Win32MapViewFrame();
    ~Win32MapViewFrame() override;

    // A frame with its title, shown maximised in the parent and active, and
    // its view over its client area; false, and no frame, when a window fails.
    bool Create(platform::Window* parent);
    Win32ScenarioView* GetView() const { return m_view.get(); }
    // The view's request to go: the frame goes, and the view with it.
    void DestroyFrame();

    virtual Win32ScenarioView* CreateView() = 0;
    virtual void GetTitle(std::string& title) { title = "Map View"; }
    // The style and extended style of the frame's window.
    virtual bool PreCreateWindow(std::uint32_t& style, std::uint32_t& exStyle);
    // The view, the bars, the size box and the scale box to their places; all
    // but the view hidden.
    virtual void RecalcLayout();
    virtual void AdjustViewRect(platform::Rect& rect) { (void)rect; }
    virtual void AdjustVertScrollRect(platform::Rect& rect) { (void)rect; }
    // Leaves the scale box's room at the left.
    virtual void AdjustHorzScrollRect(platform::Rect& rect) { rect.left += kScaleBoxWidth; }

    // The view's scroll extent, page and position on each bar.
    void UpdateScrollBars();
    void UpdateScaleBox();
    // A scroll request from one of the frame's own bars.
    void OnScroll(bool horizontal, int request, int thumb);

    // The children that are shown, where the view leaves room for them.
    void PaintControls(platform::DeviceContext& dc);

    // Asks the observers whether the frame may close, then closes it.
    bool RequestClose();

    // The view's scrolling and zooming keep the bars and the scale box in step.
    void Update(int code, void* argument) override;

    KSControl& GetSizeBox() { return m_sizeBox; }
    using HorzScrollBar = MapHorzScrollBar;
    using VertScrollBar = MapVertScrollBar;
    HorzScrollBar& GetHorzScrollBar() { return m_horzBar; }
    VertScrollBar& GetVertScrollBar() { return m_vertBar; }
    // Made with the window.
    MapScaleComboBox* GetScaleBox() const { return m_scaleBox.get(); }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void OnSize();
    bool CreateControls();
    // The shown bar under a client point, or null.
    KSControl* BarAt(platform::Point p);
    platform::LResult OnMouse(std::uint32_t message, platform::LParam lParam);
    void* AsMapView() const;
    struct Layout {
        platform::Rect sizeBox, horzBar, vertBar, view, scaleBox;
    };
    Layout ComputeLayout();

    std::unique_ptr<Win32ScenarioView> m_view;
    KSStaticTextControl m_sizeBox;
    HorzScrollBar m_horzBar;
    VertScrollBar m_vertBar;
    std::unique_ptr<MapScaleComboBox> m_scaleBox;
    KSControl* m_pressedBar = nullptr;
    int m_sizingEdge = 0;
    int32_t m_sizingWidth = 0;
    int32_t m_sizingHeight = 0;
};
