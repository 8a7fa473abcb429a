// The layout builders: the guard sub-groups of each formation type, each with
// its first offset from the formation's reference point and a placement record
// that says what share of the force it should receive and where it stands.
#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenRoute.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ForceGroupPlacement.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Creates the first guard sub-groups of a formation and a placement record for each.
// RunLayoutBuilder picks a builder by formation type; the builder derives distances from the
// task's frontage and depth, fills one GuardStep and hands it to AddGuard guard by guard. AddGuard
// makes the sub-group, gives it an offset in the formation's frame, works out a map position and
// appends a copy of the shared working record. Because step and working record are reused, a value
// set for one guard carries over to the next unless it is overwritten.
constexpr int kLayoutsRoadColumn = 1;
constexpr int kLine = 2;

// Estimates the extent from the formation type's effects and the number of men. It gives 0 when
// the scenario, the effects or the group's values are missing, so callers must cope with an extent
// of 0.
int32_t EffectsExtent(const ScenTask& task, bool depth)
{
    ScenScenario* scenario = ScenScenario::Get();
    EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(task.GetFormationType()) : nullptr;
    ForceGroupValues* values = task.GetForceGroupValues(false);
    if (!effects || !values)
        return 0;
    return depth ? effects->GetDepth(values->personnel, task.IsAutoExtent())
                 : effects->GetFrontage(values->personnel, task.IsAutoExtent());
}

// Route case: a Move or Assault task with a route.
bool IsRouteCase(const ScenTask& task)
{
    return (task.GetType() == kTaskMove || task.GetType() == kTaskAssault) && task.GetRoute().HasRoute();
}

bool HasHQHead(const ForceGroupPlacement& forceRecord)
{
    // Every link may be missing, and then the answer is false: a group without a root force, or a
    // force without an estab entry, has no headquarters head.
    const ScenRealForce* head = forceRecord.group ? forceRecord.group->GetRootForce() : nullptr;
    const EstabForce* estab = head ? head->GetEstabForce() : nullptr;
    return estab && estab->GetCombatClass() == ScenBaseForce::kCategoryHQ;
}

} // namespace

// The product is formed in CPodFloat and only then turned into a whole number, so results can
// differ slightly from exact decimal fractions.
int32_t ScaleWhole(CPodFloat k, int32_t x) { return CPodFloatToInt(k * x); }

int32_t GetTaskFormationFrontage(const ScenTask& task)
{
    // A road column is always 20 wide, even when the task asks for another frontage, so this test
    // has to come first.
    if (task.GetFormationType() == kLayoutsRoadColumn)
        return 20;
    // An explicit value on the task wins, then the extent of the task's own sub-group, and the
    // estimate from the men comes last.
    if (task.GetFrontage() > 0)
        return task.GetFrontage();
    if (const ScenFormationSubGroup* subGroup = task.GetFormationSubGroup())
        return subGroup->GetFrontage();
    return EffectsExtent(task, false);
}

int32_t GetTaskFormationDepth(const ScenTask& task)
{
    // Uses the same order as the frontage but has no special case for the road column.
    if (task.GetDepth() > 0)
        return task.GetDepth();
    if (const ScenFormationSubGroup* subGroup = task.GetFormationSubGroup())
        return subGroup->GetDepth();
    return EffectsExtent(task, true);
}

// One guard of a builder: its role, offset (a displacement in the formation's
// frame, or an angle in whole degrees and a distance), priority, shares, own
// formation type and class-zero admission.
struct ScenForceFormation::GuardStep {
    int role = 0;
    // Chooses which fields count: degrees and distance when true, x and y when false.
    bool byDegrees = false;
    int32_t x = 0;
    int32_t y = 0;
    int degrees = 0;
    int32_t distance = 0;
    CPodFloat priority;
    CPodFloat shares[kShareCategoryCount];
    // 11 means that AddGuard leaves the sub-group's formation type untouched.
    int ownFormationType = 11;
    bool admitClassZero = true;
    // Road Column and Successive Lines stand their guards on the route.
    bool alongRoute = false;
};

