/*
 * Composes messages for human players about events in the battle and files them. Each builder
 * chooses an addressee, urgency, location and wording, then passes them to FileReport, which
 * creates the report in the player's database and adds it to the player's list. A unit without a
 * human player yields a null addressee, and FileReport then does nothing, so builders need no test
 * for that. The small helpers turn missing units, tasks and crossings into empty names or null
 * points. Some builders also stay silent about units outside the player's plan or about Hold
 * tasks.
 */
#include "simulation/ScenReport.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "estab/EstabForce.h"

POD_IMPLEMENT_CLASS(ScenReport, CPodPersistent)

namespace {

// The position in the table is the reason code: 1 reads "bridge blown" and 13 reads "no enemy". A
// new reason needs its text at the matching position and a higher kAbandonReasonCount; a count
// raised without a text would leave a null pointer at the end. The texts are written to follow
// "task - " or "mission - " in a sentence.
const char* const kAbandonReasons[ScenReport::kAbandonReasonCount] = {
    "not abandoned",
    "bridge blown",
    "out of range",
    "no capability",
    "lack of time",
    "no valid route",
    "forming up point is across a river",
    "unwanted victory mission",
    "unit destroyed",
    "retreating or routing",
    "boss is replanning",
    "morale failure",
    "bad weather",
    "no enemy",
    "enemy already under attack",
    "no line of sight",
    "too risky",
    "not interested",
    "resting",
    "another forming up point or attack is in the way",
    "subordinates are too far away",
    "bunkering down",
    "not feasible",
    "waiting on boss",
    "no line unit",
    "unreachable",
    "unselected linked task",
    "already at destination",
    "no combat power",
    "no boss Task",
    "no non-routing line unit",
    "subject routed",
    "reserve committed",
    "out of fuel",
    "disorganised",
    "inactive sub-attacks",
    "completed attack",
    "no enemy at objective",
    "no non-refueling line unit",
    "no unit allocated",
};

// Null stands for both a missing unit and a unit without a human player, and either way no report
// is filed.
ScenHumanPlayer* PlayerOf(const ScenBaseForce* unit) { return unit ? unit->GetHumanPlayer() : nullptr; }

// Builders marked "if planned" report only on units that the player's plan holds.
bool IsPlanned(const ScenBaseForce* unit)
{
    // The cast gives null for a missing unit and for a force that is not a ScenRealForce, so both
    // count as unplanned.
    const auto* real = dynamic_cast<const ScenRealForce*>(unit);
    return real && real->IsInPlayerPlan();
}

std::string ReportNameOf(const ScenBaseForce* unit)
{
    const char* name = unit ? unit->GetName() : nullptr;
    // A std::string must not be built from a null pointer, so a unit without a name gets the empty
    // string.
    return name ? name : "";
}

// A missing unit gives the null point, which lets builders pass an optional unit straight through;
// the overload for tasks works the same way.
ZRPoint<int32_t> LocationOf(const ScenBaseForce* unit)
{
    return unit ? unit->GetLocation() : ZRPoint<int32_t>::Null();
}

ZRPoint<int32_t> LocationOf(const ScenTask* task)
{
    return task ? task->GetLocation() : ZRPoint<int32_t>::Null();
}

// A missing task is named as the blank type, so the sentence can still be composed.
std::string TaskTypeName(const ScenTask* task) { return GetTaskTypeName(task ? task->GetType() : kTaskBlank); }

std::string CrossingName(const ScenCrossingPoint* crossing)
{
    // This names the kind of crossing, not the single crossing: two of the same kind read alike
    // and are told apart by the report's location.
    return crossing ? ScenCrossingPoint::GetKindName(crossing->GetKind()) : "";
}

ZRPoint<int32_t> CrossingLocation(const ScenCrossingPoint* crossing)
{
    return crossing ? crossing->GetLocation() : ZRPoint<int32_t>::Null();
}

ZRDateTime ReportNow()
{
    const ScenScenario* scenario = ScenScenario::Get();
    // Without a scenario this is a default time. The value serves both as the stamp on reports and
    // in the comparisons with task end times.
    return scenario ? scenario->GetCurrentTime() : ZRDateTime();
}

bool IsHold(const ScenTask* task) { return task && task->GetType() == kTaskHold; }

// The reports about the battle as a whole go to the player of the side's head.
ScenHumanPlayer* PlayerOfSide(const ScenSide* side)
{
    return side ? PlayerOf(side->GetOnMapRootForce()) : nullptr;
}

// The player who commands the other side's top unit.
ScenHumanPlayer* PlayerOfOpponent(const ScenBaseForce* unit)
{
    const ScenSide* side = unit ? unit->GetSide() : nullptr;
    const ScenSide* opponent = side ? side->GetOpposingSide() : nullptr;
    // The lookup goes through GetTopForce, whereas PlayerOfSide uses the on-map root force. A unit
    // without a side, or a side without an opponent, gives null and so no report.
    return opponent ? PlayerOf(opponent->GetTopForce()) : nullptr;
}

// The offering player's name when a human commands the unit, else the unit's.
std::string OffererOf(const ScenBaseForce* unit)
{
    if (const ScenHumanPlayer* player = PlayerOf(unit))
        return player->GetName();
    return ReportNameOf(unit);
}

// Shared by the slipped and cribbed reports, which differ in the verb alone. The duration is given
// as an amount of time, not as a new start or end time.
void FileTaskTiming(ScenBaseForce* unit, ScenTask* task, const ZRDuration& duration, const char* verb)
{
    std::string shortText;
    duration.GetShortText(shortText);
    // A task that still has its H-hour ahead raises the report to flash, since the shift then
    // affects that hour. A null task is filed as urgent.
    const int kind = task && task->IsHHourPendingWithinTask() ? ScenReport::kFlash : ScenReport::kUrgent;
    ScenReport::FileReport(PlayerOf(unit), unit, kind, LocationOf(task),
                           "Sir, '" + ReportNameOf(unit) + "' has " + verb + " its " + TaskTypeName(task) + " task by " +
                               shortText + ".");
}

// Completion wording: a failed Rest, Reorg or Hold still reads as completed.
bool ReadsAsFailed(const ScenTask* task, bool failed)
{
    // A null task counts as blank, which is not one of the three exceptions, so it reads as failed
    // whenever the flag is set.
    const int type = task ? task->GetType() : kTaskBlank;
    return failed && type != kTaskRest && type != kTaskReorg && type != kTaskHold;
}

} // namespace

