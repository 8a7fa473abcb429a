// Guard placement by formation type: guards clear of the headquarters,
// touching or lined up with each other, closing up when some are missing.
#include <algorithm>

#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/formations/ForceGroupPlacement.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// One guard role of a routine; absent when the records have none.
struct Guard {
    // Points into the caller's vector, so it goes stale once that vector is sorted or grows.
    ForceGroupPlacement* record = nullptr;
    ScenFormationSubGroup* group = nullptr;

    Guard() = default;
    Guard(std::vector<ForceGroupPlacement>& records, int role)
        : record(ScenForceFormation::FindPlacementRecord(records, role)),
          group(record ? dynamic_cast<ScenFormationSubGroup*>(record->group.Get()) : nullptr)
    {
        // Keeps record and group either both set or both null, so testing the group alone is
        // enough before using the record.
        if (!group)
            record = nullptr;
    }
    explicit operator bool() const { return group != nullptr; }
    int32_t Depth() const { return group ? group->GetDepth() : 0; }
    int32_t Frontage() const { return group ? group->GetFrontage() : 0; }
    // The sideways offset the sub-group already has, which lets a routine change only the distance
    // ahead. The guard must be present.
    int32_t KeptX() const { return group->GetOffset().GetX(); }
    // Negative y lies ahead of the formation's centre and negative x to its left.
    void At(int32_t x, int32_t y) const { group->SetOffset(ZRPolarCoord<int32_t>(ZRSize<int32_t>(x, y))); }
    void Along(int degrees, int32_t distance) const
    {
        group->SetOffsetAngleDegrees(degrees);
        group->SetOffsetDistance(distance);
    }
    // Changes the role on the record and on the sub-group together, so that a later search by role
    // and the sub-group itself agree. Copies of a Guard share the same pointers, so promoting a
    // copy changes the real record.
    void Promote(int role) const
    {
        record->role = role;
        group->SetRole(role);
    }
};

bool DrawBelowHalf() { return ZRRandom::Draw() < CPodFloat(0.5); }

int Present(std::initializer_list<const Guard*> guards)
{
    int n = 0;
    for (const Guard* guard : guards)
        n += *guard ? 1 : 0;
    return n;
}

// The headquarters' share of the task's depth by its share of the men; 1
// for a group without men.
int32_t PersonnelShareDepth(const ScenTask& task, const ScenRealForce* headquarters)
{
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    const int groupMen = values ? values->personnel : 0;
    if (groupMen <= 0 || !headquarters)
        return 1;
    // For 50 headquarters men out of 500 and a task depth of 1000 the share is 0.1 and the result
    // 100. The floor of 1 becomes 0 in the callers, which halve the result.
    const CPodFloat share = CPodFloat(headquarters->GetPersonnel()) / CPodFloat(groupMen);
    return CPodFloatToInt(Max(CPodFloat(1), share * GetTaskFormationDepth(task)));
}

// The first two steps of the lead-and-wings routines: one guard leads alone,
// or two with a follower level with the lead's rear edge.
void PlaceLeadAndFollower(Guard& lead, Guard& first, Guard& second, int leadRole, int32_t h)
{
    // Needs one or two of the three guards: with none the leader would be null, and with three the
    // last would be left unplaced.
    const int n = Present({&lead, &first, &second});
    Guard leader;
    Guard follower;
    if (n == 1) {
        leader = lead ? lead : first ? first : second;
    } else if (lead) {
        leader = lead;
        // When the proper lead is there it leads, and the follower is whichever other guard
        // exists. Without it both others must be present, and a draw picks which of them leads.
        follower = first ? first : second;
    } else if (DrawBelowHalf()) {
        leader = first;
        follower = second;
    } else {
        leader = second;
        follower = first;
    }
    if (leader.record->role != leadRole)
        leader.Promote(leadRole);
    int32_t distance = 0;
    int32_t depth = 0;
    // distance and depth are results of this call, and both feed the positions below.
    GetGuardDistance(2 * h, leader.Depth(), distance, depth);
    const int32_t y = distance + h;
    leader.At(0, -y);
    // The follower keeps its sideways offset, so it stays on the side it was built for.
    if (follower)
        follower.At(follower.KeptX(), depth / 2 - y);
}

// A record beyond the guards found means there is something left to place, usually fillers; this
// check spares the filler routines a needless call.
bool HasMoreThanGuards(const std::vector<ForceGroupPlacement>& records, int guards)
{
    return static_cast<int>(records.size()) > guards;
}

} // namespace

