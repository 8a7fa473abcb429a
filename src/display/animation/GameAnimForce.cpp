#include "display/animation/GameAnimForce.h"

#include <algorithm>
#include <optional>

#include "app/documents/ScenarioDocument.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/tools/selection/ToolSelections.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"

namespace {

GameAnimForce::Factory& InstalledForceFactory()
{
    static GameAnimForce::Factory factory = nullptr;
    return factory;
}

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
    if (m_force)
        m_force->Attach(this);
}

GameAnimForce::~GameAnimForce()
{
    m_link->store(nullptr);
    if (m_force) {
        m_force->Detach(this);
        if (m_force->GetAnimForce() == this)
            m_force->SetAnimForce(nullptr);
    }
}

void GameAnimForce::Update(int code, void* argument)
{
    if (code == kSubjectDestroyed) {
        if (argument == static_cast<ZRSubject*>(m_force))
            m_force = nullptr;
        return;
    }
    if (!m_force || argument != m_force)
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
        ResetFromUnit();
        break;
    case kNotifyUnitArrived:
        m_data.SetStatus(ScenBaseForce::kStatusOnMap);
        break;
    case kGameAnimForceUnitStored:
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
    const uint32_t product = static_cast<uint32_t>(b - a) * static_cast<uint32_t>(t.GetRaw()) + 2048u;
    return a + (static_cast<int32_t>(product) >> 12);
}

CPodFloat GameAnimForce::GetMovementFraction() const
{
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
    if (unit.IsDisplayChanged() && (force || unit.IsOnMap() || !ScenarioDocument::CurrentIsGame()))
        m_data.Refresh(unit);
    unit.SetDisplayChanged(false);
}

void GameAnimForce::ResetFromUnit()
{
    if (!m_force)
        return;
    UpdateFromUnit(*m_force, false);
    if (!m_force->IsOnMap()) {
        m_motionState = 4;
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
    if (!m_force || m_motionState == 3 || m_motionState == 4 || !m_force->IsOnMap())
        return;
    m_motionState = m_force->GetActivityKind();
    SetMovement(m_force->GetLocation(), m_force->GetNextLocation());
}

void GameAnimForce::StepUpdate()
{
    if (GameAnimManager* manager = GetManager())
        m_movementFraction = m_movementFraction + manager->GetSubStepLength();
    if (!m_force)
        return;
    if (!m_force->IsOnMap()) {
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
    if (m_data.GetStatus() == ScenBaseForce::kStatusOnMap && (m_motionState == 4 || m_movementStart.IsNull())) {
        // just come onto the map, or made before the unit had a place
        m_motionState = m_force->GetActivityKind();
        const ZRPoint<int32_t> at = m_force->GetLocation();
        SetMovement(at, at);
    }
}

bool GameAnimForce::MatchesFilter(const ZRMapViewOptions& options) const
{
    if (!m_data.IsReal() || m_data.GetStatus() != ScenBaseForce::kStatusOnMap)
        return true;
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
        const uint32_t now = scenario->GetCurrentTime().GetMinutes();
        for (auto entry = history->Begin(); entry != history->End(); ++entry)
            // an hour back, without wrapping below the start of time
            if (entry->GetTime().GetMinutes() + 60u >= now)
                return true;
        return false;
    }
    default:
        // 12 and 13 read the player's plan, which the plan's game tasks answer later.
        return true;
    }
}

void GameAnimForce::SetDrawPass(bool markers) { gameAnimForceMarkerPass = markers; }

bool GameAnimForce::GetDrawPass() { return gameAnimForceMarkerPass; }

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
    DrawUnit(context);
    return true;
}

void GameAnimForce::SortTasks()
{
    std::stable_sort(m_tasks.begin(), m_tasks.end(), [](const CPtr<GameAnimTask>& a, const CPtr<GameAnimTask>& b) {
        return GameAnimTask::StartsBefore(a.Get(), b.Get());
    });
}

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
