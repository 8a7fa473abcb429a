#pragma once
// The child frame that holds one map view inside a main window of several
// documents. The view always covers the frame's whole client area; keys and
// commands go on to it, and a drag of the frame's left or top edge moves the
// view's scroll position by as much, so that the map stays where it was.
//
// The frame owns its view and deletes it with itself.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/ZRObserver.h"
#include "platform/window.h"

class Win32ScenarioView;

class Win32MapViewFrame : public platform::Window, public ZRSubject {
public:
    // Sent on the frame's own subject before it closes, with a CloseRequest.
    static constexpr int kClosing = 13001;
    struct CloseRequest {
        Win32MapViewFrame* frame;
        bool allow;
    };

    Win32MapViewFrame();
    ~Win32MapViewFrame() override;

    // A frame with its title filling the parent's client area, and its view
    // over the whole of it; false, and no frame, when a window fails.
    bool Create(platform::Window* parent);
    Win32ScenarioView* GetView() const { return m_view.get(); }
    // The view's request to go: the frame goes, and the view with it.
    void DestroyFrame();

    virtual Win32ScenarioView* CreateView() = 0;
    virtual void GetTitle(std::string& title) { title = "Map View"; }
    // The style and extended style of the frame's window.
    virtual bool PreCreateWindow(std::uint32_t& style, std::uint32_t& exStyle);
    virtual void RecalcLayout();

    // Asks the observers whether the frame may close, then closes it.
    bool RequestClose();

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void OnSize();

    std::unique_ptr<Win32ScenarioView> m_view;
    int m_sizingEdge = 0;
    int32_t m_sizingWidth = 0;
    int32_t m_sizingHeight = 0;
};

// The frame of a scenario's map view; its title is the current scenario
// document's.
class Win32ScenarioViewFrame : public Win32MapViewFrame {
public:
    void GetTitle(std::string& title) override;
};

// The frame of a game's map view: a child without caption or border.
class Win32GameViewFrame : public Win32ScenarioViewFrame {
public:
    Win32ScenarioView* CreateView() override;
    bool PreCreateWindow(std::uint32_t& style, std::uint32_t& exStyle) override;
};
