#pragma once
// A joining player's session of a network game with a host and port. Its
// connection is not made from here yet: Start answers false, so the caller
// goes back to the start window.
#include <cstdint>
#include <string>
#include <utility>

#include "session/game/GNNetwork.h"

class GNSlaveNetwork : public GNNetwork {
public:
    static GNSlaveNetwork* Create(int32_t port, const std::string& host) { return new GNSlaveNetwork(port, host); }
    GNSlaveNetwork(int32_t port, std::string host) : m_port(port), m_host(std::move(host)) {}

    bool IsSavedGame() const override { return m_settings.savedGame; }
    int IsMultiplayer() const override { return 1; }
    int32_t GetLocalUserId() const override { return -1; }
    void GetUserIds(std::vector<int32_t>& ids) const override { (void)ids; }
    bool Start() override { return false; }
    void GetScenarioOptions(GNScenarioOptions& options) const override { options = m_settings.options; }
    void SetScenarioOptions(const GNScenarioOptions& options) override { m_settings.options = options; }
    void GetGameSettings(GNGameSettings& settings) const override { settings = m_settings; }
    void SubmitAction(GNAction& action) override { (void)action; }
    GameDocument* GetGameDocument() const override { return nullptr; }
    bool HasGameDocument() const override { return false; }
    bool MayStartNextMinute() override { return false; }
    int32_t GetPort() const { return m_port; }
    const std::string& GetHost() const { return m_host; }

private:
    GNGameSettings m_settings;
    int32_t m_port;
    std::string m_host;
};
