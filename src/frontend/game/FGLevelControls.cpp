/*
 * Builds a row of step-down button, slider and step-up button, and ties its notch to a level held
 * elsewhere. The slider holds the only copy of the notch: a drag or a step changes it first, then
 * ApplyNotch reads it back and passes it to the map view or the battle sounds. In the other
 * direction the zoom control hears view changes through MapViewNotifier and moves the slider to
 * match. The buttons of a kind share one picture, counted by their constructors and destructors.
 */
#include "frontend/game/FGLevelControls.h"

#include <string>

#include "app/documents/Win32GameDocument.h"
#include "display/animation/FPAnimation.h"
#include "display/map/MapViewNotifier.h"
#include "display/map/Win32MapView.h"
#include "display/media/MaskedImage.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/system.h"

namespace {

// The cells of both pictures: the step-down button's raised and pressed at the
// top, the step-up button's below them.
constexpr platform::Rect kDownRaised{0, 0, 19, 19};
constexpr platform::Rect kDownPressed{0, 20, 19, 39};
constexpr platform::Rect kUpRaised{0, 40, 19, 59};
constexpr platform::Rect kUpPressed{0, 60, 19, 79};

} // namespace

FGSharedPicture::~FGSharedPicture() = default;

void FGSharedPicture::Acquire()
{
    // The count is tested before it rises, so the first user loads the file; later users find the
    // picture there and only add themselves.
    if (m_users++ == 0 || !m_picture)
        m_picture = std::make_unique<MaskedImage>(
            Win32ScenarioDocument::GetProgramFolder() + "/" + platform::ToNativePath(m_file), 0xFFFFFF);
}

void FGSharedPicture::Release()
{
    // The test for a positive count keeps a surplus Release from driving it below zero, which
    // would upset the next load.
    if (m_users > 0 && --m_users == 0)
        m_picture.reset();
}

FGLevelButtonControl::FGLevelButtonControl(FGSharedPicture& picture, const platform::Rect& raised,
                                           const platform::Rect& pressed)
    : m_picture(picture), m_raised(raised), m_pressed(pressed)
{
    m_picture.Acquire();
}

FGLevelButtonControl::~FGLevelButtonControl() { m_picture.Release(); }

void FGLevelButtonControl::Draw(platform::DeviceContext& dc)
{
    MaskedImage* picture = m_picture.Get();
    if (!picture)
        return;
    // ReleaseDC must follow each AcquireDC, so nothing may return between the two.
    MaskedImageDC& from = picture->AcquireDC();
    from.DrawMasked(IsButtonDown() ? m_pressed : m_raised, &dc, 0, 0);
    picture->ReleaseDC();
}

FGZoomButtonControl::FGZoomButtonControl(const platform::Rect& raised, const platform::Rect& pressed)
    : FGLevelButtonControl(Picture(), raised, pressed)
{
}

FGSharedPicture& FGZoomButtonControl::Picture()
{
    // Built on the first call and shared by the zoom buttons. The function is static, so the
    // constructor can call it before its base exists.
    static FGSharedPicture picture(kPictureFile);
    return picture;
}

FGSoundButtonControl::FGSoundButtonControl(const platform::Rect& raised, const platform::Rect& pressed)
    : FGLevelButtonControl(Picture(), raised, pressed)
{
}

FGSharedPicture& FGSoundButtonControl::Picture()
{
    static FGSharedPicture picture(kPictureFile);
    return picture;
}

template <class Button>
void FGLevelControl::CreateLevel(int x, int y, int width, KSContainerControl* parent)
{
    // The parts take 19 + 90 + 19 = 128 pixels, so a width of 130 leaves 2 spare at the right.
    KSContainerControl::Create({x, y, x + width, y + 20}, parent, "", static_cast<std::uint32_t>(-1));
    m_slider = new KSSliderControl();
    m_slider->Create({19, 2, 19 + 90, 2 + 11}, this, "", static_cast<std::uint32_t>(-1));
    m_slider->SetNotchCount(kNotches);
    auto* up = new Button(kUpRaised, kUpPressed);
    up->Create({109, 0, 109 + 19, 19}, this, "", kStepUp);
    auto* down = new Button(kDownRaised, kDownPressed);
    down->Create({0, 0, 19, 19}, this, "", kStepDown);
}

