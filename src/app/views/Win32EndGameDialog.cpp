/*
 * Shows the result of a game: both sides' figures, a message, a picture and a stamp that a timer
 * reveals with a sound. CreateReplacementControl supplies the text and image controls, then
 * OnInitDialog fills in the texts, stacks the variable parts through LayOut and starts the timer.
 * Pictures and stamps live in static slots shared by all dialogs, and the controls get plain
 * pointers to them, so ReleasePictures must not run while a dialog still shows them.
 */
#include "app/views/Win32EndGameDialog.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/shell/GameResources.h"
#include "display/animation/FPAnimation.h"
#include "display/media/MaskedImage.h"
#include "ksui/frame/KSWindow.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "scenario/model/ScenScenario.h"

namespace {

constexpr platform::Color kWhite = 0xFFFFFF;
// The top left corner of the background bitmap in the dialog. DrawBackground adds it to place the
// bitmap and subtracts it to get back to bitmap coordinates.
constexpr platform::Point kBackgroundAt{18, 35};

std::array<std::unique_ptr<MaskedImage>, 2>& Pictures()
{
    static std::array<std::unique_ptr<MaskedImage>, 2> pictures;
    return pictures;
}

// One slot for each victory level from 0 to 4, empty until GetStamp first needs it.
std::array<std::unique_ptr<MaskedImage>, 5>& Stamps()
{
    static std::array<std::unique_ptr<MaskedImage>, 5> stamps;
    return stamps;
}

// A picture path from a data file: read only below the program folder, as a
// relative path that does not climb out of it.
std::optional<std::string> DataPicture(const std::string& path)
{
    // An empty path, a leading separator or a colon anywhere is refused, so neither \art\end.bmp
    // nor C:end.bmp reaches the lookup.
    if (path.empty() || platform::IsPathSeparator(path.front()) || path.find(':') != std::string::npos)
        return std::nullopt;
    return platform::FindCaseInsensitive(platform::ProgramFolder(), path);
}

// A negative height, such as the dialog's -24, asks Windows for that character height rather than
// a cell height.
platform::LogFont Font(const char* face, int32_t height, int32_t weight)
{
    platform::LogFont font;
    font.faceName = face;
    font.height = height;
    font.weight = weight;
    return font;
}

// The control keeps the pointer and not a copy of the font, so the font must outlive it; the
// dialog passes its own members. Null means the base control's font.
KSCustomStaticTextControl* Text(const platform::LogFont* font, platform::Color colour)
{
    auto* control = new KSCustomStaticTextControl();
    control->SetFont(font);
    control->SetTextColour(colour);
    return control;
}

} // namespace

// ------------------------------------------------------------------ controls

void MaskedImageControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    KSControl::ReplaceControl(parent, control);
    // The control keeps its place but takes the picture's size: at 10, 20 a 200 by 100 picture
    // gives 10, 20, 210, 120. Without an image the size from the template stays.
    if (m_image) {
        const platform::Rect at = GetControlRect();
        const BetterBitmap& picture = m_image->GetImage();
        SetControlRect({at.left, at.top, at.left + picture.Width(), at.top + picture.Height()});
    }
}

void MaskedImageControl::Draw(platform::DeviceContext& dc)
{
    if (!m_image)
        return;
    const BetterBitmap& picture = m_image->GetImage();
    MaskedImageDC(*m_image).DrawMasked({0, 0, picture.Width(), picture.Height()}, &dc, 0, 0);
}

void KSCustomStaticTextControl::SetFont(const platform::LogFont* font)
{
    m_font = font;
    Invalidate();
}

void KSCustomStaticTextControl::SetTextColour(platform::Color colour)
{
    m_colour = colour;
    Invalidate();
}

void KSCustomStaticTextControl::Draw(platform::DeviceContext& dc)
{
    if (!m_font) {
        KSStaticTextControl::Draw(dc);
        return;
    }
    // The previous font is put back so that later drawing through the same device context is not
    // changed.
    const platform::LogFont previous = dc.SelectFont(*m_font);
    KSStaticTextControl::Draw(dc);
    dc.SelectFont(previous);
}

// The child window lacks the visible style and serves only to receive timer messages. Answers
// false when the dialog has no window or the creation fails.
bool KSTimer::Create(Win32EndGameDialog* dialog)
{
    m_dialog = dialog;
    platform::Window* host = dialog->GetWindow();
    return host && platform::CreateWindowEx(*this, 0, "", platform::styles::WS_CHILD, {}, host, 0xFFFF);
}

platform::LResult KSTimer::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Timer && m_dialog) {
        m_dialog->OnTimer(static_cast<std::uint32_t>(wParam));
        return 0;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}

// -------------------------------------------------------------------- dialog

