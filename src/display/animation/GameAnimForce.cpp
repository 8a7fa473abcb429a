/*
 * Keeps the animated record of one unit: a copy of its data, a movement between two points, and
 * markers for its tasks while it is selected. Model changes arrive by two roads: notices through
 * Update, and the display-changed flag that StepUpdate has UpdateFromUnit act on. BeginMove sets
 * the ends of a move, StepUpdate advances the fraction, and GetDisplayPosition places the symbol
 * between them. The unit can be freed on the game thread while its notices still wait, so its
 * pointer counts only while the record is attached. Units are drawn in two passes chosen by a
 * shared flag.
 */
#include "display/animation/GameAnimForce.h"

#include <algorithm>
#include <optional>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "app/documents/PlotwrightDocument.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "estab/EstabForce.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenMoveEvent.h"

namespace {

GameAnimForce::Factory& InstalledForceFactory()
{
    static GameAnimForce::Factory factory = nullptr;
    return factory;
}

// One flag for every record: GameAnimEnemyForceHandler::Accept sets it before each walk, and
// DrawUnit reads it to choose between markers and symbols.
bool gameAnimForceMarkerPass = false;

// The unit's data window stored what the player edited.
constexpr int kGameAnimForceUnitStored = 92001;

} // namespace

void GameAnimForce::SetFactory(Factory factory) { InstalledForceFactory() = factory; }

GameAnimForce* GameAnimForce::Create(ScenBaseForce* unit, GameAnimManager* manager)
{
    const Factory factory = InstalledForceFactory();
    return factory ? factory(unit, manager) : nullptr;
}

GameAnimForce::GameAnimForce(ScenBaseForce* unit, GameAnimManager* manager) : m_data(this), m_force(unit)
{
    SetDrawPass(false);
    if (m_force)
        m_force->SetAnimForce(this);
    SetManager(manager);
    m_motionState = -1;
    ResetFromUnit();
    if (m_force && m_force->IsReal())
        m_data.InitFromRealUnit(static_cast<const ScenRealForce&>(*m_force));
    // Attached last, so that notices arrive only once the data, movement and back pointer are set.
    if (m_force)
        m_force->Attach(this);
}

GameAnimForce::~GameAnimForce()
{
    // The link is cleared first, since others such as a GameAnimFiring can hold it beyond this
    // object's life and then read null from it.
    m_link->store(nullptr);
    // A unit freed on the game thread is no longer attached, though its end
    // may still wait in the queue: then it is not touched.
    if (m_force && IsAttachedTo(m_force)) {
        // The unit may by now point to another record, and that pointer must stay.
        if (m_force->GetAnimForce() == this)
            m_force->SetAnimForce(nullptr);
        DetachFrom(m_force);
    }
}

void GameAnimForce::Update(int code, void* argument)
{
    // Only addresses are compared here, as the subject is going away. The comparison uses the
    // ZRSubject base, whose address can differ from that of the whole unit.
    if (code == kSubjectDestroyed) {
        if (argument == static_cast<ZRSubject*>(m_force))
            m_force = nullptr;
        if (m_freedForce && argument == static_cast<ZRSubject*>(m_freedForce))
            m_freedForce = nullptr;
        return;
    }
    // A unit freed on the game thread is no longer attached, though the notices
    // it sent before still wait in the queue: from then on it is known by its
    // address only, and the notices that would read it are not heard.
    if (m_force && argument == m_force && !IsAttachedTo(m_force)) {
        m_freedForce = m_force;
        m_force = nullptr;
    }
    // For a freed unit the cases below use its address and this record's own data alone; whichever
    // would read the unit is skipped.
    const bool freed = m_freedForce && argument == m_freedForce;
    if (!freed && (!m_force || argument != m_force))
        return;
    switch (code) {
    case kNotifyUnitDeleted:
        Kill();
        break;
    case kNotifyUnitLeftPlay:
    case kNotifyUnitLeftMap:
        if (IsSelected())
            ToolSelections::GetInstance().DeselectSelectable(this);
        m_data.SetStatus(code == kNotifyUnitLeftPlay ? ScenBaseForce::kStatusDestroyed
                                                     : ScenBaseForce::kStatusInactive);
        break;
    case kNotifyUnitStatusSet:
        if (!freed)
            ResetFromUnit();
        break;
    case kNotifyUnitArrived:
        m_data.SetStatus(ScenBaseForce::kStatusOnMap);
        break;
    case kGameAnimForceUnitStored:
        if (freed)
            break;
        // With the flag clear, ResetFromUnit places the symbol without copying the data; setting
        // it again makes the next call copy the stored values, after any status ResetFromUnit has
        // set.
        m_force->SetDisplayChanged(false);
        ResetFromUnit();
        m_force->SetDisplayChanged(true);
        UpdateFromUnit(*m_force, false);
        break;
    default:
        break;
    }
}

