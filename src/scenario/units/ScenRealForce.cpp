/*
 * Builds a unit, ties it into the scenario and takes it apart again. Creation goes through
 * InitialiseNew, which links the unit to its side and superior and gives it an op plan, force
 * groups and a commander. Delete undoes those links and works down through the subordinates, with
 * nested calls sharing thread-local lists so that the last steps run once for the whole subtree.
 * Other objects are mostly held as references that may resolve to null, which is why the getters
 * have fallback answers. The event list has two caches tied to its revision number, and AddEvent
 * and RemoveEvent carry both along.
 */
#include "scenario/units/ScenRealForce.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "app/documents/ScenarioDocument.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "estab/EstabService.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/Saturating.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenUnitMath.h"
#include "scenario/units/TransferPersEquipAndSuppliesFunction.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenReinforcement.h"

POD_IMPLEMENT_CLASS(ScenRealForce, ScenBaseForce)

namespace {

// Units whose deletion is under way: a damaged subordinate list that leads back
// up the tree must not delete a unit twice.
thread_local std::set<const ScenRealForce*> t_deleting;

// The units of a subtree deletion that have done everything but leave their force
// groups and the database. The outermost deletion sweeps the force groups once for
// all of them, then finishes each in the order they completed: one pass over the
// groups instead of one per unit.
thread_local std::vector<CPtr<ScenRealForce>>* t_finished = nullptr;

// A damaged object met on the way throws out of the deletion: the outermost one
// then leaves no pointer into its unwound frame, nor units marked as under way.
struct OutermostDeletion {
    // True for the call that found t_finished null; that call owns the vector t_finished points
    // to.
    bool outermost;
    ~OutermostDeletion()
    {
        // On a normal end Delete has already set t_finished to null, so this branch is taken only
        // when an exception unwinds the outermost call.
        if (outermost && t_finished) {
            t_finished = nullptr;
            t_deleting.clear();
        }
    }
};

const char* const kStaticSuffix = " 'static'";

} // namespace

ScenRealForce::ScenRealForce()
{
    // Starting at time zero lets IsMounted treat a unit that was never fired on as long out of
    // contact.
    for (ZRDateTime& date : m_dates)
        date = ZRDateTime(0);
    m_sopTimes = std::make_unique<SOPLastActionedTimes>(this);
    m_actionHistory = std::make_unique<UnitActionHistory>(this);
    m_planScheduling = std::make_unique<ScenPlanScheduling>(this);
    m_planSlippage = std::make_unique<ScenPlanSlippage>(this);
    m_visibleThreats = std::make_unique<ScenVisibleThreats>(this);
    m_depot = std::make_unique<ScenDepot>(this);
    m_routeOutput = std::make_unique<FPRouteOutput>();
}

ScenRealForce::~ScenRealForce()
{
    // The helpers were built with a pointer to this unit. Resetting them in the destructor's body
    // means that the unit's other members still exist while each helper goes.
    m_visibleThreats.reset();
    m_planSlippage.reset();
    m_planScheduling.reset();
    m_actionHistory.reset();
    m_sopTimes.reset();
    m_ammo.clear();
    m_routeOutput.reset();
    m_depot.reset();
}

// --- The unit interface ---

const EstabForceIcon& ScenRealForce::GetIcon() const
{
    EstabForce* estab = GetEstabForce();
    return estab ? estab->GetIcon() : EstabForce::GetFallbackIcon();
}

char* ScenRealForce::CopyDesignation(char* buffer) const
{
    // The extra byte is the terminating zero, so the caller's buffer must hold one more than the
    // length: "12 Bn" needs 6 bytes.
    std::memcpy(buffer, m_designation.c_str(), m_designation.size() + 1);
    return buffer;
}

ScenCommander* ScenRealForce::GetCommander() const
{
    return m_commander.Get();
}

EstabService* ScenRealForce::GetService() const
{
    EstabForce* estab = GetEstabForce();
    return estab ? estab->GetService() : nullptr;
}

EstabNation* ScenRealForce::GetNation() const
{
    EstabService* service = GetService();
    return service ? service->GetNation() : nullptr;
}

ScenSide* ScenRealForce::GetSide() const
{
    return m_side.Get();
}

ScenCommand* ScenRealForce::GetCommand() const
{
    return m_command.Get();
}

ScenWeatherRegion* ScenRealForce::GetWeatherRegion() const { return GetRealUnitsWeatherRegion(); }

// The answer is the scenario's default region wherever the unit stands, and null without a
// scenario.
ScenWeatherRegion* ScenRealForce::GetRealUnitsWeatherRegion()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetDefaultWeatherRegion() : nullptr;
}

int32_t ScenRealForce::GetCurrentTaskType() const
{
    ScenTask* task = GetCurrentTask();
    // With no task the answer is 26, which is also what GetActivityTaskType gives for a code it
    // does not map.
    return task ? task->GetType() : 26;
}