void ScenForceFormation::PlaceRoadColumn(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    // Half the headquarters' own depth: the distance from the centre to its front and rear edges,
    // where both halves of the column begin.
    const int32_t h = GetFormationDepthOf(m_formationType, task, task.GetForce()) / 2;
    Guard advance(records, kRoleAdvanceGuard);
    Guard main(records, kRoleMainGuard);
    // The Rear Guard is counted now but not kept, because the filler sort below would make a
    // stored pointer stale.
    const int n = Present({&advance, &main}) + (Guard(records, kRoleRearGuard) ? 1 : 0);
    int32_t forward = h;
    int32_t cursor = h;
    // Main Guard first, since it stands next to the headquarters and the Advance Guard goes in
    // front of it. With h = 50 and depths 200 and 100 they stand at 150 and 300, and the forward
    // extent is 350.
    for (const Guard* guard : {&main, &advance}) {
        if (!*guard)
            continue;
        guard->Along(0, forward + guard->Depth() / 2);
        forward += guard->Depth();
    }
    SetForwardExtent(forward);
    // Fillers go directly behind the headquarters and push the cursor back, so the Rear Guard ends
    // up behind all of them.
    if (HasMoreThanGuards(records, n))
        PlaceColumnFillers(records, cursor);
    // The fillers' sort moves the records: find the Rear Guard afresh.
    if (Guard rear(records, kRoleRearGuard); rear) {
        rear.Along(180, cursor + rear.Depth() / 2);
        cursor += rear.Depth();
    }
}

void ScenForceFormation::PlaceSuccessiveLines(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    const ScenRealForce* headquarters = task.GetForce();
    int32_t depthH = GetFormationDepthOf(m_formationType, task, headquarters);
    const EstabForce* estab = headquarters ? headquarters->GetEstabForce() : nullptr;
    // A force of the headquarters class gets 200 more depth, which moves the guards ahead and
    // behind out by 100 each.
    if (estab && estab->GetCombatClass() == ScenBaseForce::kCategoryHQ)
        depthH += 200;
    const int32_t h = depthH / 2;
    const int32_t gap = GetTaskFormationDepth(task) / 5;
    Guard advance(records, kRoleAdvanceGuard);
    Guard main(records, kRoleMainGuard);
    Guard rear(records, kRoleRearGuard);
    int32_t forward = h;
    if (main) {
        main.Along(0, h + main.Depth() / 2);
        forward += main.Depth();
    }
    // The gap opens only in front of the Advance Guard; the Main Guard touches the headquarters.
    // With h = 100, Main Guard depth 200, Advance Guard depth 100 and a task depth of 1000, the
    // gap is 200, the centres stand at 200 and 550, and the forward extent is 600, the Advance
    // Guard's front edge.
    if (advance) {
        const int32_t base = main ? forward + advance.Depth() / 2 : h + advance.Depth() / 2;
        forward += advance.Depth() + gap;
        advance.Along(0, base + gap);
    }
    if (rear)
        rear.Along(180, h + rear.Depth() / 2);
    SetForwardExtent(forward);
    // PlaceFillerRows sorts only its own copies, so the guards found above would still be valid
    // after it.
    if (HasMoreThanGuards(records, Present({&advance, &main, &rear})))
        PlaceFillerRows(records, task);
}