int32_t GameAnimForce::InterpolateCoordinate(int32_t a, int32_t b, CPodFloat t)
{
    // The fraction has 12 bits, so 2048 is one half and rounds the result: from 0 to 3 at one half
    // gives 3 * 2048 + 2048 = 8192, and 8192 >> 12 is 2. Unsigned arithmetic makes an overflow
    // wrap, where signed would be undefined; at a fraction of 1 the product fits for differences
    // up to 524287.
    const uint32_t product = static_cast<uint32_t>(b - a) * static_cast<uint32_t>(t.GetRaw()) + 2048u;
    return a + (static_cast<int32_t>(product) >> 12);
}

CPodFloat GameAnimForce::GetMovementFraction() const
{
    // Raw 4096 is 1.0. StepUpdate adds to the fraction without an upper limit, so it is cut here
    // and the symbol waits at the end point until the next move.
    return m_movementFraction.GetRaw() < 4096 ? m_movementFraction : CPodFloat(1.0);
}

ZRPoint<int32_t> GameAnimForce::GetDisplayPosition() const
{
    const CPodFloat t = GetMovementFraction();
    return {InterpolateCoordinate(m_movementStart.GetX(), m_movementEnd.GetX(), t),
            InterpolateCoordinate(m_movementStart.GetY(), m_movementEnd.GetY(), t)};
}

void GameAnimForce::UpdateFromUnit(ScenBaseForce& unit, bool force)
{
    // The force argument is only passed on: without the flag nothing is read, so a caller that
    // wants a sure refresh sets the flag first.
    if (unit.IsDisplayChanged())
        m_data.RefreshFromUnit(unit, force);
    if (IsSelected()) {
        auto* real = unit.IsReal() ? static_cast<ScenRealForce*>(&unit) : nullptr;
        // The markers are brought up to date when the unit has changed, or when it holds none yet,
        // as after being selected; the else branch drops them after deselection.
        if (real && real->GetCurrentTask() && (unit.IsDisplayChanged() || m_tasks.empty())) {
            UpdateTasks();
            m_data.UpdateSelectionData(*real);
        }
    } else {
        m_tasks.clear();
    }
    // Stored only when set: the pass reaches every unit at every sub-step, and
    // a store to each would take the unit's line from the game thread's cache.
    if (unit.IsDisplayChanged())
        unit.SetDisplayChanged(false);
}

std::vector<ScenTask*> GameAnimForce::GetShownMissionTasks() const
{
    auto* real = m_force && m_force->IsReal() ? static_cast<ScenRealForce*>(m_force) : nullptr;
    // The mission is reached through the current task, so without one the result is empty.
    const ScenTask* current = real ? real->GetCurrentTask() : nullptr;
    const ScenMissionPlan* mission = current ? current->GetMissionPlan() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    std::vector<ScenTask*> shown;
    if (mission)
        for (const CPodIDPtr<ScenTask>& entry : mission->GetPlanTasks()) {
            ScenTask* task = entry.Get();
            if (task && (task->GetStatus() == kTaskCurrent || task->GetStatus() == kTaskFuture) &&
                task->GetType() != kTaskHold && !(task->GetEndTime() < now))
                shown.push_back(task);
        }
    return shown;
}

// It looks for markers to drop, not for tasks still lacking one, and is true when no markers are
// held.
bool GameAnimForce::HoldsOnlyShownTasks(const std::vector<ScenTask*>& shown) const
{
    // Only the held pointers are compared: a task the model has deleted is not read.
    return std::all_of(m_tasks.begin(), m_tasks.end(), [&](const CPtr<GameAnimTask>& marker) {
        return marker && std::find(shown.begin(), shown.end(), marker->GetScenTask()) != shown.end();
    });
}

