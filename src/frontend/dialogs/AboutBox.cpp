/*
 * Runs the editors' about dialog: a hidden window's timer advances the credits and has the dialog
 * repainted, and each paint composes the whole client area off-screen before copying it out. The
 * picture and the credits are prepared by the first paint, because laying out text needs a device
 * context. Until then a tick only causes a repaint.
 */
#include "frontend/dialogs/AboutBox.h"

#include "frontend/FrontEndResources.h"
#include "frontend/dialogs/FGAboutBox.h"
#include "frontend/dialogs/SimpleText.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"

namespace {

// The about template of the front end's resources, registered first.
const platform::DialogTemplate& EditorAboutTemplate()
{
    platform::RegisterResourceModule(&FrontEndResources());
    // Static because the function returns a reference: this empty template stands in when the
    // lookup finds nothing.
    static const platform::DialogTemplate none{};
    const platform::DialogTemplate* found = platform::FindDialogTemplate(FGAboutBox::kTemplate);
    return found ? *found : none;
}

// Where the client area starts in the window.
constexpr platform::Point kEditorClientOrigin{platform::kFrameBorder, platform::kFrameBorder + platform::kCaptionHeight};

} // namespace

// The dialog has no window of its own to take timer messages: a hidden one
// does, and passes each tick on.
class AboutBoxTimer : public platform::Window {
public:
    explicit AboutBoxTimer(AboutBox& box) : platform::Window("AboutBoxTimer"), m_box(box) {}
    ~AboutBoxTimer() override
    {
        // Start may have failed before the window existed. The timer is killed first, while the
        // handle it belongs to is still valid.
        if (IsCreated()) {
            platform::KillTimer(Handle(), AboutBox::kTimer);
            platform::DestroyWindow(*this);
        }
    }
    bool Start()
    {
        // Both steps must succeed. If only the timer fails, the caller drops this object and the
        // destructor removes the window.
        return platform::CreateWindowEx(*this, 0, "", platform::styles::WS_POPUP, {}, nullptr, 0) &&
               platform::SetTimer(Handle(), AboutBox::kTimer, AboutBox::kPeriod) != 0;
    }
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        if (message == platform::msg::Timer && wParam == AboutBox::kTimer) {
            m_box.OnTimer();
            return 0;
        }
        return platform::Window::WindowProc(message, wParam, lParam);
    }

private:
    AboutBox& m_box;
};

AboutBox::AboutBox(std::string heading, std::string second)
    : platform::TemplateDialogWindow(EditorAboutTemplate()), m_heading(std::move(heading)), m_second(std::move(second))
{
}

// Defaulted here, where AboutBoxTimer and SimpleText are complete types, as unique_ptr needs for
// deleting them. The timer is the last member, so it goes first, while the box it refers to still
// has its other members.
AboutBox::~AboutBox() = default;

bool AboutBox::OnInitDialog()
{
    // the editors have no web pages to offer
    Dialog().ShowItem(1854, false);
    Dialog().ShowItem(1857, false);
    // The about box works without a timer too: the credits then stand still.
    m_timer = std::make_unique<AboutBoxTimer>(*this);
    if (!m_timer->Start())
        m_timer.reset();
    return true;
}

void AboutBox::OnTimer()
{
    if (m_credits)
        m_credits->Step();
    Repaint();
}

void AboutBox::Paint(platform::DeviceContext& dc)
{
    platform::TemplateDialogWindow::Paint(dc);
    const platform::Size client = Dialog().ClientSize();
    // A width of 0 marks the picture as not loaded yet. The check keeps the panel from being
    // halved again at each paint, and a failed load is tried again at the next one.
    if (m_background.Width() == 0 && platform::LoadBitmapResource(FGAboutBox::kBackgroundBitmap, m_background)) {
        const platform::Rect panel = kPanel.Intersect({0, 0, m_background.Width(), m_background.Height()});
        for (std::int32_t y = panel.top; y < panel.bottom; ++y)
            for (std::int32_t x = panel.left; x < panel.right; ++x) {
                // Integer halving of each channel: (200, 101, 50) becomes (100, 50, 25).
                const platform::Color c = m_background.GetColor(x, y);
                m_background.SetColor(x, y,
                                      platform::RGB(platform::GetRValue(c) / 2, platform::GetGValue(c) / 2,
                                                    platform::GetBValue(c) / 2));
            }
        platform::DeviceContext outline(m_background);
        outline.FrameRect(kPanel, 0x000000);
    }
    // off-screen: the picture, the credits over it, then the dialog's controls
    m_client = platform::Image(client.cx, client.cy, 0);
    platform::DeviceContext buffer(m_client);
    if (m_background.Width() > 0)
        buffer.BitBlt(0, 0, client.cx, client.cy, m_background, 0, 0, platform::RasterOp::Copy);
    platform::LogFont font;
    font.height = 8;
    font.weight = 400;
    font.faceName = "MS Sans Serif";
    // Selected before Layout and Draw, because credit lines without a font of their own are
    // measured and drawn with the context's font.
    buffer.SelectFont(font);
    if (!m_credits) {
        m_credits = std::make_unique<SimpleText>();
        m_credits->Build(m_heading, m_second);
        m_credits->Layout(buffer, kPanel.Inflate(-1, -1));
    }
    m_credits->Draw(buffer);
    Dialog().PaintControls(buffer);
    // The target context starts at the window's corner, so the copy is shifted past the border and
    // the caption.
    dc.BitBlt(kEditorClientOrigin.x, kEditorClientOrigin.y, client.cx, client.cy, m_client, 0, 0,
              platform::RasterOp::Copy);
}