// The new sub-group knows its formation, but the formation does not list it yet: the caller must
// still pass it to AddSubGroup, as AddGuard and AddFiller do.
ScenFormationSubGroup* ScenForceFormation::NewSubGroup(int role, const ScenTask& task)
{
    CPodPtr<ScenFormationSubGroup> subGroup;
    subGroup.New();
    GetDatabase()->Add(subGroup.Get());
    subGroup->SetFormation(this);
    subGroup->SetOpenOrder(task.IsAutoExtent());
    subGroup->SetRole(role);
    return subGroup.Get();
}

void ScenForceFormation::AddGuard(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& working,
                                  const GuardStep& step, const ScenTask& task)
{
    ScenFormationSubGroup* subGroup = NewSubGroup(step.role, task);
    if (step.ownFormationType != 11)
        subGroup->SetFormationType(step.ownFormationType);
    AddSubGroup(subGroup);
    // The offset has to be set before the position is worked out, since both branches below read
    // it back from the sub-group.
    if (step.byDegrees) {
        subGroup->SetOffsetAngleDegrees(step.degrees);
        subGroup->SetOffsetDistance(step.distance);
    } else {
        subGroup->SetOffset(ZRPolarCoord<int32_t>(ZRSize<int32_t>(step.x, step.y)));
    }

    // Every field that differs between guards is written anew, because working still holds the
    // previous guard's values. Only the parent is left as the builder set it.
    working.group = subGroup;
    working.role = step.role;
    working.restrictSupport = true;
    working.artilleryOnly = false;
    working.admitClassZero = step.admitClassZero;
    working.priority = step.priority;

    const ZRPoint<int32_t> location = task.GetLocation();
    const bool routeCase = IsRouteCase(task);
    // Guards of a column stand on the route itself, so that the position follows its bends instead
    // of a straight line from the task's location.
    if (step.alongRoute && routeCase) {
        const auto& points = task.GetRoute().GetRouteOutput().GetPoints();
        int32_t index = 0;
        // The Rear Guard takes the route's first point.
        if (step.role != kRoleRearGuard) {
            const int32_t n = static_cast<int32_t>(points.size());
            const int32_t length = task.GetRoute().GetRouteLength();
            ScenScenario* scenario = ScenScenario::Get();
            const int32_t meanStep = scenario && scenario->GetTerrainTable()
                                         ? scenario->GetTerrainTable()->GetMeanStepLength()
                                         : 0;
            // Turns the offset distance into a number of route points: 400 with a mean step of 100
            // gives index 4. The route's length and its last point cap the result, and an unknown
            // step gives index 0.
            const int32_t reach = std::min(length - 1, subGroup->GetOffsetDistance());
            index = std::min(n - 1, meanStep > 0 ? reach / meanStep : 0);
        }
        working.position = points[static_cast<size_t>(std::max(0, index))];
    } else {
        // Normally the offset is turned by the task's facing and measured from its location. On a
        // route it starts at the route's first point instead and faces from there towards the
        // location.
        ZRPoint<int32_t> origin = location;
        CPodFloat turn = task.GetFacing();
        if (routeCase && !step.alongRoute) {
            origin = task.GetRoute().GetRouteOutput().GetPoints()[0];
            turn = origin.AngleTo(location);
        }
        // A copy is turned, so the sub-group's own offset stays in the formation's frame.
        ZRPolarCoord<int32_t> offset = subGroup->GetOffset();
        offset.AddAngle(turn);
        working.position = origin + ZRPoint<int32_t>(offset);
    }
    // Done after both branches, so route points and computed positions go through the same search.
    FindNearestReachableLocation(working.position, 1, location, 0, ZRPoint<int32_t>::Null(), 0,
                                 ZRPoint<int32_t>::Null(), false, nullptr, 0);

    for (int i = 0; i < kShareCategoryCount; ++i) {
        working.shares[i].code = i;
        working.shares[i].share = step.shares[i];
    }
    working.ResetCounts();
    // Stores a copy, which is what allows the builder to reuse working for the next guard.
    records.push_back(working);
}