// Markers whose task is still shown are kept, the rest dropped and missing ones added, all by
// comparing task pointers. The order of the steps matters: the list is sorted after the data is
// refreshed, preceding tasks are found in the sorted list, and way points come last because the
// first leg needs the preceding tasks.
void GameAnimForce::UpdateTasks()
{
    const std::vector<ScenTask*> shown = GetShownMissionTasks();
    std::erase_if(m_tasks, [&](const CPtr<GameAnimTask>& marker) {
        return !marker || std::find(shown.begin(), shown.end(), marker->GetScenTask()) == shown.end();
    });
    for (ScenTask* task : shown)
        if (std::none_of(m_tasks.begin(), m_tasks.end(),
                         [&](const CPtr<GameAnimTask>& marker) { return marker->GetScenTask() == task; }))
            m_tasks.emplace_back(new GameAnimTask(task, GameAnimTask::kUnitTask));
    for (const CPtr<GameAnimTask>& marker : m_tasks)
        marker->RefreshData();
    SortTasks();
    // A task's first leg starts where the unit's tasks before it end: the
    // search looks among the markers after the index, so it walks the
    // markers latest first.
    std::vector<CPtr<GameAnimTask>> latestFirst(m_tasks.rbegin(), m_tasks.rend());
    std::vector<CPtr<GameAnimTask>> preceding;
    // With tasks A, B, C in order of start the copy is C, B, A; for B at index 1 only A lies after
    // it, and nothing lies after A.
    for (size_t i = 0; i < latestFirst.size(); ++i) {
        GameAnimTask::FindPrecedingTasks(latestFirst, i, preceding);
        latestFirst[i]->SetPrecedingTasks(preceding);
    }
    for (const CPtr<GameAnimTask>& marker : m_tasks)
        marker->RefreshWayPoints();
}

// Sets motion state 4 for a unit off the map and 2 for one on it, and puts both movement points on
// its location, so that an unfinished move is dropped and the symbol stands still.
void GameAnimForce::ResetFromUnit()
{
    if (!m_force)
        return;
    UpdateFromUnit(*m_force, false);
    if (!m_force->IsOnMap()) {
        m_motionState = 4;
        // Set directly, because UpdateFromUnit copies nothing when the display-changed flag is
        // clear.
        if (m_force->GetStatus() == ScenBaseForce::kStatusDestroyed)
            m_data.SetStatus(ScenBaseForce::kStatusDestroyed);
    } else {
        m_motionState = 2;
    }
    const ZRPoint<int32_t> at = m_force->GetLocation();
    SetMovement(at, at);
    m_movementFraction = CPodFloat(0.0);
}

namespace {

// The manager's recursive lock when the record has joined a manager.
class AnimForceLock {
public:
    explicit AnimForceLock(GameAnimManager* manager)
    {
        if (manager)
            m_lock.emplace(manager->GetLock(), true);
    }

private:
    std::optional<ThreadResourceLock> m_lock;
};

} // namespace

void GameAnimForce::SetMotionState(int32_t state)
{
    AnimForceLock lock(GetManager());
    m_motionState = state;
}

void GameAnimForce::SetShown(bool shown)
{
    AnimForceLock lock(GetManager());
    if (shown)
        Show();
    else
        Hide();
}

// Runs on the game event thread while the interface may draw the unit: the
// movement points and flags change together under the manager's lock.
void GameAnimForce::BeginMove()
{
    AnimForceLock lock(GetManager());
    m_movementFraction = CPodFloat(0.0);
    // State 4 marks a unit off the map; StepUpdate takes it out of that state once it is on the
    // map, so here its points are left alone, as in state 3.
    if (!m_force || m_motionState == 3 || m_motionState == 4 || !m_force->IsOnMap())
        return;
    m_motionState = m_force->GetActivityKind();
    SetMovement(m_force->GetLocation(), NextStepPoint(*m_force));
}