// With own false, the unit may work with the staff of whoever assigned its task: the path runs
// from the current task to its plan, the plan's boss task and that task's assigner. The assigner
// is asked with own true, which ends the search after one step, so two units that assign to each
// other cannot recurse without end.
CPodFloat ScenRealForce::GetStaffQuality(bool own) const
{
    if (!own) {
        ScenTask* task = GetCurrentTask();
        ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
        ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
        ScenRealForce* assigner = boss && boss->IsStaffedByAssigner() ? boss->GetAssigner() : nullptr;
        if (assigner && assigner != this)
            return assigner->GetStaffQuality(true);
    }
    return m_staffQuality;
}

int32_t ScenRealForce::GetEquipmentQuantity(EstabEquipment* equipment) const
{
    // The first matching holding gives the answer; further ones for the same equipment are not
    // added up. A null argument gives 0 even if a holding has no equipment.
    for (const ScenUnitEquipment& holding : m_equipment)
        if (equipment && holding.GetEquipment() == equipment)
            return holding.GetQuantity();
    return 0;
}

void ScenRealForce::GetEquipmentHoldings(std::vector<EquipmentCount>& list) const
{
    // Appends to the caller's list without clearing it, so the holdings of several units can be
    // gathered in one list.
    for (const ScenUnitEquipment& holding : m_equipment)
        list.push_back(EquipmentCount{holding.GetEquipment(), holding.GetQuantity()});
}

int32_t ScenRealForce::GetAmmoQuantity(EstabAmmo* ammo) const
{
    for (const ScenUnitAmmo& holding : m_ammo)
        if (ammo && holding.GetAmmo() == ammo)
            return holding.GetQuantity();
    return 0;
}

void ScenRealForce::GetAmmoHoldings(std::vector<AmmoCount>& list) const
{
    for (const ScenUnitAmmo& holding : m_ammo)
        list.push_back(AmmoCount{holding.GetAmmo(), holding.GetQuantity()});
}

int32_t ScenRealForce::GetActivityKind() const
{
    ScenEvent* event = GetCurrentEvent();
    if (!event)
        return 2;
    switch (event->GetTypeCode()) {
    case 0:
    case 3:
    case 7:
        return 1;
    case 9:
        return 0;
    default:
        return 2;
    }
}

ZRPoint<int32_t> ScenRealForce::GetNextLocation() const
{
    // A move event's destination comes with the move event; until then the unit
    // heads nowhere but its own location.
    return m_location;
}

namespace {

// The octant of an angle turned back by pi/8, so that each code covers the
// directions centred on it.
int32_t DirectionCode(CPodFloat angle)
{
    return unitmath::OctantOfAngle(angle - CPodFloat(0.392699));
}

} // namespace

int32_t ScenRealForce::GetFacingDirectionCode() const
{
    return DirectionCode(m_facing);
}

int32_t ScenRealForce::GetMoveDirectionCode() const
{
    CPodFloat angle = m_facing;
    const ZRPoint<int32_t> next = GetNextLocation();
    if (next != m_location)
        angle = m_location.AngleTo(next);
    const int32_t code = DirectionCode(angle);
    // Steps back one octant: code 0 becomes 7 and code 3 becomes 2. Adding 7 instead of
    // subtracting 1 keeps the value from going negative before the remainder is taken.
    return (code + 7) % 8;
}

ZRColor ScenRealForce::GetCommandBackgroundColour() const
{
    ScenCommand* command = GetCommand();
    return command ? command->GetBackgroundColour() : ZRColor(0x00FFFFFFu);
}

ZRColor ScenRealForce::GetCommandTextColour() const
{
    ScenCommand* command = GetCommand();
    return command ? command->GetTextColour() : ZRColor();
}

CPodFloat ScenRealForce::GetFatigue() const
{
    // Points are thousandths, so 250 points give a fatigue of 0.25.
    return m_fatiguePoints / CPodFloat(1000);
}

int32_t ScenRealForce::GetMissionTaskType() const
{
    ScenTask* task = GetCurrentTask();
    ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // A Hold mission reads as no mission at all.
    if (!mission || mission->GetType() == kTaskHold)
        return kTaskBlank;
    return mission->GetType();
}

// SetCurrentEvent leaves the type of the event it replaces in m_activityCode, so after such a
// change this describes what the unit was last doing, not its current event.
int32_t ScenRealForce::GetActivityTaskType() const
{
    switch (m_activityCode) {
    case 0:
    case 7:
        return 11;
    case 3:
        return 9;
    case 5:
        return 13;
    case 9:
        return 0;
    case 19:
        return 17;
    case 20:
        return 19;
    case 21:
    case 22:
        return 15;
    default:
        return 26;
    }
}

CPodFloat ScenRealForce::GetFuelLevel() const
{
    EstabForce* estab = GetEstabForce();
    // A unit whose EstabForce has no fuel quantity, or that has no EstabForce, answers -1, which
    // keeps it apart from a unit that has run dry at 0.
    if (estab && estab->GetFuelQuantity() > CPodFloat())
        return m_fuelLevel;
    return CPodFloat(-1);
}

ScenRealForce* ScenRealForce::GetParentForce() const
{
    return m_parentForce.Get();
}

// --- Creation and copy ---

void ScenRealForce::InitialiseUnder(ScenRealForce* superior)
{
    if (!superior)
        return;
    // The unit must be in the database before InitialiseNew, which makes the op plan, force groups
    // and commander only when GetDatabase gives one.
    if (CPodDatabase* database = superior->GetDatabase())
        database->Add(this);
    InitialiseNew(superior->GetSide(), superior->GetCommand(), superior);
}