namespace {

void SetShares(CPodFloat (&to)[kShareCategoryCount], double a, double b, double c, double d, double e, double f,
               double g)
{
    // The seven arguments have to match kShareCategoryCount: a smaller count would not compile,
    // and a larger one would leave the added categories at 0.
    const double values[kShareCategoryCount] = {a, b, c, d, e, f, g};
    for (int i = 0; i < kShareCategoryCount; ++i)
        to[i] = CPodFloat(values[i]);
}

} // namespace

void ScenForceFormation::BuildLine(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                                   const ScenTask& task)
{
    const int32_t f = GetTaskFormationFrontage(task);
    const int32_t depth = GetTaskFormationDepth(task);
    const bool hqHead = HasHQHead(forceRecord);
    // The number of subordinate headquarters decides the shape. Under a headquarters head, 1 gives
    // a lone Centre Guard with most of the force, 2 gives two flank guards with about half each,
    // and other counts give all three.
    const int32_t n = forceRecord.group ? forceRecord.group->GetValues(false)->subordinateHQCount : 0;

    const int type = task.GetType();
    int32_t extra = 0;
    // For these four task types a headquarters head pushes the line further ahead, by a quarter of
    // the depth but at least 200.
    if (hqHead && (type == kTaskAssault || type == kTaskReorg || type == kTaskAttack || type == kTaskProbe))
        extra = std::max<int32_t>(200, depth / 4);
    const int32_t d2 = depth + extra;
    const int32_t a = ScaleWhole(CPodFloat(0.3), f);
    const int32_t b = ScaleWhole(CPodFloat(0.5), d2);
    const int32_t c = ScaleWhole(CPodFloat(0.1), f);
    const int32_t d = ScaleWhole(CPodFloat(0.1), d2);
    // For a frontage and depth of 1000 with an extra of 250, d2 is 1250, b 625 and d about 125, so
    // the guards stand about 1187 ahead. The floor of 100 keeps them off the centre when the depth
    // is tiny or 0.
    const int32_t lead = std::max<int32_t>(100, 5 * d + extra + b / 2);

    ForceGroupPlacement working;
    working.parent = &forceRecord;
    const bool centre = hqHead && n != 2;
    if (centre) {
        GuardStep step;
        step.role = kRoleCentreGuard;
        step.y = -lead;
        step.priority = CPodFloat(3.3);
        if (n == 1)
            SetShares(step.shares, 1.0, 1.0, 1.0, 0.5, 1.0, 0.7, 1.0);
        else
            SetShares(step.shares, 0.33, 0.32, 0.31, 0.25, 0.4, 0.2, 0.3);
        AddGuard(records, working, step, task);
    }
    if (n != 1) {
        GuardStep step;
        if (centre)
            SetShares(step.shares, 0.33, 0.32, 0.31, 0.25, 0.29, 0.2, 0.3);
        else
            SetShares(step.shares, 0.5, 0.5, 0.5, 0.35, 0.4, 0.4, 0.5);
        step.role = kRoleLeftGuard;
        // About a quarter of the frontage to the side: 150 + 100 = 250 for a frontage of 1000.
        step.x = -(a / 2 + c);
        step.y = -lead;
        step.priority = CPodFloat(3.1);
        AddGuard(records, working, step, task);
        // The Right Guard reuses the distance ahead and the shares; only role, side and priority
        // change.
        step.role = kRoleRightGuard;
        step.x = a / 2 + c;
        step.priority = CPodFloat(3.0);
        AddGuard(records, working, step, task);
    }
}