ZRPoint<int32_t> GameAnimForce::NextStepPoint(const ScenBaseForce& unit)
{
    // The model's next location stays the unit's own while it marches (its
    // intelligence reads it); the symbol heads for the move event's
    // destination. The event is read as it stands in memory: looking it up in
    // the database would tidy the database and so change the game.
    if (unit.IsReal()) {
        const CPodObjectHandle& event = static_cast<const ScenRealForce&>(unit).GetCurrentEventRef().GetHandle();
        if (const auto* move = dynamic_cast<const ScenMoveEvent*>(event.GetObject()))
            return move->GetDestination();
    }
    return unit.GetNextLocation();
}

void GameAnimForce::PrefetchUnit() const
{
    if (m_force)
        m_force->PrefetchDisplay();
}

void GameAnimForce::StepUnwatched()
{
    // While unwatched, movement, visibility and motion state are left alone; only a changed or
    // selected unit on the map is brought up to date, which also clears its flag.
    if (m_force && m_force->IsOnMap() && (m_force->IsDisplayChanged() || IsSelected()))
        UpdateFromUnit(*m_force, false);
}

void GameAnimForce::StepUpdate()
{
    if (GameAnimForceData::IsUnwatched()) {
        StepUnwatched();
        return;
    }
    if (GameAnimManager* manager = GetManager())
        m_movementFraction = m_movementFraction + manager->GetSubStepLength();
    if (!m_force)
        return;
    if (!m_force->IsOnMap()) {
        // A destroyed unit is shown standing at its location, and the copied status is what
        // DrawUnit and the eliminated markers go by. Other units off the map are hidden and get
        // state 4, which the test at the end of this method looks for.
        if (m_force->GetStatus() == ScenBaseForce::kStatusDestroyed) {
            m_data.SetStatus(ScenBaseForce::kStatusDestroyed);
            const ZRPoint<int32_t> at = m_force->GetLocation();
            SetMovement(at, at);
            Show();
        } else {
            m_motionState = 4;
            Hide();
        }
        return;
    }
    Show();
    UpdateFromUnit(*m_force, false);
    // Equal points make such a unit appear in place, where it would otherwise slide in from old or
    // null points.
    if (m_data.GetStatus() == ScenBaseForce::kStatusOnMap && (m_motionState == 4 || m_movementStart.IsNull())) {
        // just come onto the map, or made before the unit had a place
        m_motionState = m_force->GetActivityKind();
        const ZRPoint<int32_t> at = m_force->GetLocation();
        SetMovement(at, at);
    }
}

bool GameAnimForce::MatchesFilter(const ZRMapViewOptions& options) const
{
    // Contacts, and real units whose copied status is not on the map, pass every filter.
    if (!m_data.IsReal() || m_data.GetStatus() != ScenBaseForce::kStatusOnMap)
        return true;
    // Without an establishment the codes stay -1 and match none of the class filters.
    const EstabForce* type = m_force ? m_force->GetEstabForce() : nullptr;
    // The category is the establishment's combat class, the arm its type.
    const int category = type ? type->GetCombatClass() : -1;
    const int arm = type ? type->GetType() : -1;
    const int target = type ? type->GetTargetClass() : -1;
    switch (options.GetUnitFilter()) {
    case 1:
        return category == 3;
    case 2:
        return category == 0;
    case 3:
        return category == 2 || category == 1 || category == 4;
    case 4:
        return category == 4;
    case 5:
        return target == 0;
    case 6:
        return target == 1 && arm != 0;
    case 7:
        return target == 2;
    case 8:
        return arm == 2;
    case 9:
        // arm is 2 only when a type was read through m_force, so m_force is not null here.
        return arm == 2 && m_force->CanBombard();
    case 10:
        return type && type->GetEngineeringValue() > 0;
    case 11:
        return m_force && m_force->GetBridgeCount() > 0;
    case 14: {
        const auto* real = dynamic_cast<const ScenRealForce*>(m_force);
        const UnitActionHistory* history = real ? real->GetActionHistory() : nullptr;
        const ScenScenario* scenario = ScenScenario::Get();
        if (!history || history->IsEmpty() || !scenario)
            return false;
        // An entry exactly 60 minutes old still counts: at 600, one from 540 passes and one from
        // 539 does not.
        const uint32_t now = scenario->GetCurrentTime().GetMinutes();
        for (auto entry = history->Begin(); entry != history->End(); ++entry)
            // an hour back, without wrapping below the start of time
            if (entry->GetTime().GetMinutes() + 60u >= now)
                return true;
        return false;
    }
    case 12:
    case 13: {
        // Ordered units and those whose orders are not sent yet; the editor has no orders.
        const ScenarioDocument* document = ScenarioDocument::GetCurrent();
        // Outside a game, filter 12 passes every unit that gets here and 13 none.
        if (!document || !document->IsGame())
            return options.GetUnitFilter() == 12;
        const GamePlan* plan = document->GetGamePlan();
        const GameTask* task = plan ? plan->FindTaskForForce(m_force) : nullptr;
        if (options.GetUnitFilter() == 13)
            return task && task->IsPending();
        // A task decides by itself; a unit without one passes filter 12 only if the plan lists it
        // in the unassigned group.
        if (task)
            return !task->IsPending();
        return plan && plan->GetGroup(GamePlan::kUnassignedGroup).Contains(m_force);
    }
    default:
        return true;
    }
}