Win32EndGameDialog::Win32EndGameDialog(const std::string& gameName, const std::string& message,
                                       const std::string& titleBlock, const std::string& details,
                                       const std::string& picturePath, const std::string& fallbackPicturePath,
                                       int pictureIndex, int victoryLevel, const SideEndGameSummary& side1,
                                       const SideEndGameSummary& side2, platform::Window* parent)
    : KSDialog(game_resources::kEndGameDialog, parent), m_gameName(gameName), m_message(message),
      m_titleBlock(titleBlock), m_details(details), m_picturePath(picturePath),
      m_fallbackPicturePath(fallbackPicturePath), m_largeFont(Font("Arial", -24, 700)),
      m_mediumFont(Font("Arial", -16, 700)), m_smallFont(Font("Courier New", -11, 400)),
      m_pictureIndex(pictureIndex == 1 ? 1 : 0), m_victoryLevel(victoryLevel), m_side1(side1), m_side2(side2)
{
    RegisterGameResources();
}

Win32EndGameDialog::~Win32EndGameDialog()
{
    if (m_timer) {
        // The window goes before the object that handles its messages. A timer whose creation
        // failed has no window to destroy.
        if (m_timer->IsCreated())
            platform::DestroyWindow(*m_timer);
        delete m_timer;
    }
}

std::string Win32EndGameDialog::FormatVictoryPoints(int32_t points)
{
    char text[48];
    // Only exactly 1 takes the singular, so 0 gives "0 victory points". The longest 32-bit number
    // still fits the buffer.
    std::snprintf(text, sizeof text, "%d victory point%s", static_cast<int>(points), points == 1 ? "" : "s");
    return text;
}

MaskedImage* Win32EndGameDialog::GetPicture(int index, const std::string& path, const std::string& fallbackPath)
{
    // Any index but 1 uses slot 0. Once a slot is filled the paths are no longer looked at, until
    // ReleasePictures empties it.
    std::unique_ptr<MaskedImage>& slot = Pictures()[index == 1 ? 1 : 0];
    if (!slot) {
        std::optional<std::string> file = DataPicture(path);
        // The fallback is tried only when the first path gives no file, not when a found file
        // turns out to hold no usable image.
        if (!file)
            file = DataPicture(fallbackPath);
        if (!file)
            return nullptr;
        slot = std::make_unique<MaskedImage>(*file, kWhite);
    }
    // An image without width stays in its slot but is reported as null, so it is not loaded again
    // and the control draws nothing.
    return slot->GetImage().Width() > 0 ? slot.get() : nullptr;
}

MaskedImage* Win32EndGameDialog::GetStamp(int victoryLevel)
{
    // This range also keeps both array accesses below within bounds.
    if (victoryLevel < 0 || victoryLevel > 4)
        return nullptr;
    RegisterGameResources();
    std::unique_ptr<MaskedImage>& slot = Stamps()[victoryLevel];
    if (!slot)
        slot = std::make_unique<MaskedImage>(game_resources::kStampBitmaps[victoryLevel], kWhite);
    return slot.get();
}

// The slots stay and only their images go, so the next request loads them afresh. Pointers handed
// out earlier are no longer valid.
void Win32EndGameDialog::ReleasePictures()
{
    for (auto& picture : Pictures())
        picture.reset();
    for (auto& stamp : Stamps())
        stamp.reset();
}

bool Win32EndGameDialog::CreateReplacementControl(std::uint32_t id, KSControl** replacement)
{
    switch (id) {
    case 1457: {
        auto* picture = new MaskedImageControl();
        picture->SetImage(GetPicture(m_pictureIndex, m_picturePath, m_fallbackPicturePath));
        // Kept beside the returned pointer because LayOut moves this control later; m_stamp is
        // kept likewise for OnTimer.
        m_picture = picture;
        *replacement = picture;
        return true;
    }
    case 1460: {
        auto* stamp = new MaskedImageControl();
        stamp->SetImage(GetStamp(m_victoryLevel));
        m_stamp = stamp;
        *replacement = stamp;
        return true;
    }
    case 1484:
    case 1485:
        *replacement = Text(&m_largeFont, 0xE0FFFF);
        return true;
    case 1486:
    case 1487:
        *replacement = Text(&m_mediumFont, 0xC8E6E6);
        return true;
    // These two differ from the base control only in colour, as a null font leaves the drawing to
    // it.
    case 1495:
    case 1494:
        *replacement = Text(nullptr, 0xC8E6E6);
        return true;
    // Date, message, title block and details. LayOut measures the message with this same small
    // font, so the two must change together.
    case 1435:
    case 1458:
    case 1459:
    case 1496:
        *replacement = Text(&m_smallFont, 0x404040);
        return true;
    default:
        return KSDialog::CreateReplacementControl(id, replacement);
    }
}

void Win32EndGameDialog::SetText(std::uint32_t id, const std::string& text)
{
    // An id without a control is passed over silently.
    if (KSControl* control = GetControl(id))
        control->SetControlText(text.c_str());
}

void Win32EndGameDialog::SetNumber(std::uint32_t id, int32_t value) { SetText(id, std::to_string(value)); }

