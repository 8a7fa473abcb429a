// Where each animated unit stands in the order of battle the view shows, and
// the side's handler that keeps its units in groups by that depth, drawn from
// the deepest group up and, within a group, from sections to army groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../scenario/model/VictoryTestSupport.h"
#include "../../support/ScenarioTestDoubles.h"
#include "app/orders/GamePlan.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimObjectVisitor.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/tools/selection/ToolView.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using victorytest::P;

class LinksView : public ToolView {
public:
    void Redraw() override {}
    bool HasClientArea() const override { return false; }
};

// A game whose player commands the allies.
class LinksDocument : public scentest::TestDocument {
public:
    using scentest::TestDocument::TestDocument;
    ScenSide* GetPlayerSide() const override { return player; }
    ScenSide* player = nullptr;
};

class UnitLinks : public victorytest::VictoryFixture {
protected:
    void SetUp() override
    {
        victorytest::VictoryFixture::SetUp();
        game.player = allies;
        // top > a, b, c; a > a1; b > b1. The fixture's own top unit is left
        // off the map so the side has one top unit there.
        hq->SetStatus(ScenBaseForce::kStatusInactive);
        top = scentest::AddTopUnit(*allies, estab.alliedDivisionHQ, P(1000, 1000));
        a = scentest::AddUnitUnder(*top, estab.alliedInfantry, P(1100, 1000));
        b = scentest::AddUnitUnder(*top, estab.alliedInfantry, P(1200, 1000));
        c = scentest::AddUnitUnder(*top, estab.alliedArmour, P(1300, 1000));
        a1 = scentest::AddUnitUnder(*a, estab.alliedPlatoon, P(1100, 1100));
        b1 = scentest::AddUnitUnder(*b, estab.alliedPlatoon, P(1200, 1100));
        plan = game.GetGamePlan();
        allies->BuildWholeSideForceGroup(false);
        allies->BuildOnMapForceGroup();
        allies->CopyOnMapGroupToPlanOwn(*plan);
        plan->RebuildGroups();
        handler = new GameAnimRealForceHandler(allies, 0);
        handler->AddAllUnits();
    }
    void TearDown() override { delete handler; }

    static GameAnimForce* Anim(ScenRealForce* unit) { return unit->GetAnimForce(); }
    GameAnimForceData& Data(ScenRealForce* unit) { return Anim(unit)->GetData(); }

    std::string Name(const GameAnimForce* anim) const
    {
        const std::vector<std::pair<ScenRealForce*, const char*>> names{
            {hq, "hq"}, {top, "top"}, {a, "a"}, {b, "b"}, {c, "c"}, {a1, "a1"}, {b1, "b1"}};
        for (const auto& [unit, name] : names)
            if (unit->GetAnimForce() == anim)
                return name;
        return anim ? "?" : "-";
    }
    // Displayed superior, previous and next sibling, first subordinate.
    std::string Links(ScenRealForce* unit)
    {
        const GameAnimForceData& data = Data(unit);
        return Name(data.GetDisplayedSuperior()) + " " + Name(data.GetPreviousSibling()) + " " +
               Name(data.GetNextSibling()) + " " + Name(data.GetFirstSubordinate());
    }
    std::string Groups() const
    {
        std::string out;
        for (const auto& group : handler->GetGroups()) {
            out += "[";
            for (const GameAnimForce* anim : group)
                out += (out.back() == '[' ? "" : " ") + Name(anim);
            out += "]";
        }
        return out;
    }

    LinksDocument game{&estabDb};
    LinksView view;
    GamePlan* plan = nullptr;
    ScenRealForce* top = nullptr;
    ScenRealForce* a = nullptr;
    ScenRealForce* b = nullptr;
    ScenRealForce* c = nullptr;
    ScenRealForce* a1 = nullptr;
    ScenRealForce* b1 = nullptr;
    GameAnimRealForceHandler* handler = nullptr;
};

