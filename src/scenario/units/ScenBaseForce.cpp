/*
 * Keeps a unit's stored state and derives its fighting values from it, mostly by scaling the
 * establishment's figures by the unit's own levels. The setters write the member, mark the unit
 * changed and, where other code keeps results built on that member, raise a program-wide revision
 * or call the placement observers. Revisions are polled: a reader keeps the last number it saw
 * and, for the force-ratio figures, can ask a ring log which units moved it. Placement changes are
 * pushed instead, under one mutex. Loading and copying write the members directly, so they raise
 * the same signals themselves.
 */
#include "scenario/units/ScenBaseForce.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <limits>
#include <string>

#include "app/documents/ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/Saturating.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "ai/intel/LocationSearch.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "scenario/units/ScenUnitMath.h"

POD_IMPLEMENT_ABSTRACT_CLASS(ScenBaseForce, CPodPersistent)

namespace {

// Relaxed order is enough for a count, but seeing a new count does not promise that the
// establishment written before it is visible to another thread.
std::atomic<uint32_t> g_estabChanges{0};
std::atomic<uint32_t> g_realEstabChanges{0};

// Call this once the new reference is in place. A real unit moves both counts, another unit only
// the first, so a reader that cares for real units alone is not disturbed by the rest.
void NoteEstabChange(const ScenBaseForce& force)
{
    g_estabChanges.fetch_add(1, std::memory_order_relaxed);
    if (force.IsReal())
        g_realEstabChanges.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

// The reference is handed the function itself, not a database fetched here.
ScenBaseForce::ScenBaseForce() : m_estab(GetCurrentEstabDatabase) {}

uint32_t ScenBaseForce::GetEstabChangeCount() { return g_estabChanges.load(std::memory_order_relaxed); }

uint32_t ScenBaseForce::GetRealEstabChangeCount() { return g_realEstabChanges.load(std::memory_order_relaxed); }

ScenBaseForce::~ScenBaseForce() = default;

// One sequence of calls serves both saving and loading, so the order of the fields and their byte
// or full width are the file format. A new field needs a version test like the two below, or older
// files would be read out of step from that point on.
void ScenBaseForce::Serialise(CPodArchive& archive)
{
    // Loading overwrites the members without going through their setters, so the revisions those
    // setters would raise are raised here.
    if (!archive.IsStoring()) {
        NoteBreakingChange();
        NoteRatioFiguresChange();
    }
    CPodPersistent::Serialise(archive);
    archive.TransferObject(m_estab);
    // This waits until the reference has been read, so that the count moves after the
    // establishment has changed.
    if (!archive.IsStoring())
        NoteEstabChange(*this);
    archive.TransferAsByte(m_status);
    archive.TransferAsByte(m_fate);
    archive.TransferObject(m_fateTime);
    archive.TransferObject(m_location);
    archive.Transfer(m_facing);
    archive.Transfer(m_speed);
    archive.TransferAsByte(m_deployment);
    archive.TransferAsByte(m_formationType);
    archive.Transfer(m_frontage);
    archive.Transfer(m_depth);
    archive.TransferAsByte(m_spareCode);
    archive.TransferAsByte(m_routStatus);
    archive.Transfer(m_staffQuality);
    archive.Transfer(m_personnel);
    archive.Transfer(m_strength);
    archive.Transfer(m_cohesion);
    archive.Transfer(m_fatiguePoints);
    archive.Transfer(m_morale);
    archive.Transfer(m_experience);
    archive.Transfer(m_training);
    archive.Transfer(m_fitness);
    archive.Transfer(m_aggression);
    archive.Transfer(m_stubbornness);
    archive.Transfer(m_afvLevel);
    archive.Transfer(m_nonAfvLevel);
    archive.Transfer(m_gunLevel);
    archive.Transfer(m_smallArmLevel);
    // A file older than 148 holds no equipment level; the member then keeps the value it had
    // before the load.
    if (archive.GetVersion() >= 148)
        archive.Transfer(m_equipmentLevel);
    archive.Transfer(m_ammoLevel);
    archive.Transfer(m_fuelLevel);
    archive.Transfer(m_basicsLevel);
    // Files from 118 to 147 hold these three levels but not the equipment level above.
    if (archive.GetVersion() >= 118) {
        archive.Transfer(m_initialAmmoLevel);
        archive.Transfer(m_initialFuelLevel);
        archive.Transfer(m_initialBasicsLevel);
    }
    // The checks run after the last field, and the placement notice comes after the checks, so
    // observers are not told from here of a unit that failed them.
    if (archive.IsLoading()) {
        CheckStoredExtent();
        if (m_personnel < 0 || m_personnel > kMaxHeldCount)
            throw CPodBadDataException("a unit has " + std::to_string(m_personnel) + " men");
        NotePlacementChange();
    }
}

// A unit wider or deeper than the map is damage: every area walk over its
// footprint would cover more than the map.
void ScenBaseForce::CheckStoredExtent() const
{
    // The limit is the longer side, so a map of 20000 by 30000 m allows 30000 in either direction.
    // Without a map it equals the largest side, which the first test below already enforces; the
    // second test can therefore fail only when there is a map to name in its message.
    const Map* map = Map::GetCurrent();
    const int32_t limit = map ? std::max(map->GetSize().GetX(), map->GetSize().GetY()) : Map::kMaxSide;
    for (const int32_t extent : {m_frontage, m_depth}) {
        if (extent < 0 || extent > Map::kMaxSide)
            throw CPodBadDataException("a unit's frontage or depth of " + std::to_string(extent) +
                                       " m does not fit on the map");
        // One that fits the largest map but not this one tells of a file opened
        // on a map it was not made on.
        if (extent > limit) {
            // The scenario serves only to name the map file; without one the message leaves the
            // name out.
            const ScenScenario* scenario = ScenScenario::Get();
            const std::string name = scenario ? "\"" + scenario->GetMapFileName() + "\" " : "";
            throw ZRException("The map " + name + "of " + std::to_string(map->GetSize().GetX()) + " x " +
                              std::to_string(map->GetSize().GetY()) + " m is too small for this game: a unit is " +
                              std::to_string(extent) + " m wide or deep, so the game was made on another map");
        }
    }
}

// Listeners hear of the deletion while the unit is still in its database. Removal comes last, and
// no member is touched after it.
void ScenBaseForce::Delete()
{
    Notify(kNotifyUnitDeleted, this);
    NoteRatioFiguresChange();
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

// Returns the unit itself so that the call can stand inside an expression.
ScenBaseForce* ScenBaseForce::MarkChanged()
{
    SetChanged();
    return this;
}

// The flag makes no difference here: the stored quality is returned either way.
CPodFloat ScenBaseForce::GetStaffQuality(bool) const
{
    return m_staffQuality;
}

// --- The record ---

EstabForce* ScenBaseForce::LoadEstabForce() const
{
    return m_estab.Get();
}

bool ScenBaseForce::HasNoEstab() const
{
    return m_estab.IsUnresolved();
}

// The strength stays as it was. Only SetPersonnel works it out against the establishment, so a
// caller that wants it to follow the new one must set the men again.
void ScenBaseForce::SetEstab(EstabForce* estab)
{
    m_estab.Set(estab);
    NoteEstabChange(*this);
    NoteRatioFiguresChange();
    SetChanged();
}

// The comparison has to be made before the member is overwritten. The breaking revision and the
// placement notice follow only a real change, while the ratio figures revision rises on every
// call, even with the same status.
void ScenBaseForce::SetStatus(int32_t status)
{
    const bool changed = status != m_status;
    if (changed)
        NoteBreakingChange();
    m_status = status;
    NoteRatioFiguresChange();
    if (ScenarioDocument::CurrentIsEditor())
        Notify(kNotifyUnitStatusSet, this);
    SetChanged();
    // The sighting passes keep whether a real unit is on the map.
    if (changed)
        NotePlacementChange();
}

void ScenBaseForce::SetFate(int32_t fate)
{
    m_fate = fate;
    SetChanged();
}

void ScenBaseForce::SetFateTime(const ZRDateTime& time)
{
    m_fateTime = time;
    SetChanged();
}

// The place kept may differ from the point given, because a real unit on the map or due as a
// reinforcement is moved to ground its movement class can pass. Other units keep the point as
// given, and a later SetStatus does not snap them.
void ScenBaseForce::SetLocation(const ZRPoint<int32_t>& point)
{
    m_location = point;
    if ((m_status == kStatusOnMap || m_status == kStatusReinforcement) && IsReal())
        SnapToPassableLocation(m_location, GetMovementClass(), 0);
    // The sums near a point read the place; the unit's own figures do not, so
    // its stamp stays and the groups' values keep reading them.
    NoteRatioFiguresPlaceChange();
    SetChanged();
    NotePlacementChange();
}

namespace {

// Raised by loading, by copying and by a changed status or rout state.
std::atomic<uint64_t> g_breakingRevision{0};
// The first raise yields 1, so 0 never stands for a raise and can mark a log slot that is empty or
// being written.
std::atomic<uint64_t> g_ratioFiguresRevision{0};

} // namespace

// The acquire load pairs with the raise: a reader that sees a revision also sees the member writes
// made before it. The log slot is filled just after the raise, so the number can be visible
// slightly before its entry is.
uint64_t ScenBaseForce::GetRatioFiguresRevision()
{
    return g_ratioFiguresRevision.load(std::memory_order_acquire);
}

namespace {

// The force of each of the latest raises of the ratio figures revision, at the
// revision modulo the size; a slot whose revision is not the one asked for has
// been written over (or is being written).
constexpr uint64_t kRatioLogSize = uint64_t(1) << 13;
// The revision works as the slot's validity mark: a reader checks it before and after reading the
// force and trusts the force only if both match.
struct RatioLogSlot {
    std::atomic<uint64_t> revision{0};
    std::atomic<const ScenBaseForce*> force{nullptr};
};
// Raises 8192 apart share a slot: revision 8193 lands in slot 1 and writes over revision 1. The
// mask used for this works only while the size is a power of two.
RatioLogSlot g_ratioLog[kRatioLogSize];

// Takes the next revision and logs which unit caused it. Any thread may call it, as the atomic
// increment gives each caller a number of its own.
uint64_t RaiseRatioFiguresRevision(const ScenBaseForce* force)
{
    const uint64_t revision = g_ratioFiguresRevision.fetch_add(1, std::memory_order_acq_rel) + 1;
    RatioLogSlot& slot = g_ratioLog[revision & (kRatioLogSize - 1)];
    // The slot is made invalid before its force changes, so a reader cannot pair the old revision
    // with the new force.
    slot.revision.store(0, std::memory_order_relaxed);
    // Keeps the zero ahead of the new force: a reader that picks up the new force must then find
    // the revision changed when it looks again.
    std::atomic_thread_fence(std::memory_order_release);
    slot.force.store(force, std::memory_order_relaxed);
    // Published last with release order, so a reader that finds this revision also finds the force
    // that belongs to it.
    slot.revision.store(revision, std::memory_order_release);
    return revision;
}

} // namespace

// The stamp is part of the key of the unit's kept ratio figures, so moving it makes that record
// out of date. Call this after the member is written. The raised revision also moves for a change
// of place, the stamp does not.
void ScenBaseForce::NoteRatioFiguresChange()
{
    m_ratioFiguresStamp = RaiseRatioFiguresRevision(this);
    m_ratioRaisedRevision = m_ratioFiguresStamp;
}

// Appends the unit behind every raise after since, up to and including until: 100 and 103 give the
// units of 101, 102 and 103. A unit raised twice appears twice, and equal bounds add nothing and
// succeed. False means the log cannot answer; out may by then hold part of the list, so the caller
// must drop it and work everything out afresh. Deletions are logged too, so an entry may point to
// a unit that has since been removed.
bool ScenBaseForce::CollectRatioFiguresChanges(uint64_t since, uint64_t until, std::vector<const ScenBaseForce*>& out)
{
    // The log reaches back exactly 8192 raises, so a wider gap has certainly lost entries.
    if (until < since || until - since > kRatioLogSize)
        return false;
    for (uint64_t revision = since + 1; revision <= until; ++revision) {
        const RatioLogSlot& slot = g_ratioLog[revision & (kRatioLogSize - 1)];
        const uint64_t before = slot.revision.load(std::memory_order_acquire);
        const ScenBaseForce* force = slot.force.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        // The first test catches a slot that was written over or not yet filled, the second one
        // that was rewritten while the force was being read.
        if (before != revision || slot.revision.load(std::memory_order_relaxed) != revision)
            return false;
        out.push_back(force);
    }
    return true;
}

void ScenBaseForce::NoteRatioFiguresPlaceChange()
{
    // Logged like any raise: the sums near a point follow the log.
    m_ratioRaisedRevision = RaiseRatioFiguresRevision(this);
}

uint64_t ScenBaseForce::GetBreakingRevision()
{
    return g_breakingRevision.load(std::memory_order_acquire);
}

// There is no log behind this revision: a reader learns that some unit changed, not which, and has
// to recheck all that it keeps.
void ScenBaseForce::NoteBreakingChange()
{
    g_breakingRevision.fetch_add(1, std::memory_order_acq_rel);
}

namespace {

// Relaxed, so it shows that a change was noted but does not order the reader's view of the data
// behind it.
std::atomic<uint64_t> g_chainRevision{0};

} // namespace

uint64_t ScenBaseForce::GetChainRevision()
{
    return g_chainRevision.load(std::memory_order_relaxed);
}

void ScenBaseForce::NoteChainChange()
{
    g_chainRevision.fetch_add(1, std::memory_order_relaxed);
}

namespace {

// Guards the observer list and stays locked while the observers are called.
std::mutex g_placementMutex;
// Mirrors the size of the list, so that a placement change with nobody listening costs one atomic
// load and no lock.
std::atomic<int> g_placementObserverCount{0};

// Never destroyed: a game closed while the process ends (held by another
// program-wide object) still removes its observers from a list that is there.
std::vector<ForcePlacementObserver*>& PlacementObservers()
{
    static auto* observers = new std::vector<ForcePlacementObserver*>;
    return *observers;
}

} // namespace

// While this lock is held, no observer is called, added or removed. The mutex is not recursive, so
// the holding thread must not change a unit's placement or the observer list, or it would block on
// itself.
ForcePlacementObserver::NoticeLock::NoticeLock() { g_placementMutex.lock(); }

ForcePlacementObserver::NoticeLock::~NoticeLock() { g_placementMutex.unlock(); }

// An observer added twice is called twice for a change.
void ScenBaseForce::AddPlacementObserver(ForcePlacementObserver* observer)
{
    std::lock_guard<std::mutex> lock(g_placementMutex);
    PlacementObservers().push_back(observer);
    g_placementObserverCount.store(int(PlacementObservers().size()), std::memory_order_release);
}

// Drops every entry of the observer, and an unknown one changes nothing. As notices run under the
// same mutex, no call to the observer is still under way once this returns.
void ScenBaseForce::RemovePlacementObserver(ForcePlacementObserver* observer)
{
    std::lock_guard<std::mutex> lock(g_placementMutex);
    std::vector<ForcePlacementObserver*>& observers = PlacementObservers();
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
    g_placementObserverCount.store(int(observers.size()), std::memory_order_release);
}

// Observers run on the thread that made the change, with the mutex held. They must not move or
// resize a unit, nor add or remove observers, from inside the call. Setters call this after
// writing the member, so the observer reads the new value.
void ScenBaseForce::NotePlacementChange() const
{
    if (g_placementObserverCount.load(std::memory_order_acquire) == 0)
        return;
    std::lock_guard<std::mutex> lock(g_placementMutex);
    for (ForcePlacementObserver* observer : PlacementObservers())
        observer->OnPlacementChanged(this);
}

void ScenBaseForce::SetFacing(CPodFloat facing)
{
    m_facing = facing;
    SetChanged();
}

void ScenBaseForce::SetSpeed(CPodFloat speed)
{
    m_speed = speed;
    SetChanged();
}

void ScenBaseForce::SetDeployment(int32_t deployment)
{
    m_deployment = deployment;
    SetChanged();
}

void ScenBaseForce::SetFormationType(int32_t formationType)
{
    m_formationType = formationType;
    SetChanged();
    NotePlacementChange();
}

void ScenBaseForce::SetUnitFrontage(int32_t frontage)
{
    m_frontage = frontage;
    SetChanged();
    NotePlacementChange();
}

void ScenBaseForce::SetUnitDepth(int32_t depth)
{
    m_depth = depth;
    SetChanged();
    NotePlacementChange();
}

// A routing unit counts half in the force-ratio sums, which is why its figures go out of date
// here.
void ScenBaseForce::SetRoutStatus(int32_t routStatus)
{
    if (routStatus != m_routStatus)
        NoteBreakingChange();
    m_routStatus = routStatus;
    NoteRatioFiguresChange();
    SetChanged();
}

void ScenBaseForce::SetStaffQuality(CPodFloat quality)
{
    m_staffQuality = quality;
    SetChanged();
}

// Negative numbers become 0. The strength is derived here and nowhere else among the setters: 450
// men against an establishment of 600 give 0.75. It is not capped, so more men than the
// establishment give more than 1.
void ScenBaseForce::SetPersonnel(int32_t personnel)
{
    m_personnel = std::max(personnel, 0);
    EstabForce* estab = GetEstabForce();
    // An establishment without personnel gives no strength rather than a division by zero.
    if (m_personnel != 0 && estab && estab->GetPersonnel() != 0)
        m_strength = CPodFloat::Ratio(m_personnel, estab->GetPersonnel());
    else
        m_strength = CPodFloat();
    NoteRatioFiguresChange();
    SetChanged();
}

void ScenBaseForce::SetCohesion(CPodFloat value)
{
    m_cohesion = value;
    NoteRatioFiguresChange();
    SetChanged();
}

// Takes a proportion but stores points out of 1000, held between 0 and 900: 0.35 becomes 350,
// while 0.95 would be 950 and is stored as 900.
void ScenBaseForce::SetFatigue(CPodFloat proportion)
{
    m_fatiguePoints = Max(CPodFloat(), Min(proportion * CPodFloat(1000), CPodFloat(900)));
    NoteRatioFiguresChange();
    SetChanged();
}

void ScenBaseForce::SetFatiguePoints(CPodFloat points)
{
    m_fatiguePoints = Max(CPodFloat(), Min(points, CPodFloat(900)));
    NoteRatioFiguresChange();
    SetChanged();
}

// Held between 0.05 and 1, so morale set this way never reaches zero. Cohesion above is stored as
// given.
void ScenBaseForce::SetMorale(CPodFloat value)
{
    m_morale = value;
    Clamp(CPodFloat(0.05), m_morale, CPodFloat(1));
    NoteRatioFiguresChange();
    SetChanged();
}

// Neither form limits the value, so callers must pass a level already in range. The plain form
// leaves the unit's ratio figures stamp alone; the second form moves it after the member is
// written.
#define SCEN_SETTER(Name, member)                                                                  \
    void ScenBaseForce::Set##Name(CPodFloat value)                                                 \
    {                                                                                              \
        member = value;                                                                            \
        SetChanged();                                                                              \
    }
// The ones the force-ratio sums read.
#define SCEN_FIGURE_SETTER(Name, member)                                                           \
    void ScenBaseForce::Set##Name(CPodFloat value)                                                 \
    {                                                                                              \
        member = value;                                                                            \
        NoteRatioFiguresChange();                                                                  \
        SetChanged();                                                                              \
    }
SCEN_FIGURE_SETTER(Experience, m_experience)
SCEN_FIGURE_SETTER(Training, m_training)
SCEN_FIGURE_SETTER(Fitness, m_fitness)
SCEN_FIGURE_SETTER(Aggression, m_aggression)
SCEN_FIGURE_SETTER(Stubbornness, m_stubbornness)
SCEN_FIGURE_SETTER(AFVLevel, m_afvLevel)
SCEN_SETTER(NonAFVLevel, m_nonAfvLevel)
SCEN_FIGURE_SETTER(GunLevel, m_gunLevel)
SCEN_SETTER(SmallArmLevel, m_smallArmLevel)
SCEN_SETTER(EquipmentLevel, m_equipmentLevel)
SCEN_SETTER(AmmoLevel, m_ammoLevel)
SCEN_SETTER(FuelLevel, m_fuelLevel)
SCEN_SETTER(BasicsLevel, m_basicsLevel)
SCEN_SETTER(InitialAmmoLevel, m_initialAmmoLevel)
SCEN_SETTER(InitialFuelLevel, m_initialFuelLevel)
SCEN_SETTER(InitialBasicsLevel, m_initialBasicsLevel)
#undef SCEN_FIGURE_SETTER
#undef SCEN_SETTER

void ScenBaseForce::CopyBaseValues(const ScenBaseForce& other)
{
    // The members are copied directly, not set: the place is not snapped again, the strength is
    // not worked out again, and the signals go out together at the end instead of once a field.
    m_estab = other.m_estab;
    NoteEstabChange(*this);
    m_location = other.m_location;
    m_facing = other.m_facing;
    m_speed = other.m_speed;
    m_deployment = other.m_deployment;
    m_formationType = other.m_formationType;
    m_frontage = other.m_frontage;
    m_depth = other.m_depth;
    m_spareCode = other.m_spareCode;
    m_routStatus = other.m_routStatus;
    m_staffQuality = other.m_staffQuality;
    m_personnel = other.m_personnel;
    m_strength = other.m_strength;
    m_cohesion = other.m_cohesion;
    m_fatiguePoints = other.m_fatiguePoints;
    m_morale = other.m_morale;
    m_experience = other.m_experience;
    m_training = other.m_training;
    m_fitness = other.m_fitness;
    m_aggression = other.m_aggression;
    m_stubbornness = other.m_stubbornness;
    m_afvLevel = other.m_afvLevel;
    m_nonAfvLevel = other.m_nonAfvLevel;
    m_gunLevel = other.m_gunLevel;
    m_smallArmLevel = other.m_smallArmLevel;
    m_equipmentLevel = other.m_equipmentLevel;
    m_ammoLevel = other.m_ammoLevel;
    m_fuelLevel = other.m_fuelLevel;
    m_basicsLevel = other.m_basicsLevel;
    m_initialAmmoLevel = other.m_initialAmmoLevel;
    m_initialFuelLevel = other.m_initialFuelLevel;
    m_initialBasicsLevel = other.m_initialBasicsLevel;
    // The status and fate of the other unit are not taken over: the copy starts inactive and with
    // no fate, and has to be given a status separately.
    m_status = kStatusInactive;
    m_fate = kFateNone;
    m_fateTime = ZRDateTime(0);
    // Raised after the last field, so that whoever reacts finds the copy complete.
    NoteBreakingChange();
    NoteRatioFiguresChange();
    SetChanged();
    NotePlacementChange();
}

int32_t ScenBaseForce::GetMovementClass() const { return GetMovementClass(GetEstabForce()); }

// Takes the establishment from a caller that already has it, to save finding it again. None counts
// as class 1. Types 2, 4 and 5 hold only while the unit has something to ride in: type 5 with a
// single non-AFV left is still 5, and with no AFV or non-AFV it drops to 1.
int32_t ScenBaseForce::GetMovementClass(const EstabForce* estab) const
{
    if (!estab)
        return 1;
    const int32_t moveType = estab->GetMoveType();
    if ((moveType == 2 || moveType == 4 || moveType == 5) && GetAFVCount() == 0 && GetNonAFVCount() == 0)
        return 1;
    return moveType;
}

// 2 for a unit that is static or has rout status 1, 1 for one with no task type or no activity
// kind, and 0 for the rest. The first test wins, so a static unit with a task is still 2.
int32_t ScenBaseForce::GetMobilityState() const
{
    if (IsStatic() || GetRoutStatus() == 1)
        return 2;
    return GetCurrentTaskType() == 0 || GetActivityKind() == 0 ? 1 : 0;
}

// Rout status 2 or 3 gives 2 whatever else the unit does. Otherwise a real unit that fired or was
// engaged in the last five minutes gives 0, and everything else gives 1, including units that are
// not real.
int32_t ScenBaseForce::GetEngagementState() const
{
    const int32_t rout = GetRoutStatus();
    if (rout == 2 || rout == 3)
        return 2;
    const ScenRealForce* real = AsReal();
    if (!real)
        return 1;
    const ZRDateTime now = ScenarioNow();
    // Firing at minute 1000 counts up to and including minute 1005. A time of 0 is taken as unset;
    // without that test it would count as recent during the first five minutes of the clock.
    for (const ZRDateTime& t : {real->GetDate(ScenRealForce::kLastFired), real->GetLastEngagedTime()})
        if (t.GetMinutes() != 0 && t.GetMinutes() + 5 >= now.GetMinutes())
            return 0;
    return 1;
}

bool ScenBaseForce::IsFireSupportUnit(int index) const
{
    // The bombardment values are kept for two indices; any other index (the
    // display asks 2) means either of them.
    if (index < 0 || index > 1)
        return IsFireSupportUnit(0) || IsFireSupportUnit(1);
    // Being able to bombard is not enough: the value is scaled by the gun level, so a unit whose
    // gun level is 0 does not count.
    return CanBombard() && GetBombardmentValue(index) > 0;
}

ZRColor ScenBaseForce::GetSupplyLineColour(int32_t status, bool dark)
{
    switch (status) {
    // 0x00BBGGRR
    case 0: return ZRColor(dark ? 0x00008000u : 0x0000FF00u);
    // Red is the lowest byte, so 0x0000BEFF is red 255, green 190 and blue 0, an amber.
    case 1: return ZRColor(dark ? 0x000080FFu : 0x0000BEFFu);
    case 2: return ZRColor(dark ? 0x00000080u : 0x000000FFu);
    default: return ZRColor(0x00000000u);
    }
}

bool ScenBaseForce::IsStatic() const { return IsStatic(GetEstabForce()); }

// No establishment means not static.
bool ScenBaseForce::IsStatic(const EstabForce* estab)
{
    return estab && estab->GetCombatClass() == kCategoryStatic;
}

// The limits belong to the lower step: 50 men take 3 and 51 take 7, 150 still take 7 and 151 take
// 15. A change of formation uses the same limits with longer times.
ZRDuration ScenBaseForce::GetFacingChangeDuration() const
{
    return ZRDuration(m_personnel <= 50 ? 3u : m_personnel <= 150 ? 7u : 15u);
}

ZRDuration ScenBaseForce::GetFormationChangeDuration() const
{
    return ZRDuration(m_personnel <= 50 ? 10u : m_personnel <= 150 ? 15u : 25u);
}

// --- Combat and strength values ---

int16_t ScenBaseForce::GetArmourValue() const
{
    EstabForce* estab = GetEstabForce();
    // Armour follows the AFV level, since it is lost with the vehicles; infantry, engineering and
    // direct fire follow the strength, and bombardment the gun level. Results too large for 16
    // bits stop at the limit instead of wrapping.
    return estab ? unitmath::Saturate16(unitmath::WholeTimes(estab->GetArmourValue(), m_afvLevel)) : 0;
}

// Uses the establishment's figures on both sides, so losses do not change it: 300 armour over 20
// AFVs is 15 at any level.
CPodFloat ScenBaseForce::GetArmourPerAFV() const
{
    EstabForce* estab = GetEstabForce();
    if (!estab || estab->GetAFVCount() == 0)
        return CPodFloat();
    return CPodFloat(estab->GetArmourValue()) / CPodFloat(estab->GetAFVCount());
}

int16_t ScenBaseForce::GetInfantryValue() const
{
    EstabForce* estab = GetEstabForce();
    return estab ? unitmath::Saturate16(unitmath::WholeTimes(estab->GetInfantryValue(), m_strength)) : 0;
}

// Left unrounded, unlike the whole values around it: a figure of 3 at strength 0.5 gives 1.5.
CPodFloat ScenBaseForce::GetReconValue() const
{
    EstabForce* estab = GetEstabForce();
    return estab ? CPodFloat(estab->GetReconValue()) * m_strength : CPodFloat();
}

int16_t ScenBaseForce::GetEngineerValue() const
{
    EstabForce* estab = GetEstabForce();
    return estab ? unitmath::Saturate16(unitmath::WholeTimes(estab->GetEngineeringValue(), m_strength)) : 0;
}

int16_t ScenBaseForce::GetAntiPersonnelValue(int index, int range) const
{
    EstabForce* estab = GetEstabForce();
    return estab ? unitmath::Saturate16(unitmath::WholeTimes(estab->GetAPerFirepower(index, range), m_strength))
                 : 0;
}

namespace {

// Scales and limits a band just as the single-range getters do.
void ScaleTable(const int16_t (&table)[8], CPodFloat factor, int16_t (&values)[8])
{
    for (int i = 0; i < 8; ++i)
        values[i] = unitmath::Saturate16(unitmath::WholeTimes(table[i], factor));
}

} // namespace

void ScenBaseForce::GetAntiPersonnelValues(int index, int16_t (&values)[8]) const
{
    // Cleared first, so a unit without an establishment yields eight zeros and not what the
    // caller's array held.
    std::fill(std::begin(values), std::end(values), int16_t(0));
    if (EstabForce* estab = GetEstabForce()) {
        int16_t table[8];
        estab->GetAPerFirepowerTable(index, table);
        ScaleTable(table, m_strength, values);
    }
}

int16_t ScenBaseForce::GetAntiArmourValue(int index, int range) const
{
    EstabForce* estab = GetEstabForce();
    return estab ? unitmath::Saturate16(unitmath::WholeTimes(estab->GetAArmFirepower(index, range), m_strength))
                 : 0;
}

void ScenBaseForce::GetAntiArmourValues(int index, int16_t (&values)[8]) const
{
    std::fill(std::begin(values), std::end(values), int16_t(0));
    if (EstabForce* estab = GetEstabForce()) {
        int16_t table[8];
        estab->GetAArmFirepowerTable(index, table);
        ScaleTable(table, m_strength, values);
    }
}

int16_t ScenBaseForce::GetAntiAirValue(int index, int range) const
{
    EstabForce* estab = GetEstabForce();
    return estab ? unitmath::Saturate16(unitmath::WholeTimes(estab->GetAAirFirepower(index, range), m_strength))
                 : 0;
}

void ScenBaseForce::GetAntiAirValues(int index, int16_t (&values)[8]) const
{
    std::fill(std::begin(values), std::end(values), int16_t(0));
    if (EstabForce* estab = GetEstabForce()) {
        int16_t table[8];
        estab->GetAAirFirepowerTable(index, table);
        ScaleTable(table, m_strength, values);
    }
}

int16_t ScenBaseForce::GetBombardmentValue(int index) const
{
    EstabForce* estab = GetEstabForce();
    return estab ? unitmath::Saturate16(unitmath::WholeTimes(estab->GetBombardFirepower(index), m_gunLevel)) : 0;
}

// Picks the level that tells most about this kind of unit. The test is on the present armour
// value, not the establishment's: a unit with an AFV level of 0 has no armour value left and is
// judged by its guns if its type is 2, otherwise by its men.
CPodFloat ScenBaseForce::GetEffectiveStrength() const
{
    if (GetArmourValue() != 0)
        return m_afvLevel;
    EstabForce* estab = GetEstabForce();
    if (estab && estab->GetType() == 2)
        return m_gunLevel;
    return m_strength;
}

CPodFloat ScenBaseForce::GetCombatPower() const
{
    // Guns and vehicles without men count for nothing.
    if (m_personnel == 0)
        return CPodFloat();
    // The figures of GetAntiArmourValue, GetAntiPersonnelValue,
    // GetBombardmentValue and GetArmourValue, the establishment found once:
    // every group's values ask this of each of its units.
    EstabForce* estab = GetEstabForce();
    const auto scaled = [](int figure, CPodFloat level) {
        return int(unitmath::Saturate16(unitmath::WholeTimes(figure, level)));
    };
    const int antiArmour = (estab ? scaled(estab->GetAArmFirepower(1, 0), m_strength) : 0) / 2;
    const int antiPersonnel = estab ? scaled(estab->GetAPerFirepower(1, 0), m_strength) : 0;
    const int bombardment = estab ? scaled(estab->GetBombardFirepower(1), m_gunLevel) : 0;
    // The strongest of the three counts, not their sum, with anti-armour fire at half weight: 80
    // anti-armour, 50 anti-personnel and 30 bombardment give 50.
    const int power = std::max({antiArmour, antiPersonnel, bombardment});
    CPodFloat result(power);
    const int armour = estab ? scaled(estab->GetArmourValue(), m_afvLevel) : 0;
    // Armour multiplies the power: by 1 to 2 up to 140, by 2 to 3 up to 450 and by a flat 3
    // beyond. Without armour the power is left as it is.
    if (armour != 0) {
        CPodFloat factor;
        if (armour <= 140)
            factor = CPodFloat::Interpolate(CPodFloat(armour) / 140, CPodFloat(1), CPodFloat(2), 0);
        else if (armour <= 450)
            factor = CPodFloat::Interpolate(CPodFloat(armour) / 450, CPodFloat(2), CPodFloat(3), 0);
        else
            factor = CPodFloat(3);
        result = result * factor;
    }
    // A base unit counts for half.
    if (estab && estab->GetCombatClass() == kCategoryBase)
        result.SetRaw(result.GetRaw() / 2);
    return result * GetAverageCondition();
}

int32_t ScenBaseForce::GetCombatPowerRating() const
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCombatPowerBand(CPodFloat(CPodFloatToInt(GetCombatPower()))) : 0;
}

// Fatigue is turned round so that a higher figure is better in all five parts. Cohesion 0.8,
// fatigue 0.2, morale 0.6, experience 0.5 and training 0.7 sum to 3.4 and give 0.68.
CPodFloat ScenBaseForce::GetAverageCondition() const
{
    CPodFloat sum = GetCohesion() + (CPodFloat(1) - GetFatigue()) + GetMorale() + m_experience + m_training;
    return sum / CPodFloat(5);
}

int32_t ScenBaseForce::GetHoldingsCount() const
{
    // Summed in 64 bits and then limited, so very large holdings stop at the 32-bit maximum and do
    // not turn negative.
    return SaturateToInt32(int64_t(m_personnel) + GetAFVCount() + GetNonAFVCount() + GetGunCount());
}

CPodFloat ScenBaseForce::GetEquipmentProportion() const
{
    EstabForce* estab = GetEstabForce();
    if (!estab)
        return CPodFloat();
    // Items count one for one whatever their kind: 5 of 10 AFVs with 90 of 90 small arms is 95 of
    // 100, or 0.95.
    const int64_t held = int64_t(GetAFVCount()) + GetNonAFVCount() + GetGunCount() + GetSmallArmCount();
    const int64_t full = int64_t(estab->GetAFVCount()) + estab->GetNonAFVCount() + estab->GetGunCount() +
                         estab->GetClassedWeaponCount();
    return unitmath::ScaledRatio(held, full);
}

CPodFloat ScenBaseForce::GetSupplyProportion() const
{
    EstabForce* estab = GetEstabForce();
    if (!estab)
        return CPodFloat();
    // Three different quantities are added as plain numbers, so the largest one dominates the
    // proportion.
    const int64_t held =
        int64_t(GetAmmoTotal()) + CPodFloatToInt(GetFuelQuantity()) + CPodFloatToInt(GetBasicsQuantity());
    const int64_t full = int64_t(estab->GetTotalAmmo()) + CPodFloatToInt(estab->GetFuelQuantity()) +
                         CPodFloatToInt(estab->GetBasicsQuantity());
    return unitmath::ScaledRatio(held, full);
}

// --- Geometry ---

void ScenBaseForce::GetFootprintCorners(ZRPoint<int32_t> (&corners)[4]) const
{
    // Whole halves: an odd frontage of 101 spans 100 between the corners.
    const int32_t halfFrontage = m_frontage / 2;
    const int32_t halfDepth = m_depth / 2;
    ZRPoint<int32_t> a(halfFrontage, halfDepth);
    ZRPoint<int32_t> b(-halfFrontage, halfDepth);
    a.Rotate(m_facing);
    b.Rotate(m_facing);
    // Only two corners are rotated and the others are their mirror images, so the shape stays
    // symmetrical about the location. In this order the corners run round the rectangle, and
    // neighbours in the array share a side.
    corners[0] = m_location + a;
    corners[1] = m_location + b;
    corners[2] = m_location + (-a);
    corners[3] = m_location + (-b);
}

ZRPoint<int32_t> ScenBaseForce::GetRelativePosition(const ScenBaseForce& other) const
{
    const ZRSize<int32_t> offset = other.GetLocation() - GetLocation();
    // Rotated in fractions and made whole only at the end, so rounding happens once.
    ZRPoint<CPodFloat> point(CPodFloat(offset.GetX()), CPodFloat(offset.GetY()));
    point.Rotate(m_facing);
    return ZRPoint<int32_t>(CPodFloatToInt(point.GetX()), CPodFloatToInt(point.GetY()));
}

int ScenBaseForce::GetRelativeSector(const ScenBaseForce& other) const
{
    const ZRPoint<int32_t> offset = GetRelativePosition(other);
    return ZRSize<CPodFloat>(CPodFloat(offset.GetX()), CPodFloat(offset.GetY())).GetDirectionCode();
}

// Measured on the map without regard to this unit's facing, unlike GetRelativeSector. Two units at
// one point have no angle between them and give 0.
int32_t ScenBaseForce::GetDirectionCodeTo(const ScenBaseForce& other) const
{
    const ZRPoint<int32_t> from = GetLocation();
    const ZRPoint<int32_t> to = other.GetLocation();
    if (from == to)
        return 0;
    return unitmath::OctantOfAngle(from.AngleTo(to));
}

// Moves the footprint one step towards the size the formation calls for; the unit's formation type
// itself is not set. Reaching a distant size takes repeated calls.
void ScenBaseForce::SetFootprintForFormation(int32_t formationType, bool fullSpacing)
{
    // These three share the spacing figures of formation 8.
    if (formationType == 10 || formationType == 11 || formationType == 12)
        formationType = 8;
    ScenScenario* scenario = ScenScenario::Get();
    // On mostly urban ground the full spacing is given up, except for formation 1.
    if (fullSpacing && formationType != 1 && scenario) {
        if (MapTerrainTable* table = scenario->GetTerrainTable())
            if (table->IsMostlyUrban(m_location, GridLoc::GetCellSize()))
                fullSpacing = false;
    }
    EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formationType) : nullptr;
    // Without a scenario or figures for the formation the footprint stays as it is.
    if (!effects)
        return;
    const int32_t targetFrontage =
        formationType == 1 ? 20 : std::max(1, effects->GetFrontage(m_personnel, fullSpacing));
    const int32_t targetDepth = std::max(1, effects->GetDepth(m_personnel, fullSpacing));
    // At most 133 towards the target; the gap of a damaged unit's extent is
    // taken in 64 bits, and the step never passes the target.
    auto step = [](int32_t current, int32_t target) {
        // From 500 towards 200 the calls give 367, 234 and then 200.
        return int32_t(current + std::clamp<int64_t>(int64_t(target) - current, -133, 133));
    };
    // Both setters send their own placement notice, so observers first see the new frontage with
    // the old depth. Neither side goes below 1.
    SetUnitFrontage(std::max(1, step(m_frontage, targetFrontage)));
    SetUnitDepth(std::max(1, step(m_depth, targetDepth)));
}