int FGLevelControl::GetNotch() const { return m_slider ? m_slider->GetSelectedNotch() : 0; }

void FGLevelControl::SetNotch(int notch)
{
    if (m_slider) {
        m_slider->SetSelectedNotch(notch);
        m_slider->Invalidate();
    }
}

void FGLevelControl::ReceiveNotification(int code, KSControl* sender)
{
    const std::uint32_t id = sender ? sender->GetControlID() : 0;
    // The slider was created with the id -1, so it is recognised by its pointer, while the buttons
    // are told apart by id.
    if (code == kKSNotify_SliderNotchChanged && sender == m_slider) {
        ApplyNotch();
        return;
    }
    if (code == kKSNotify_Command && (id == kStepUp || id == kStepDown)) {
        const int notch = GetNotch();
        // With six notches the highest is 5, so 4 is the last that can step up. SetNotch must come
        // before ApplyNotch, which reads the slider. A step at either end is still consumed, but
        // changes nothing.
        if (id == kStepUp && notch <= kNotches - 2) {
            SetNotch(notch + 1);
            ApplyNotch();
        } else if (id == kStepDown && notch >= 1) {
            SetNotch(notch - 1);
            ApplyNotch();
        }
        return;
    }
    KSContainerControl::ReceiveNotification(code, sender);
}

FGZoomLevelControl::FGZoomLevelControl(Win32GameDocument& document) : m_document(document) {}

FGZoomLevelControl::~FGZoomLevelControl() { MapViewNotifier::GetInstance().Detach(this); }

void FGZoomLevelControl::Create(int x, int y, KSContainerControl* parent)
{
    CreateLevel<FGZoomButtonControl>(x, y, 128, parent);
    // Balanced by the Detach in the destructor, so that the notifier keeps no pointer to a deleted
    // control.
    MapViewNotifier::GetInstance().Attach(this);
    if (auto* view = dynamic_cast<Win32MapView*>(m_document.GetFrontView()))
        SetNotch(kNotches - view->GetZoom());
}

void FGZoomLevelControl::ApplyNotch()
{
    // Notch and zoom run in opposite directions and add up to 6: notch 5 gives zoom 1, notch 0
    // gives zoom 6. Without a map view in front the slider moves but no zoom is set.
    if (auto* view = dynamic_cast<Win32MapView*>(m_document.GetFrontView()))
        view->SetZoomAboutCentre(static_cast<int16_t>(kNotches - GetNotch()));
}

void FGZoomLevelControl::Update(int code, void* argument)
{
    // For these two codes the argument is taken to be the map view, without a check of its type.
    // ApplyNotch is not called, since the view already has this zoom.
    if ((code == MapViewNotifier::kZoomChanged || code == MapViewNotifier::kViewActivated) && argument) {
        SetNotch(kNotches - static_cast<Win32MapView*>(argument)->GetZoom());
        return;
    }
    if (code == MapViewNotifier::kViewDeactivated || code == MapViewNotifier::kExtentChanged ||
        code == MapViewNotifier::kOptionsChanged)
        return;
    ZRObserver::Update(code, argument);
}

void FGSoundLevelControl::Create(int x, int y, KSContainerControl* parent)
{
    CreateLevel<FGSoundButtonControl>(x, y, 130, parent);
    if (FPAnimation* animation = FPAnimation::GetInstance())
        SetNotch(animation->GetVolumeLevel());
}

void FGSoundLevelControl::ApplyNotch()
{
    if (FPAnimation* animation = FPAnimation::GetInstance())
        animation->SetVolumeLevel(GetNotch());
}