void GameAnimForce::SetDrawPass(bool markers) { gameAnimForceMarkerPass = markers; }

bool GameAnimForce::GetDrawPass() { return gameAnimForceMarkerPass; }

// Display 1 turns all contacts but those of age class 0 into markers, display 2 only those of
// class 2; real units are never markers.
bool GameAnimForce::ShowsAsMarker(const ZRMapViewOptions& options) const
{
    if (m_data.IsReal())
        return false;
    switch (options.GetEnemyDisplay()) {
    case 1:
        return m_data.GetIntelAgeClass() != 0;
    case 2:
        return m_data.GetIntelAgeClass() == 2;
    default:
        return false;
    }
}

void GameAnimForce::DrawUnit(GameAnimRefreshContext& context)
{
    if (m_data.GetStatus() != ScenBaseForce::kStatusOnMap &&
        !(IsSelected() && m_data.GetStatus() == ScenBaseForce::kStatusReinforcement))
        return;
    const ZRMapViewOptions& options = context.GetViewOptions();
    if (!MatchesFilter(options))
        return;
    // The enemy display 0 shows no contact.
    if (!m_data.IsReal() && options.GetEnemyDisplay() == 0)
        return;
    // A contact shown as a marker is drawn in the first pass and leaves the second at once, so
    // that it gets no symbol as well.
    if (ShowsAsMarker(options)) {
        if (GetDrawPass())
            DrawMarker(context);
        return;
    }
    if (GetDrawPass())
        return;
    const bool small = options.GetIconSizeChoice() != 0;
    const int32_t width = small ? kSmallSymbolSize : kSymbolWidth;
    const int32_t height = small ? kSmallSymbolSize : kSymbolHeight;
    GameAnimSetDrawOffset offset(context, -(width / 2), -(height / 2));
    DrawSymbol(context, true);
}

void GameAnimForce::DrawTasks(GameAnimRefreshContext& context)
{
    // The model may have replanned the mission since the markers were read.
    if (!m_tasks.empty() && !HoldsOnlyShownTasks(GetShownMissionTasks()))
        UpdateTasks();
    // Works on a copy, so that a change to m_tasks while a task draws cannot invalidate the loop.
    const std::vector<CPtr<GameAnimTask>> tasks = m_tasks;
    for (const CPtr<GameAnimTask>& task : tasks)
        task->Refresh(context);
}

void GameAnimForce::DrawGameTasks(GameAnimRefreshContext& context)
{
    if (GameAnimGameTaskHandler* handler = GameAnimGameTaskHandler::Current())
        handler->DrawTasksOfUnit(*this, context);
}

bool GameAnimForce::Refresh(GameAnimRefreshContext& context)
{
    if (!context.GetViewOptions().GetUnits() || IsSelected())
        return false;
    if (ScenarioDocument::CurrentIsEditor() && m_force) {
        // The editor's intel view shows each real unit as its side's enemy sees it.
        const bool intelView = IsEditorIntelView();
        if (m_force->IsReal()) {
            // In the intel view a real unit draws its contact's record in its own place, and
            // nothing when there is no contact on the map.
            if (intelView) {
                const ScenIntelEnemyForce* intel = static_cast<ScenRealForce*>(m_force)->GetIntelForce();
                GameAnimForce* shown = intel && intel->IsOnMap() ? intel->GetAnimForce() : nullptr;
                if (shown && shown != this)
                    shown->DrawUnit(context);
                return true;
            }
        } else if (!intelView) {
            // Outside the intel view the editor shows real units alone, so a contact returns
            // without drawing.
            return true;
        }
    }
    DrawUnit(context);
    return true;
}