ScenReport::ScenReport() = default;

ScenReport::~ScenReport() = default;

void ScenReport::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferObject(recipient);
    archive.TransferObject(unit);
    archive.TransferObject(time);
    // Stored as a single byte, so the report kinds have to fit in one.
    archive.TransferAsByte(kind);
    archive.TransferObject(location);
    // Archives older than kNoSpareByteVersion hold one more byte between the location and the
    // text. It is read and dropped, because otherwise the text would be read one byte too early.
    // Saving does not write it.
    if (archive.IsLoading() && archive.GetVersion() < kNoSpareByteVersion) {
        uint8_t spare = 0;
        archive.Transfer(spare);
    }
    archive.Transfer(text);
}

void ScenReport::Delete()
{
    // A report that is in no database is left as it is.
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenHumanPlayer* ScenReport::GetRecipient() const { return recipient.Get(); }

ScenBaseForce* ScenReport::GetUnit() const { return unit.Get(); }

// Like the other setters, this ends with SetChanged so that the change is noted on the persistent
// object; new setters should do the same.
void ScenReport::SetRecipient(ScenHumanPlayer* player)
{
    recipient = player;
    SetChanged();
}

void ScenReport::SetUnit(ScenBaseForce* force)
{
    unit = force;
    SetChanged();
}

void ScenReport::SetTime(const ZRDateTime& when)
{
    time = when;
    SetChanged();
}

void ScenReport::SetKind(int newKind)
{
    kind = newKind;
    SetChanged();
}

void ScenReport::SetLocation(const ZRPoint<int32_t>& point)
{
    location = point;
    SetChanged();
}

void ScenReport::SetText(const char* newText)
{
    // Null is stored as empty text.
    text = newText ? newText : "";
    SetChanged();
}

void ScenReport::FileReport(ScenHumanPlayer* recipient, ScenBaseForce* unit, int kind,
                            const ZRPoint<int32_t>& location, const std::string& text)
{
    // This is where reports for units without a human player end, so builders may pass the result
    // of PlayerOf unchecked.
    if (!recipient)
        return;
    CPodDatabase* database = recipient->GetDatabase();
    if (!database)
        return;
    const ZRDateTime now = ReportNow();
    // The counted pointer holds the new report until the player's list has received it.
    CPtr<ScenReport> report(static_cast<ScenReport*>(StaticClass().Create()));
    // The report joins the recipient's database before its fields are set, so the setters mark an
    // object that already belongs there.
    database->Add(report);
    report->SetRecipient(recipient);
    report->SetUnit(unit);
    report->SetTime(now);
    report->SetKind(kind);
    report->SetLocation(location);
    report->SetText(text.c_str());
    // Added last, so the player's list receives a report with all its fields filled in.
    recipient->AddReport(report);
}

const char* ScenReport::GetAbandonReasonText(int reason)
{
    // Codes outside the table, such as -1, give empty text instead of reading beyond the array.
    if (reason < 0 || reason >= kAbandonReasonCount)
        return "";
    return kAbandonReasons[reason];
}

void ScenReport::ReportExitedMap(ScenBaseForce* unit)
{
    FileReport(PlayerOf(unit), unit, kUrgent, LocationOf(unit),
               "Sir, Unit '" + ReportNameOf(unit) + "' has just exited the map!");
}

void ScenReport::ReportAirstrikeAvailable(ScenSide* side)
{
    // An airstrike belongs to the side as a whole, so the report has no unit, and no location
    // either while the strike is merely available.
    FileReport(PlayerOfSide(side), nullptr, kUrgent, ZRPoint<int32_t>::Null(), "Sir, We have an airstrike available.");
}

void ScenReport::ReportAirstrikeAborted(ScenSide* side, bool byEnemyFire, const ZRPoint<int32_t>& point)
{
    // The std::string at the front is needed because two plain character pointers cannot be joined
    // with a plus sign.
    FileReport(PlayerOfSide(side), nullptr, kUrgent, point,
               std::string("Sir, our scheduled airstrike has been aborted due to ") +
                   (byEnemyFire ? "enemy fire." : "poor visibility."));
}

void ScenReport::ReportAirstrikeForcedOff(ScenSide* side, const ZRPoint<int32_t>& point)
{
    FileReport(PlayerOfSide(side), nullptr, kUrgent, point,
               "Sir, our airstrike has been forced off target due to enemy fire.");
}

void ScenReport::ReportReinforcementArrived(ScenBaseForce* unit)
{
    // The reinforcement event files this after placing its units, so the location is read after
    // placement.
    FileReport(PlayerOf(unit), unit, kUrgent, LocationOf(unit),
               "Sir, Reinforcement '" + ReportNameOf(unit) + "' has arrived.");
}

void ScenReport::ReportTaskSlipped(ScenBaseForce* unit, ScenTask* task, const ZRDuration& duration)
{
    // Timing reports are not limited to planned units and do not leave out Hold tasks, unlike the
    // completion and abandonment reports below.
    FileTaskTiming(unit, task, duration, "slipped");
}

void ScenReport::ReportTaskCribbed(ScenBaseForce* unit, ScenTask* task, const ZRDuration& duration)
{
    FileTaskTiming(unit, task, duration, "cribbed");
}

void ScenReport::ReportTaskCompleted(ScenBaseForce* unit, ScenTask* task, bool failed)
{
    if (!task || IsHold(task) || !IsPlanned(unit))
        return;
    const ScenMissionPlan* plan = task->GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    // A task that completes at the very time its mission's objective ends is not reported. With an
    // objective ending at 14:00, a task completed at 13:50 is reported and one completed at 14:00
    // is not.
    if (objective && objective->GetEndTime() == ReportNow())
        return;
    // One result decides both wording and urgency, so they cannot disagree: a failed Rest reads
    // "has completed" and is routine, while other failures are urgent.
    const bool readsFailed = ReadsAsFailed(task, failed);
    const std::string text = readsFailed ? "Sir, '" + ReportNameOf(unit) + "' has failed to complete its " +
                                               TaskTypeName(task) + " task."
                                         : "Sir, '" + ReportNameOf(unit) + "' has completed its " + TaskTypeName(task) +
                                               " task.";
    FileReport(PlayerOf(unit), unit, readsFailed ? kUrgent : kRoutine, LocationOf(task), text);
}

void ScenReport::ReportTaskAbandoned(ScenBaseForce* unit, ScenTask* task, int reason)
{
    if (!task || IsHold(task) || !IsPlanned(unit))
        return;
    // The location is the task's, so the report points to where the work was to be done and not to
    // where the unit stands.
    FileReport(PlayerOf(unit), unit, kUrgent, LocationOf(task),
               "Sir, '" + ReportNameOf(unit) + "' has abandoned its " + TaskTypeName(task) + " task - " +
                   GetAbandonReasonText(reason) + "!");
}

void ScenReport::ReportMissionCompleted(ScenBaseForce* unit, ScenMissionPlan* plan, bool failed)
{
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    // A null plan gives a null objective, so this covers both.
    if (!objective || IsHold(objective) || !IsPlanned(unit))
        return;
    const std::string text = ReadsAsFailed(objective, failed)
                                 ? "Sir, '" + ReportNameOf(unit) + "' has failed to complete its " +
                                       TaskTypeName(objective) + " mission."
                                 : "Sir, '" + ReportNameOf(unit) + "' has completed its " + TaskTypeName(objective) +
                                       " mission.";
    // Success and failure are both routine here, unlike a failed task, and the location is the
    // unit's own. An abandoned mission, below, is urgent and placed at the objective.
    FileReport(PlayerOf(unit), unit, kRoutine, LocationOf(unit), text);
}

void ScenReport::ReportMissionAbandoned(ScenBaseForce* unit, ScenMissionPlan* plan, int reason)
{
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!objective || IsHold(objective) || !IsPlanned(unit))
        return;
    FileReport(PlayerOf(unit), unit, kUrgent, LocationOf(objective),
               "Sir, '" + ReportNameOf(unit) + "' has abandoned its " + TaskTypeName(objective) + " mission - " +
                   GetAbandonReasonText(reason) + "!");
}

