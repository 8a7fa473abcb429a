/*
 * Draws a facing dial and turns a press, drag and release into an angle. The small dial handles
 * the mouse for the whole drag and hands each angle to the larger one, which just shows it;
 * OnLButtonUp stores the final angle and tells the parent. Both dials draw through DrawAngleDial,
 * which uses one shared set of pictures and one shared buffer, so drawing has to stay on a single
 * thread.
 */
#include "frontend/orders/FGAngleControl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/documents/Win32ScenarioDocument.h"
#include "display/media/AlphaImage.h"
#include "display/media/MaskedImage.h"
#include "frontend/FGNotificationCodes.h"
#include "ksui/frame/KSContainerControl.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/system.h"

namespace {

constexpr platform::Color kAngleKey = 0xFF00FF;

// The shared pictures, read at the first dial and kept.
struct AnglePictures {
    AnglePictures()
    {
        const std::string folder = Win32ScenarioDocument::GetProgramFolder() + "/";
        auto path = [&](const char* name) { return folder + platform::ToNativePath(std::string("Graphics/UI/") + name); };
        looks[0] = std::make_unique<MaskedImage>(path("Ang.bmp"), kAngleKey);
        looks[1] = std::make_unique<MaskedImage>(path("AngBW.bmp"), kAngleKey);
        looks[2] = std::make_unique<MaskedImage>(path("AngZoom.bmp"), kAngleKey);
        hasNeedle = needle.LoadPair(path("AngNdl.bmp"), path("AngNdlA.bmp"));
        // At least the large dial's size, whatever the needle's picture is.
        const int w = std::max(needle.GetWidth(), FGAngleSettingControl::kSize);
        const int h = std::max(needle.GetHeight(), FGAngleSettingControl::kSize);
        // One buffer serves both dials: the small one uses its upper left 35 by 35 pixels, the
        // large one 62 by 62.
        buffer = platform::Image(w, h);
    }
    std::unique_ptr<MaskedImage> looks[3];
    AlphaImage needle;
    bool hasNeedle = false;
    platform::Image buffer;
};

std::unique_ptr<AnglePictures>& ThePictureStore()
{
    static std::unique_ptr<AnglePictures> pictures;
    return pictures;
}

AnglePictures& TheAnglePictures()
{
    std::unique_ptr<AnglePictures>& pictures = ThePictureStore();
    if (!pictures)
        pictures = std::make_unique<AnglePictures>();
    return *pictures;
}

int LookSize(int look) { return look == FGAngleControl::kLargeDial ? FGAngleSettingControl::kSize : FGAngleControl::kSize; }

} // namespace

// Drops the set, so the next call of TheAnglePictures reads the files anew. A reference taken
// before this call is left dangling.
void FGAngleControl::ReloadPictures() { ThePictureStore().reset(); }

double FGAngleControl::AngleOf(platform::Point p)
{
    const int dx = p.x - kSize / 2;
    const int dy = p.y - kSize / 2;
    if (dx == 0 && dy == 0)
        return 0.0;
    // Swapping and negating the arguments puts zero at the top and makes left positive: (17, 0)
    // gives 0, (0, 17) gives pi / 2, (34, 17) gives -pi / 2 and (17, 34) gives pi. The centre,
    // which has no direction, has already returned 0.
    return std::atan2(double(-dx), double(-dy));
}

