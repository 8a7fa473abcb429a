#pragma once
// The game's about box: the credits scroll upwards in a darkened panel of a
// large picture, driven by the timer of a hidden window.
#include <cstdint>
#include <memory>
#include <string>

#include "frontend/dialogs/SimpleText.h"
#include "ksui/frame/KSControl.h"
#include "ksui/frame/KSDialog.h"
#include "platform/image.h"
#include "platform/window.h"

class FGScrollingCreditsControl : public KSControl {
public:
    FGScrollingCreditsControl(std::string title, std::string subtitle);
    // Builds and lays out the credits on the first call.
    void Draw(platform::DeviceContext& dc) override;
    void Step();
    // Null until the first draw.
    const SimpleText* GetCredits() const { return m_credits.get(); }

private:
    std::string m_title;
    std::string m_subtitle;
    std::unique_ptr<SimpleText> m_credits;
};

// A hidden child window whose timer steps the credits.
class FGAnimationTrigger : public platform::Window {
public:
    static constexpr std::uint32_t kTimer = 2002;
    static constexpr std::uint32_t kPeriod = 18;

    FGAnimationTrigger() : platform::Window("FGAnimationTrigger") {}
    bool Create(platform::Window* over, FGScrollingCreditsControl* credits);
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    FGScrollingCreditsControl* m_credits = nullptr;
};

class FGAboutBox : public KSDialog {
public:
    static constexpr std::uint32_t kTemplate = 1990;
    static constexpr std::int32_t kBackgroundBitmap = 2501;
    static constexpr platform::Rect kPanel{6, 140, 318, 636};
    static constexpr platform::Color kLinkColour = platform::RGB(255, 255, 128);

    FGAboutBox(std::string product, std::string edition, platform::Window* owner);
    ~FGAboutBox() override;

    bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override;
    void OnInitDialog() override;
    void DrawBackground(platform::DeviceContext& dc, const platform::Rect& area) override;
    void AfterDestroyed() override;

    FGScrollingCreditsControl* GetCreditsControl() const { return m_creditsControl; }
    FGAnimationTrigger* GetTrigger() const { return m_trigger; }
    const platform::Image& GetBackground() const { return m_background; }

    // The box while ShowGameAboutBox runs it, else null.
    static FGAboutBox* GetShown();
    const std::string& GetProduct() const { return m_product; }
    const std::string& GetEdition() const { return m_edition; }

    // The background with its credits panel darkened and outlined.
    static bool LoadBackground(platform::Image& out);

private:
    void DestroyTrigger();

    std::string m_product;
    std::string m_edition;
    platform::Image m_background;
    bool m_hasBackground = false;
    FGScrollingCreditsControl* m_creditsControl = nullptr;
    FGAnimationTrigger* m_trigger = nullptr;
};

// The about box over the application's main window, run modally.
void ShowGameAboutBox(const std::string& product, const std::string& edition);