void ScenForceFormation::PlaceLine(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    const ScenRealForce* headquarters = task.GetForce();
    Guard left(records, kRoleLeftGuard);
    Guard centre(records, kRoleCentreGuard);
    Guard right(records, kRoleRightGuard);
    const int n = Present({&left, &centre, &right});
    if (n > 0) {
        // Stays null when every guard present has depth 0, in which case the mode below is 0.
        const Guard* deepest = nullptr;
        int32_t deepestDepth = 0;
        for (const Guard* guard : {&left, &centre, &right}) {
            if (*guard && guard->Depth() > deepestDepth) {
                deepest = guard;
                deepestDepth = guard->Depth();
            }
        }
        const int mode = deepest ? CompareHeadquarters(headquarters, deepest->group->GetRootForce()) : 0;
        int32_t c = 0;
        int32_t y = 0;
        // In mode 0 the guards stand beside the headquarters, with c as the half width to keep
        // clear and no distance ahead. In the other modes they stand ahead of it, c stays 0 and
        // the deepest guard's rear edge touches the headquarters' front edge.
        if (mode == 0) {
            c = GetFormationFrontageOf(m_formationType, task, headquarters) / 2;
        } else {
            y = GetFormationDepthOf(m_formationType, task, headquarters) / 2 + deepestDepth / 2;
            const int type = task.GetType();
            // Four task types add 200 between the headquarters and the guards, but only in mode 1.
            if (mode == 1 &&
                (type == kTaskProbe || type == kTaskAttack || type == kTaskAssault || type == kTaskReorg))
                y += 200;
        }
        // The shallower of two guards moves ahead so that their fronts line up.
        const auto lineUp = [y](const Guard& a, const Guard& b) {
            if (a.Depth() == b.Depth())
                return;
            const Guard& shallow = a.Depth() < b.Depth() ? a : b;
            const int32_t difference = std::abs(a.Depth() - b.Depth());
            // Half the difference is enough because offsets are to centres. With y = 250 and
            // depths 300 and 200, the deep guard's front is at -400, and the shallow one moves to
            // -300, which puts its front at -400 too.
            shallow.At(shallow.KeptX(), -y - difference / 2);
        };
        if (n == 1) {
            // A lone guard becomes the Centre Guard whatever it was. Beside a headquarters of half
            // width 50, a guard of frontage 100 goes to x = 100 or -100 by a draw.
            Guard guard = centre ? centre : left ? left : right;
            if (guard.record->role != kRoleCentreGuard)
                guard.Promote(kRoleCentreGuard);
            if (c != 0) {
                const int32_t x = c + guard.Frontage() / 2;
                guard.At(DrawBelowHalf() ? -x : x, -y);
            } else {
                guard.At(0, -y);
            }
        } else if (n == 2) {
            // With two guards at most one flank is missing, and the Centre Guard then takes that
            // flank and its role.
            Guard leftGuard = left ? left : centre;
            Guard rightGuard = right ? right : centre;
            if (!left)
                leftGuard.Promote(kRoleLeftGuard);
            if (!right)
                rightGuard.Promote(kRoleRightGuard);
            // The inner edges fall at -c and c, so the guards flank the headquarters, or touch
            // each other when c is 0.
            leftGuard.At(-c - leftGuard.Frontage() / 2, -y);
            rightGuard.At(c + rightGuard.Frontage() / 2, -y);
            lineUp(leftGuard, rightGuard);
        } else {
            // Neighbours touch edge to edge: with a Left Guard frontage of 200 and a centre of
            // 100, the centre covers -50 to 50 and the Left Guard stands at -150, covering -250 to
            // -50.
            left.At(-((left.Frontage() + centre.Frontage()) / 2), -y);
            centre.At(0, -y);
            right.At((right.Frontage() + centre.Frontage()) / 2, -y);
            lineUp(left, right);
        }
    }
    if (HasMoreThanGuards(records, n))
        PlaceLineFillers(records, task);
}

// Works because BuildSquare also hands over to the Vee, so the records hold the Centre, Left and
// Right Guards that PlaceVee looks for.
void ScenForceFormation::PlaceSquare(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    PlaceVee(records, task);
}

void ScenForceFormation::PlaceArrowhead(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    const int32_t h = PersonnelShareDepth(task, task.GetForce()) / 2;
    Guard lead(records, kRoleAdvanceGuard);
    Guard left(records, kRoleLeftGuard);
    Guard right(records, kRoleRightGuard);
    const int n = Present({&lead, &left, &right});
    if (n == 1 || n == 2) {
        PlaceLeadAndFollower(lead, left, right, kRoleAdvanceGuard, h);
    } else if (n == 3) {
        // Leaves the lead's rear edge 2 * h ahead of the centre: with h = 50 and a depth of 100, y
        // is 150 and the rear edge lies at 100.
        const int32_t y = h + lead.Depth() / 2 + h;
        lead.At(0, -y);
        if (left.Depth() != right.Depth()) {
            const Guard& deep = left.Depth() > right.Depth() ? left : right;
            const Guard& shallow = left.Depth() > right.Depth() ? right : left;
            const int32_t difference = deep.Depth() - shallow.Depth();
            // The deeper wing is centred level with the lead's rear edge, and the shallower one
            // moves up by half the difference so that their fronts line up. Only wings of unequal
            // depth are moved here.
            deep.At(deep.KeptX(), lead.Depth() / 2 - y);
            shallow.At(shallow.KeptX(), lead.Depth() / 2 - y - difference / 2);
        }
    }
    // The column sort below may reorder the records, so no Guard may be used after it.
    int32_t cursor = h;
    if (HasMoreThanGuards(records, n))
        PlaceColumnFillers(records, cursor);
}

