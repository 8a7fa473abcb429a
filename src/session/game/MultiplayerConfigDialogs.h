#pragma once
// The first step of hosting or joining a network game: the player's name and,
// when joining, the host's address; then the TCP objects the session uses.
#include <memory>
#include <string>

#include "session/game/PlayerConfigDialog.h"

class NetClientRemoteConnection;
class NetServerListener;

class MultiplayerHostConfigDialog : public PlayerConfigDialog {
public:
    static constexpr std::uint32_t kTemplateId = 1986;
    MultiplayerHostConfigDialog(int port, platform::Window* parent);
};

class MultiplayerSlaveConfigDialog : public PlayerConfigDialog {
public:
    static constexpr std::uint32_t kTemplateId = 1987;
    static constexpr std::uint32_t kAddressField = 1551;
    static constexpr const char* kAddressKey = "RemoteHost";
    static constexpr const char* kDefaultAddress = "localhost";

    MultiplayerSlaveConfigDialog(int port, std::string hostAddress, platform::Window* parent);

    // The address after OK, trimmed.
    const std::string& GetHostAddress() const { return m_hostAddress; }

    bool IsNameValid() override;
    void LoadSettings() override;
    void SaveSettings() override;

protected:
    void OnFieldChanged(std::uint32_t id) override;

private:
    std::string m_hostAddress;
};

// Each runs its dialog modally over the main window; false on Cancel. On OK the
// name is copied out with a new TCP listener on the port, or a new TCP client
// connection for the dialog's address and the port.
bool ConfigureHost(int port, std::string& playerName, std::unique_ptr<NetServerListener>& listener);
bool ConfigureJoin(int port, const std::string& hostAddress, std::string& playerName,
                   std::unique_ptr<NetClientRemoteConnection>& connection);