void FGAngleControl::DrawAngleDial(platform::DeviceContext& dc, bool needle, double angle, int look)
{
    if (look != kDisabledDial && look != kLargeDial)
        look = kDial;
    AnglePictures& pictures = TheAnglePictures();
    const int size = LookSize(look);
    MaskedImage& picture = *pictures.looks[look];
    if (picture.GetImage().Width() > 0) {
        picture.AcquireDC().DrawMasked({0, 0, size, size}, &dc, 0, 0);
        picture.ReleaseDC();
    }
    if (!needle || !pictures.hasNeedle)
        return;
    AlphaImage turned;
    // Works on a fresh copy, because Rotate changes the image and turning the shared needle would
    // add each angle to the last.
    turned.CopyFrom(pictures.needle);
    turned.Rotate(static_cast<float>(angle));
    turned.Resample(size, size);
    if (look == kDisabledDial)
        turned.Greyscale();
    platform::Image& buffer = pictures.buffer;
    platform::DeviceContext blend(buffer);
    // The needle is blended against what the context already shows, so its soft edges take in the
    // dial and whatever lies behind the dial's key-coloured pixels.
    blend.BitBlt(0, 0, size, size, dc, 0, 0, platform::RasterOp::Copy);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const platform::Color under = buffer.GetColor(x, y);
            const std::uint32_t target = 0xFF000000u | (std::uint32_t(platform::GetRValue(under)) << 16) |
                                         (std::uint32_t(platform::GetGValue(under)) << 8) | platform::GetBValue(under);
            const std::uint32_t out = StraightOver(target, turned.GetPixel(x, y));
            buffer.SetColor(x, y, platform::RGB((out >> 16) & 0xFF, (out >> 8) & 0xFF, out & 0xFF));
        }
    dc.BitBlt(0, 0, size, size, buffer, 0, 0, platform::RasterOp::Copy);
}

FGAngleControl::FGAngleControl() { TheAnglePictures(); }

FGAngleControl::~FGAngleControl() { CloseSetting(); }

void FGAngleControl::Draw(platform::DeviceContext& dc)
{
    DrawAngleDial(dc, !m_auto, m_angle, IsEnabled() ? kDial : kDisabledDial);
}

void FGAngleControl::SetAngle(double angle)
{
    m_angle = angle;
    m_auto = false;
    if (!m_setting)
        Invalidate();
}

void FGAngleControl::SetAuto(bool automatic)
{
    m_auto = automatic;
    if (!m_setting)
        Invalidate();
}

void FGAngleControl::OnLButtonDown(platform::Point p)
{
    if (!IsEnabled() || m_setting || !GetParent())
        return;
    const platform::Point at = GetControlPosition();
    // Half the difference in size, (62 - 35) / 2 = 13, so a dial at (100, 100) opens the large one
    // at (87, 87), with the two centres within a pixel of each other.
    constexpr int offset = (FGAngleSettingControl::kSize - kSize) / 2;
    m_setting = new FGAngleSettingControl();
    m_setting->Create(at.x - offset, at.y - offset, GetParent(), AngleOf(p));
}

void FGAngleControl::OnLButtonMove(platform::Point p)
{
    if (m_setting)
        m_setting->SetAngle(AngleOf(p));
}

void FGAngleControl::OnLButtonUp(platform::Point p)
{
    if (!m_setting)
        return;
    // A dial disabled during the drag still closes the large one, but keeps its former facing and
    // sends nothing. Otherwise the angle is stored before the notice goes out, so that the parent
    // can read it from GetAngle.
    const bool enabled = IsEnabled();
    if (enabled) {
        m_auto = false;
        m_angle = AngleOf(p);
    }
    CloseSetting();
    Invalidate();
    if (enabled && GetParent())
        GetParent()->ReceiveNotification(kFGNotify_FacingChanged, this);
}

void FGAngleControl::OnLButtonCaptureLost() { CloseSetting(); }

void FGAngleControl::CloseSetting()
{
    if (!m_setting)
        return;
    FGAngleSettingControl* setting = m_setting;
    // Cleared before Destroy, so a call that comes back here while the large dial goes, such as
    // for a lost capture, finds nothing left to close.
    m_setting = nullptr;
    setting->Destroy();
}

void FGAngleSettingControl::Create(int x, int y, KSContainerControl* parent, double angle)
{
    m_angle = angle;
    KSControl::Create({x, y, x + kSize, y + kSize}, parent, "", static_cast<std::uint32_t>(-1));
}

void FGAngleSettingControl::SetAngle(double angle)
{
    m_angle = angle;
    Invalidate();
}

void FGAngleSettingControl::Draw(platform::DeviceContext& dc)
{
    FGAngleControl::DrawAngleDial(dc, true, m_angle, FGAngleControl::kLargeDial);
}
