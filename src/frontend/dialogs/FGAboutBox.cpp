/*
 * Shows the game's about box with credits scrolling over a picture. Initialising the dialog loads
 * and darkens the picture, puts the credits control inside the panel and starts a hidden child
 * window whose timer steps that control. Background drawing copies the matching part of the
 * picture for whichever control asks. The trigger is owned by the box and holds a plain pointer to
 * the credits control, so it is destroyed as soon as the dialog's window is gone.
 */
#include "frontend/dialogs/FGAboutBox.h"
#include "frontend/FrontEndResources.h"

#include "foundation/base/ZRApplication.h"
#include "frontend/dialogs/FGWorkingWindow.h"
#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "platform/dc.h"
#include "platform/message.h"
#include "platform/resources.h"

// ------------------------------------------------------------------ credits

FGScrollingCreditsControl::FGScrollingCreditsControl(std::string title, std::string subtitle)
    : m_title(std::move(title)), m_subtitle(std::move(subtitle))
{
}

void FGScrollingCreditsControl::Draw(platform::DeviceContext& dc)
{
    // Measuring needs a context, so the credits wait for the first draw. They are laid out once,
    // for the client rectangle of that moment.
    if (!m_credits) {
        m_credits = std::make_unique<SimpleText>();
        m_credits->Build(m_title, m_subtitle);
        m_credits->Layout(dc, GetClientRect());
    }
    m_credits->Draw(dc);
}

void FGScrollingCreditsControl::Step()
{
    if (m_credits)
        m_credits->Step();
    // Invalidates even when there are no credits yet; the draw that follows builds them.
    Invalidate();
}

bool FGAnimationTrigger::Create(platform::Window* over, FGScrollingCreditsControl* credits)
{
    m_credits = credits;
    // Without a parent window, or when creation fails, no timer is set and the credits stand
    // still.
    if (!over || !platform::CreateWindowEx(*this, 0, "", platform::styles::WS_CHILD, {}, over, 0xFFFF))
        return false;
    platform::SetTimer(Handle(), kTimer, kPeriod);
    return true;
}

