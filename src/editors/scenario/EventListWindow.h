#pragma once
// A read-only list of the open scenario's scheduled events in the order they
// will run: time, kind, the unit concerned and a map point. It is filled when
// made and refilled each time it is shown from hidden; closing only hides it.
#include <string>

#include "foundation/base/ZRException.h"
#include "platform/controls.h"
#include "platform/window.h"

class ScenEvent;
class ScenScenario;

class FPErr_NoEventListCtrl : public ZRException {
public:
    FPErr_NoEventListCtrl() : ZRException("Could not create the event list control") {}
};

class EventListWindow : public platform::Window {
public:
    static constexpr const char* kTitle = "Events";
    static constexpr int kListId = 1;

    EventListWindow();
    ~EventListWindow() override;

    // The child frame "Events" at (0, 0)-(429, 300) of the frame's client area,
    // its list with the four columns, filled. False when the frame cannot be
    // made; throws FPErr_NoEventListCtrl, with the window gone, when its list cannot.
    bool Create(platform::Window& clientArea, ScenScenario* scenario);
    // Refilled when it was hidden, then shown on top.
    void ShowList();
    void HideList();
    bool IsListVisible() const;
    void FillList();

    const platform::ListViewControl& GetList() const { return m_list; }

    // The texts of the four columns for one event; a unit or target that is
    // missing leaves its cells empty.
    struct Row {
        std::string time, type, force, location;
    };
    static Row DescribeEvent(const ScenEvent& event);

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    // The list's window; a test may refuse it.
    virtual bool CreateList(const platform::Rect& area);

private:
    platform::Rect ListArea() const;
    platform::Rect CloseBoxRect() const;
    void Paint();

    ScenScenario* m_scenario = nullptr;
    platform::ListViewControl m_list;
};