void ScenRealForce::InitialiseAtTop(ScenSide* side)
{
    if (!side)
        return;
    if (CPodDatabase* database = side->GetDatabase())
        database->Add(this);
    side->SetTopForce(this);
    InitialiseNew(side, nullptr, nullptr);
}

void ScenRealForce::InitialiseNew(ScenSide* side, ScenCommand* command, ScenRealForce* superior)
{
    CPodDatabase* database = GetDatabase();
    SetName("Untitled");
    SetSide(side);
    // The qualified name calls the base class version directly, past any override.
    if (command)
        ScenBaseForce::SetCommand(command);
    if (superior) {
        superior->AddSubordinate(this, false);
        SetSuperForce(superior);
    }
    if (database) {
        CPtr<ScenOpPlan> opPlan(new ScenOpPlan());
        database->Add(opPlan);
        opPlan->SetForce(this);
        SetOpPlan(opPlan);

        // The op plan gets two groups: the first is rooted at this unit and the second is filled
        // from it, so both start alike but are separate objects.
        CPtr<ScenForceGroup> first(new ScenForceGroup());
        database->Add(first);
        first->SetRootForce(this);
        opPlan->SetForceGroup(first);
        CPtr<ScenForceGroup> second(new ScenForceGroup());
        database->Add(second);
        first->CopyTo(*second);
        opPlan->SetCurrentForceGroup(second);

        CPtr<ScenCommander> commander(new ScenCommander());
        database->Add(commander);
        commander->SetTitle("CO");
        commander->SetUnit(this);
        SetCommander(commander);
    }
    if (side) {
        side->AddForce(this);
        ScenIntelEnemyForce* copy = nullptr;
        // A side without an opponent gets no intelligence copy, and the unit is complete without
        // one.
        ScenSide* enemy = side->GetOpposingSide();
        if (enemy) {
            copy = enemy->AddIntelForceFor(this);
            if (copy)
                copy->SetEstab(side->ChooseSubstituteEstab(copy, superior ? superior->GetService() : nullptr));
        }
        // A unit made during play, and the opposing side's copy of it, get
        // their symbols; the maker sets the unit up after this, so the first
        // sub-step reads it and places the symbol.
        if (ScenarioDocument::CurrentIsGame()) {
            if (GameAnimRealForceHandler* units = side->GetRealForceAnimHandler())
                units->AddUnit(this);
            if (GameAnimEnemyForceHandler* contacts = enemy ? enemy->GetEnemyForceAnimHandler() : nullptr)
                contacts->AddUnit(copy);
            SetDisplayChanged(true);
            if (copy)
                copy->SetDisplayChanged(true);
        }
    }
}

ScenIntelEnemyForce* ScenRealForce::CreateIntelCopy(ScenSide* side)
{
    // Both new links need the copy in a database, so a unit outside one gets null and stays
    // unchanged. Afterwards the copy names this unit and this unit names the copy.
    CPodDatabase* database = GetDatabase();
    if (!database)
        return nullptr;
    CPtr<ScenIntelEnemyForce> copy(new ScenIntelEnemyForce());
    database->Add(copy);
    copy->SetRealForce(this);
    copy->SetSide(side);
    SetIntelForce(copy);
    return copy;
}

void ScenRealForce::CopyFrom(const ScenRealForce& source, ScenRealForce* superior)
{
    // Comes first because it creates the commander that receives the source's values further down.
    // With a null superior it does nothing, and the values are copied into the unit as it stands.
    InitialiseUnder(superior);
    CopyBaseValues(source);
    // The reference values are taken from the copy's own present state and not from the source's
    // references, so losses are measured from the moment of copying.
    m_referencePersonnel = m_personnel;
    // The sum is made in 64 bits and then cut to the 32-bit range: 2,000,000,000 plus
    // 1,000,000,000 gives 2,147,483,647 instead of overflowing.
    m_referenceEquipmentCount =
        SaturateToInt32(int64_t(GetAFVCount()) + GetNonAFVCount() + GetGunCount() + GetSmallArmCount());
    m_referenceMorale = m_morale;
    m_designation = source.m_designation;
    // Goes through SetName so that the rule for static units applies to the copy too; a name that
    // already ends in the suffix does not get it twice.
    SetName(source.m_name.c_str());
    if (ScenCommander* commander = GetCommander())
        if (ScenCommander* sourceCommander = source.GetCommander())
            commander->CopyFrom(*sourceCommander);
    m_reactionStatus = source.m_reactionStatus;
    m_commsRating = source.m_commsRating;
    m_experiencePoints = source.m_experiencePoints;
    m_bridgeCount = source.m_bridgeCount;
    // The holdings are added to whatever the unit has, so the copy is meant for a unit whose lists
    // are still empty.
    for (const ScenUnitEquipment& holding : source.m_equipment)
        m_equipment.push_back(holding);
    for (const ScenUnitAmmo& holding : source.m_ammo)
        m_ammo.push_back(holding);
    m_basicsQuantity = source.m_basicsQuantity;
    m_fuelQuantity = source.m_fuelQuantity;
    m_actualResupplyRate = source.m_actualResupplyRate;
    m_supplyState = source.m_supplyState;
    m_pendingAmmo = source.m_pendingAmmo;
    m_pendingBasics = source.m_pendingBasics;
    m_pendingFuel = source.m_pendingFuel;
    m_suppression = source.m_suppression;
    RecountHoldings();
    SetChanged();
}

