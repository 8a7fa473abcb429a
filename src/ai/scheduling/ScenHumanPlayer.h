#pragma once
// A player who commands a side's command in a game.
#include <cstdint>
#include <string>

#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodContainers.h"
#include "scenario/units/ScenPlayer.h"

class GamePlan;
class ScenPlayerPlan;
class ScenReport;
class ScenStrikeRequest;

class ScenHumanPlayer : public ScenPlayer, public ZRSubject {
    POD_DECLARE_CLASS(ScenHumanPlayer)

public:
    enum StaffSupport : int32_t { kNoStaffSupport = 0, kTotalStaffManagement = 1 };
    // Notification codes sent to the player's observers.
    static constexpr int kNotifyStaffSupportChanged = 7701;
    static constexpr int kNotifyReportAdded = 7702;
    // The newest reports that a player keeps.
    static constexpr size_t kMaxReports = 32;

    ScenHumanPlayer();
    ~ScenHumanPlayer() override;

    void Serialise(CPodArchive& archive) override;
    // Deletes the player plan, then detaches from the command and leaves the database.
    void Delete() override;
    // Named, with a new player plan of its own in the player's database (the
    // player must be in one).
    void Initialise(const std::string& name);

    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind);
    int32_t GetStaffSupport() const { return m_staffSupport; }
    // A change while the game runs hands the orders over: to No Staff Support
    // the player's orders go out, back to Total Staff Management they are
    // cleared and the top unit re-plans from its superior or its side.
    void SetStaffSupport(int32_t support);
    // Stores a protected form of the text, with a fresh salt, and wipes the text.
    void SetPassword(std::string text);
    // Stores a protected form made elsewhere, unchanged, so that both machines of
    // a network game keep equal bytes.
    void SetProtectedPassword(const std::string& form);
    bool HasPassword() const { return !m_password.empty(); }
    // Whether the entered text matches the stored password. A plain text read
    // from an old file is compared in constant time and, once matched, stored
    // protected in its place.
    bool CheckPassword(const std::string& entry);
    // For a check by challenge (ScenPasswordForm.h): the stored form's setting,
    // and whether the proof answers the challenge with this player's key.
    std::string GetPasswordSetting() const;
    bool CheckPasswordProof(const std::string& challenge, const std::string& proof) const;
    // Oldest first.
    const CPodIDPtrVector<ScenReport>& GetReports() const { return m_reports; }
    // Appends the report; beyond the newest 32 the oldest leave the list and the
    // database. Observers hear 7702 with the report.
    void AddReport(ScenReport* report);
    ScenPlayerPlan* GetPlayerPlan() const;
    // An air strike on the point for the side of the player's command, submitted
    // at once.
    void RequestStrike(const ZRPoint<int32_t>& target);
    // Submits the pending requests in order and empties the list.
    void SubmitStrikeRequests();
    const CPodIDPtrVector<ScenStrikeRequest>& GetStrikeRequests() const { return m_strikeRequests; }
    void SetPlayerPlan(ScenPlayerPlan* plan);
    // Whether this is the human player of the current game document.
    bool IsLocalPlayer() const;
    // The current game document's plan of player tasks, or null.
    GamePlan* GetGamePlan() const;

private:
    std::string m_password;
    int32_t m_kind = 2;
    CPodIDPtrVector<ScenReport> m_reports;
    CPodIDPtrVector<ScenStrikeRequest> m_strikeRequests;
    int32_t m_staffSupport = kTotalStaffManagement;
    CPodIDPtr<ScenPlayerPlan> m_playerPlan;
};
