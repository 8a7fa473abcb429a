// The Unit and Commander menus: one attribute of every selected unit, or of its
// commander, set to a level from the menu in one step, each unit with a draw
// of its own within the variation, optionally for the whole chain below it.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "editors/scenario/PWMainAppWindow.h"
#include "estab/EstabForce.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRRandom.h"
#include "platform/dialogs.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Selects the branch in SetValueWalk::Apply, and with it the level table and the limits used.
enum class SetValueKind { kDeployment, kStrength, kUnitRating, kSupply, kCommanderRating };

// What a menu id stands for once looked up; it is all that SetValueWalk needs to know about the
// chosen item.
struct SetValueCommand {
    SetValueKind kind = SetValueKind::kUnitRating;
    int attribute = 0; // which setter, by the kind's own numbering
    int item = 0;      // the item's position in its submenu
};

// Each submenu's command ids in item order.
std::vector<std::int32_t> IdRun(std::int32_t first, std::int32_t last, std::initializer_list<std::int32_t> tail = {})
{
    // Both ends are included and the tail follows in the order given: 2299 to 2306 with the tail
    // 2308, 2309, 2310 makes eleven ids and leaves out 2307.
    std::vector<std::int32_t> ids;
    for (std::int32_t id = first; id <= last; ++id)
        ids.push_back(id);
    ids.insert(ids.end(), tail);
    return ids;
}

// One submenu. An id's position in the list is the index into the level table, so the order of the
// ids carries meaning.
struct SetValueMenu {
    SetValueKind kind;
    int attribute;
    std::vector<std::int32_t> ids;
};

// Unit ratings 0 morale, 1 cohesion, 2 fatigue, 3 experience, 4 training,
// 5 fitness, 6 aggression, 7 stubbornness; supplies 0 ammunition, 1 fuel,
// 2 basics; commander ratings 0 leadership, 1 aggression, 2 determination,
// 3 efficiency, 4 judgement.
const std::vector<SetValueMenu>& SetValueMenus()
{
    using K = SetValueKind;
    // Built once, on first use. The deployment row has five ids to match kDeploymentCodes, and the
    // others have eleven to match the level tables. Adding or dropping an id without changing the
    // table would shift the levels or index past the end.
    static const std::vector<SetValueMenu> menus{
        {K::kDeployment, 0, IdRun(2152, 2156)},
        {K::kStrength, 0, IdRun(2157, 2167)},
        {K::kUnitRating, 0, IdRun(2245, 2255)},
        {K::kUnitRating, 1, IdRun(2168, 2178)},
        {K::kUnitRating, 2, IdRun(2179, 2189)},
        {K::kUnitRating, 3, IdRun(2190, 2200)},
        {K::kUnitRating, 4, [] {
             // Here 2207 comes before 2206, so 2207 is item 5 and sets 2048, while 2206 is item 6
             // and sets 1638. A plain run would swap the two.
             std::vector<std::int32_t> ids = IdRun(2201, 2205, {2207, 2206});
             for (std::int32_t id = 2208; id <= 2211; ++id)
                 ids.push_back(id);
             return ids;
         }()},
        {K::kUnitRating, 5, IdRun(2212, 2222)},
        {K::kUnitRating, 6, IdRun(2223, 2233)},
        {K::kUnitRating, 7, IdRun(2234, 2244)},
        {K::kSupply, 0, IdRun(2440, 2450)},
        {K::kSupply, 1, IdRun(2451, 2461)},
        {K::kSupply, 2, IdRun(2462, 2472)},
        {K::kCommanderRating, 0, IdRun(2266, 2276)},
        {K::kCommanderRating, 1, IdRun(2277, 2287)},
        {K::kCommanderRating, 2, IdRun(2288, 2298)},
        {K::kCommanderRating, 3, IdRun(2299, 2306, {2308, 2309, 2310})},
        {K::kCommanderRating, 4, IdRun(2311, 2317, {2129, 2318, 2319, 2320})},
    };
    return menus;
}

// Searches all the submenus in turn; no id occurs twice, so the first match is the only one. Id
// 2203 gives a unit rating, attribute 4, item 2, which is level 3277. When nothing matches, the
// output is left untouched.
bool FindSetValueCommand(int id, SetValueCommand& found)
{
    for (const SetValueMenu& menu : SetValueMenus())
        for (std::size_t i = 0; i < menu.ids.size(); ++i)
            if (menu.ids[i] == id) {
                found = {menu.kind, menu.attribute, static_cast<int>(i)};
                return true;
            }
    return false;
}