bool GameAnimForce::IsEditorIntelView()
{
    const auto* editor = dynamic_cast<const PlotwrightDocument*>(ScenarioDocument::GetCurrent());
    return editor && editor->IsEditor() && editor->GetDisplayMode();
}

namespace {

ZRColor RangeColour(uint8_t red, uint8_t green, uint8_t blue)
{
    // Red lies in the low byte: (0, 0, 192) becomes 0xC00000.
    return ZRColor(uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16);
}

// The cursor of the new-task tool the player has chosen, or 0 for another tool.
int32_t ChosenNewTaskCursor()
{
    if (maptools::GetChosenToolCode() != ToolNewTask::kCode)
        return 0;
    const ToolState* tool = maptools::GetSavedTool() ? maptools::GetSavedTool() : maptools::GetActiveTool();
    const auto* newTask = dynamic_cast<const ToolNewTask*>(tool);
    return newTask ? ToolNewTask::CursorCodeOf(newTask->GetTaskType()) : 0;
}

} // namespace

// The rings value picks the groups: 0 all, 1 anti-personnel, 2 anti-armour, 3 bombardment, 4 none.
std::vector<GameAnimForce::RangeCircle> GameAnimForce::CollectRangeCircles(const EstabForce& type, int32_t rings,
                                                                          int32_t quarter, bool canBombard)
{
    std::vector<RangeCircle> circles;
    if (rings == 4)
        return circles;
    const auto add = [&](int32_t kind, int32_t value, bool plusQuarter, ZRColor colour) {
        // A range of 0 means no ring and must not gain the quarter: with a quarter of 50, 400
        // becomes 450, while 0 stays 0 and is dropped.
        const int32_t radius = value != 0 && plusQuarter ? value + quarter : value;
        if (radius != 0)
            circles.push_back({kind, radius, colour});
    };
    if ((rings == 3 || rings == 0) && canBombard) {
        add(7, type.GetMaxBombardRange(1), false, RangeColour(0, 0, 192));
        add(6, type.GetMinBombardRange(1), false, RangeColour(0, 0, 0));
    }
    if (rings == 2 || rings == 0) {
        add(2, type.GetMaxAArmRange(1), true, RangeColour(192, 0, 0));
        add(1, type.GetAArmEffectiveRange(), true, RangeColour(160, 0, 0));
        add(0, type.GetAArmFalloffRange(), true, RangeColour(128, 0, 0));
    }
    if (rings == 1 || rings == 0) {
        add(5, type.GetMaxAPerRange(1), true, RangeColour(0, 192, 0));
        add(4, type.GetAPerEffectiveRange(), true, RangeColour(0, 160, 0));
        add(3, type.GetAPerFalloffRange(), true, RangeColour(0, 128, 0));
    }
    SortRangeCircles(circles);
    return circles;
}

// Puts the largest first, as DrawnRangeRadii compares a ring only with the one before it; equal
// radii are ordered by falling kind.
void GameAnimForce::SortRangeCircles(std::vector<RangeCircle>& circles)
{
    std::stable_sort(circles.begin(), circles.end(), [](const RangeCircle& a, const RangeCircle& b) {
        return a.radius != b.radius ? a.radius > b.radius : a.kind > b.kind;
    });
}

// Gives one radius per circle in the same order, so the caller can pair them by index. Radii 500,
// 500, 490 with a step of 10 become 500, 490 and 480: the second equals the ring before it, the
// third the radius just drawn.
std::vector<int32_t> GameAnimForce::DrawnRangeRadii(const std::vector<RangeCircle>& circles, int32_t step)
{
    std::vector<int32_t> drawn;
    int32_t previous = -1, previousDrawn = -1;
    for (const RangeCircle& circle : circles) {
        // Equal rings step inwards so that each stays visible.
        const int32_t radius =
            circle.radius == previous || circle.radius == previousDrawn ? previousDrawn - step : circle.radius;
        drawn.push_back(radius);
        previous = circle.radius;
        previousDrawn = radius;
    }
    return drawn;
}