// --- Deletion ---

void ScenRealForce::Delete()
{
    if (!t_deleting.insert(this).second)
        return;
    // Holds the unit until the method returns, as the steps below drop references to it one after
    // another.
    CPtr<ScenRealForce> keep(this);
    std::vector<CPtr<ScenRealForce>> finished;
    // A null pointer means that no deletion is under way on this thread. The calls made for
    // subordinates find it set and append to the same vector.
    const bool outermost = t_finished == nullptr;
    if (outermost)
        t_finished = &finished;
    const OutermostDeletion scope{outermost};
    ScenSide* side = GetSide();
    if (side) {
        side->RemoveForce(this);
        for (const CPodIDPtr<ScenReinforcementSchedule>& entry : side->GetReinforcementSchedules()) {
            ScenReinforcementSchedule* schedule = entry.Get();
            if (!schedule)
                continue;
            for (const CPodIDPtr<ScenReinforcement>& item : schedule->GetReinforcements()) {
                ScenReinforcement* reinforcement = item.Get();
                if (reinforcement && reinforcement->GetForce() == this) {
                    // Keeps the reinforcement alive between its removal from the schedule and its
                    // own Delete.
                    CPtr<ScenReinforcement> hold(reinforcement);
                    schedule->RemoveReinforcement(reinforcement);
                    reinforcement->Delete();
                    // The removal has changed the list this loop walks, so the walk must stop
                    // here; the search goes on with the next schedule.
                    break;
                }
            }
        }
    }
    if (ScenCommander* commander = GetCommander())
        commander->Delete();
    m_commander.SetNull();
    // Only the side's own top unit is cleared: another unit without a parent must
    // not take the top unit away.
    if (!GetParentForce() && side && side->GetTopForce() == this)
        side->SetTopForce(nullptr);
    if (ScenOpPlan* opPlan = GetOpPlan())
        opPlan->Delete();
    m_opPlan.SetNull();
    if (ScenEvent* event = GetCurrentEvent()) {
        // Cleared before the cancel, so that code reached from Cancel no longer finds the event as
        // this unit's current one.
        m_currentEvent.SetNull();
        event->Cancel();
    }
    // Each entry leaves the list before its event is cancelled, so the loop gets shorter every
    // round, even when an entry resolves to null or the cancel comes back to this unit.
    while (!m_events.empty()) {
        ScenEvent* event = m_events.back().Get();
        m_events.pop_back();
        if (event)
            event->Cancel();
    }
    ScenCommand* command = GetCommand();
    // Only the HQ unit takes its command with it; deleting any other member leaves the command
    // standing.
    if (command && command->GetHQUnit() == this)
        command->Delete();
    SetSuperForce(nullptr);
    // The parent's list is separate from the superior reference cleared above. When the parent is
    // itself being deleted, this call is what shortens the list its loop is working through.
    if (ScenRealForce* parent = GetParentForce())
        parent->RemoveSubordinate(this);
    if (IsBase())
        m_depot->Reset();
    // The unit has to leave the depot's list as well as drop its own reference, or the base would
    // go on listing a unit that is gone.
    if (ScenRealForce* base = GetSupplyBase()) {
        base->GetDepot()->RemoveDrawingUnit(this);
        m_supplyBase.SetNull();
    }
    m_supplyEntryPoint.SetNull();
    // Works from the front because a subordinate normally takes itself off this list during its
    // Delete. Entries that resolve to null or to a unit already under deletion are dropped without
    // a call.
    while (!m_subordinates.empty()) {
        ScenRealForce* subordinate = m_subordinates.front().Get();
        if (!subordinate || t_deleting.count(subordinate)) {
            m_subordinates.erase(m_subordinates.begin());
            continue;
        }
        const size_t before = m_subordinates.size();
        subordinate->Delete();
        // A subordinate that named another parent stays in this list after its deletion.
        if (m_subordinates.size() == before && !m_subordinates.empty() &&
            m_subordinates.front().Get() == subordinate)
            m_subordinates.erase(m_subordinates.begin());
    }
    if (ScenIntelEnemyForce* copy = GetIntelForce())
        copy->Delete();
    m_intelForce.SetNull();
    m_equipment.clear();
    m_ammo.clear();
    // A nested call stops here with its unit still marked in t_deleting, so any later path to that
    // unit is turned away until the outermost call clears the marks.
    if (!outermost) {
        t_finished->push_back(keep);
        return;
    }
    // Reset before the final steps: the vector belongs to this call, and a null pointer also tells
    // the scope object that no clean-up is left to do.
    t_finished = nullptr;
    // The outermost unit goes in last, so subordinates come before their superiors: for A over B
    // over C the order is C, B, A.
    finished.push_back(keep);
    for (const CPtr<ScenRealForce>& unit : finished)
        t_deleting.erase(unit);
    if (CPodDatabase* database = GetDatabase()) {
        // Group nodes name their units by object ID, so one map lets each node be matched against
        // all the deleted units with a single lookup.
        std::map<int32_t, ScenRealForce*> byId;
        for (const CPtr<ScenRealForce>& unit : finished)
            byId[unit->GetObjectID()] = unit;
        std::vector<ScenRealForce*> members;
        for (CPodClassIterator<ScenForceGroup> it(*database); !it.AtEnd(); it.Next()) {
            ScenForceGroup* group = it.Current();
            if (!group)
                continue;
            // The matches are gathered first and removed afterwards, because RemoveForce changes
            // the group whose node index is being walked.
            members.clear();
            for (const ScenForceNode* node : group->GetNodeIndex()) {
                auto found = byId.find(node->GetForceID());
                if (found != byId.end())
                    members.push_back(found->second);
            }
            for (ScenRealForce* unit : members)
                group->RemoveForce(unit);
        }
    }
    // The qualified call runs the base class step alone; a plain Delete would enter this method
    // again, as the units are no longer marked. It also runs for units without a database.
    for (const CPtr<ScenRealForce>& unit : finished)
        unit->ScenBaseForce::Delete();
}

