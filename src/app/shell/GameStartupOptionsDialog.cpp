/*
 * Settles the screen resolution and stores it in the profile. DoModal takes a command-line
 * resolution as it stands; without one, OnInitDialog builds the window, walks the display's modes
 * and enables the radio button of each mode found in the table. A click travels from the window's
 * OnCommand to OnChoice, which sets the width and height that DoModal writes after OK. A width of
 * -1 means that nothing is chosen yet, and 0 by 0 means the current screen's own size.
 */
#include "app/shell/GameStartupOptionsDialog.h"

#include "app/shell/GameCommandLineOptionProcessor.h"
#include "app/shell/GameResources.h"
#include "app/testing/TestRunHarness.h"
#include "foundation/base/ZRApplication.h"
#include "platform/Profile.h"
#include "platform/dialog_window.h"
#include "platform/dialogs.h"
#include "platform/display.h"

// Visit finds a row by its mode and passes on its index, while OnChoice finds one by its
// radioButton. The control ids follow no order, so each must stay in the row of its mode.
const StartupVideoMode StartupVideoModes[kStartupVideoModeCount] = {
    {1024, 768, 16, 1165},  {1152, 864, 16, 1164},  {1280, 1024, 16, 1169}, {1600, 1200, 16, 6777},
    {1280, 800, 16, 6776},  {1440, 900, 16, 6392},  {1680, 1050, 16, 6778}, {1920, 1200, 16, 6775},
    {2560, 1600, 16, 6779}, {1366, 768, 16, 6780},  {1600, 900, 16, 6781},  {1920, 1080, 16, 6782},
    {2560, 1440, 16, 6783}};

// All three values must match: 1920 x 1080 at 16 bits is row 11 and leads to control 6782, but the
// same size at 32 bits matches no row.
bool StartupOptionsVideoModeVisitor::Visit(const platform::DisplayMode& mode)
{
    for (int i = 0; i < kStartupVideoModeCount; ++i) {
        const StartupVideoMode& row = StartupVideoModes[i];
        if (row.width == mode.width && row.height == mode.height && row.bitsPerPixel == mode.bitsPerPixel) {
            OnModeFound(i);
            break;
        }
    }
    // True asks for the next mode; false would end EnumerateDisplayModes and leave later modes'
    // buttons as they were.
    return true;
}

void EnumerateDisplayModes(VideoModeVisitor& visitor)
{
    for (const platform::DisplayMode& mode : platform::ListDisplayModes())
        if (!visitor.Visit(mode))
            return;
}

class GameStartupOptionsDialog::Window : public platform::TemplateDialogWindow {
public:
    Window(GameStartupOptionsDialog& owner, const platform::DialogTemplate& t)
        : platform::TemplateDialogWindow(t), m_owner(owner)
    {
    }

protected:
    void OnCommand(int id) override
    {
        // An OK that arrives while its button is disabled is dropped here, so the dialog can't
        // close without a choice.
        if (id == platform::IDOK && !Dialog().IsItemEnabled(platform::IDOK))
            return;
        if (id == platform::IDOK || id == platform::IDCANCEL) {
            platform::TemplateDialogWindow::OnCommand(id);
            return;
        }
        m_owner.OnChoice(id);
        Repaint();
    }

private:
    GameStartupOptionsDialog& m_owner;
};

void StartupOptionsVideoModeEnabler::OnModeFound(int index)
{
    if (platform::TemplateDialogWindow* window = m_dialog.GetWindow())
        window->Dialog().EnableItem(StartupVideoModes[index].radioButton, true);
}

// Both are defined here, where Window is a complete type, because the unique_ptr must be able to
// delete it.
GameStartupOptionsDialog::GameStartupOptionsDialog() = default;
GameStartupOptionsDialog::~GameStartupOptionsDialog() = default;

platform::TemplateDialogWindow* GameStartupOptionsDialog::GetWindow() const { return m_window.get(); }

void GameStartupOptionsDialog::OnInitDialog()
{
    if (!m_window) {
        const platform::DialogTemplate* t = platform::FindDialogTemplate(kDialogId);
        if (!t)
            return;
        m_window = std::make_unique<Window>(*this, *t);
    }
    StartupOptionsVideoModeEnabler enabler(*this);
    EnumerateDisplayModes(enabler);
    platform::TemplateDialog& dialog = m_window->Dialog();
    dialog.ShowItem(kMatchCurrent, true);
    dialog.CheckRadioButton(kMatchCurrent);
    // Sets 0 by 0, which counts as a choice, so OK is enabled before any click.
    OnChoice(kMatchCurrent);
    std::string text;
    if (dialog.GetItemText(kText, text)) {
        const std::string name =
            ZRApplication::GetApplication() ? ZRApplication::GetApplication()->GetApplicationName() : "Halberd";
        // The search goes on behind the inserted name, so a name that itself holds "%game%" can't
        // make the loop endless. The 6 is the length of the placeholder.
        for (size_t at = text.find("%game%"); at != std::string::npos; at = text.find("%game%", at + name.size()))
            text.replace(at, 6, name);
        dialog.SetItemText(kText, text);
    }
    UpdateOkButton();
}

void GameStartupOptionsDialog::OnChoice(int id)
{
    if (id == kMatchCurrent) {
        m_width = 0;
        m_height = 0;
    } else {
        for (const StartupVideoMode& row : StartupVideoModes)
            if (row.radioButton == id) {
                m_width = row.width;
                m_height = row.height;
            }
    }
    UpdateOkButton();
}

void GameStartupOptionsDialog::UpdateOkButton()
{
    if (m_window)
        m_window->Dialog().EnableItem(platform::IDOK, m_width != -1);
}

bool GameStartupOptionsDialog::DoModal()
{
    const ScreenResolution& given = CommandLineResolution();
    bool ok = true;
    if (given.width != -1) {
        m_width = given.width;
        m_height = given.height;
    } else {
        OnInitDialog();
        // Nothing can show the dialog, or a test run answers it: its first state.
        const bool shown = m_window && platform::GetDialogDisplay() != platform::DialogDisplay::Console &&
                           !TestRunHarness::GetInstance().IsTestRunActive();
        if (shown)
            ok = m_window->DoModal() == platform::IDOK;
    }
    // Cancel leaves the stored resolution untouched.
    if (!ok)
        return false;
    platform::Profile& profile = platform::GetApplicationProfile();
    profile.WriteInt("Video", "ScreenWidth", m_width);
    profile.WriteInt("Video", "ScreenHeight", m_height);
    return true;
}