TEST_F(UnitLinks, TheSidesTreeGivesTheLinksAndTheRegroupTheDepths)
{
    ASSERT_EQ(plan->GetGroup(GamePlan::kOwnOnMapGroup).GetRootForce(), top);
    for (int structure : {0, 1}) {
        view.SetReservedValue(structure);
        handler->Regroup(false);
        EXPECT_EQ(Links(top), "- - - a") << structure;
        EXPECT_EQ(Links(a), "top - b a1") << structure;
        EXPECT_EQ(Links(b), "top a c b1") << structure;
        EXPECT_EQ(Links(c), "top b - -") << structure;
        EXPECT_EQ(Links(a1), "a - - -") << structure;
        // the company draws over the battalions of its depth
        // the unit off the map keeps the group it was added to
        EXPECT_EQ(Groups(), "[hq top][c a b][a1 b1]") << structure;
    }
    EXPECT_EQ(Data(a1).GetSuperiorDepth(), 2);
    EXPECT_EQ(Data(b).GetFirstSibling(), Anim(a));
    EXPECT_EQ(Data(b).GetLastSibling(), Anim(c));
    EXPECT_EQ(Data(a).GetFirstSibling(), Anim(a));

    // The top of the side's tree on the map reports to nobody; a unit whose
    // plan superior is the one shown has no second line unless it has an order.
    EXPECT_EQ(Data(top).GetReportingSuperior(), nullptr);
    EXPECT_EQ(Data(a).GetReportingSuperior(), nullptr);
    EXPECT_EQ(Data(a).GetReportingSuperiorFromPlan(), Anim(top));
    EXPECT_EQ(Data(a).GetOrganisationSuperior(0), Anim(top));
    a->SetStatus(ScenBaseForce::kStatusInactive);
    a->SetDisplayChanged(true);
    Anim(a)->UpdateFromUnit(*a, true);
    EXPECT_EQ(Data(a).GetOrganisationSuperior(0), nullptr);

    // A structure whose groups the snapshot does not hold falls back on the side's.
    view.SetReservedValue(6);
    handler->Regroup(false);
    EXPECT_EQ(Links(b), "top a c b1");
}

TEST_F(UnitLinks, APlatoonMovedInThePlayersPlanFollowsItsNewSuperiorAfterItsLastSubordinate)
{
    // In the player's arrangement a1 serves under b; the side's tree still has it under a.
    ScenForceGroup& arrangement = plan->GetGroup(GamePlan::kCommandTreeGroup);
    arrangement.FindNode(a1)->MoveTo(arrangement.FindNode(b));
    view.SetReservedValue(2);
    handler->Regroup(true);
    ASSERT_NE(Data(a1).GetPlayerPlanGroup(), nullptr);
    EXPECT_EQ(Data(a1).GetPlayerPlanGroup()->GetRootForce(), a1);
    // b's subordinates in the side's tree do not hold a1: it comes after the last of them
    EXPECT_EQ(Links(a1), "b b1 - -");
    EXPECT_EQ(Data(a1).GetSuperiorDepth(), 2);
    // the arrangement is the structure 1 reads as well
    view.SetReservedValue(1);
    handler->Regroup(false);
    EXPECT_EQ(Data(a1).GetPlayerPlanSuperior(), Anim(b));
    EXPECT_EQ(Links(b), "top a c a1");

    // Moved up under the top, it leaves the deepest group for the middle one:
    // every unit stands in exactly one group.
    arrangement.FindNode(a1)->MoveTo(arrangement.FindNode(top));
    handler->Regroup(true);
    EXPECT_EQ(Data(a1).GetSuperiorDepth(), 1);
    EXPECT_EQ(Groups(), "[hq top][a1 c a b][b1]") << "the platoon before the companies";
}

TEST_F(UnitLinks, AUnitMadeDuringPlayGetsItsSymbolAndTheOpposingSideItsContact)
{
    allies->SetRealForceAnimHandler(handler);
    GameAnimEnemyForceHandler contacts(axis, 2);
    axis->SetEnemyForceAnimHandler(&contacts);
    ScenRealForce* made = scentest::AddUnitUnder(*b, estab.alliedPlatoon, P(1250, 1100));
    axis->SetEnemyForceAnimHandler(nullptr);
    allies->SetRealForceAnimHandler(nullptr);

    GameAnimForce* anim = made->GetAnimForce();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(std::count(handler->GetUnits().begin(), handler->GetUnits().end(), anim), 1);
    EXPECT_EQ(Groups(), "[a1 b1 ? c hq a b top]") << "in the group of the depth it has so far, with the platoons";
    // made before it had a place: the first sub-step puts it there
    handler->StepUpdate();
    EXPECT_EQ(anim->GetDisplayPosition(), P(1250, 1100));
    EXPECT_TRUE(anim->IsShown());

    ASSERT_NE(made->GetIntelForce(), nullptr);
    GameAnimForce* contact = made->GetIntelForce()->GetAnimForce();
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contacts.GetUnits(), (std::vector<GameAnimForce*>{contact}));
    EXPECT_FALSE(contact->IsShown()) << "not seen yet";
}

