#pragma once
// A message from the staff to a human player ("Sir, ..."), filed when something
// happens to one of the player's units or to the battle. Reports live in the
// recipient's database; each player keeps the newest 32. The builders compose
// each message and choose its recipient, unit, severity and place; the computer
// player never receives one.
#include <cstdint>
#include <string>

#include "ai/tasks/AbandonReason.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenBaseForce;
class ScenCrossingPoint;
class ScenHumanPlayer;
class ScenMissionPlan;
class ScenSide;
class ScenTask;
class ScenVictoryCondition;

class ScenReport : public CPodPersistent {
    POD_DECLARE_CLASS(ScenReport)

public:
    // Severities, each with its own filter switch in the message list.
    enum Kind : int32_t { kFlash = 1, kUrgent = 2, kRoutine = 3 };
    // Files older than this carry one more byte after the location.
    static constexpr int32_t kNoSpareByteVersion = 63;
    static constexpr int kAbandonReasonCount = ::kAbandonReasonCount;

    ScenReport();
    ~ScenReport() override;

    void Serialise(CPodArchive& archive) override;
    // Takes the report out of its database.
    virtual void Delete();

    ScenHumanPlayer* GetRecipient() const;
    ScenBaseForce* GetUnit() const;
    const CPodIDPtr<ScenBaseForce>& GetUnitRef() const { return unit; }
    ZRDateTime GetTime() const { return time; }
    int GetKind() const { return kind; }
    ZRPoint<int32_t> GetLocation() const { return location; }
    const char* GetText() const { return text.c_str(); }

    void SetRecipient(ScenHumanPlayer* player);
    void SetUnit(ScenBaseForce* force);
    void SetTime(const ZRDateTime& when);
    void SetKind(int newKind);
    void SetLocation(const ZRPoint<int32_t>& point);
    void SetText(const char* newText);

    // The common filer: nothing without a recipient.
    static void FileReport(ScenHumanPlayer* recipient, ScenBaseForce* unit, int kind, const ZRPoint<int32_t>& location,
                           const std::string& text);
    // The text of an abandonment reason; empty outside the table.
    static const char* GetAbandonReasonText(int reason);

    // The builders, one per message.
    static void ReportExitedMap(ScenBaseForce* unit);
    static void ReportAirstrikeAvailable(ScenSide* side);
    static void ReportAirstrikeAborted(ScenSide* side, bool byEnemyFire, const ZRPoint<int32_t>& point);
    static void ReportAirstrikeForcedOff(ScenSide* side, const ZRPoint<int32_t>& point);
    static void ReportReinforcementArrived(ScenBaseForce* unit);
    static void ReportTaskSlipped(ScenBaseForce* unit, ScenTask* task, const ZRDuration& duration);
    static void ReportTaskCribbed(ScenBaseForce* unit, ScenTask* task, const ZRDuration& duration);
    static void ReportTaskCompleted(ScenBaseForce* unit, ScenTask* task, bool failed);
    static void ReportTaskAbandoned(ScenBaseForce* unit, ScenTask* task, int reason);
    static void ReportMissionCompleted(ScenBaseForce* unit, ScenMissionPlan* plan, bool failed);
    static void ReportMissionAbandoned(ScenBaseForce* unit, ScenMissionPlan* plan, int reason);
    static void ReportBunkeredDown(ScenBaseForce* unit, bool pullingBack);
    static void ReportFallingBack(ScenBaseForce* unit);
    static void ReportSurrendered(ScenBaseForce* unit);
    static void ReportEnemySurrendered(ScenBaseForce* unit);
    static void ReportDestroyed(ScenBaseForce* unit);
    static void ReportDisbanded(ScenBaseForce* unit, ScenBaseForce* mergedInto);
    static void ReportEnemyDestroyed(ScenBaseForce* unit, ScenBaseForce* enemy);
    static void ReportDestroyedByAirStrike(ScenBaseForce* unit);
    static void ReportDestroyedByBombardment(ScenBaseForce* unit);
    static void ReportDestroyedByDemolition(ScenBaseForce* unit);
    static void ReportReformed(ScenBaseForce* unit);
    static void ReportCrossingConstructed(ScenBaseForce* unit, ScenCrossingPoint* crossing);
    static void ReportCrossingBlown(ScenBaseForce* unit, ScenCrossingPoint* crossing);
    static void ReportCrossingBlowFailed(ScenBaseForce* unit, ScenCrossingPoint* crossing);
    static void ReportSurrenderOffered(ScenBaseForce* unit);
    static void ReportSurrenderExpired(ScenBaseForce* unit);
    static void ReportObjective(ScenBaseForce* unit, ScenVictoryCondition* condition, bool achieved);
    static void ReportStrengthBelowRecommended(ScenBaseForce* unit, ScenTask* task);
    static void ReportSlowProgress(ScenBaseForce* unit);
    static void ReportSecuringObjective(ScenBaseForce* unit);
    static void ReportReserveCommitted(ScenBaseForce* unit, ScenBaseForce* reserve);
    static void ReportOrdersAdjusted(ScenBaseForce* unit, bool own);
    static void ReportTargetOutOfRange(ScenBaseForce* unit);
    static void ReportSupplyRouteBlocked(ScenBaseForce* unit);
    static void ReportSuppliesArrived(ScenBaseForce* unit);
    static void ReportEmergencyResupply(ScenBaseForce* unit);
    static void ReportTransportLosses(ScenBaseForce* from, ScenBaseForce* to, int percent);
    static void ReportCannotDespatch(ScenBaseForce* base);

private:
    CPodIDPtr<ScenHumanPlayer> recipient;
    CPodIDPtr<ScenBaseForce> unit;
    ZRDateTime time;
    int32_t kind = kRoutine;
    ZRPoint<int32_t> location = ZRPoint<int32_t>::Null();
    std::string text;
};