// Raw fixed-point values with 4096 as 1.0, falling from 1.0 to 0 in steps of about a tenth: 3686
// is 0.9 and 410 is 0.1.
constexpr std::int32_t kRatingLevels[11] = {4096, 3686, 3277, 2867, 2458, 2048, 1638, 1229, 819, 410, 0};
// The same scale with uneven steps: 10, 5, 4, 3, 2, 1, 0.75, 0.5, 0.25, 0.1 and 0.
constexpr std::int32_t kSupplyLevels[11] = {40960, 20480, 16384, 12288, 8192, 4096, 3072, 2048, 1024, 410, 0};
// Positions and codes differ because code 1 is not offered: item 1 sets code 2.
constexpr std::int32_t kDeploymentCodes[5] = {0, 2, 3, 4, 5};

CPodFloat RawLevel(std::int32_t raw) { return CPodFloat::FromRaw(raw); }

// Carries out one menu command over the selection. It holds the answer about sub-units, so a new
// object is made for each command and the question comes up afresh.
class SetValueWalk {
public:
    SetValueWalk(const SetValueCommand& command, int variation) : m_command(command), m_variation(variation) {}

    void Run()
    {
        for (const ToolSelectedObject& record : ToolSelections::GetInstance().GetSelectedForces()) {
            GameAnimForce* anim = ToolSelectedForce::ForceOf(record);
            // Selected objects without an animation, or whose force is not a ScenRealForce, are
            // passed over.
            auto* unit = anim ? dynamic_cast<ScenRealForce*>(anim->GetForce()) : nullptr;
            if (!unit)
                continue;
            const bool hasSubordinates = unit->GetSubordinateIterator() != unit->GetSubordinateEnd();
            // Asked at the first selected unit that has subordinates, and the answer then holds
            // for the rest of the selection. Units handled before that point have none, so the
            // answer could not have mattered to them. A selection without any subordinates raises
            // no box.
            if (!m_asked && hasSubordinates) {
                platform::MessageBoxRequest box;
                box.text = "Apply change to sub-units?";
                box.flags = platform::MB_YESNO | platform::MB_ICONQUESTION;
                box.hasOwner = true;
                m_withSubordinates = platform::ShowMessageBox(box) == platform::IDYES;
                m_asked = true;
            }
            Change(*unit);
            if (m_withSubordinates)
                ChangeBelow(*unit);
        }
        // The views are refreshed once, after all units have been changed.
        ToolView::UpdateAllViews();
    }

private:
    // Walks the whole chain depth first, each subordinate after those below it. The unit passed in
    // is not changed here; Run has already done that.
    void ChangeBelow(ScenRealForce& unit)
    {
        for (auto it = unit.GetSubordinateIterator(); it != unit.GetSubordinateEnd(); ++it) {
            ScenRealForce* subordinate = it->Get();
            if (!subordinate)
                continue;
            ChangeBelow(*subordinate);
            Change(*subordinate);
        }
    }

    // t plus a deviation within the variation, drawn for this unit.
    CPodFloat Level(CPodFloat t) const
    {
        // The draw comes before the test, so each call uses one random number even when the
        // variation is 0.
        const CPodFloat r = ZRRandom::Draw();
        if (m_variation == 0)
            return t;
        // The variation is in percentage points of 1.0, not a share of the level: with 10, a level
        // of 0.5 lands between 0.4 and 0.6, and a supply level of 5 between 4.9 and 5.1.
        const CPodFloat v = CPodFloat(m_variation) / CPodFloat(100);
        return t + CPodFloat::Interpolate(r, -v, v, 0);
    }

    static CPodFloat Limit(CPodFloat value, CPodFloat low, CPodFloat high)
    {
        if (value > high)
            value = high;
        if (value < low)
            value = low;
        return value;
    }

    // The display is refreshed even when Apply found nothing to set. A unit without an animation
    // only gets its flag.
    void Change(ScenRealForce& unit)
    {
        Apply(unit);
        unit.SetDisplayChanged(true);
        if (GameAnimForce* anim = unit.GetAnimForce())
            anim->UpdateFromUnit(unit, true);
    }

