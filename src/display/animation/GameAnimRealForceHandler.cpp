/*
 * Keeps one side's animated units in three lists that share the same pointers: all units in the
 * order of adding, the groups by depth that decide the drawing order, and the units to delete at
 * the end. Units enter through AddUnit, change group when Regroup recounts their superiors and
 * leave through Drop once Accept meets them dead. StepUpdate carries a changed force tree through
 * in a fixed order: plan, units, flag, groups, then the document's notice.
 */
#include "display/animation/GameAnimRealForceHandler.h"

#include <algorithm>

#include "app/documents/ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimObjectVisitor.h"
#include "display/tools/selection/ToolSelections.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

GameAnimRealForceHandler::GameAnimRealForceHandler(ScenSide* side, int32_t viewValue)
    : m_side(side), m_viewValue(viewValue)
{
    // The test of side keeps a null side from matching a document whose player side is null too.
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        if (document->IsGame() && side && side == document->GetPlayerSide())
            document->Attach(this);
}

GameAnimRealForceHandler::~GameAnimRealForceHandler()
{
    for (GameAnimForce* anim : m_owned)
        delete anim;
}

bool GameAnimRealForceHandler::Owns(const GameAnimForce* anim) const
{
    return std::find(m_owned.begin(), m_owned.end(), anim) != m_owned.end();
}

void GameAnimRealForceHandler::AddAllUnits()
{
    if (m_side)
        for (const auto& unit : m_side->GetForces())
            AddUnit(unit.Get());
    RefreshAllUnits(true);
}

void GameAnimRealForceHandler::AddUnit(ScenRealForce* unit)
{
    if (!unit)
        return;
    GameAnimForce* anim = unit->GetAnimForce();
    if (!anim) {
        anim = GameAnimForce::Create(unit, GetManager());
        if (!anim)
            return;
        m_owned.push_back(anim);
    }
    // A unit added twice keeps its first place, so that it never stands in two groups.
    if (std::find(m_units.begin(), m_units.end(), anim) != m_units.end())
        return;
    // The source is -1 because the unit is in no group yet and there is nothing to take it out of.
    MoveToGroup(anim, -1, anim->GetData().GetSuperiorDepth());
    m_units.push_back(anim);
    anim->GetData().RefreshIfReinforcement(*unit);
}

void GameAnimRealForceHandler::MoveToGroup(GameAnimForce* anim, int32_t from, int32_t to)
{
    // A negative target or an unchanged depth leaves the unit where it is, with its place inside
    // the group.
    if (!anim || from == to || to < 0)
        return;
    if (from >= 0 && static_cast<std::size_t>(from) < m_groups.size()) {
        std::vector<GameAnimForce*>& old = m_groups[static_cast<std::size_t>(from)];
        if (auto at = std::find(old.begin(), old.end(), anim); at != old.end())
            old.erase(at);
    }
    // Grows the list until the target index exists: with two groups and a target of 4, three empty
    // ones are added. This must come before the reference below is taken, since growing may move
    // the groups in memory.
    while (m_groups.size() <= static_cast<std::size_t>(to))
        m_groups.emplace_back();
    std::vector<GameAnimForce*>& group = m_groups[static_cast<std::size_t>(to)];
    const ScenBaseForce* unit = anim->GetForce();
    const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
    auto at = group.begin();
    // A unit without an establishment goes to the front.
    if (estab)
        for (; at != group.end(); ++at) {
            // Stops at the first smaller size value, so equal sizes keep their order of arrival: 5
            // put into 7, 5, 3 gives 7, 5, 5, 3. Units without an establishment are passed over.
            const ScenBaseForce* other = (*at)->GetForce();
            const EstabForce* otherEstab = other ? other->GetEstabForce() : nullptr;
            if (otherEstab && otherEstab->GetSize() < estab->GetSize())
                break;
        }
    group.insert(at, anim);
}

void GameAnimRealForceHandler::RefreshAllUnits(bool force)
{
    for (GameAnimForce* anim : m_units)
        if (ScenBaseForce* unit = anim->GetForce()) {
            unit->SetDisplayChanged(true);
            anim->UpdateFromUnit(*unit, force);
        }
}