void ScenForceFormation::BuildRoadColumn(std::vector<ForceGroupPlacement>& records,
                                         ForceGroupPlacement& forceRecord, const ScenTask& task)
{
    const int32_t depth = GetTaskFormationDepth(task);
    ForceGroupPlacement working;
    working.parent = &forceRecord;

    GuardStep step;
    // Degrees stay at 0, straight ahead, for the first two guards. For a depth of 1000 the Advance
    // Guard stands about 400 ahead, the Main Guard about 200, and the Rear Guard about 400 behind.
    step.byDegrees = true;
    step.alongRoute = true;
    step.role = kRoleAdvanceGuard;
    step.distance = ScaleWhole(CPodFloat(0.4), depth);
    step.priority = CPodFloat(3.3);
    SetShares(step.shares, 0.3, 0.29, 0.28, 0.25, 0.4, 0.9, 0.27);
    AddGuard(records, working, step, task);

    step.role = kRoleMainGuard;
    step.distance = ScaleWhole(CPodFloat(0.2), depth);
    step.priority = CPodFloat(3.1);
    SetShares(step.shares, 0.3, 0.29, 0.28, 0.25, 0.31, 0.1, 0.27);
    AddGuard(records, working, step, task);

    step.role = kRoleRearGuard;
    step.degrees = 180;
    step.distance = ScaleWhole(CPodFloat(0.4), depth);
    step.priority = CPodFloat(3.0);
    // The zero means the Rear Guard is to receive nothing of the fourth share category.
    SetShares(step.shares, 0.15, 0.14, 0.13, 0, 0.11, 0.05, 0.12);
    AddGuard(records, working, step, task);
}

void ScenForceFormation::BuildSuccessiveLines(std::vector<ForceGroupPlacement>& records,
                                              ForceGroupPlacement& forceRecord, const ScenTask& task)
{
    const int32_t depth = GetTaskFormationDepth(task);
    const bool hqHead = HasHQHead(forceRecord);
    ForceGroupPlacement working;
    working.parent = &forceRecord;

    GuardStep step;
    step.byDegrees = true;
    step.alongRoute = true;
    step.role = kRoleAdvanceGuard;
    // The Advance Guard and the Main Guard are themselves formed as lines. The setting carries
    // over to the Main Guard and is put back to 11 for the Rear Guard.
    step.ownFormationType = kLine;
    step.distance = ScaleWhole(CPodFloat(0.4), depth);
    step.priority = CPodFloat(3.3);
    // Under a headquarters head the Advance Guard does not admit class zero, and its fifth share
    // goes to the Main Guard: 0 and 0.64 instead of 0.32 each, the same total.
    step.admitClassZero = !hqHead;
    SetShares(step.shares, 0.4, 0.32, 0.31, 0.25, hqHead ? 0 : 0.32, 0.25, 0.5);
    AddGuard(records, working, step, task);

    step.role = kRoleMainGuard;
    step.distance = ScaleWhole(CPodFloat(0.2), depth);
    step.priority = CPodFloat(3.1);
    // Has to be set back, or the Advance Guard's exclusion would carry over to the later guards.
    step.admitClassZero = true;
    SetShares(step.shares, 0.2, 0.32, 0.31, 0.25, hqHead ? 0.64 : 0.32, 0.2, 0.25);
    AddGuard(records, working, step, task);

    step.role = kRoleRearGuard;
    step.ownFormationType = 11;
    step.degrees = 180;
    step.distance = ScaleWhole(CPodFloat(0.4), depth);
    step.priority = CPodFloat(3.0);
    SetShares(step.shares, 0.2, 0.32, 0.31, 0.25, 0.32, 0.2, 0.25);
    AddGuard(records, working, step, task);
}

