#pragma once
// The program's own controls that dialog templates place by a window class
// name, and the angle dial among them. A class registered at start-up makes the
// control object for each window of the class; once created, the control owns
// itself and is deleted after its window is gone.
#include "platform/dc.h"
#include "platform/dialog_host.h"
#include "platform/image.h"

#include <string>

class CustomCtrl : public platform::DialogItemWindow {
public:
    explicit CustomCtrl(const std::string& className) : platform::DialogItemWindow(className) {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
    // The window's own handling of a message.
    virtual platform::LResult HandleMessage(std::uint32_t message, platform::WParam wParam, platform::LParam lParam);
    bool DeletesItself() const override { return created; }
    // No background brush: the face is all there is.
    bool PaintsItself() const override { return true; }
    void Paint(platform::DeviceContext& dc) final { Paint(dc, platform::GetClientRect(*this)); }

protected:
    virtual void Paint(platform::DeviceContext& dc, const platform::Rect& client) = 0;

private:
    bool created = false;
};

// A dial for entering a direction: a circle with a pointer from its centre.
// Pressing the button on it opens a slightly larger dial that follows the mouse
// while the button is held and tells the dialog at every change.
class AngleCtrl : public CustomCtrl {
public:
    static constexpr const char* kClassName = "FPANGLECTRL";
    // The notification code of the command message sent at every change.
    static constexpr int kNotifyAngleChanged = 1;
    static bool RegisterWindowClass();
    // Draws the dial into a client rectangle: the circle of radius
    // min(width / 2, height / 2) - 2 about the centre, and the pointer of the
    // angle, or the centre pixel without one.
    static void DrawDial(platform::DeviceContext& dc, const platform::Rect& client, bool hasAngle, double angle);

    AngleCtrl() : CustomCtrl(kClassName) {}
    // Radians from straight up, anticlockwise on the screen; no repaint.
    void SetAngle(double angle)
    {
        hasAngle = true;
        this->angle = angle;
    }
    double GetAngle() const { return angle; }
    bool HasAngle() const { return hasAngle; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    void Paint(platform::DeviceContext& dc, const platform::Rect& client) override;

private:
    bool hasAngle = false;
    double angle = 0.0;
};

// The dial editor over an angle control: it holds the mouse capture from its
// creation, sets the control's angle as the mouse moves and ends when the
// capture does. It deletes itself after its window is gone.
class AngleEditWnd : public platform::Window {
public:
    // Opens the editor over the control, 8 pixels larger on every side.
    static AngleEditWnd* Open(AngleCtrl& control);

    explicit AngleEditWnd(AngleCtrl& control);
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
    AngleCtrl& GetControl() const { return control; }

private:
    void Follow(platform::Point mouse);

    AngleCtrl& control;
};