void GameAnimRealForceHandler::Regroup(bool rebuild)
{
    if (ScenarioDocument::CurrentIsGame() && m_side && m_side->IsOnMapGroupChanged())
        return;
    // Two passes: every unit on the map renews its links before the first depth is counted, so
    // that no count is taken while some units still hold old links.
    for (GameAnimForce* anim : m_units)
        if (anim->GetData().GetStatus() == ScenBaseForce::kStatusOnMap)
            anim->GetData().UpdateOrganisationLinks(rebuild);
    for (GameAnimForce* anim : m_units)
        if (anim->GetData().GetStatus() == ScenBaseForce::kStatusOnMap) {
            const auto [old, depth] = anim->GetData().CountSuperiors();
            MoveToGroup(anim, old, depth);
        }
}

bool GameAnimRealForceHandler::StepsBesideInterface() const { return !(m_side && m_side->IsOnMapGroupChanged()); }

void GameAnimRealForceHandler::StepUpdate()
{
    // Read once, because the flag is cleared halfway through while later steps still depend on
    // what it was.
    const bool changed = m_side && m_side->IsOnMapGroupChanged();
    bool rebuild = false;
    bool resort = false;
    bool tasksChanged = false;
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    GamePlan* plan = document && document->IsGame() ? document->GetGamePlan() : nullptr;
    const bool own = document && m_side && m_side == document->GetPlayerSide();
    if (document && document->IsGame()) {
        if (changed) {
            rebuild = true;
            if (plan && own) {
                m_side->CopyOnMapGroupToPlanOwn(*plan);
                bool groupsChanged = false;
                plan->PruneLostForces(tasksChanged, groupsChanged);
                plan->RebuildGroups();
                resort = tasksChanged;
            } else if (plan) {
                m_side->CopyOnMapGroupToPlanEnemy(*plan);
            }
        }
        if (plan && own)
            plan->RefreshTimesFromSide();
    }
    GameAnimForce::StepEach(m_units.begin(), m_units.end());
    if (changed) {
        // Must be cleared before Regroup below, which in a game returns at once while the flag is
        // set.
        m_side->SetOnMapGroupChanged(false);
        // Panes that show the selection read the new tree.
        ToolSelections& selections = ToolSelections::GetInstance();
        selections.Notify(ToolSelections::kChangeNotice, &selections);
    }
    // Set only in a game; elsewhere a changed tree just clears the flag and sends the notice.
    if (rebuild)
        Regroup(resort);
    if (tasksChanged && document)
        document->OnPlanChanged(false, resort, false);
}

void GameAnimRealForceHandler::DrawEliminated(GameAnimRefreshContext& context)
{
    for (GameAnimForce* anim : m_units)
        if (anim->GetData().GetStatus() == ScenBaseForce::kStatusDestroyed)
            anim->DrawSymbolAtUnit(context, anim->IsSelected());
}

void GameAnimRealForceHandler::MinuteUpdate()
{
    for (GameAnimForce* anim : m_units)
        anim->MinuteUpdate();
}

// The unit must be in m_units, and the caller must have taken it out of its group first, since it
// may be deleted here.
void GameAnimRealForceHandler::Drop(GameAnimForce* anim)
{
    m_units.erase(std::find(m_units.begin(), m_units.end(), anim));
    if (Owns(anim)) {
        m_owned.erase(std::find(m_owned.begin(), m_owned.end(), anim));
        delete anim;
    }
}

void GameAnimRealForceHandler::Accept(GameAnimObjectVisitor& visitor, bool order)
{
    if (!visitor.EnterContainer(*this))
        return;
    for (auto group = m_groups.rbegin(); group != m_groups.rend(); ++group)
        for (auto it = group->begin(); it != group->end();) {
            GameAnimForce* anim = *it;
            if (anim->IsDead()) {
                // The erase yields the next position, so the loop continues without the increment,
                // which would skip a unit.
                it = group->erase(it);
                Drop(anim);
                continue;
            }
            // The visit must not add, move or drop units of this handler, as that would invalidate
            // the iterators in use.
            anim->Accept(visitor, order);
            ++it;
        }
}

void GameAnimRealForceHandler::Update(int code, void*)
{
    if (code == kOrderOfBattleChanged)
        Regroup(false);
}
