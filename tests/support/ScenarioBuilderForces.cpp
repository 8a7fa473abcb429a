/*
 * Builds units, force groups and tasks straight into a database and hands back raw pointers to
 * them. AddUnit makes each single unit; AddCommandTree and BuildLargeSide call it once per unit,
 * superiors first, because a superior must exist before anything can be hung below it. Groups and
 * tasks are then laid over units that already stand in their tree.
 */
#include "support/ScenarioBuilderForces.h"

#include "estab/EstabForce.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "support/EstabFixture.h"

namespace scentest {

ScenRealForce* AddUnit(CPodDatabase& db, EstabForce* type, ScenRealForce* superior, const char* name,
                       const ZRPoint<int32_t>& location, int status)
{
    auto* unit = new ScenRealForce();
    db.Add(unit);
    unit->SetEstab(type);
    unit->SetName(name);
    unit->SetStatus(status);
    unit->SetLocation(location);
    // Without a type the unit gets no men or equipment here. The recount comes after the last
    // holding so that it takes in all of them.
    if (type) {
        unit->SetPersonnel(type->GetPersonnel());
        for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        unit->RecountHoldings();
    }
    if (superior)
        superior->AddSubordinate(unit, true);
    return unit;
}

std::vector<ScenRealForce*> AddCommandTree(CPodDatabase& db, std::initializer_list<TreeRow> rows)
{
    std::vector<ScenRealForce*> units;
    int32_t offset = 0;
    for (const TreeRow& row : rows) {
        // The index looks into the units built so far, so a row must come after its superior's:
        // row 3 may name 0 to 2, or -1 for none. That row is placed at (1150, 1150).
        ScenRealForce* superior = row.superior >= 0 ? units[static_cast<size_t>(row.superior)] : nullptr;
        units.push_back(AddUnit(db, row.type, superior, row.name, ZRPoint<int32_t>(1000 + offset, 1000 + offset)));
        offset += 50;
    }
    return units;
}

ScenForceGroup* AddForceGroup(CPodDatabase& db, ScenRealForce* root, int memberStatus)
{
    auto* group = new ScenForceGroup();
    db.Add(group);
    // Set before the root, because the next call chooses subordinates by this status.
    group->SetMemberStatus(memberStatus);
    group->SetRootForceWithMatchingSubordinates(root);
    return group;
}

ScenTask* AddTask(CPodDatabase& db, int type, ScenForceGroup* group,
                  std::initializer_list<ZRPoint<int32_t>> waypoints, uint32_t startMinute, uint32_t endMinute)
{
    ScenTask* task = ScenTask::Create(db);
    task->SetType(type);
    task->SetForceGroup(group);
    task->LoadWaypoints(std::vector<ZRPoint<int32_t>>(waypoints));
    task->SetStartTime(ZRDateTime(startMinute));
    task->SetEndTime(ZRDateTime(endMinute));
    return task;
}

void LinkTasks(ScenTask& first, ScenTask& then)
{
    first.AddFollowingTask(&then);
    then.AddPrecedingTask(&first);
}

LargeSide BuildLargeSide(CPodDatabase& db, const estabfixture::SmallEstab& estab, int unitCount, uint32_t seed)
{
    FixedDraw draw(seed);
    LargeSide side;
    // Coordinates run from 100 to 2899. Placement shares one generator with the choice of level,
    // superior and type, so an extra draw anywhere changes every later unit.
    auto place = [&draw]() { return ZRPoint<int32_t>(100 + draw.Below(2800), 100 + draw.Below(2800)); };
    side.top = AddUnit(db, estab.alliedDivisionHQ, nullptr, "Division", place());
    side.units.push_back(side.top);

    // Units by echelon so far: 0 division, 1 battalions, 2 companies, 3 platoons.
    std::vector<ScenRealForce*> levels[4];
    levels[0].push_back(side.top);
    EstabForce* companies[] = {estab.alliedArmour, estab.alliedAntiTank, estab.alliedSPArtillery};
    // The + 1 gives each echelon at least one unit before the next begins, so no list drawn from
    // below is empty. For unitCount 100: 2 battalions (i 1 to 2), 5 companies (3 to 7), 17
    // platoons (8 to 24) and 75 sections (25 to 99).
    const int battalions = unitCount / 100 + 1;
    const int companyCount = unitCount / 25 + 1;
    const int platoons = unitCount / 6 + 1;
    for (int i = 1; i < unitCount; ++i) {
        int level;
        if (i <= battalions)
            level = 1;
        else if (i <= battalions + companyCount)
            level = 2;
        else if (i <= battalions + companyCount + platoons)
            level = 3;
        else
            level = 4;
        // The draw can skip echelons: a platoon (level 3) may land under a company, a battalion or
        // the division itself.
        const std::vector<ScenRealForce*>& above = levels[draw.Below(level)];
        ScenRealForce* superior = above[static_cast<size_t>(draw.Below(static_cast<int>(above.size())))];
        EstabForce* type = level == 1   ? estab.alliedInfantry
                           : level == 2 ? companies[draw.Below(3)]
                           : level == 3 ? estab.alliedPlatoon
                                        : estab.alliedSection;
        ScenRealForce* unit = AddUnit(db, type, superior, "Unit", place());
        side.units.push_back(unit);
        // Sections are left out, as nothing is hung below them and levels has no fifth slot.
        if (level < 4)
            levels[level].push_back(unit);
    }
    return side;
}

} // namespace scentest