void GameAnimForce::DrawRangeDisplay(GameAnimRefreshContext& context)
{
    if (!m_force || !m_force->IsOnMap() || (ScenarioDocument::CurrentIsEditor() && IsEditorIntelView()))
        return;
    const ZRPoint<int32_t> at = GetDisplayPosition();
    const int32_t depth = m_force->GetUnitDepth(), frontage = m_force->GetUnitFrontage();
    // The footprint: depth along the facing, frontage across it.
    const CPodFloat facing = m_force->GetFacing();
    const ZRPoint<int32_t> along(ZRPolarCoord<int32_t>(facing, depth / 2));
    const ZRPoint<int32_t> across(ZRPolarCoord<int32_t>(facing + CPodFloat(3.14159265 / 2), frontage / 2));
    const ZRPoint<int32_t> back = at + (-along), front = at + along;
    std::vector<GameAnimCurvePoint> outline;
    for (const ZRPoint<int32_t>& corner : {back + across, front + across, front + (-across), back + (-across),
                                           back + across})
        outline.emplace_back(corner.GetX(), corner.GetY(), false);
    context.DrawCurve(outline, RangeColour(255, 255, 255), 2);

    const EstabForce* type = m_force->GetEstabForce();
    if (!type)
        return;
    // This is the mean of half the depth and half the frontage: 100 deep and 300 wide gives 400 /
    // 4 = 100, a middle distance from the centre to the edge of the footprint.
    const int32_t quarter = (depth + frontage) / 4;
    // While the new-task tool places either of these tasks, its own circles replace those the view
    // option asks for.
    switch (ChosenNewTaskCursor()) {
    case 14: // placing a bombardment
        context.DrawCircle(at, type->GetMinBombardRange(1), RangeColour(0, 0, 0), 2);
        context.DrawCircle(at, type->GetMaxBombardRange(1), RangeColour(0, 0, 192), 2);
        return;
    case 16: { // placing a fire task
        const int32_t antiArmour = type->GetMaxAArmRange(1) + quarter;
        const int32_t antiPersonnel = type->GetMaxAPerRange(1) + quarter;
        context.DrawCircle(at, antiArmour, RangeColour(192, 0, 0), 2);
        // Equal ranges would hide the first circle under the second, so the second is then drawn
        // slightly wider.
        context.DrawCircle(at, antiPersonnel == antiArmour ? antiPersonnel + context.ScaleUp(1) : antiPersonnel,
                           RangeColour(0, 192, 0), 2);
        return;
    }
    default:
        break;
    }
    const std::vector<RangeCircle> circles =
        CollectRangeCircles(*type, context.GetViewOptions().GetRangeDisplay(), quarter, m_force->CanBombard());
    const std::vector<int32_t> radii = DrawnRangeRadii(circles, context.ScaleUp(2));
    for (size_t i = 0; i < circles.size(); ++i)
        context.DrawCircle(at, radii[i], circles[i].colour, 2);
}

void GameAnimForce::SortTasks()
{
    std::stable_sort(m_tasks.begin(), m_tasks.end(), [](const CPtr<GameAnimTask>& a, const CPtr<GameAnimTask>& b) {
        return GameAnimTask::StartsBefore(a.Get(), b.Get());
    });
}

// Gives one list per marker in the order of m_tasks, empty for a null marker, so the indexes
// match. The plain pointers returned do not keep the way points alive.
std::vector<std::vector<GameAnimWayPoint*>> GameAnimForce::GetCurrentTaskWayPoints() const
{
    std::vector<std::vector<GameAnimWayPoint*>> tasks;
    for (const CPtr<GameAnimTask>& marker : m_tasks) {
        std::vector<GameAnimWayPoint*> points;
        if (marker)
            for (const CPtr<GameAnimWayPoint>& point : marker->GetWayPoints())
                points.push_back(point.Get());
        tasks.push_back(std::move(points));
    }
    return tasks;
}

// Objects of another kind fail the cast and are passed over.
void GameAnimForceUpdater::Visit(GameAnimObject& object)
{
    if (auto* unit = dynamic_cast<GameAnimForce*>(&object))
        unit->ResetFromUnit();
}

void GameAnimForceUpdater::RefreshAllUnits(GameAnimManager& manager)
{
    GameAnimForceUpdater updater;
    manager.VisitObjects(updater);
}