void ScenReport::ReportBunkeredDown(ScenBaseForce* unit, bool pullingBack)
{
    if (!IsPlanned(unit))
        return;
    // The flag changes the wording only: a unit still on its way back reads "will bunker down",
    // one already in place "has temporarily bunkered down".
    FileReport(PlayerOf(unit), unit, kFlash, LocationOf(unit),
               pullingBack ? "Sir, '" + ReportNameOf(unit) + "' is pulling back and will bunker down."
                           : "Sir, '" + ReportNameOf(unit) + "' has temporarily bunkered down.");
}

void ScenReport::ReportFallingBack(ScenBaseForce* unit)
{
    if (!IsPlanned(unit))
        return;
    FileReport(PlayerOf(unit), unit, kUrgent, LocationOf(unit),
               "Sir, '" + ReportNameOf(unit) + "' is falling back to its next blocking position.");
}

void ScenReport::ReportSurrendered(ScenBaseForce* unit)
{
    // The report's unit is null, so it keeps no link to the unit that has surrendered; the name
    // and location are captured now, in the text and the point.
    FileReport(PlayerOf(unit), nullptr, kFlash, LocationOf(unit),
               "Sir, I regret to inform you that '" + ReportNameOf(unit) + "' has surrendered!");
}

void ScenReport::ReportEnemySurrendered(ScenBaseForce* unit)
{
    // The argument is the unit that surrendered, and the addressee is found through its opposing
    // side.
    FileReport(PlayerOfOpponent(unit), nullptr, kUrgent, LocationOf(unit),
               "Sir, The enemy unit '" + ReportNameOf(unit) + "' has surrendered!");
}

