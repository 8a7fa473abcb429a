#pragma once
// Two slider controls of six notches with a step button at either end: the
// side bar's zoom control, which sets the map view's zoom (notch 5 the closest,
// zoom 1) and follows zoom changes made elsewhere, and the sound level control
// of the options, which sets the battle sounds' volume level 0 to 5. Each kind
// of button draws from a picture of its own kind, raised or pressed.
#include <cstdint>
#include <memory>

#include "foundation/base/ZRObserver.h"
#include "ksui/controls/KSButtonControl.h"
#include "ksui/frame/KSContainerControl.h"
#include "platform/geom.h"

class KSSliderControl;
class MaskedImage;
class Win32GameDocument;

// The picture that every control of a kind draws with: loaded by its first
// user, deleted with its last, and loaded again by the next.
class FGSharedPicture {
public:
    explicit FGSharedPicture(const char* file) : m_file(file) {}
    ~FGSharedPicture();
    void Acquire();
    void Release();
    MaskedImage* Get() const { return m_picture.get(); }
    int GetUsers() const { return m_users; }

private:
    const char* m_file;
    std::unique_ptr<MaskedImage> m_picture;
    int m_users = 0;
};

// A step button: the raised or the pressed cell of its kind's picture.
class FGLevelButtonControl : public KSButtonControl {
public:
    FGLevelButtonControl(FGSharedPicture& picture, const platform::Rect& raised, const platform::Rect& pressed);
    ~FGLevelButtonControl() override;
    void Draw(platform::DeviceContext& dc) override;

private:
    FGSharedPicture& m_picture;
    platform::Rect m_raised;
    platform::Rect m_pressed;
};

class FGZoomButtonControl : public FGLevelButtonControl {
public:
    static constexpr const char* kPictureFile = "Graphics\\UI\\Zoom.bmp";
    FGZoomButtonControl(const platform::Rect& raised, const platform::Rect& pressed);
    static FGSharedPicture& Picture();
};

class FGSoundButtonControl : public FGLevelButtonControl {
public:
    static constexpr const char* kPictureFile = "Graphics\\UI\\SndLvl.bmp";
    FGSoundButtonControl(const platform::Rect& raised, const platform::Rect& pressed);
    static FGSharedPicture& Picture();
};

// The slider and the buttons of both controls, and their stepping.
class FGLevelControl : public KSContainerControl {
public:
    static constexpr std::uint32_t kStepUp = 1000;
    static constexpr std::uint32_t kStepDown = 1001;
    static constexpr int kNotches = 6;

    void ReceiveNotification(int code, KSControl* sender) override;
    KSSliderControl* GetSlider() const { return m_slider; }
    int GetNotch() const;
    void SetNotch(int notch);

protected:
    template <class Button>
    void CreateLevel(int x, int y, int width, KSContainerControl* parent);
    // The notch is the new level.
    virtual void ApplyNotch() = 0;

private:
    KSSliderControl* m_slider = nullptr;
};

class FGZoomLevelControl : public FGLevelControl, public ZRObserver {
public:
    explicit FGZoomLevelControl(Win32GameDocument& document);
    ~FGZoomLevelControl() override;
    void Create(int x, int y, KSContainerControl* parent);
    void Update(int code, void* argument) override;

protected:
    void ApplyNotch() override;

private:
    Win32GameDocument& m_document;
};

class FGSoundLevelControl : public FGLevelControl {
public:
    void Create(int x, int y, KSContainerControl* parent);

protected:
    void ApplyNotch() override;
};
