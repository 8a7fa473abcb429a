#include "app/shell/GameStartupOptionsDialog.h"

#include "app/shell/GameCommandLineOptionProcessor.h"
#include "platform/Profile.h"

bool GameStartupOptionsDialog::DoModal()
{
    const ScreenResolution& given = CommandLineResolution();
    if (given.width != -1) {
        m_width = given.width;
        m_height = given.height;
    } else {
        // The dialog's first state: the current screen resolution is kept.
        m_width = 0;
        m_height = 0;
    }
    platform::Profile& profile = platform::GetApplicationProfile();
    profile.WriteInt("Video", "ScreenWidth", m_width);
    profile.WriteInt("Video", "ScreenHeight", m_height);
    return true;
}