// --- Texts and references ---

void ScenRealForce::SetDesignation(const char* designation)
{
    m_designation = designation ? designation : "";
    SetChanged();
}

void ScenRealForce::SetName(const char* name)
{
    m_name = name ? name : "";
    const size_t suffix = std::strlen(kStaticSuffix);
    // Turns "3 Bty" into "3 Bty 'static'" for a static unit. The length is tested first because
    // the subtraction is unsigned and would wrap round for a name shorter than the suffix.
    if (IsStatic() && (m_name.size() < suffix || m_name.compare(m_name.size() - suffix, suffix, kStaticSuffix) != 0))
        m_name += kStaticSuffix;
    ScenCommand* command = GetCommand();
    // Only the HQ unit's name concerns the command's observers. They are told after the suffix is
    // in place, so they read the final name.
    if (command && command->GetHQUnit() == this)
        command->Notify(kNotifyCommandHQRenamed, command);
    SetChanged();
}

void ScenRealForce::SetHistoryText(const char* text)
{
    m_historyText = text ? text : "";
    SetChanged();
}

ScenIntelEnemyForce* ScenRealForce::GetIntelForce() const
{
    return m_intelForce.Get();
}

void ScenRealForce::SetIntelForce(ScenIntelEnemyForce* intelForce)
{
    m_intelForce.Set(intelForce);
    SetChanged();
}

void ScenRealForce::SetInPlayerPlan(bool inPlan)
{
    m_inPlayerPlan = inPlan;
    SetChanged();
}

void ScenRealForce::SetCommander(ScenCommander* commander)
{
    m_commander.Set(commander);
    SetChanged();
}

void ScenRealForce::SetSide(ScenSide* side)
{
    m_side.Set(side);
    SetChanged();
}

void ScenRealForce::NoteCurrentTaskChange(const ScenTask* from, const ScenTask* to)
{
    // Both ends of the change count: a unit leaving on-call support matters as much as one taking
    // it up. Callers must pass the old task before they overwrite the reference.
    if ((from && from->GetType() == kTaskOnCallSupport) || (to && to->GetType() == kTaskOnCallSupport))
        ScenTask::NoteOnCallSupportChange();
}

ScenTask* ScenRealForce::GetCurrentTask() const
{
    return m_currentTask.Get();
}

// Changes the reference alone and leaves the current event running, whereas SetCurrentTask also
// detaches the old task's event and drops the unit's.
void ScenRealForce::SetCurrentTaskRef(ScenTask* task)
{
    NoteCurrentTaskChange(m_currentTask.Get(), task);
    m_currentTask.Set(task);
    SetChanged();
}

ScenOpPlan* ScenRealForce::GetOpPlan() const
{
    return m_opPlan.Get();
}

void ScenRealForce::SetOpPlan(ScenOpPlan* opPlan)
{
    m_opPlan.Set(opPlan);
    SetChanged();
}

ScenForceGroup* ScenRealForce::GetOpPlanForceGroup() const
{
    ScenOpPlan* opPlan = GetOpPlan();
    return opPlan ? opPlan->GetForceGroup() : nullptr;
}

ScenEvent* ScenRealForce::GetCurrentEvent() const
{
    return m_currentEvent.Get();
}

void ScenRealForce::SetCurrentTask(ScenTask* task)
{
    // A unit that has a task gives up its current event here, even when the new task is the same
    // one. SetCurrentEvent then cancels that event unless it is being processed.
    if (ScenTask* current = GetCurrentTask()) {
        current->SetTaskEvent(nullptr);
        SetCurrentEvent(nullptr);
    }
    NoteCurrentTaskChange(GetCurrentTask(), task);
    m_currentTask.Set(task);
    SetChanged();
}

void ScenRealForce::SetCurrentEvent(ScenEvent* event)
{
    // Holds the old event through the cancel, which may otherwise remove its last reference.
    CPtr<ScenEvent> old(m_currentEvent.Get());
    // Cancelling the event that stays current would delete it under the unit.
    if (old && old.Get() != event) {
        // Keeps what the unit was doing after the event is gone: an old event of type 3 leaves
        // code 3, which GetActivityTaskType reads as task type 9.
        m_activityCode = old->GetTypeCode();
        // An event still being processed is left to finish, since this call may come from within
        // its own processing.
        if (!old->IsBeingProcessed())
            old->Cancel();
    }
    m_currentEvent.Set(event);
    SetChanged();
}

