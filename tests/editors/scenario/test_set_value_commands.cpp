// The Unit and Commander menus' set-value commands on the demo: the level of
// the chosen item on every selected unit, within the variation drawn for each,
// the question about sub-units asked once, and the limits of each kind.
#include <gtest/gtest.h>

#include <functional>

#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/PlotwrightResources.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "platform/desktop.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "support/PlotwrightSession.h"

namespace {

using testsupport::PlotwrightSession;

std::vector<ScenRealForce*> Below(ScenRealForce& unit)
{
    std::vector<ScenRealForce*> all;
    std::function<void(ScenRealForce&)> walk = [&](ScenRealForce& u) {
        for (auto it = u.GetSubordinateIterator(); it != u.GetSubordinateEnd(); ++it) {
            all.push_back(it->Get());
            walk(*it->Get());
        }
    };
    walk(unit);
    return all;
}

bool HasSubordinates(const ScenRealForce& unit) { return unit.GetSubordinateIterator() != unit.GetSubordinateEnd(); }

class SetValueCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        ScenScenario* scenario = session.Document()->GetScenario();
        top = scenario->GetSides()[0].Get()->GetTopForce();
        ASSERT_NE(top, nullptr);
        units = Below(*top);
        ZRRandom::SetSeed(4321);
    }
    void Select(std::initializer_list<ScenRealForce*> list)
    {
        ToolSelections& selections = ToolSelections::GetInstance();
        selections.Clear(ToolSelections::kClearUnits);
        for (ScenRealForce* unit : list) {
            ASSERT_NE(unit->GetAnimForce(), nullptr);
            selections.Select(ToolSelectedForce(unit->GetAnimForce(), 4));
        }
    }
    ScenRealForce* Find(const std::function<bool(ScenRealForce*)>& wanted) const
    {
        for (ScenRealForce* unit : units)
            if (wanted(unit))
                return unit;
        return nullptr;
    }
    int Questions() const
    {
        int n = 0;
        for (const auto& box : session.prompter.Shown())
            n += box.text == "Apply change to sub-units?";
        return n;
    }

    PlotwrightSession session;
    ScenRealForce* top = nullptr;
    std::vector<ScenRealForce*> units;
};

TEST_F(SetValueCommands, TheMenusAreEnabledByTheSelectionAndOneVariationIsCheckedInBoth)
{
    PWMainAppWindow& frame = *session.Frame();
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);
    EXPECT_FALSE(frame.GetCommandState(2245).enabled);
    EXPECT_FALSE(frame.GetCommandState(2129).enabled);
    EXPECT_TRUE(frame.GetCommandState(2440).enabled);
    EXPECT_FALSE(frame.GetCommandState(2307).enabled);
    EXPECT_TRUE(frame.GetCommandState(2256).checked);
    EXPECT_TRUE(frame.GetCommandState(2261).checked);
    // without a unit selected, even the always-enabled supply commands change nothing
    const CPodFloat ammo = units.front()->GetInitialAmmoLevel();
    session.Command(2440);
    EXPECT_EQ(units.front()->GetInitialAmmoLevel(), ammo);

    Select({units.front()});
    EXPECT_TRUE(frame.GetCommandState(2245).enabled);
    EXPECT_TRUE(frame.GetCommandState(2129).enabled);
    // the commander menu's variation moves the unit menu's mark
    session.Command(2263);
    EXPECT_EQ(frame.GetVariation(), 10);
    for (int id = 2256; id <= 2265; ++id)
        EXPECT_EQ(frame.GetCommandState(id).checked, id == 2258 || id == 2263) << id;
    session.Command(2260);
    EXPECT_TRUE(frame.GetCommandState(2265).checked);
    EXPECT_FALSE(frame.GetCommandState(2263).checked);
}

