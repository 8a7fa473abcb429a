/*
 * Runs the name and address dialogs and hands back the player's name and a TCP object set up from
 * what was entered. The settings come from the application profile when a dialog opens and go back
 * to it on OK, so results are read only after DoModal returns true. On Cancel the caller's name
 * and pointer stay as they were.
 */
#include "session/game/MultiplayerConfigDialogs.h"

#include "foundation/base/ZRApplication.h"
#include "platform/Profile.h"
#include "session/net/Win32TCPIP.h"

MultiplayerHostConfigDialog::MultiplayerHostConfigDialog(int port, platform::Window* parent)
    : PlayerConfigDialog(kTemplateId, port, parent)
{
}

MultiplayerSlaveConfigDialog::MultiplayerSlaveConfigDialog(int port, std::string hostAddress,
                                                           platform::Window* parent)
    : PlayerConfigDialog(kTemplateId, port, parent), m_hostAddress(std::move(hostAddress))
{
}

bool MultiplayerSlaveConfigDialog::IsNameValid()
{
    // EvaluateOK in the base calls this override, so OK needs a valid name and a valid address
    // together.
    return PlayerConfigDialog::IsNameValid() && IsValidHostAddress(GetFieldText(kAddressField));
}

void MultiplayerSlaveConfigDialog::LoadSettings()
{
    PlayerConfigDialog::LoadSettings();
    // An address passed in by the caller wins; the profile, and after it the default, count only
    // when that is empty.
    if (m_hostAddress.empty())
        m_hostAddress = platform::GetApplicationProfile().GetString(kSection, kAddressKey, kDefaultAddress);
    SetFieldText(kAddressField, m_hostAddress);
}

void MultiplayerSlaveConfigDialog::SaveSettings()
{
    PlayerConfigDialog::SaveSettings();
    // ConfigureJoin reads this trimmed copy after OK, so blanks typed around the address reach
    // neither the profile nor the connection.
    m_hostAddress = TrimBlanks(GetFieldText(kAddressField));
    platform::GetApplicationProfile().WriteString(kSection, kAddressKey, m_hostAddress);
}

void MultiplayerSlaveConfigDialog::OnFieldChanged(std::uint32_t id)
{
    if (id == kAddressField)
        EvaluateOK();
    else
        PlayerConfigDialog::OnFieldChanged(id);
}

bool ConfigureHost(int port, std::string& playerName, std::unique_ptr<NetServerListener>& listener)
{
    MultiplayerHostConfigDialog dialog(port, ZRApplication::GetMainWindow());
    if (!dialog.DoModal())
        return false;
    playerName = dialog.GetPlayerName();
    auto tcp = std::make_unique<Win32TCPIPListener>();
    tcp->SetPort(port);
    listener = std::move(tcp);
    return true;
}

bool ConfigureJoin(int port, const std::string& hostAddress, std::string& playerName,
                   std::unique_ptr<NetClientRemoteConnection>& connection)
{
    MultiplayerSlaveConfigDialog dialog(port, hostAddress, ZRApplication::GetMainWindow());
    if (!dialog.DoModal())
        return false;
    playerName = dialog.GetPlayerName();
    auto tcp = std::make_unique<Win32TCPIPClientConnection>();
    tcp->SetAddress(dialog.GetHostAddress(), port);
    connection = std::move(tcp);
    return true;
}