void ScenForceFormation::BuildArrowhead(std::vector<ForceGroupPlacement>& records,
                                        ForceGroupPlacement& forceRecord, const ScenTask& task)
{
    const int32_t f = GetTaskFormationFrontage(task);
    const int32_t depth = GetTaskFormationDepth(task);
    const int32_t a = ScaleWhole(CPodFloat(0.3), f);
    const int32_t b = ScaleWhole(CPodFloat(0.4), depth);
    const int32_t c = ScaleWhole(CPodFloat(0.1), f);
    ForceGroupPlacement working;
    working.parent = &forceRecord;

    GuardStep step;
    step.role = kRoleAdvanceGuard;
    // The point of the arrow stands 0.4 of the depth ahead, while the wings below stay level with
    // the reference point at about a quarter of the frontage to each side.
    step.y = -b;
    step.priority = CPodFloat(3.3);
    SetShares(step.shares, 0.33, 0.32, 0.31, 0.25, 0.4, 0.5, 0.3);
    AddGuard(records, working, step, task);

    SetShares(step.shares, 0.33, 0.32, 0.31, 0.25, 0.29, 0.2, 0.3);
    step.role = kRoleLeftGuard;
    step.x = -(a / 2 + c);
    step.y = 0;
    step.priority = CPodFloat(3.1);
    AddGuard(records, working, step, task);
    step.role = kRoleRightGuard;
    step.x = a / 2 + c;
    step.priority = CPodFloat(3.0);
    AddGuard(records, working, step, task);
}

namespace {

// The Echelons' distances: the Advance Guard's lead, the flank guard's and
// the Rear Guard's distance to the side.
struct EchelonGeometry {
    int32_t lead;
    int32_t flank;
    int32_t rear;
};

// For a frontage and depth of 1000 this gives roughly a lead of 450, a flank distance of 350 and a
// rear distance of 700.
EchelonGeometry Echelon(int32_t f, int32_t depth)
{
    const int32_t a = ScaleWhole(CPodFloat(0.3), f);
    const int32_t h = ScaleWhole(CPodFloat(0.3), depth);
    return {h / 2 + h, a / 2 + ScaleWhole(CPodFloat(0.2), f), a / 2 + ScaleWhole(CPodFloat(0.55), f)};
}

} // namespace

// The two Echelons mirror each other: the flank guard and the Rear Guard stand
// to the left (sign -1) or to the right (sign 1).
void ScenForceFormation::BuildEchelon(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                                      const ScenTask& task, int flankRole, int sign)
{
    const EchelonGeometry g = Echelon(GetTaskFormationFrontage(task), GetTaskFormationDepth(task));
    ForceGroupPlacement working;
    working.parent = &forceRecord;

    GuardStep step;
    step.role = kRoleAdvanceGuard;
    step.y = -g.lead;
    step.priority = CPodFloat(3.3);
    SetShares(step.shares, 0.33, 0.32, 0.31, 0.25, 0.35, 0.25, 0.3);
    AddGuard(records, working, step, task);

    SetShares(step.shares, 0.33, 0.32, 0.31, 0.25, 0.25, 0.2, 0.3);
    step.role = flankRole;
    step.x = sign * g.flank;
    step.y = 0;
    step.priority = CPodFloat(3.1);
    AddGuard(records, working, step, task);
    step.role = kRoleRearGuard;
    step.x = sign * g.rear;
    // The Rear Guard stands as far behind the reference point as the Advance Guard stands ahead,
    // with the flank guard level with it, so the three form a slanting line.
    step.y = g.lead;
    step.priority = CPodFloat(3.0);
    AddGuard(records, working, step, task);
}

void ScenForceFormation::BuildLeftEchelon(std::vector<ForceGroupPlacement>& records,
                                          ForceGroupPlacement& forceRecord, const ScenTask& task)
{
    BuildEchelon(records, forceRecord, task, kRoleLeftGuard, -1);
}

void ScenForceFormation::BuildRightEchelon(std::vector<ForceGroupPlacement>& records,
                                           ForceGroupPlacement& forceRecord, const ScenTask& task)
{
    BuildEchelon(records, forceRecord, task, kRoleRightGuard, 1);
}