platform::LResult FGAnimationTrigger::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                 platform::LParam lParam)
{
    if (message == platform::msg::Timer && wParam == kTimer) {
        if (m_credits)
            m_credits->Step();
        return 0;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}

// -------------------------------------------------------------------- dialog

namespace {
// Main thread only.
FGAboutBox* shown = nullptr;
} // namespace

FGAboutBox* FGAboutBox::GetShown() { return shown; }

FGAboutBox::FGAboutBox(std::string product, std::string edition, platform::Window* owner)
    : KSDialog(kTemplate, owner), m_product(std::move(product)), m_edition(std::move(edition))
{
    platform::RegisterResourceModule(&FrontEndResources());
}

FGAboutBox::~FGAboutBox() { DestroyTrigger(); }

void FGAboutBox::DestroyTrigger()
{
    // Reached from OnInitDialog, AfterDestroyed and the destructor. Clearing the pointer at the
    // end makes a repeated call do nothing.
    if (!m_trigger)
        return;
    // The window goes before the object that handles its messages. A trigger whose Create failed
    // has no window, only the object to delete.
    if (m_trigger->IsCreated())
        platform::DestroyWindow(*m_trigger);
    delete m_trigger;
    m_trigger = nullptr;
}

// Answers true with a new control in place of the template's own for the ids listed here, and
// leaves the other ids to the base class.
bool FGAboutBox::CreateReplacementControl(std::uint32_t id, KSControl** replacement)
{
    switch (id) {
    case 1851: {
        auto* link = new KSLinkButtonControl();
        link->SetColor(kLinkColour);
        *replacement = link;
        return true;
    }
    case 1852:
        *replacement = new KSStaticTextControl();
        return true;
    case 1853:
    case 1854:
    case 1856:
    case 1857: {
        // The web addresses are left empty: the link opens nothing.
        auto* link = new KSLinkButtonControl();
        link->SetURL("");
        *replacement = link;
        return true;
    }
    default:
        return KSDialog::CreateReplacementControl(id, replacement);
    }
}

bool FGAboutBox::LoadBackground(platform::Image& out)
{
    if (!platform::LoadBitmapResource(kBackgroundBitmap, out))
        return false;
    // Clipping to the picture keeps the pixel loops in range when the picture is smaller than the
    // panel.
    const platform::Rect panel = kPanel.Intersect({0, 0, out.Width(), out.Height()});
    for (std::int32_t y = panel.top; y < panel.bottom; ++y)
        for (std::int32_t x = panel.left; x < panel.right; ++x) {
            // Halving each channel keeps the hue but dims it: (255, 128, 64) becomes (127, 64,
            // 32).
            const platform::Color c = out.GetColor(x, y);
            out.SetColor(x, y,
                         platform::RGB(platform::GetRValue(c) / 2, platform::GetGValue(c) / 2,
                                       platform::GetBValue(c) / 2));
        }
    platform::DeviceContext dc(out);
    dc.FrameRect(kPanel, 0x000000);
    return true;
}

void FGAboutBox::OnInitDialog()
{
    KSDialog::OnInitDialog();
    // The result is remembered, because DrawBackground falls back to the base class's background
    // when there is no picture.
    m_hasBackground = LoadBackground(m_background);
    m_creditsControl = new FGScrollingCreditsControl(m_product, m_edition);
    // One pixel in from each edge, (7, 141) to (317, 635), so that the scrolling text leaves the
    // black outline alone.
    m_creditsControl->Create(kPanel.Inflate(-1, -1), this, "", 0);
    // Initialising again replaces the old trigger, so two timers never step the credits at once.
    DestroyTrigger();
    m_trigger = new FGAnimationTrigger();
    m_trigger->Create(GetWindow(), m_creditsControl);
    Invalidate();
}

void FGAboutBox::DrawBackground(platform::DeviceContext& dc, const platform::Rect& area)
{
    if (!m_hasBackground) {
        KSDialog::DrawBackground(dc, area);
        return;
    }
    // The area is in the coordinates of whichever control asks; the picture
    // stands at the dialog's client area.
    const platform::Point origin = dc.GetViewportOrigin();
    const platform::Point windowOrigin = dc.GetWindowOrigin();
    const platform::Rect client = GetClientRect();
    // A control whose viewport origin is (50, 200), with window origin and client corner at 0,
    // gives dx 50 and dy 200. Its area (0, 0, 100, 20) is then (50, 200, 150, 220) in the picture,
    // and the subtraction in BitBlt brings the target back to (0, 0).
    const std::int32_t dx = origin.x - windowOrigin.x - client.left;
    const std::int32_t dy = origin.y - windowOrigin.y - client.top;
    const platform::Rect inPicture = area.Offset(dx, dy);
    // Whatever lies outside the picture is not painted here.
    const platform::Rect part = inPicture.Intersect({0, 0, m_background.Width(), m_background.Height()});
    if (part.IsEmpty())
        return;
    dc.BitBlt(part.left - dx, part.top - dy, part.Width(), part.Height(), m_background, part.left, part.top,
              platform::RasterOp::Copy);
}

void FGAboutBox::AfterDestroyed()
{
    // The trigger goes before the base class finishes its own clean-up, so no tick can reach the
    // credits control after that.
    DestroyTrigger();
    KSDialog::AfterDestroyed();
}

void ShowGameAboutBox(const std::string& product, const std::string& edition)
{
    FGAboutBox box(product, edition, ZRApplication::GetMainWindow());
    FGAboutBox* const outer = shown;
    // Set before DoModal, so GetShown answers while the box runs, and put back afterwards, because
    // the box is a local that ends with this function. Restoring the earlier value rather than
    // null keeps a nested call from hiding the outer box.
    shown = &box;
    box.DoModal();
    shown = outer;
}