namespace {

// Lists shorter than this are walked.
constexpr size_t kEventEntriesFrom = 64;

using EventEntryKey = std::pair<const CPodDatabase*, const CPodDatabaseEntry*>;

struct EventEntryHash {
    size_t operator()(const EventEntryKey& key) const
    {
        // The shift makes the order of the two pointers count, so a pair and its reverse do not
        // hash alike by construction.
        return std::hash<const void*>()(key.second) ^ (std::hash<const void*>()(key.first) << 1);
    }
};

// Only a resolved reference equals a resolved one, and then by its index entry.
bool EventEntryOf(const CPodIDPtr<ScenEvent>& reference, EventEntryKey& key)
{
    const CPodObjectHandle& handle = reference.GetHandle();
    // Without a resolved handle there is no entry to use as a key, and ListsEventEntry falls back
    // to the list's own Contains.
    if (!handle.IsResolved())
        return false;
    key = {handle.GetDatabase(), handle.GetEntry()};
    return true;
}

} // namespace

// Counts how often each entry is listed instead of just noting that it is. If an event is listed
// twice, removing one entry brings the count from 2 to 1 and the event still reads as listed.
struct ScenRealForce::EventEntries {
    std::unordered_map<EventEntryKey, uint32_t, EventEntryHash> counts;
};

bool ScenRealForce::ListsEventEntry(const CPodIDPtr<ScenEvent>& entry) const
{
    EventEntryKey key;
    if (m_events.size() < kEventEntriesFrom || !EventEntryOf(entry, key))
        return m_events.Contains(entry);
    // The counts hold only for the revision they were taken at. Any change to the list that does
    // not carry them along makes the next lookup on a long list rebuild them in full.
    if (!m_eventEntries || m_eventEntriesRevision != m_events.GetRevision()) {
        if (!m_eventEntries)
            m_eventEntries = std::make_unique<EventEntries>();
        m_eventEntries->counts.clear();
        for (const CPodIDPtr<ScenEvent>& listed : m_events)
            if (EventEntryKey listedKey; EventEntryOf(listed, listedKey))
                ++m_eventEntries->counts[listedKey];
        m_eventEntriesRevision = m_events.GetRevision();
    }
    return m_eventEntries->counts.count(key) != 0;
}

void ScenRealForce::AddEvent(ScenEvent* event)
{
    if (!event)
        return;
    CPodIDPtr<ScenEvent> entry;
    entry.Set(event);
    if (!ListsEventEntry(entry)) {
        // The reassess memo outlives the push: the new entry is the last one.
        const bool kept = m_reassessRevision == m_events.GetRevision();
        // Both flags must be read before the push, which moves the list to a new revision and
        // would make either cache look out of date.
        const bool counted = m_eventEntries && m_eventEntriesRevision == m_events.GetRevision();
        m_events.push_back(entry);
        if (kept) {
            ScenEvent* added = std::as_const(m_events).back().Get();
            // A reassess event becomes the remembered one. Any other event leaves the remembered
            // index right and only moves the revision on. If the entry does not resolve, its kind
            // is unknown, so the memo stays at the old revision and no longer counts as valid.
            if (AsReassessTaskEvent(added)) {
                m_reassessIndex = m_events.size() - 1;
                m_reassessRevision = m_events.GetRevision();
            } else if (added) {
                m_reassessRevision = m_events.GetRevision();
            }
        }
        if (EventEntryKey key; counted && EventEntryOf(entry, key)) {
            ++m_eventEntries->counts[key];
            m_eventEntriesRevision = m_events.GetRevision();
        }
    }
    SetChanged();
}

void ScenRealForce::RemoveEvent(ScenEvent* event)
{
    const EventList& events = m_events;
    for (auto it = events.begin(); it != events.end(); ++it) {
        if (*it == event) {
            const size_t index = static_cast<size_t>(it - events.begin());
            // The memo outlives the removal unless the removed entry is the very one it points to.
            // Like the counts, it must have been current before the erase.
            const bool kept = m_reassessRevision == m_events.GetRevision() && m_reassessIndex != index;
            const bool counted = m_eventEntries && m_eventEntriesRevision == m_events.GetRevision();
            // The count is lowered while the iterator still points to the entry. An entry whose
            // count reaches zero is erased, because ListsEventEntry tests only whether the key is
            // present.
            if (EventEntryKey key; counted && EventEntryOf(*it, key)) {
                const auto found = m_eventEntries->counts.find(key);
                if (found != m_eventEntries->counts.end() && --found->second == 0)
                    m_eventEntries->counts.erase(found);
            }
            m_events.erase(it);
            if (kept) {
                // Entries behind the removed one move up: with the memo at 5 and a removal at 2,
                // it becomes 4. kNoEvent is no position and must stay as it is.
                if (m_reassessIndex != kNoEvent && m_reassessIndex > index)
                    --m_reassessIndex;
                m_reassessRevision = m_events.GetRevision();
            }
            if (counted)
                m_eventEntriesRevision = m_events.GetRevision();
            // Only the first matching entry goes, and the erase has ended the use of this
            // iterator.
            break;
        }
    }
    SetChanged();
}

