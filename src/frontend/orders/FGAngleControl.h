#pragma once
// The facing dial of an order: a small round dial whose needle shows the
// facing, 0 up (north) and positive anticlockwise. Pressing on an enabled dial
// opens a larger one over it, centred on the same point, whose needle follows
// the mouse; the release sets the facing and tells the parent. In its
// automatic state the dial shows no needle; a disabled dial is grey and deaf.
#include "ksui/frame/KSControl.h"

namespace platform {
class DeviceContext;
}

class FGAngleSettingControl : public KSControl {
public:
    static constexpr int kSize = 62;

    void Create(int x, int y, KSContainerControl* parent, double angle);
    void Draw(platform::DeviceContext& dc) override;
    void Redraw(platform::DeviceContext& dc) override { Draw(dc); }
    void SetAngle(double angle);
    double GetAngle() const { return m_angle; }

private:
    double m_angle = 0.0;
};

class FGAngleControl : public KSControl {
public:
    static constexpr int kSize = 35;
    // The dial, its disabled look and the large dial.
    enum Look { kDial, kDisabledDial, kLargeDial };

    FGAngleControl();
    ~FGAngleControl() override;

    void Draw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    void OnLButtonUp(platform::Point p) override;
    void OnLButtonMove(platform::Point p) override;
    void OnLButtonCaptureLost() override;

    // Both redraw, except while the large dial is open.
    void SetAngle(double angle);
    void SetAuto(bool automatic);
    double GetAngle() const { return m_angle; }
    bool IsAuto() const { return m_auto; }
    FGAngleSettingControl* GetSettingControl() const { return m_setting; }

    // The angle of a point of the dial, taken from its centre (17, 17).
    static double AngleOf(platform::Point p);
    // The look's picture at (0, 0) and, when asked, the needle turned to the
    // angle and blended over it; a missing picture draws nothing.
    static void DrawAngleDial(platform::DeviceContext& dc, bool needle, double angle, int look);
    // Reads the pictures again from the program folder.
    static void ReloadPictures();

private:
    void CloseSetting();

    double m_angle = 0.0;
    bool m_auto = true;
    FGAngleSettingControl* m_setting = nullptr;
};