    // The item indexes a table without a check, relying on the menus and tables having equal
    // lengths. Values are worked out from the menu level, not from what the unit holds now, so a
    // unit reached twice does not add up two changes.
    void Apply(ScenRealForce& unit)
    {
        const int k = m_command.item;
        const CPodFloat one(1);
        switch (m_command.kind) {
        case SetValueKind::kDeployment:
            // A deployment is a code, not an amount, so no variation applies.
            unit.SetDeployment(kDeploymentCodes[k]);
            return;
        case SetValueKind::kStrength: {
            EstabForce* estab = unit.GetEstabForce();
            if (!estab)
                return; // shown again, unchanged
            // The floor of 410 means that even the menu's last item, level 0, leaves about a tenth
            // of the establishment.
            const CPodFloat value = Limit(Level(RawLevel(kRatingLevels[k])), RawLevel(410), one);
            // in 64 bits: a large establishment would wrap the fixed point's product
            const std::int64_t men = (static_cast<std::int64_t>(value.GetRaw()) * estab->GetPersonnel()) >> 12;
            // At least one man remains. With 800 in the establishment and level 2048, 2048 * 800
            // >> 12 gives 400; with 5 and level 410 the shift gives 0, which becomes 1.
            unit.SetPersonnel(static_cast<std::int32_t>(men < 1 ? 1 : men));
            unit.ValidateEstab(nullptr);
            return;
        }
        case SetValueKind::kUnitRating: {
            // The limit applies after the variation, so level 1.0 with an upward draw stays at 1.0
            // and level 0 with a downward draw stays at 0.
            const CPodFloat value = Limit(Level(RawLevel(kRatingLevels[k])), CPodFloat(0), one);
            switch (m_command.attribute) {
            case 0: unit.SetMorale(value); break;
            case 1: unit.SetCohesion(value); break;
            case 2: unit.SetFatigue(value); break;
            case 3: unit.SetExperience(value); break;
            case 4: unit.SetTraining(value); break;
            case 5: unit.SetFitness(value); break;
            case 6: unit.SetAggression(value); break;
            default: unit.SetStubbornness(value); break;
            }
            return;
        }
        case SetValueKind::kSupply: {
            // Supplies may exceed 1.0, up to 10, which is also the first item in the table.
            const CPodFloat value = Limit(Level(RawLevel(kSupplyLevels[k])), CPodFloat(0), CPodFloat(10));
            switch (m_command.attribute) {
            case 0: unit.ApplyInitialAmmoLevel(value); break;
            case 1: unit.ApplyInitialFuelLevel(value); break;
            default: unit.ApplyInitialBasicsLevel(value); break;
            }
            return;
        }
        case SetValueKind::kCommanderRating: {
            ScenCommander* commander = unit.GetCommander();
            if (!commander)
                return; // a unit without a commander is passed over
            // Commander ratings keep the floor of 410, unlike unit ratings, which may reach 0.
            const CPodFloat value = Limit(Level(RawLevel(kRatingLevels[k])), RawLevel(410), one);
            switch (m_command.attribute) {
            case 0: commander->SetLeadership(value); break;
            case 1: commander->SetAggression(value); break;
            case 2: commander->SetDetermination(value); break;
            case 3: commander->SetEfficiency(value); break;
            default: commander->SetJudgement(value); break;
            }
            return;
        }
        }
    }

    SetValueCommand m_command;
    int m_variation;
    bool m_asked = false;
    bool m_withSubordinates = false;
};

bool IsVariationCommand(int id) { return id >= 2256 && id <= 2265; }
// Two runs of five ids give the same values, 0, 5, 10, 15 and 20: 2258 and 2263 both mean 10.
int VariationOf(int id) { return (id - (id >= 2261 ? 2261 : 2256)) * 5; }

} // namespace

platform::MenuItemState PWMainAppWindow::GetSetValueCommandState(int id) const
{
    // Compares values, not ids, so the matching items of both runs agree on which one is current.
    if (IsVariationCommand(id))
        return {true, VariationOf(id) == m_variation};
    SetValueCommand command;
    if (!FindSetValueCommand(id, command))
        return {false, false};
    if (command.kind == SetValueKind::kSupply)
        return {true, false};
    return {ToolSelections::HasInstance() && ToolSelections::GetInstance().HasSelection(4), false};
}

// True means that the id belongs to these menus, not that a unit changed: with no fitting
// selection, a level command is still taken and does nothing. A variation is only remembered, and
// used by the level commands that follow.
bool PWMainAppWindow::OnSetValueCommand(int id)
{
    if (IsVariationCommand(id)) {
        m_variation = VariationOf(id);
        return true;
    }
    SetValueCommand command;
    if (!FindSetValueCommand(id, command))
        return false;
    if (ToolSelections::HasInstance() && ToolSelections::GetInstance().HasSelection(4))
        SetValueWalk(command, m_variation).Run();
    return true;
}

// Uses the same lookups as OnSetValueCommand, so both agree on which ids belong here; the item
// found is discarded.
bool PWMainAppWindow::IsSetValueCommand(int id)
{
    SetValueCommand command;
    return IsVariationCommand(id) || FindSetValueCommand(id, command);
}
