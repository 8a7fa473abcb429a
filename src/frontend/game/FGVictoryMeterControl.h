#pragma once
// The side bar's victory meter: a needle over a dial that leans left as the
// player's side loses and right as it wins, with a lamp on either side that
// pales as the balance moves towards it. The balance is the side's victory
// status, stored each minute.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRObserver.h"
#include "ksui/frame/KSControl.h"
#include "platform/geom.h"

class KSContainerControl;
class ScenSide;
class Win32GameDocument;

class FGVictoryMeterControl : public KSControl, public ZRObserver {
public:
    static constexpr const char* kDialFile = "Graphics\\UI\\Vic.bmp";
    static constexpr const char* kLoseFile = "Graphics\\UI\\VicLose.bmp";
    static constexpr const char* kWinFile = "Graphics\\UI\\VicWin.bmp";
    static constexpr platform::Point kPivot{31, 42};
    static constexpr platform::Color kNeedleColour = 0x0000C0;

    explicit FGVictoryMeterControl(Win32GameDocument& document);
    ~FGVictoryMeterControl() override;
    void Create(int x, int y, KSContainerControl* parent);
    void Draw(platform::DeviceContext& dc) override;
    void Update(int code, void* argument) override;

    // A balance from -1 to 1 as the meter's share from 0 (lost) to 1 (won).
    static float ShareOf(CPodFloat balance);
    float GetShare() const;
    // The dial, the needle and the lamps for a share.
    void DrawMeter(platform::DeviceContext& dc, float share);
    // The needle's ends for a share.
    static void GetNeedle(float share, platform::Point& from, platform::Point& to);
    // Each channel weighted by single-precision shares of 256, truncated.
    static platform::Color BlendColours(platform::Color c0, platform::Color c1, float x);

private:
    Win32GameDocument& m_document;
    ScenSide* m_side = nullptr;
};
