#pragma once
// Player actions: everything a human player does to the running simulation.
// Each is a network message that also applies itself to the model; the game
// loop executes it between two sub-steps, on every player's machine alike.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "session/net/NetMessage.h"

class CPodDatabase;
class ScenBaseForce;
class ScenHumanPlayer;
class ScenRealForce;
class ScenVictoryCondition;

// What an action's fields name of the model, by object id.
struct GNNamedObjects {
    std::vector<int32_t> units;
    std::vector<int32_t> objectives;
    std::vector<int32_t> sides;
};

// A player acts only on what the session gave him: the units of his command
// and of the commands below it that no other human plays, and his side with
// its objectives.
bool IsUnitOfPlayer(const ScenHumanPlayer& player, const ScenRealForce& unit);
bool IsObjectiveOfPlayer(const ScenHumanPlayer& player, const ScenVictoryCondition& objective);

// The same as ids, read from the game at a point where the game thread does
// not change it, so that the host can check what a peer names on its own
// thread without looking into the running game.
class GNPlayerHoldings {
public:
    void Read(const ScenHumanPlayer& player);
    bool Holds(const GNNamedObjects& named) const;

private:
    std::set<int32_t> m_units;
    std::set<int32_t> m_objectives;
    int32_t m_side = -1;
};

class GNAction : public GNMessage {
public:
    static constexpr int32_t kNetClassId = 100;
    static constexpr int32_t kNetParentId = 1;
    static constexpr const char* kNetClassName = "GNAction";
    static const NetClassImp<GNAction, false> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    // Runs on the game thread only, with the generator's synchronised flag set.
    virtual void Execute() {}
};

// An action read from bytes keeps the bytes of its body (the acting player and
// the fields). Its references are resolved only when it executes, on the game
// thread, against the game's own database; relayed at the version it was read
// with, it writes those bytes unchanged.
class GNPlayerAction : public GNAction {
public:
    static constexpr int32_t kNetClassId = 101;
    static constexpr int32_t kNetParentId = 100;
    static constexpr const char* kNetClassName = "GNPlayerAction";
    static const NetClassImp<GNPlayerAction, false> s_netClass;

    GNPlayerAction();
    // The kept bytes go with the copy; the scratch objects of a read stay behind.
    GNPlayerAction(const GNPlayerAction& other);
    ~GNPlayerAction() override;

    const NetClass& GetNetClass() const override { return s_netClass; }
    // The acting player as class number and object id, then the fields.
    void Serialise(CPodArchive& archive) final;
    // Decodes the body against the running game's database, then performs the
    // action; a body that does not decode, or an acting player that is not a
    // human player of this game, does nothing.
    void Execute() final;

    // The current game document's local human player.
    void SetActingPlayer();
    void SetActingPlayer(ScenHumanPlayer* player);
    // The acting player, looked up in the running game when the action was
    // read from bytes; null when it is not one of its human players.
    ScenHumanPlayer* GetActingPlayer() const;
    // Whether the action came from bytes and keeps them.
    bool HasBody() const { return m_hasBody; }
    // The acting player as it travels, without any lookup.
    int32_t GetActingPlayerClass() const { return m_playerClass; }
    int32_t GetActingPlayerId() const { return m_playerId; }
    // What the fields name: as read, for an action from bytes; else from the fields.
    GNNamedObjects GetNamedObjects();
    // The bytes after the envelope that the action keeps.
    size_t GetBodySize() const { return m_body.size(); }

protected:
    // The fields after the acting player, in both directions. References to
    // model objects resolve in the database given (a scratch one while the
    // bytes are only read through).
    virtual void SerialiseFields(CPodArchive& archive, CPodDatabase& database) { (void)archive, (void)database; }
    // Appends the ids of every unit, objective and side the fields name.
    virtual void CollectNamedObjects(GNNamedObjects& named) { (void)named; }
    // Lets go of what a read through made of the fields (they refer into its
    // scratch database, which goes with the read).
    virtual void ForgetReadFields() {}
    // What the action does, with the acting player resolved.
    virtual void Perform(ScenHumanPlayer& player) = 0;

