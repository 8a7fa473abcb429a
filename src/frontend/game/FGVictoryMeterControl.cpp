/*
 * Draws the balance of victory as a needle on a dial with two lamps below it. The control attaches
 * to the player's side in Create and repaints when that side reports a new victory status. Each
 * repaint turns the status into a share from 0 to 1, which sets both the needle's angle and the
 * lamps' brightness.
 */
#include "frontend/game/FGVictoryMeterControl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/documents/Win32GameDocument.h"
#include "display/media/MaskedImage.h"
#include "ksui/frame/KSContainerControl.h"
#include "platform/dc.h"
#include "platform/system.h"
#include "scenario/model/ScenSide.h"

namespace {

constexpr platform::Color kDialKey = 0xFF00FF;
constexpr platform::Color kLampKey = 0xFFFFFF;

// The three pictures, read from the program folder at first use and kept.
struct VictoryPictures {
    VictoryPictures()
    {
        const std::string folder = Win32ScenarioDocument::GetProgramFolder() + "/";
        dial = std::make_unique<MaskedImage>(folder + platform::ToNativePath(FGVictoryMeterControl::kDialFile), kDialKey);
        lose = std::make_unique<MaskedImage>(folder + platform::ToNativePath(FGVictoryMeterControl::kLoseFile), kLampKey);
        win = std::make_unique<MaskedImage>(folder + platform::ToNativePath(FGVictoryMeterControl::kWinFile), kLampKey);
    }
    std::unique_ptr<MaskedImage> dial;
    std::unique_ptr<MaskedImage> lose;
    std::unique_ptr<MaskedImage> win;
};

VictoryPictures& TheVictoryPictures()
{
    static VictoryPictures pictures;
    return pictures;
}

void FrameLamp(platform::DeviceContext& dc, platform::Rect r)
{
    // Grown by a pixel so that the frame lies around the lamp's picture: {1, 28, 27, 41} is framed
    // at {0, 27, 28, 42}.
    r = r.Inflate(1, 1);
    dc.FrameRect(r, 0x000000);
}

void DrawLamp(platform::DeviceContext& dc, MaskedImage& picture, const platform::Rect& source, platform::Point at,
              float share)
{
    // Each AcquireDC is paired with a ReleaseDC. The two target colours go from a dim pair at
    // share 0 to a bright pair at 1.
    MaskedImageDC& from = picture.AcquireDC();
    from.SetTargetColours(&dc, FGVictoryMeterControl::BlendColours(0x293836, 0x394D4A, share),
                          FGVictoryMeterControl::BlendColours(0x4B6365, 0xD0FFFE, share));
    from.DrawMask(source, &dc, at.x, at.y);
    picture.ReleaseDC();
}

} // namespace

FGVictoryMeterControl::FGVictoryMeterControl(Win32GameDocument& document) : m_document(document) {}

FGVictoryMeterControl::~FGVictoryMeterControl()
{
    // The side is remembered from Create, so the detach reaches the same one; it has to outlive
    // this control.
    if (m_side)
        m_side->Detach(this);
}

void FGVictoryMeterControl::Create(int x, int y, KSContainerControl* parent)
{
    KSControl::Create({x, y, x + 64, y + 42}, parent, "", static_cast<std::uint32_t>(-1));
    m_side = m_document.GetPlayerSide();
    if (m_side)
        m_side->Attach(this);
}

void FGVictoryMeterControl::Update(int code, void* argument)
{
    if (code == ScenSide::kVictoryStatusUpdated) {
        Invalidate();
        return;
    }
    ZRObserver::Update(code, argument);
}

float FGVictoryMeterControl::ShareOf(CPodFloat balance)
{
    // A balance of -1 gives 0, 0 gives 0.5 and 0.5 gives 0.75; values beyond -1 and 1 stop at the
    // ends.
    return std::clamp((balance.ToFloat() + 1.0f) / 2.0f, 0.0f, 1.0f);
}

float FGVictoryMeterControl::GetShare() const
{
    return ShareOf(m_side ? m_side->GetCurrentVictoryStatus() : CPodFloat());
}

void FGVictoryMeterControl::GetNeedle(float share, platform::Point& from, platform::Point& to)
{
    constexpr double kPi = 3.14159265359;
    // The needle swings 45 degrees either way. Share 0.5 points straight up, 35 pixels above the
    // pivot; share 1 ends 24 right and 24 up, as the casts cut 24.7. The start lies on the same
    // line, 14 pixels above the pivot.
    const double angle = (share - 0.5) * kPi / 2.0;
    to = {kPivot.x + static_cast<int>(35.0 * std::sin(angle)), kPivot.y + static_cast<int>(-35.0 * std::cos(angle))};
    from = {kPivot.x + static_cast<int>(14.0 * std::tan(angle)), kPivot.y - 14};
}

platform::Color FGVictoryMeterControl::BlendColours(platform::Color c0, platform::Color c1, float x)
{
    const float w0 = (1.0f - x) * 256.0f;
    const float w1 = x * 256.0f;
    platform::Color result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const float a = static_cast<float>((c0 >> shift) & 0xFF);
        const float b = static_cast<float>((c1 >> shift) & 0xFF);
        // Halfway between 0x40 and 0x80 this gives (128 * 64 + 128 * 128) / 256 = 96, or 0x60. The
        // cap below keeps a large result from spilling into the next channel.
        const auto channel = static_cast<platform::Color>((w0 * a + w1 * b) / 256.0f);
        result |= std::min<platform::Color>(channel, 0xFF) << shift;
    }
    return result;
}

void FGVictoryMeterControl::Draw(platform::DeviceContext& dc) { DrawMeter(dc, GetShare()); }

void FGVictoryMeterControl::DrawMeter(platform::DeviceContext& dc, float q)
{
    VictoryPictures& pictures = TheVictoryPictures();
    {
        // The dial goes first, because the needle is drawn over it.
        MaskedImageDC& dial = pictures.dial->AcquireDC();
        dial.DrawMasked({0, 0, 64, 38}, &dc, 0, 0);
        pictures.dial->ReleaseDC();
    }
    platform::Point from;
    platform::Point to;
    GetNeedle(q, from, to);
    platform::Pen pen;
    pen.color = kNeedleColour;
    dc.SelectPen(pen);
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);

    FrameLamp(dc, {1, 28, 27, 41});
    FrameLamp(dc, {40, 28, 63, 41});
    // The lamps share one unit of brightness: at 0.75 the win lamp gets 0.75 and the lose lamp
    // 0.25.
    DrawLamp(dc, *pictures.lose, {0, 0, 26, 13}, {1, 28}, 1.0f - q);
    DrawLamp(dc, *pictures.win, {0, 0, 23, 13}, {40, 28}, q);
}
