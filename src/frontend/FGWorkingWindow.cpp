/*
 * Shows the program's one please-wait dialog and builds the resource module that describes it,
 * together with the About box, the end-game menu and their pictures. Show, SetTitleAndText and
 * SetStatus go through Dialog, which makes the dialog on demand, and then through ShowNow, which
 * paints it without waiting for the message loop. Hide closes the dialog, and AfterDestroyed
 * clears the shared pointer and deletes the object. FrontEndResources builds the module at its
 * first call and returns the same one from then on.
 */
#include "frontend/FGWorkingWindow.h"

#include "frontend/FGAboutBox.h"
#include "frontend/FGGameDialogs.h"
#include "frontend/datawindows/DataWindowResources.h"
#include "foundation/base/ZRApplication.h"
#include "ksui/frame/KSControl.h"
#include "ksui/frame/KSWindowHook.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/resources.h"

namespace {

// Main thread only; null while no dialog exists. A plain pointer, so that it is
// set before and still valid after the program-wide objects that use it.
FGWorkingWindowDialog* dialog = nullptr;

// A river valley in late spring: a blue sky over green hills and fields, a
// river winding through them.
void DrawAboutBackground(platform::Image& image)
{
    const std::int32_t w = image.Width();
    const std::int32_t h = image.Height();
    // An image 768 rows high has its horizon at row 307. Over the sky t runs from 0 to 59, so its
    // last row is RGB(169, 209, 239) and no channel passes 255.
    const std::int32_t horizon = h * 2 / 5;
    for (std::int32_t y = 0; y < horizon; ++y) {
        const int t = y * 60 / horizon;
        image.Fill({0, y, w, y + 1}, platform::RGB(110 + t, 150 + t, 210 + t / 2));
    }
    for (std::int32_t y = horizon; y < h; ++y) {
        const int t = (y - horizon) * 50 / (h - horizon);
        image.Fill({0, y, w, y + 1}, platform::RGB(96 - t, 140 - t, 70 - t / 2));
    }
    // a triangle wave: 0 up to half and back over each period
    auto wave = [](std::int32_t v, std::int32_t period) {
        // With period 340, v = 100 gives 100, v = 170 gives the peak of 170 and v = 200 is back at
        // 140.
        const std::int32_t m = v % period;
        return m < period / 2 ? m : period - m;
    };
    for (std::int32_t x = 0; x < w; ++x) {
        // The hills stand at least 12 and at most 69 pixels above the horizon. At x = 0 the first
        // wave gives 0 and the second 60 / 5 = 12, so the top is 24 above it.
        const std::int32_t top = horizon - 12 - wave(x, 340) / 4 - wave(x + 90, 150) / 5;
        image.Fill({x, top, x + 1, horizon + 2}, platform::RGB(70, 104, 62));
    }
    for (std::int32_t y = horizon + 2; y < h; ++y) {
        const std::int32_t depth = y - horizon;
        // The river drifts to the right and widens towards the viewer. In a 1024 by 768 image it
        // covers columns 479 to 482 at depth 2 and 629 to 696 at depth 460.
        const std::int32_t centre = w / 2 + depth / 3 + wave(depth, 260) / 2 - 32;
        const std::int32_t half = 2 + depth / 14;
        image.Fill({centre - half, y, centre + half, y + 1}, platform::RGB(90, 130, 170));
    }
}

// A head and shoulders on a plain ground.
void DrawCreditsPortrait(platform::Image& image)
{
    image.Fill(platform::RGB(90, 90, 100));
    image.Fill({16, 6, 32, 24}, platform::RGB(200, 170, 140));
    image.Fill({6, 28, 42, 48}, platform::RGB(60, 70, 50));
}

platform::ResourceModule MakeFrontEndResources()
{
    using namespace platform::styles;
    platform::ResourceModule m;
    m.name = "frontend";
    platform::DialogTemplate working;
    working.id = FGWorkingWindow::kDialogId;
    working.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE | DS_SETFONT;
    working.exStyle = WS_EX_TOOLWINDOW;
    working.caption = "Halberd";
    working.box = {0, 0, 174, 42};
    working.fontName = "Microsoft Sans Serif";
    working.pointSize = 8;
    working.items.push_back({"STATIC", "Please wait", FGWorkingWindow::kTextControl, WS_CHILD | WS_VISIBLE | SS_CENTER,
                             0, {1, 3, 1 + 165, 3 + 17}});
    working.items.push_back({"STATIC", "Working...", FGWorkingWindow::kStatusControl, WS_CHILD | SS_CENTER | SS_SUNKEN,
                             0, {4, 24, 4 + 165, 24 + 14}});
    m.dialogs.emplace(working.id, working);

    platform::DialogTemplate about;
    about.id = FGAboutBox::kTemplate;
    about.style = WS_POPUP | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    about.caption = "About Halberd";
    about.box = {0, 0, 683, 473}; // 1024 x 768 pixels
    about.fontName = "Microsoft Sans Serif";
    about.pointSize = 8;
    about.items.push_back({"BUTTON", "OK", platform::IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                           {620, 450, 620 + 50, 450 + 14}});
    about.items.push_back({"BUTTON", "", 1851, WS_CHILD | BS_PUSHBUTTON, 0, {230, 450, 230 + 100, 450 + 12}});
    m.dialogs.emplace(about.id, about);
    platform::DialogTemplate menu;
    menu.id = FGEndGameConfirmationDialog::kTemplate;
    menu.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    menu.caption = "End Game";
    menu.box = {0, 0, 123, 156};
    menu.fontName = "MS Sans Serif";
    menu.pointSize = 8;
    menu.items.push_back({"STATIC", "Are you sure you want to end the current game?", -1,
                          WS_CHILD | WS_VISIBLE | SS_LEFT, 0, {7, 7, 7 + 109, 7 + 18}});
    const struct {
        const char* text;
        int id;
        platform::Rect box;
    } buttons[] = {{"Return to Game", platform::IDCANCEL, {7, 29, 7 + 109, 29 + 17}},
                   {"Leave Game", static_cast<int>(FGEndGameConfirmationDialog::kLeaveButton), {7, 54, 7 + 109, 54 + 17}},
                   {"Load Game", static_cast<int>(FGEndGameConfirmationDialog::kLoadButton), {9, 79, 9 + 108, 79 + 17}},
                   {"Save Game", static_cast<int>(FGEndGameConfirmationDialog::kSaveButton), {7, 102, 7 + 109, 102 + 17}},
                   {"Quit Halberd", static_cast<int>(FGEndGameConfirmationDialog::kQuitButton),
                    {7, 128, 7 + 109, 128 + 17}}};
    // The default style goes to the IDCANCEL entry, which makes Return to Game the default button
    // and not one of the ways out.
    for (const auto& b : buttons)
        menu.items.push_back({"BUTTON", b.text, b.id,
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                  (b.id == platform::IDCANCEL ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                              0, b.box});
    m.dialogs.emplace(menu.id, menu);
    m.bitmaps[FGAboutBox::kBackgroundBitmap] = {1024, 768, 24, DrawAboutBackground};
    m.namedBitmaps["CREDITS_PORTRAIT"] = {48, 48, 24, DrawCreditsPortrait};
    datawindows::AddDataWindowResources(m);
    return m;
}

// The template's style is visible: the window shows as soon as it is made.
FGWorkingWindowDialog& Dialog()
{
    if (!dialog) {
        auto* made = new FGWorkingWindowDialog();
        // Set before Create, so that a call to Dialog or GetDialog while the window is being made
        // finds this object and does not start a second one.
        dialog = made;
        if (!made->Create(FGWorkingWindow::kDialogId, ZRApplication::GetMainWindow())) {
            dialog = nullptr;
            delete made;
            // The callers need a valid reference even when no window could be made. They get a
            // shared dialog that was never created, and the next call tries again because the
            // pointer is null.
            static FGWorkingWindowDialog none;
            return none;
        }
    }
    return *dialog;
}

// The work it reports on holds the thread: the window is drawn and shown now.
void ShowNow(FGWorkingWindowDialog& d)
{
    if (d.GetHost() && d.GetHost()->IsCreated()) {
        // the caption too: the title may have changed
        if (KSWindowHook* hook = d.GetWindowHook())
            hook->InvalidateComplete();
        // UpdateWindow paints at once; presenting comes after it, so that the new picture is what
        // reaches the screen.
        platform::UpdateWindow(*d.GetHost());
        platform::PresentSdlDesktop();
    }
}

} // namespace

const platform::ResourceModule& FrontEndResources()
{
    static const platform::ResourceModule module = MakeFrontEndResources();
    return module;
}

void FGWorkingWindowDialog::OnInitDialog()
{
    EnableZoomAppearance(false);
    KSDialog::OnInitDialog();
}

void FGWorkingWindowDialog::AfterDestroyed()
{
    // The test keeps a dialog that is no longer the current one from clearing its successor's
    // pointer. Nothing may use the object after the delete.
    if (dialog == this)
        dialog = nullptr;
    delete this;
}

void FGWorkingWindowDialog::SetLine(std::uint32_t id, const std::string& text)
{
    if (KSControl* control = GetControl(id))
        control->SetControlText(text.c_str());
}

std::string FGWorkingWindowDialog::GetLine(std::uint32_t id)
{
    KSControl* control = GetControl(id);
    return control ? control->GetControlText() : std::string();
}

// Closes a dialog that is still open when the window object goes. Called from a destructor, Hide
// is this class's own version.
FGWorkingWindow::~FGWorkingWindow() { Hide(); }

FGWorkingWindowDialog* FGWorkingWindow::GetDialog() { return dialog; }

void FGWorkingWindow::Show() { ShowNow(Dialog()); }

void FGWorkingWindow::Hide()
{
    if (dialog)
        dialog->CloseOK();
}

void FGWorkingWindow::SetTitleAndText(const std::string& title, const std::string& text)
{
    // Both texts are set before the single ShowNow, so a dialog already on screen is not presented
    // with a new title over the old text.
    FGWorkingWindowDialog& d = Dialog();
    d.SetControlText(title.c_str());
    d.SetLine(kTextControl, text);
    ShowNow(d);
}

void FGWorkingWindow::SetStatus(const std::string& text)
{
    FGWorkingWindowDialog& d = Dialog();
    d.SetLine(kStatusControl, text);
    ShowNow(d);
}