void ScenReport::ReportDestroyed(ScenBaseForce* unit)
{
    // The reports of destruction by air strike, bombardment and demolition below share this
    // addressee, urgency and location and differ in their text.
    FileReport(PlayerOf(unit), nullptr, kFlash, LocationOf(unit),
               "Sir, I regret to inform you that '" + ReportNameOf(unit) + "' has been destroyed.");
}

void ScenReport::ReportDisbanded(ScenBaseForce* unit, ScenBaseForce* mergedInto)
{
    // Addressed and located by the disbanded unit; the unit that takes it in supplies a name only.
    FileReport(PlayerOf(unit), nullptr, kFlash, LocationOf(unit),
               "Sir, '" + ReportNameOf(unit) + "' has been disbanded. Merged with '" + ReportNameOf(mergedInto) + "'.");
}

void ScenReport::ReportEnemyDestroyed(ScenBaseForce* unit, ScenBaseForce* enemy)
{
    // A contact may have neither a name nor a unit type: its name is then empty.
    std::string enemyName = ReportNameOf(enemy);
    // The establishment's name stands in for a missing one. With neither, the quotes in the
    // message stay empty.
    if (enemyName.empty() && enemy) {
        if (const EstabForce* estab = enemy->GetEstabForce())
            enemyName = estab->GetName();
    }
    // The addressee comes from the victorious unit and the location from the destroyed enemy.
    FileReport(PlayerOf(unit), nullptr, kUrgent, LocationOf(enemy),
               "Sir,  '" + ReportNameOf(unit) + "' has destroyed the enemy '" + enemyName + "' unit.");
}