ScenRealForce* ScenRealForce::GetSuperForce() const
{
    return m_superForce.Get();
}

void ScenRealForce::SetSuperForce(ScenRealForce* superior)
{
    if (!(m_superForce == superior))
        m_superForce.Set(superior);
    // Two units cannot be each other's superior: if B stands under A and A is now put under B, B
    // loses its superior. The inner call passes null and therefore goes no further.
    if (superior && superior->GetSuperForce() == this)
        superior->SetSuperForce(nullptr);
    SetChanged();
}

ScenRealForce* ScenRealForce::GetUnitAhead() const
{
    return m_unitAhead.Get();
}

void ScenRealForce::SetUnitAhead(ScenRealForce* unit)
{
    m_unitAhead.Set(unit);
    SetChanged();
}

ScenRealForce* ScenRealForce::GetSupplyBase() const
{
    return m_supplyBase.Get();
}

// Naming a base is not enough: the base's depot must also list this unit as drawing from it.
bool ScenRealForce::IsInSupply() const
{
    const ScenRealForce* base = GetSupplyBase();
    const ScenDepot* depot = base ? base->GetDepot() : nullptr;
    return depot && depot->HasDrawingUnit(const_cast<ScenRealForce*>(this));
}

void ScenRealForce::SetSupplyBase(ScenRealForce* base)
{
    m_supplyBase.Set(base);
    SetChanged();
}

ScenSupplyEntryPoint* ScenRealForce::GetSupplyEntryPoint() const
{
    return m_supplyEntryPoint.Get();
}

void ScenRealForce::SetSupplyEntryPoint(ScenSupplyEntryPoint* entryPoint)
{
    m_supplyEntryPoint.Set(entryPoint);
    SetChanged();
}

// --- Plain state ---

void ScenRealForce::SetReactionStatus(int32_t status)
{
    m_reactionStatus = status;
    SetChanged();
}

void ScenRealForce::SetActivityCode(int32_t code)
{
    m_activityCode = code;
    SetChanged();
}

void ScenRealForce::SetStoredPoint(const ZRPoint<int32_t>& point)
{
    m_storedPoint = point;
    SetChanged();
}

void ScenRealForce::MarkRoutPosition()
{
    ScenScenario* scenario = ScenScenario::Get();
    // Without a scenario the mark gets time zero, the time ClearRoutPosition sets, though the
    // place is still recorded.
    m_routMarkTime = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    m_routMarkPlace = m_location;
    SetChanged();
}

void ScenRealForce::ClearRoutPosition()
{
    m_routMarkTime = ZRDateTime(0);
    m_routMarkPlace = ZRPoint<int32_t>::Null();
    SetChanged();
}

void ScenRealForce::RecordReferencePersonnel()
{
    m_referencePersonnel = m_personnel;
    SetChanged();
}

void ScenRealForce::RecordReferenceEquipment()
{
    m_referenceEquipmentCount =
        SaturateToInt32(int64_t(GetAFVCount()) + GetNonAFVCount() + GetGunCount() + GetSmallArmCount());
    SetChanged();
}

void ScenRealForce::RecordReferenceMorale()
{
    m_referenceMorale = m_morale;
    SetChanged();
}

void ScenRealForce::SetVisibilityRange(int32_t range)
{
    m_visibilityRange = range;
    SetChanged();
    // Unlike the other plain values here, the range also counts as a change of placement and is
    // reported as one.
    NotePlacementChange();
}

void ScenRealForce::SetCommsRating(CPodFloat rating)
{
    // Limits the parameter itself before it is stored, so 1.4 is kept as 1 and -0.2 as 0.
    Clamp(CPodFloat(), rating, CPodFloat(1));
    m_commsRating = rating;
    SetChanged();
}

void ScenRealForce::SetExperiencePoints(int32_t points)
{
    m_experiencePoints = points < 0 ? 0 : points;
    SetChanged();
}

void ScenRealForce::SetActualResupplyRate(CPodFloat rate)
{
    m_actualResupplyRate = rate;
    SetChanged();
}

void ScenRealForce::SetSupplyState(int32_t state)
{
    m_supplyState = state;
    SetChanged();
}

void ScenRealForce::SetPendingSupplies(int32_t ammo, int32_t basics, int32_t fuel)
{
    m_pendingAmmo = ammo;
    m_pendingBasics = basics;
    m_pendingFuel = fuel;
    SetChanged();
}

void ScenRealForce::SetSuppression(CPodFloat suppression)
{
    m_suppression = suppression;
    SetChanged();
}

void ScenRealForce::SetFiredFlags(bool antiPersonnel, bool antiArmour, bool bombard)
{
    m_firedAntiPersonnel = antiPersonnel;
    m_firedAntiArmour = antiArmour;
    m_firedBombard = bombard;
    SetChanged();
}

void ScenRealForce::SetUnderFireFlag(bool underFire)
{
    m_underFire = underFire;
    SetChanged();
}