TEST_F(UnitLinks, LinksThatCloseIntoARingEndTheirWalks)
{
    // Siblings and superiors found at different times: a > b > c > b, and a and b each other's superior.
    Data(a).SetOrganisationLinks(Anim(b), nullptr, Anim(b), nullptr);
    Data(b).SetOrganisationLinks(Anim(a), Anim(c), Anim(c), nullptr);
    Data(c).SetOrganisationLinks(nullptr, Anim(b), Anim(b), nullptr);
    EXPECT_EQ(Data(a).GetLastSibling(), Anim(c));
    EXPECT_EQ(Data(c).GetFirstSibling(), Anim(b));
    EXPECT_EQ(Data(a).CountSuperiors().second, 1);
    EXPECT_EQ(Data(b).CountSuperiors().second, 1);
}

TEST_F(UnitLinks, AGroupRunsFromSectionsUpAndATypelessUnitGoesFirst)
{
    estab.alliedInfantry->SetSize(5);
    estab.alliedArmour->SetSize(8);
    GameAnimRealForceHandler fresh(allies, 0);
    // echelons 5, 8, 5 in that order, then a unit without a type
    ScenRealForce* typeless = scentest::AddUnitUnder(*top, nullptr, P(1400, 1000));
    for (ScenRealForce* unit : {a, c, b})
        fresh.MoveToGroup(Anim(unit), -1, 1);
    GameAnimForce loose(typeless, nullptr);
    fresh.MoveToGroup(&loose, -1, 1);
    ASSERT_EQ(fresh.GetGroups().size(), 2u);
    EXPECT_TRUE(fresh.GetGroups()[0].empty());
    const std::vector<GameAnimForce*> expected{&loose, Anim(c), Anim(a), Anim(b)};
    EXPECT_EQ(fresh.GetGroups()[1], expected);
    // a move out of a group that does not exist only inserts; one to the same group does nothing
    fresh.MoveToGroup(Anim(a), 7, 0);
    fresh.MoveToGroup(Anim(b), 1, 1);
    EXPECT_EQ(fresh.GetGroups()[0], std::vector<GameAnimForce*>{Anim(a)});
    EXPECT_EQ(fresh.GetGroups()[1].size(), 4u);
}

// Records the units in the order the handler hands the visitor on.
class OrderVisitor : public GameAnimObjectVisitor {
public:
    void Visit(GameAnimObject& object) override { order.push_back(dynamic_cast<GameAnimForce*>(&object)); }
    std::vector<GameAnimForce*> order;
};

TEST_F(UnitLinks, TheViewsStructureChangeWaitsWhileTheSidesTreeHasChangedAndTheSubStepRegroups)
{
    view.SetReservedValue(0);
    handler->Regroup(false);
    OrderVisitor visitor;
    handler->Accept(visitor, true);
    const std::vector<GameAnimForce*> drawn{Anim(a1), Anim(b1), Anim(c), Anim(a), Anim(b), Anim(hq), Anim(top)};
    EXPECT_EQ(visitor.order, drawn);

    // b1 moves under a in the side's tree: the flag is set, the notice changes nothing
    ScenForceGroup& onMap = *allies->GetOnMapForceGroup();
    onMap.FindNode(b1)->MoveTo(onMap.FindNode(a));
    allies->SetOnMapGroupChanged(true);
    game.Notify(GameAnimRealForceHandler::kOrderOfBattleChanged, nullptr);
    EXPECT_EQ(Links(b1), "b - - -");
    scentest::Recorder selection;
    ToolSelections::GetInstance().Attach(&selection);
    handler->StepUpdate();
    ToolSelections::GetInstance().Detach(&selection);
    EXPECT_FALSE(allies->IsOnMapGroupChanged());
    EXPECT_EQ(selection.codes, std::vector<int>{ToolSelections::kChangeNotice});
    EXPECT_EQ(Links(b1), "a a1 - -");
    EXPECT_EQ(Links(b), "top a c -");
    // with the flag clear the notice regroups at once
    view.SetReservedValue(6);
    Data(b1).SetOrganisationLinks(nullptr, nullptr, nullptr, nullptr);
    game.Notify(GameAnimRealForceHandler::kOrderOfBattleChanged, nullptr);
    EXPECT_EQ(Links(b1), "a a1 - -");

    // A unit that died is dropped by the next walk.
    Anim(c)->Kill();
    OrderVisitor after;
    handler->Accept(after, true);
    EXPECT_EQ(after.order.size(), 6u);
    EXPECT_EQ(handler->GetUnits().size(), 6u);
    EXPECT_EQ(std::count(after.order.begin(), after.order.end(), nullptr), 0);
}

} // namespace