void ScenReport::ReportDestroyedByAirStrike(ScenBaseForce* unit)
{
    FileReport(PlayerOf(unit), nullptr, kFlash, LocationOf(unit),
               "Sir, I regret to inform you that '" + ReportNameOf(unit) + "' has been destroyed by an air strike");
}

void ScenReport::ReportDestroyedByBombardment(ScenBaseForce* unit)
{
    FileReport(PlayerOf(unit), nullptr, kFlash, LocationOf(unit),
               "Sir, I regret to inform you that '" + ReportNameOf(unit) + "' has been destroyed during a bombardment.");
}

void ScenReport::ReportDestroyedByDemolition(ScenBaseForce* unit)
{
    FileReport(PlayerOf(unit), nullptr, kFlash, LocationOf(unit),
               "Sir, I regret to inform you that '" + ReportNameOf(unit) + "' has been destroyed during a demolition.");
}

void ScenReport::ReportReformed(ScenBaseForce* unit)
{
    FileReport(PlayerOf(unit), nullptr, kFlash, LocationOf(unit),
               "Sir, '" + ReportNameOf(unit) + "' was destroyed but has been reformed.");
}

void ScenReport::ReportCrossingConstructed(ScenBaseForce* unit, ScenCrossingPoint* crossing)
{
    // The unit serves to find the player and does not appear in the text, which names the crossing
    // alone. The failed demolition below names both.
    FileReport(PlayerOf(unit), nullptr, kUrgent, CrossingLocation(crossing),
               "Sir, the '" + CrossingName(crossing) + "' is now constructed. ( ...recalculating Terrain Tables. )");
}

void ScenReport::ReportCrossingBlown(ScenBaseForce* unit, ScenCrossingPoint* crossing)
{
    FileReport(PlayerOf(unit), nullptr, kFlash, CrossingLocation(crossing),
               "Sir, the '" + CrossingName(crossing) + "' has been blown. ( ...recalculating Terrain Tables. )");
}

void ScenReport::ReportCrossingBlowFailed(ScenBaseForce* unit, ScenCrossingPoint* crossing)
{
    FileReport(PlayerOf(unit), nullptr, kFlash, CrossingLocation(crossing),
               "Sir, " + ReportNameOf(unit) + " has failed to blow the " + CrossingName(crossing) + ".");
}

void ScenReport::ReportSurrenderOffered(ScenBaseForce* unit)
{
    // Both sides are told: the opposing player, who has to decide, gets a flash report, and the
    // offering player an urgent confirmation. If just one side has a human player, just that
    // report is filed.
    FileReport(PlayerOfOpponent(unit), nullptr, kFlash, ZRPoint<int32_t>::Null(),
               "Sir, " + OffererOf(unit) +
                   " offers to surrender. To accept, select the \"Accept Surrender\" button in the Display Toolbar. ");
    FileReport(PlayerOf(unit), nullptr, kUrgent, ZRPoint<int32_t>::Null(),
               "Sir, your offer to surrender has been received by the enemy.");
}

void ScenReport::ReportSurrenderExpired(ScenBaseForce* unit)
{
    // Addressed as in the offer itself, so both players learn that the battle goes on.
    FileReport(PlayerOfOpponent(unit), nullptr, kFlash, ZRPoint<int32_t>::Null(),
               "Sir, " + OffererOf(unit) + "'s offer to surrender has expired.  The battle will continue.");
    FileReport(PlayerOf(unit), nullptr, kUrgent, ZRPoint<int32_t>::Null(),
               "Sir, your offer to surrender has been ignored.  The battle will continue.");
}

void ScenReport::ReportObjective(ScenBaseForce* unit, ScenVictoryCondition* condition, bool achieved)
{
    if (!condition || !IsPlanned(unit))
        return;
    // Located at the condition's task; a condition without one gives the null point.
    FileReport(PlayerOf(unit), unit, kUrgent, LocationOf(condition->GetTask()),
               std::string("Sir, we have ") + (achieved ? "achieved" : "lost") + " the '" +
                   condition->GetDescription() + "' objective.");
}