TEST_F(SetValueCommands, WithoutVariationEveryUnitGetsTheLevelAndTheSubUnitQuestionComesOnce)
{
    ScenRealForce* first = Find([](ScenRealForce* u) { return HasSubordinates(*u); });
    ASSERT_NE(first, nullptr);
    ScenRealForce* second = Find([first](ScenRealForce* u) { return HasSubordinates(*u) && u != first &&
                                                                    !first->IsAncestorOf(u) && !u->IsAncestorOf(first); });
    ScenRealForce* leaf = Find([](ScenRealForce* u) { return !HasSubordinates(*u); });
    ASSERT_NE(second, nullptr);
    ASSERT_NE(leaf, nullptr);

    // a unit without subordinates asks nothing
    Select({leaf});
    session.Command(2251); // "40% +/- Var" of morale
    EXPECT_EQ(Questions(), 0);
    EXPECT_EQ(leaf->GetMorale().GetRaw(), 1638);

    // No: only the selected units, asked once for both
    const std::vector<ScenRealForce*> belowFirst = Below(*first);
    const CPodFloat before = belowFirst.front()->GetCohesion();
    session.prompter.Answer(platform::IDNO);
    Select({first, second});
    session.Command(2170); // "80% +/- Var" of cohesion
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(first->GetCohesion().GetRaw(), 3277);
    EXPECT_EQ(second->GetCohesion().GetRaw(), 3277);
    EXPECT_EQ(belowFirst.front()->GetCohesion(), before);

    // Yes: the whole chain below each
    session.prompter.Clear();
    session.prompter.Answer(platform::IDYES);
    session.Command(2209); // Training's item 8 (after 2207 and 2206): 0.2
    EXPECT_EQ(Questions(), 1);
    for (ScenRealForce* unit : {first, second})
        for (ScenRealForce* u : Below(*unit))
            EXPECT_EQ(u->GetTraining().GetRaw(), 819) << u->GetName();
    EXPECT_EQ(first->GetTraining().GetRaw(), 819);
    session.Command(2206); // listed after 2207: item 6, 0.4
    EXPECT_EQ(first->GetTraining().GetRaw(), 1638);

    // deployment takes its code as it stands
    session.prompter.Answer(platform::IDNO);
    session.Command(2155);
    EXPECT_EQ(first->GetDeployment(), 4);
}

TEST_F(SetValueCommands, TheVariationIsDrawnPerUnitAndEachKindKeepsItsLimits)
{
    session.Command(2260); // +/- 20 %
    Select({top});
    session.prompter.Answer(platform::IDYES);
    session.Command(2245); // "100% +/- Var" of morale
    bool varied = false;
    for (ScenRealForce* u : units) {
        EXPECT_GE(u->GetMorale().GetRaw(), CPodFloat(0.8).GetRaw()) << u->GetName();
        EXPECT_LE(u->GetMorale().GetRaw(), 4096) << u->GetName();
        varied |= u->GetMorale().GetRaw() != units.front()->GetMorale().GetRaw();
    }
    EXPECT_TRUE(varied);

    // "0%": at least a tenth of the establishment's men, and at least one; a
    // commander at least 0.1; "1000%" of ammunition 10.0
    ScenRealForce* unit = Find([](ScenRealForce* u) { return u->GetEstabForce() && u->GetCommander(); });
    ASSERT_NE(unit, nullptr);
    Select({unit});
    session.Command(2256); // no variation
    session.prompter.Answer(platform::IDNO);
    session.Command(2167);
    const int32_t men = unit->GetEstabForce()->GetPersonnel();
    EXPECT_EQ(unit->GetPersonnel(), std::max<int32_t>(1, (410 * men) >> 12));
    session.prompter.Answer(platform::IDNO);
    session.Command(2276);
    EXPECT_EQ(unit->GetCommander()->GetLeadership().GetRaw(), 410);
    session.prompter.Answer(platform::IDNO);
    session.Command(2440);
    EXPECT_EQ(unit->GetInitialAmmoLevel().GetRaw(), 40960);

    // an establishment beyond what the fixed point's product holds
    unit->GetEstabForce()->SetPersonnel(600000);
    session.prompter.Answer(platform::IDNO);
    session.Command(2157);
    EXPECT_EQ(unit->GetPersonnel(), 600000);
}

platform::Point MidPoint(const platform::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

int ItemIndex(const std::vector<platform::MenuItemTemplate>& items, const std::string& label)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (platform::MenuLabel(items[i].text) == label)
            return static_cast<int>(i);
    return -1;
}

