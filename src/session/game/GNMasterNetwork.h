#pragma once
// The host's session of a network game on a port. Its lobby is not run from
// here yet: Start answers false, so the caller goes back to the start window.
#include <cstdint>
#include <string>

#include "session/game/GNNetwork.h"

class GNMasterNetwork : public GNNetwork {
public:
    static GNMasterNetwork* Create(int32_t port) { return new GNMasterNetwork(port); }
    explicit GNMasterNetwork(int32_t port) : m_port(port) {}

    bool IsSavedGame() const override { return m_settings.savedGame; }
    int IsMultiplayer() const override { return 1; }
    int32_t GetLocalUserId() const override { return 0; }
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

private:
    GNGameSettings m_settings;
    int32_t m_port;
};
