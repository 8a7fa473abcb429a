/*
 * Answers whether a point lies near the side's offensive tasks, collects known enemies near a
 * place or route, and swaps the side's two intelligence pictures. The task questions read
 * m_offensiveTasks, with the cell-based one asking the distance-based one for each neighbouring
 * cell. The enemy cell and block collectors pass fixed options on to the object from GetIntel, so
 * they may be called only when the side has one. Visible contacts are instead picked straight from
 * m_intelForces.
 */
#include <utility>
#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ScratchVector.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "ai/intel/ScenIntelEnemyForce.h"

// The task counts as wide as its frontage: with a distance of 500 and a frontage of 600, a point
// up to 800 from its location is near.
bool ScenSide::IsNearAttackTask(const ZRPoint<int32_t>& point, int32_t distance) const
{
    for (const CPodIDPtr<ScenTask>& ref : m_offensiveTasks) {
        const ScenTask* task = ref.Get();
        if (task && !point.IsFartherThan(task->GetLocation(), distance + task->GetFrontage() / 2))
            return true;
    }
    return false;
}

// Tests the cells around the point rather than the point itself. Given both a cell list and intel,
// a cell near a task counts only if it isn't near a listed cell; without either, nearness to a
// task is enough.
bool ScenSide::IsNearOwnOffensiveTask(const ZRPoint<int32_t>& point, const std::vector<GridLoc>* cells) const
{
    if (m_offensiveTasks.empty())
        return false;
    // Asked for many points a minute: the thread's calls share one buffer.
    static thread_local std::vector<GridLoc> blockStore;
    ScratchVector<GridLoc> blockLease(blockStore);
    std::vector<GridLoc>& block = *blockLease;
    GetNeighbourGridLocs(GridLoc(point), block);
    const ScenSideIntel* intel = GetIntel();
    for (const GridLoc& cell : block) {
        if (!IsNearAttackTask(cell.GetCentre(), GridLoc::GetCellRadius()))
            continue;
        if (!cells || !intel || !intel->IsNearListedCell(cell, cells))
            return true;
    }
    return false;
}

void ScenSide::SwapIntel()
{
    // Swap first, then clear: the pending picture becomes current and the old current one is
    // emptied for reuse. Clearing first would wipe the picture about to be shown.
    std::swap(m_currentIntel, m_pendingIntel);
    m_pendingIntel->Clear();
}

void ScenSide::CollectEnemyCellsNear(const GridLoc& centre, int32_t innerDistance, int32_t radius,
                                     std::vector<GridLoc>& out) const
{
    GetIntel()->CollectEnemyCellsNear(centre, innerDistance, radius, out, true);
}

void ScenSide::CollectEnemyBlocksNear(const GridLoc& centre, int32_t radius, std::vector<GridLoc>& out) const
{
    GetIntel()->CollectEnemyBlocksNear(centre, radius, out, true, false, ZRPoint<int32_t>::Null(), 0);
}

void ScenSide::CollectEnemyCellsAlongRoute(const std::vector<ZRPoint<int32_t>>& points, int32_t nearRadius,
                                           std::vector<GridLoc>& out, int32_t farRadius, int32_t option) const
{
    GetIntel()->CollectEnemyBlocksAlongRoute(points, nearRadius, out, true, option, farRadius,
                                             ZRPoint<int32_t>::Null(), 0);
}

void ScenSide::CollectVisibleFreshContacts(const ScenRealForce* force, std::vector<ScenIntelEnemyForce*>& out,
                                           int32_t range) const
{
    // Emptied before the null check, so a null force yields an empty list and not the caller's old
    // entries.
    out.clear();
    if (!force)
        return;
    const ZRPoint<int32_t> origin = force->GetLocation();
    for (const CPodIDPtr<ScenIntelEnemyForce>& ref : m_intelForces) {
        ScenIntelEnemyForce* contact = ref.Get();
        if (!contact || contact->GetSightingAge() != 0)
            continue;
        ScenRealForce* real = contact->GetRealForce();
        if (!real || !real->IsOnMap())
            continue;
        // Range is measured to where the contact is believed to be, while the sight test below
        // asks about the real unit.
        if (origin.IsFartherThan(contact->GetLocation(), range))
            continue;
        if (force->CanSee(real))
            out.push_back(contact);
    }
}