void ScenForceFormation::BuildVee(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                                  const ScenTask& task)
{
    const int32_t f = GetTaskFormationFrontage(task);
    const int32_t depth = GetTaskFormationDepth(task);
    const int32_t a = ScaleWhole(CPodFloat(0.3), f);
    const int32_t h = ScaleWhole(CPodFloat(0.3), depth);
    const int32_t c = ScaleWhole(CPodFloat(0.1), f);
    const int32_t d = ScaleWhole(CPodFloat(0.2), depth);
    ForceGroupPlacement working;
    working.parent = &forceRecord;

    GuardStep step;
    // The wings are added before the centre and with higher priority, the reverse of the
    // Arrowhead's order.
    SetShares(step.shares, 0.33, 0.32, 0.31, 0.25, 0.29, 0.2, 0.3);
    step.role = kRoleLeftGuard;
    step.x = -(a / 2 + c);
    // For a depth of 1000 the wings stand about 950 ahead and the Centre Guard about 350, which
    // gives the open front of the Vee.
    step.y = -(h / 2 + 4 * d);
    step.priority = CPodFloat(3.3);
    AddGuard(records, working, step, task);
    step.role = kRoleRightGuard;
    step.x = a / 2 + c;
    step.priority = CPodFloat(3.2);
    AddGuard(records, working, step, task);

    SetShares(step.shares, 0.33, 0.32, 0.31, 0.25, 0.4, 0.2, 0.3);
    step.role = kRoleCentreGuard;
    // x and y both have to be overwritten here, since step still holds the Right Guard's place.
    step.x = 0;
    step.y = -(h / 2 + d);
    step.priority = CPodFloat(3.0);
    AddGuard(records, working, step, task);
}

void ScenForceFormation::BuildSquare(std::vector<ForceGroupPlacement>& records, ForceGroupPlacement& forceRecord,
                                     const ScenTask& task)
{
    BuildVee(records, forceRecord, task);
}

void ScenForceFormation::BuildAllRoundDefense(std::vector<ForceGroupPlacement>& records,
                                              ForceGroupPlacement& forceRecord, const ScenTask& task)
{
    // All three guards share this distance, so they stand on one circle; a depth of 900 gives 300.
    const int32_t r = GetTaskFormationDepth(task) / 3;
    ForceGroupPlacement working;
    working.parent = &forceRecord;

    GuardStep step;
    step.byDegrees = true;
    step.distance = r;
    SetShares(step.shares, 0.33, 0.32, 0.31, 0.25, 0.2, 0.2, 0.3);
    // The angles are 120 degrees apart: two guards 60 degrees either side of straight ahead and
    // one directly behind.
    const struct {
        int role;
        int degrees;
        double priority;
    } guards[3] = {{kRoleLeftGuard, 60, 3.3}, {kRoleRightGuard, 300, 3.2}, {kRoleRearGuard, 180, 3.0}};
    for (const auto& guard : guards) {
        step.role = guard.role;
        step.degrees = guard.degrees;
        step.priority = CPodFloat(guard.priority);
        AddGuard(records, working, step, task);
    }
}

// Types 1 to 9 have a builder. Anything else, including the 11 that GuardStep uses as its default,
// returns false and leaves the records untouched.
bool ScenForceFormation::RunLayoutBuilder(int formationType, std::vector<ForceGroupPlacement>& records,
                                          ForceGroupPlacement& forceRecord, const ScenTask& task)
{
    switch (formationType) {
    case 1: BuildRoadColumn(records, forceRecord, task); return true;
    case 2: BuildLine(records, forceRecord, task); return true;
    case 3: BuildSuccessiveLines(records, forceRecord, task); return true;
    case 4: BuildSquare(records, forceRecord, task); return true;
    case 5: BuildArrowhead(records, forceRecord, task); return true;
    case 6: BuildLeftEchelon(records, forceRecord, task); return true;
    case 7: BuildRightEchelon(records, forceRecord, task); return true;
    case 8: BuildVee(records, forceRecord, task); return true;
    case 9: BuildAllRoundDefense(records, forceRecord, task); return true;
    default: return false;
    }
}