    // The stored object of exactly that class and id in the player's
    // database; null (with a debug line) when there is none.
    CPodPersistent* Resolve(ScenHumanPlayer& player, int32_t classNumber, int32_t objectId, const char* what) const;
    // The system's beep, on the machine whose local player acts.
    void BeepForLocalPlayer(const ScenHumanPlayer& player) const;
    // For a reader of the fields on this thread: a kept body decoded once
    // against the running game (executing decodes it again on the game thread).
    void DecodeInRunningGame();

private:
    void SerialiseBody(CPodArchive& archive, CPodDatabase& database);
    bool Decode(CPodDatabase& database);
    // Whether every object the fields name is the player's own.
    bool NamesOnlyOwn(ScenHumanPlayer& player);

    ScenHumanPlayer* m_actingPlayer = nullptr;
    int32_t m_playerClass = -255;
    int32_t m_playerId = -1;
    bool m_hasBody = false;
    bool m_decodedForReading = false;
    int32_t m_bodyVersion = 0;
    std::vector<uint8_t> m_body;
    GNNamedObjects m_named;
};

class GNChangeStaffSupportAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 102;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNChangeStaffSupportAction";
    static const NetClassImp<GNChangeStaffSupportAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }

protected:
    void SerialiseFields(CPodArchive& archive, CPodDatabase& database) override;
    void Perform(ScenHumanPlayer& player) override;

public:

    int32_t staffSupport = 0;
};

class GNRequestStrikeAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 105;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNRequestStrikeAction";
    static const NetClassImp<GNRequestStrikeAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }

protected:
    void SerialiseFields(CPodArchive& archive, CPodDatabase& database) override;
    void Perform(ScenHumanPlayer& player) override;

public:

    ZRPoint<int32_t> target;
};

class GNOfferSurrenderAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 106;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNOfferSurrenderAction";
    static const NetClassImp<GNOfferSurrenderAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }

protected:
    void Perform(ScenHumanPlayer& player) override;
};

class GNAcceptSurrenderAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 107;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNAcceptSurrenderAction";
    static const NetClassImp<GNAcceptSurrenderAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }

protected:
    // Only a standing offer of the other side is accepted.
    void Perform(ScenHumanPlayer& player) override;
};

class GNSendLocationAdjustedReportAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 120;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNSendLocationAdjustedReportAction";
    static const NetClassImp<GNSendLocationAdjustedReportAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }

protected:
    void SerialiseFields(CPodArchive& archive, CPodDatabase& database) override;
    void CollectNamedObjects(GNNamedObjects& named) override;
    void Perform(ScenHumanPlayer& player) override;

public:

    int32_t unitId = 0;
    bool ownOrders = false;
};

class GNSendTargetOutOfRangeReportAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 121;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNSendTargetOutOfRangeReportAction";
    static const NetClassImp<GNSendTargetOutOfRangeReportAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }

protected:
    void SerialiseFields(CPodArchive& archive, CPodDatabase& database) override;
    void CollectNamedObjects(GNNamedObjects& named) override;
    void Perform(ScenHumanPlayer& player) override;

public:

    int32_t unitId = 0;
};

class GNSendObjectiveAchievedReportAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 122;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNSendObjectiveAchievedReportAction";
    static const NetClassImp<GNSendObjectiveAchievedReportAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }

protected:
    void SerialiseFields(CPodArchive& archive, CPodDatabase& database) override;
    void CollectNamedObjects(GNNamedObjects& named) override;
    void Perform(ScenHumanPlayer& player) override;

public:

    int32_t unitId = 0;
    int32_t objectiveId = 0;
    bool achieved = false;
};

// Received and executed without effect; nothing of this program sends it.
class GNChangePreferencesAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 108;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNChangePreferencesAction";
    static const NetClassImp<GNChangePreferencesAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }

protected:
    void Perform(ScenHumanPlayer&) override {}
};

// Names every action class so that each stays in the link and in the registry.
void RegisterGNActionClasses();
