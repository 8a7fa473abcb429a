#pragma once
// The lobby of a network game: both players see each other, chat and their
// sides; the host chooses the file and the options both see, and starts the
// game once the server finds everything ready. It is a view of the client's
// notifications and a remote control of the client (and, on the host, of the
// server). While it is open its hidden window wakes the user-interface thread
// for the network's events.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/ZRObserver.h"
#include "ksui/controls/KSTextFieldControl.h"
#include "platform/window.h"
#include "scenario/model/DialogParent.h"
#include "session/game/GNGameSettings.h"
#include "session/game/ScenarioSetupDialog.h"

class GNClient;
class GNMasterNetwork;
class GNMultiPlayerNetwork;
class GNUpdatePlayerMessage;

// Set while the game starts; the chat field then takes no key.
bool IsGameStarting();
void SetGameStarting(bool starting);

// The chat input: Enter sends the line to every user and starts a new one.
class ChatEditControl : public KSTextFieldControl {
public:
    static constexpr int32_t kAllUsers = -2;

    void SetClient(GNClient* client) { m_client = client; }
    void OnKey(int key) override;

private:
    GNClient* m_client = nullptr;
};

// The lobby's wake-up window: message 515 has the event queue deliver its
// events; its destruction gives the wake-up back to the previous target.
class NetEventWindow : public platform::Window {
public:
    static constexpr const char* kClassName = "netevents";
    static constexpr int kControlId = 0xFFFF;

    NetEventWindow();
    ~NetEventWindow() override;
    // A hidden child of the parent, from now on the queue's wake-up target.
    bool Create(platform::Window& parent);
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void GiveBackWakeUp();
    bool m_pushed = false;
};

class MultiplayerGameSetupDialog : public ScenarioSetupDialog, public DialogParent, public ZRObserver {
public:
    static constexpr std::uint32_t kTemplateId = 1985;
    static constexpr std::uint32_t kBeginGame = 1532;
    static constexpr std::uint32_t kChooseScenario = 1518;
    static constexpr std::uint32_t kChooseSavedGame = 1520;
    static constexpr std::uint32_t kLocalName = 1515;
    static constexpr std::uint32_t kLocalSide = 1519;
    static constexpr std::uint32_t kOpponentName = 1550;
    static constexpr std::uint32_t kOpponentSide = 1522;
    static constexpr std::uint32_t kLog = 1524;
    // The latest lines the log keeps.
    static constexpr size_t kMaxLogLines = 200;
    static constexpr std::uint32_t kChat = 1526;
    static constexpr std::uint32_t kReadiness = 1590;
    static constexpr std::uint32_t kAddressHeading = 1511;
    static constexpr std::uint32_t kAddressList = 1552;
    static constexpr std::uint32_t kCopyAddress = 1553;
    static constexpr std::uint32_t kPublicAddressNote = 6698;

    static constexpr const char* kReadyText = "Ready to start!";
    static constexpr const char* kDisconnectedText = "You were disconnected from the server";
    static constexpr const char* kLoggedOnText = " has just logged on";
    static constexpr const char* kGoneText = " has disconnected";
    static constexpr const char* kOneAddressText = "Your IP address is:";
    static constexpr const char* kAddressesText = "Your IP addresses are:";

    MultiplayerGameSetupDialog(GNMultiPlayerNetwork& network, platform::Window* parent);
    ~MultiplayerGameSetupDialog() override;

    void OnInitDialog() override;
    void ReceiveNotification(int code, KSControl* sender) override;
    bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override;
    void OnOptionsChanged() override;
    void Update(int code, void* argument) override;
    void AfterDestroyed() override;

    void ShowUserLoggedOn(int32_t userId, const std::string& name);
    void ShowUserGone(int32_t userId, const std::string& name);
    void ShowPlayerUpdate(const GNUpdatePlayerMessage& message);
    void RefreshReadiness();

    const GNPlayerSettings& GetOwnPlayer() const { return m_ownPlayer; }
    int32_t GetOpponentUserId() const { return m_opponentUserId; }

    // The machine's IPv4 addresses an opponent could reach, loopback left out.
    static std::vector<std::string> ReachableAddresses();

private:
    GNMasterNetwork* Host() const;
    void AppendToLog(const std::string& line);
    void Show(std::uint32_t id, bool show);
    void Enable(std::uint32_t id, bool enable);
    void FillAddresses();
    void ChooseFile(bool savedGame);
    void Close(bool ok);
    void StopObserving();

    GNMultiPlayerNetwork& m_network;
    std::unique_ptr<NetEventWindow> m_eventWindow;
    GNPlayerSettings m_ownPlayer;
    int32_t m_opponentUserId = -1;
    size_t m_logLines = 0;
    bool m_observing = false;
    bool m_closing = false;
};
