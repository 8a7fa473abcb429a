#pragma once
// Player actions: everything a human player does to the running simulation.
// Each is a network message that also applies itself to the model; the game
// loop executes it between two sub-steps, on every player's machine alike.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"
#include "session/net/NetMessage.h"

class CPodDatabase;
class ScenBaseForce;
class ScenHumanPlayer;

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

class GNPlayerAction : public GNAction {
public:
    static constexpr int32_t kNetClassId = 101;
    static constexpr int32_t kNetParentId = 100;
    static constexpr const char* kNetClassName = "GNPlayerAction";
    static const NetClassImp<GNPlayerAction, false> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    // The acting player as class number and object id in the current game's
    // scenario; one that does not resolve there reads as none.
    void Serialise(CPodArchive& archive) override;

    // The current game document's local human player.
    void SetActingPlayer();
    void SetActingPlayer(ScenHumanPlayer* player) { m_actingPlayer = player; }
    ScenHumanPlayer* GetActingPlayer() const { return m_actingPlayer; }

protected:
    // The acting player, or null after a line to the debug output naming the
    // action: a damaged or hostile peer's action then does nothing.
    ScenHumanPlayer* ResolvePlayer() const;
    // The stored object of the class and id in the acting player's scenario;
    // null (with a debug line) when there is none.
    CPodPersistent* Resolve(int32_t classNumber, int32_t objectId, const char* what) const;
    // The system's beep, on the machine whose local player acts.
    void BeepForLocalPlayer() const;

private:
    ScenHumanPlayer* m_actingPlayer = nullptr;
};

class GNChangeStaffSupportAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 102;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNChangeStaffSupportAction";
    static const NetClassImp<GNChangeStaffSupportAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override;
    void Execute() override;

    int32_t staffSupport = 0;
};

class GNRequestStrikeAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 105;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNRequestStrikeAction";
    static const NetClassImp<GNRequestStrikeAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override;
    void Execute() override;

    ZRPoint<int32_t> target;
};

class GNOfferSurrenderAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 106;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNOfferSurrenderAction";
    static const NetClassImp<GNOfferSurrenderAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Execute() override;
};

class GNAcceptSurrenderAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 107;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNAcceptSurrenderAction";
    static const NetClassImp<GNAcceptSurrenderAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    // Only a standing offer of the other side is accepted.
    void Execute() override;
};

class GNSendLocationAdjustedReportAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 120;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNSendLocationAdjustedReportAction";
    static const NetClassImp<GNSendLocationAdjustedReportAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override;
    void Execute() override;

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
    void Serialise(CPodArchive& archive) override;
    void Execute() override;

    int32_t unitId = 0;
};

class GNSendObjectiveAchievedReportAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 122;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNSendObjectiveAchievedReportAction";
    static const NetClassImp<GNSendObjectiveAchievedReportAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override;
    void Execute() override;

    int32_t unitId = 0;
    int32_t objectiveId = 0;
    bool achieved = false;
};

// Names every action class so that each stays in the link and in the registry.
void RegisterGNActionClasses();
