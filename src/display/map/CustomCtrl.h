#pragma once
// The program's own controls that dialog templates place by a window class
// name: each paints its own face. The classes are registered at start-up.
#include "platform/dc.h"
#include "platform/dialog_host.h"
#include "platform/image.h"

#include <string>

class CustomCtrl : public platform::DialogItemWindow {
public:
    explicit CustomCtrl(const std::string& className) : platform::DialogItemWindow(className) {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    virtual void Paint(platform::DeviceContext& dc, const platform::Rect& client) = 0;
};

// A dial showing a direction: a circle with a pointer from its centre.
class AngleCtrl : public CustomCtrl {
public:
    static constexpr const char* kClassName = "FPANGLECTRL";
    static bool RegisterWindowClass();

    AngleCtrl() : CustomCtrl(kClassName) {}
    // Radians from straight up, anticlockwise on the screen; no repaint.
    void SetAngle(double angle)
    {
        m_hasAngle = true;
        m_angle = angle;
    }
    double GetAngle() const { return m_angle; }
    bool HasAngle() const { return m_hasAngle; }

protected:
    void Paint(platform::DeviceContext& dc, const platform::Rect& client) override;

private:
    bool m_hasAngle = false;
    double m_angle = 0.0;
};

// The map's layers as rows with check boxes; with no layers given it shows
// its empty list.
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