void Win32EndGameDialog::OnInitDialog()
{
    KSDialog::OnInitDialog();
    // The library draws the caption from the dialog's own text.
    const std::string caption = "End Game: " + m_gameName;
    SetControlText(caption.c_str());
    if (platform::Window* window = GetWindow())
        window->SetText(caption);
    // Stays empty when there is no scenario, which blanks the date.
    std::string now;
    if (const ScenScenario* scenario = ScenScenario::Get())
        scenario->GetCurrentTime().GetDateTimeText(now);
    SetText(1435, now);
    SetText(1458, m_message);
    SetText(1459, m_titleBlock);
    SetText(1496, m_details);
    // The ids all have one type, so two swapped in a call would compile and show figures in the
    // wrong fields. Their order is name, result, points, men, AFVs, guns, fire, surrendered,
    // disbanded.
    const auto side = [&](const SideEndGameSummary& s, std::uint32_t name, std::uint32_t level, std::uint32_t points,
                          std::uint32_t men, std::uint32_t afvs, std::uint32_t guns, std::uint32_t fire,
                          std::uint32_t surrendered, std::uint32_t disbanded) {
        SetText(name, s.sideName);
        SetText(level, s.resultText);
        // The value is shown as a count of points, not as a percentage: 1 reads "1 victory point".
        SetText(points, FormatVictoryPoints(s.victoryPercent));
        SetNumber(men, s.menKilled);
        SetNumber(afvs, s.afvsDestroyed);
        SetNumber(guns, s.gunsDestroyed);
        SetNumber(fire, s.unitsDestroyedByFire);
        SetNumber(surrendered, s.unitsSurrendered);
        SetNumber(disbanded, s.unitsDisbanded);
    };
    side(m_side1, 1484, 1472, 1480, 1474, 1475, 1476, 1483, 1489, 2513);
    side(m_side2, 1485, 1473, 1481, 1477, 1478, 1479, 1491, 1493, 2514);
    LayOut();
    // A repeated initialisation reuses the timer window, and setting the same timer id again
    // restarts the delay.
    if (!m_timer) {
        m_timer = new KSTimer();
        m_timer->Create(this);
    }
    if (m_timer->IsCreated())
        platform::SetTimer(m_timer->Handle(), kStampTimer, kStampDelay);
}

void Win32EndGameDialog::LayOut()
{
    KSControl* message = GetControl(1458);
    if (!message)
        return;
    // The tiny image only provides a device context to measure with; DT_CALCRECT computes the
    // rectangle and draws nothing.
    platform::Image screen(1, 1);
    platform::DeviceContext dc(screen);
    dc.SelectFont(m_smallFont);
    platform::Rect measured = message->GetControlRect();
    // Word wrapping lets the rectangle's bottom follow the length of the text, and DT_NOPREFIX
    // keeps an ampersand from being taken as a shortcut mark.
    dc.DrawText(m_message, measured,
                platform::DT_NOPREFIX | platform::DT_CALCRECT | platform::DT_WORDBREAK);
    message->SetControlRect(measured);
    // Everything below hangs from this rectangle. A message ending at left 20, bottom 90 puts a
    // 200 by 100 picture at 20, 90, 220, 190 and the title block's top at 190. Without a picture
    // control the title block follows the message directly.
    platform::Rect below = measured;
    if (m_picture) {
        const platform::Rect at = m_picture->GetControlRect();
        m_picture->SetControlRect(
            {measured.left, measured.bottom, measured.left + at.Width(), measured.bottom + at.Height()});
        below = m_picture->GetControlRect();
    }
    if (KSControl* title = GetControl(1459)) {
        const platform::Rect at = title->GetControlRect();
        title->SetControlRect({below.left, below.bottom, below.left + at.Width(), below.bottom + at.Height()});
    }
}

void Win32EndGameDialog::OnTimer(std::uint32_t id)
{
    if (id != kStampTimer)
        return;
    // A Windows timer repeats until it is killed, so this makes the sound and the stamp come once.
    if (m_timer && m_timer->IsCreated())
        platform::KillTimer(m_timer->Handle(), kStampTimer);
    FPAnimation::GetInstance()->PlayWave("Sounds\\UI\\Stamp.wav");
    if (m_stamp)
        m_stamp->Show(true);
}

bool Win32EndGameDialog::IsStampShown() const { return m_stamp && m_stamp->IsVisible(); }

void Win32EndGameDialog::DrawBackground(platform::DeviceContext& dc, const platform::Rect& area)
{
    KSDialog::DrawBackground(dc, area);
    // Loaded once and kept for the program's life.
    static platform::Image loaded;
    static const bool present = platform::LoadBitmapResource(game_resources::kEndGameBackgroundBitmap, loaded);
    if (!present)
        return;
    const platform::Image* background = &loaded;
    const platform::Rect picture{kBackgroundAt.x, kBackgroundAt.y, kBackgroundAt.x + background->Width(),
                                 kBackgroundAt.y + background->Height()};
    // Only the part of the bitmap inside the area to redraw is copied. If that part starts at 50,
    // 60, the copy reads the bitmap from 32, 25.
    const platform::Rect part = picture.Intersect(area);
    if (part.IsEmpty())
        return;
    dc.BitBlt(part.left, part.top, part.Width(), part.Height(), *background, part.left - kBackgroundAt.x,
              part.top - kBackgroundAt.y, platform::RasterOp::Copy);
}