// A submenu's items open beside it under the pointer, so the levels are
// reached by pointer alone: resting on "Set Morale" opens them, a click on a
// level sets it and closes every pop-up, another item of the Unit menu closes
// them and a click elsewhere closes all of them.
TEST_F(SetValueCommands, TheUnitMenusLevelsOpenBesideTheirItemAndAClickOnOneSetsIt)
{
    ScenRealForce* leaf = Find([](ScenRealForce* u) { return !HasSubordinates(*u); });
    ASSERT_NE(leaf, nullptr);
    Select({leaf});
    PWMainAppWindow& frame = *session.Frame();
    platform::MenuPopup& popup = frame.GetMenuPopup();
    const std::vector<platform::Rect> bar = frame.GetMenuBar().Layout();
    const int unitMenu = ItemIndex(frame.GetShownMenu()->items, "Unit");
    ASSERT_GE(unitMenu, 0);
    auto move = [&](platform::Point screen) {
        platform::InjectMouseMove(screen);
        session.Pump();
    };
    auto click = [&](platform::Point screen) {
        move(screen);
        platform::InjectMouseButton(platform::MouseButton::Left, true, screen);
        platform::InjectMouseButton(platform::MouseButton::Left, false, screen);
        session.Pump();
    };
    auto itemPoint = [](const platform::MenuPopup& menu, int index) {
        return platform::ClientToScreen(menu, MidPoint(menu.Layout()[static_cast<std::size_t>(index)]));
    };
    auto openUnitMenu = [&] {
        click(platform::ClientToScreen(frame, MidPoint(bar[static_cast<std::size_t>(unitMenu)])));
        ASSERT_TRUE(popup.IsCreated());
    };

    openUnitMenu();
    const int morale = ItemIndex(popup.Items(), "Set Morale");
    const int strength = ItemIndex(popup.Items(), "Set Strength");
    const int noVariation = ItemIndex(popup.Items(), "No Variation");
    ASSERT_GE(morale, 0);
    EXPECT_EQ(popup.OpenChild(), nullptr);
    move(itemPoint(popup, morale));
    platform::MenuPopup* levels = popup.OpenChild();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->Items().size(), 11u);
    // beside the item, its first level level with it
    const platform::Rect outer = platform::GetWindowRect(popup), inner = platform::GetWindowRect(*levels);
    EXPECT_GE(inner.left, outer.right - 4);
    EXPECT_LE(std::abs(itemPoint(*levels, 0).y - itemPoint(popup, morale).y), 4);
    ASSERT_TRUE(session.SaveDesktop("plotwright-menu-unit-morale.png"));

    // another item closes the levels and the morale item brings them back
    move(itemPoint(popup, strength));
    ASSERT_NE(popup.OpenChild(), nullptr);
    EXPECT_EQ(platform::MenuLabel(popup.OpenChild()->Items()[0].text), "100% +/- Var");
    move(itemPoint(popup, noVariation));
    EXPECT_EQ(popup.OpenChild(), nullptr);
    EXPECT_TRUE(popup.IsCreated());

    // a click far away closes both and sets nothing
    const CPodFloat before = leaf->GetMorale();
    move(itemPoint(popup, morale));
    ASSERT_NE(popup.OpenChild(), nullptr);
    click({900, 900});
    EXPECT_FALSE(popup.IsCreated());
    EXPECT_EQ(popup.OpenChild(), nullptr);
    EXPECT_EQ(leaf->GetMorale(), before);

    // "30% +/- Var" without variation: exactly 0.3 in the fixed point
    openUnitMenu();
    click(itemPoint(popup, morale));
    levels = popup.OpenChild();
    ASSERT_NE(levels, nullptr) << "a click on the item opens its levels too";
    const int thirty = ItemIndex(levels->Items(), "30% +/- Var");
    ASSERT_GE(thirty, 0);
    click(itemPoint(*levels, thirty));
    EXPECT_FALSE(popup.IsCreated());
    EXPECT_FALSE(levels->IsCreated());
    EXPECT_EQ(leaf->GetMorale().GetRaw(), 1229);
}

} // namespace