void ScenRealForce::SetFireDisplayValue(int32_t value)
{
    // Nothing is stored in the unit, so no change is marked. The value goes to the unit's own
    // symbol and to that of its intelligence copy, so both show the same state; either may be
    // absent.
    if (GameAnimForce* anim = GetAnimForce())
        anim->SetMotionState(value);
    if (ScenIntelEnemyForce* intel = GetIntelForce())
        if (GameAnimForce* anim = intel->GetAnimForce())
            anim->SetMotionState(value);
}

void ScenRealForce::SetDate(int index, const ZRDateTime& time)
{
    // The index must be one of the date slots, such as kLastBombarded.
    m_dates[index] = time;
    SetChanged();
}

void ScenRealForce::SetFireEventFlag(bool flag)
{
    m_fireEventFlag = flag;
    SetChanged();
}

void ScenRealForce::SetDoctrineCode(int32_t code)
{
    m_doctrineCode = code;
    SetChanged();
}

void ScenRealForce::SetRecentCasualties(CPodFloat casualties)
{
    m_recentCasualties = casualties;
    SetChanged();
}

// --- Derived answers ---

ZRDateTime ScenRealForce::GetFireContactTime() const
{
    // Picked by reference and copied once: every group's values ask it of
    // each unit.
    const ZRDateTime* latest = &m_dates[kLastBombarded];
    // Picks the latest of three dates. Air strikes are left out here, although IsMounted counts
    // them.
    for (const int index : {kLastAArmFireReceived, kLastAPerFireReceived})
        if (*latest < m_dates[index])
            latest = &m_dates[index];
    return *latest;
}

CPodFloat ScenRealForce::GetContactValue() const
{
    return GetContactValue(ScenarioNow());
}

bool ScenRealForce::IsMounted() const
{
    // The tests run from lasting traits to passing ones, and the first that applies decides. A
    // unit of target class 0 therefore stays mounted even under fire, while the other units must
    // also pass the tests of task, enemy cover and recent contact.
    const int32_t movementClass = GetMovementClass();
    if (movementClass == 0 || movementClass == 1 || movementClass == 3)
        return false;
    EstabForce* estab = GetEstabForce();
    if (estab && estab->GetTargetClass() == 0)
        return true;
    if (GetCurrentTaskType() == 7)
        return false;
    ScenSide* side = GetSide();
    ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (intel) {
        const GridLoc cell(m_location);
        // Enemy cover of either kind over the unit's grid cell is enough to dismount it, even if
        // no shot has been fired.
        if (intel->GetEnemyAPerCoverAt(cell) != 0 || intel->GetEnemyAArmCoverAt(cell) != 0)
            return false;
    }
    ZRDateTime lastEngaged = m_dates[kLastAirStrike];
    for (int index : {kLastBombarded, kLastAArmFireReceived, kLastAPerFireReceived})
        if (m_dates[index] > lastEngaged)
            lastEngaged = m_dates[index];
    ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    // The comparison is strict: with a current time of 100, a last contact at 89 allows mounting
    // but one at 90 does not.
    return lastEngaged < now - ZRDuration(10);
}

bool ScenRealForce::IsComputerControlledSupportOrBase() const
{
    if (IsUnderDirectHumanControl())
        return false;
    EstabForce* estab = GetEstabForce();
    return estab && (estab->GetCombatClass() == kCategorySupport || estab->GetCombatClass() == kCategoryBase);
}

ZRColor ScenRealForce::GetSupplyStateColour(int32_t state, bool dark)
{
    // Packs red into the lowest byte, green into the next and blue above them: (255, 190, 0)
    // becomes 0x00BEFF.
    auto rgb = [](uint32_t r, uint32_t g, uint32_t b) { return ZRColor(r | (g << 8) | (b << 16)); };
    switch (state) {
    case 0:
        return dark ? rgb(0, 128, 0) : rgb(0, 255, 0);
    case 1:
        return dark ? rgb(255, 128, 0) : rgb(255, 190, 0);
    case 2:
        return dark ? rgb(128, 0, 0) : rgb(255, 0, 0);
    default:
        return ZRColor();
    }
}

int32_t ScenRealForce::TransferFromGroup(ScenForceGroup* group, ScenBaseForce* target, CPodFloat proportion,
                                         int32_t menNeeded)
{
    // One function object serves the whole group and keeps the count of men as it goes, so the
    // result is what the group as a whole could not supply. Without a group nothing is moved.
    TransferPersEquipAndSuppliesFunction function(target, proportion, menNeeded);
    if (group)
        group->Apply(function);
    return function.GetMenStillNeeded();
}

void ScenRealForce::SetPlanScheduling(std::unique_ptr<ScenPlanScheduling> planScheduling)
{
    // Takes ownership of the new object and destroys the one held before, so pointers to the old
    // one must not be used after this call.
    m_planScheduling = std::move(planScheduling);
}

// The product is formed in 64 bits and capped: a transport capacity of 20,000,000 would give
// 2,400,000,000 and is returned as 2,147,483,647.
int32_t ScenRealForce::GetHandlingCapacity(int32_t loads) const
{
    // the same two hours' work that limits a base's despatch
    return int32_t(std::min<int64_t>(int64_t(GetTransportCapacity(loads)) * 120, INT32_MAX));
}
