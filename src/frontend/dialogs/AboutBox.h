#pragma once
// The editors' about box: the game's credits scrolling in a darkened panel of
// the about picture, in an ordinary dialog with the editor's own two lines as
// the title and subtitle. It steps every 40 ms, each step drawn at once.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dialog_window.h"
#include "platform/geom.h"
#include "platform/image.h"

class SimpleText;
class AboutBoxTimer;

class AboutBox : public platform::TemplateDialogWindow {
public:
    static constexpr std::uint32_t kTimer = 2002;
    static constexpr std::uint32_t kPeriod = 40;
    // The credits' panel in the client area.
    static constexpr platform::Rect kPanel{7, 173, 317, 472};

    AboutBox(std::string heading, std::string second);
    ~AboutBox() override;

    bool OnInitDialog() override;
    // A step of the credits, drawn at once.
    void OnTimer();

    // Null until the first paint.
    const SimpleText* GetCredits() const { return m_credits.get(); }
    // The picture with its panel darkened and outlined; empty until the first paint.
    const platform::Image& GetBackground() const { return m_background; }
    // The client area as last drawn.
    const platform::Image& GetClientImage() const { return m_client; }

protected:
    void Paint(platform::DeviceContext& dc) override;

private:
    std::string m_heading;
    std::string m_second;
    std::unique_ptr<SimpleText> m_credits;
    platform::Image m_background;
    platform::Image m_client;
    std::unique_ptr<AboutBoxTimer> m_timer;
};