void ScenForceFormation::PlaceEchelon(std::vector<ForceGroupPlacement>& records, const ScenTask& task, int side)
{
    const int32_t h = GetFormationDepthOf(m_formationType, task, task.GetForce()) / 2;
    Guard lead(records, kRoleAdvanceGuard);
    // Side 0 is the left echelon; any other value looks for the Right Guard.
    Guard wing(records, side == 0 ? kRoleLeftGuard : kRoleRightGuard);
    Guard rear(records, kRoleRearGuard);
    const int n = Present({&lead, &wing, &rear});
    if (n == 1 || n == 2) {
        PlaceLeadAndFollower(lead, wing, rear, kRoleAdvanceGuard, h);
    } else if (n == 3) {
        const int32_t y = h + lead.Depth() / 2 + h;
        lead.At(0, -y);
        // Each guard falls back by depth while keeping the sideways offset that forms the slant.
        // With h = 50 and all depths 100, the three stand at y = -150, -50 and 50.
        wing.At(wing.KeptX(), wing.Depth() - y);
        rear.At(rear.KeptX(), wing.Depth() + rear.Depth() - y);
    }
    int32_t cursor = h;
    if (HasMoreThanGuards(records, n))
        PlaceColumnFillers(records, cursor);
}

void ScenForceFormation::PlaceVee(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    const int32_t h = PersonnelShareDepth(task, task.GetForce()) / 2;
    Guard lead(records, kRoleCentreGuard);
    Guard left(records, kRoleLeftGuard);
    Guard right(records, kRoleRightGuard);
    const int n = Present({&lead, &left, &right});
    if (n == 1 || n == 2) {
        PlaceLeadAndFollower(lead, left, right, kRoleCentreGuard, h);
    } else if (n == 3) {
        // Puts the lead's rear edge 2 * h + lead.Depth() / 2 ahead of the centre.
        const int32_t y = 2 * (h + lead.Depth() / 2);
        lead.At(0, -y);
        if (left.Depth() != right.Depth()) {
            const Guard& deep = left.Depth() > right.Depth() ? left : right;
            const Guard& shallow = left.Depth() > right.Depth() ? right : left;
            const int32_t difference = deep.Depth() - shallow.Depth();
            // In a Vee the wings go forward of the lead, centred on its front edge. With h = 50, a
            // lead of depth 100 and wings of 200 and 100, the lead is at -200, the wings at -250
            // and -300, and both wing fronts at -350.
            deep.At(deep.KeptX(), -y - lead.Depth() / 2);
            shallow.At(shallow.KeptX(), -y - lead.Depth() / 2 - difference / 2);
        }
    }
    if (HasMoreThanGuards(records, n))
        PlaceFillerRows(records, task);
}

void ScenForceFormation::PlaceAllRoundDefense(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    const int32_t h = PersonnelShareDepth(task, task.GetForce()) / 2;
    Guard rear(records, kRoleRearGuard);
    Guard left(records, kRoleLeftGuard);
    Guard right(records, kRoleRightGuard);
    const int n = Present({&rear, &left, &right});
    if (n == 1) {
        Guard lead = rear ? rear : left ? left : right;
        if (lead.record->role != kRoleRearGuard)
            lead.Promote(kRoleRearGuard);
        // A single guard stands in front, although it carries the Rear Guard role, with its rear
        // edge touching the headquarters' front edge.
        lead.At(0, -(h + lead.Depth() / 2));
    } else if (n == 2) {
        Guard a;
        Guard b;
        int32_t fa = 0;
        int32_t fb = 0;
        // a goes left and b right. With a real Rear Guard its frontage sets both distances;
        // without one a draw decides which flank guard takes its role, and each moves out by its
        // own frontage.
        if (rear) {
            a = rear;
            b = left ? left : right;
            fa = fb = rear.Frontage();
        } else {
            if (DrawBelowHalf()) {
                a = right;
                b = left;
            } else {
                a = left;
                b = right;
            }
            a.Promote(kRoleRearGuard);
            fa = a.Frontage();
            fb = b.Frontage();
        }
        b.Promote(kRoleMainGuard);
        const int32_t y = h + b.Depth() / 2;
        a.At(-fa, -y);
        b.At(fb, -y);
    } else if (n == 3) {
        // The two flank guards stand side by side ahead and meet on the centre line. The Left
        // Guard's depth sets the distance for both.
        const int32_t y = h + left.Depth() / 2;
        left.At(-(left.Frontage() / 2), -y);
        right.At(right.Frontage() / 2, -y);
        rear.At(0, left.Depth() - y);
    }
    if (HasMoreThanGuards(records, n))
        PlaceFillerRings(records, task);
}