void ScenReport::ReportStrengthBelowRecommended(ScenBaseForce* unit, ScenTask* task)
{
    // The task has to end later than now: at 14:00 a task ending at 14:01 can be reported, one
    // ending at 14:00 cannot.
    if (!task || IsHold(task) || !IsPlanned(unit) || !(task->GetEndTime() > ReportNow()))
        return;
    FileReport(PlayerOf(unit), unit, kUrgent, LocationOf(unit),
               "Sir, '" + ReportNameOf(unit) + "'s strength is below the recommended level for its " + TaskTypeName(task) +
                   " task.");
}

void ScenReport::ReportSlowProgress(ScenBaseForce* unit)
{
    // Filed without a check on the player's plan, so planned and unplanned units are both
    // reported.
    FileReport(PlayerOf(unit), unit, kRoutine, LocationOf(unit),
               "Sir, " + ReportNameOf(unit) + " is making very slow progress! ");
}

void ScenReport::ReportSecuringObjective(ScenBaseForce* unit)
{
    FileReport(PlayerOf(unit), nullptr, kRoutine, LocationOf(unit),
               "Sir, " + ReportNameOf(unit) + " is now securing the objective. ");
}

void ScenReport::ReportReserveCommitted(ScenBaseForce* unit, ScenBaseForce* reserve)
{
    // The reserve becomes the report's unit, while the addressee, name and location come from the
    // unit that commits it.
    FileReport(PlayerOf(unit), reserve, kUrgent, LocationOf(unit),
               "Sir, " + ReportNameOf(unit) + " has committed its reserve to the attack. ");
}

void ScenReport::ReportOrdersAdjusted(ScenBaseForce* unit, bool own)
{
    // The flag chooses between addressing the player's own orders and naming the unit; the
    // addressee is the unit's player either way.
    FileReport(PlayerOf(unit), nullptr, kRoutine, LocationOf(unit),
               own ? std::string("Sir, your orders have been adjusted to the nearest reachable location.")
                   : "Sir, " + ReportNameOf(unit) + "'s orders have been adjusted to the nearest reachable location.");
}

void ScenReport::ReportTargetOutOfRange(ScenBaseForce* unit)
{
    FileReport(PlayerOf(unit), nullptr, kUrgent, LocationOf(unit), "Sir, " + ReportNameOf(unit) + "'s target is out of range.");
}

void ScenReport::ReportSupplyRouteBlocked(ScenBaseForce* unit)
{
    // A blocked route is urgent, while the supply arrivals and emergency requests below are
    // routine.
    FileReport(PlayerOf(unit), nullptr, kUrgent, LocationOf(unit),
               "Sir, " + ReportNameOf(unit) + "'s supply route is blocked.");
}

void ScenReport::ReportSuppliesArrived(ScenBaseForce* unit)
{
    FileReport(PlayerOf(unit), nullptr, kRoutine, LocationOf(unit), "Sir, " + ReportNameOf(unit) + "'s supplies have arrived.");
}

void ScenReport::ReportEmergencyResupply(ScenBaseForce* unit)
{
    FileReport(PlayerOf(unit), nullptr, kRoutine, LocationOf(unit),
               "Sir, " + ReportNameOf(unit) + " has requested emergency resupply.");
}

void ScenReport::ReportTransportLosses(ScenBaseForce* from, ScenBaseForce* to, int percent)
{
    std::string text = "Sir, the transport column";
    // Either end may be missing, and its part of the sentence is then left out. With a sender
    // alone and 30 percent, the text after the sender's name reads "has suffered 30 percent
    // losses."
    if (from)
        text += " from " + ReportNameOf(from);
    if (to)
        text += " to " + ReportNameOf(to);
    text += " has suffered " + std::to_string(percent) + " percent losses.";
    // The sender's player is told if there is a sender, otherwise the receiver's. The choice rests
    // on the sender existing, not on its having a human player. With both ends null nothing is
    // filed.
    ScenBaseForce* addressee = from ? from : to;
    FileReport(PlayerOf(addressee), nullptr, kUrgent, LocationOf(addressee), text);
}

void ScenReport::ReportCannotDespatch(ScenBaseForce* base)
{
    // The base is also the report's unit here, unlike in the other supply reports above, which
    // pass null.
    FileReport(PlayerOf(base), base, kUrgent, LocationOf(base),
               "Sir, " + ReportNameOf(base) + " is under threat and cannot despatch supply columns.");
}
