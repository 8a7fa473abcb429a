// The editor's unit window: the editor opens every unit in it, its pages take
// typing where the game's only show, and a force type dropped on the
// establishment box rebuilds the unit's figures at once, though the unit itself
// changes only on OK.
#include <gtest/gtest.h>

#include <functional>

#include "editors/scenario/ForceDataEditWindow.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "estab/EstabWeapon.h"
#include "frontend/PercentageLevelCtrl.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlotwrightSession.h"

namespace {

using testsupport::PlotwrightSession;
namespace st = platform::styles;

// The first unit below the top one, depth first, that the test accepts.
ScenRealForce* FindUnit(ScenRealForce* unit, const std::function<bool(ScenRealForce*)>& wanted)
{
    // The given unit is never offered to the test itself. Each subordinate is tried before its own
    // subordinates, and the first match ends the search; null means the whole subtree has none.
    for (auto it = unit->GetSubordinateIterator(); it != unit->GetSubordinateEnd(); ++it) {
        ScenRealForce* sub = it->Get();
        if (wanted(sub))
            return sub;
        if (ScenRealForce* found = FindUnit(sub, wanted))
            return found;
    }
    return nullptr;
}

// Opens the unit window on a unit of the demo scenario for each test. The helpers reach controls
// by page and id, and `Press` stands in for the dialog's buttons.
class ForceDataEditWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        ScenScenario* scenario = session.Document()->GetScenario();
        allied = scenario->GetSides()[0].Get()->GetTopForce();
        axis = scenario->GetSides()[1].Get()->GetTopForce();
        // The unit needs an establishment to compare with, some equipment to rebuild, and no
        // subordinates of its own; equal begin and end iterators mean there are none.
        unit = FindUnit(allied, [](ScenRealForce* u) {
            std::vector<EquipmentCount> held;
            u->GetEquipmentHoldings(held);
            return u->GetEstabForce() && !held.empty() && u->GetSubordinateIterator() == u->GetSubordinateEnd();
        });
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(OpenForceDataWindow(unit, session.Frame()));
        // Fetched through the lookup by unit, which the tests use again later: null from it means
        // the window has closed.
        window = FindForceDataWindow(unit);
        ASSERT_NE(window, nullptr);
    }
    // Selecting the page comes before asking for the active one. Tests call this again after each
    // switch and do not keep using an earlier page. The result is null if the active page is no
    // `ForceDataPage`.
    ForceDataPage* Page(int index)
    {
        window->SelectPage(index);
        session.Pump();
        return dynamic_cast<ForceDataPage*>(window->GetActivePage());
    }
    static std::string TextOf(ForceDataPage* page, int id) { return page->GetItem(id)->Text(); }
    // Replaces the whole text in one go, not key by key. A failed assertion leaves only this
    // helper, and the calling test goes on.
    static void Type(ForceDataPage* page, int id, const std::string& text)
    {
        auto* edit = dynamic_cast<platform::EditControl*>(page->GetItem(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->SetWindowText(text);
    }
    static bool ReadOnly(ForceDataPage* page, int id)
    {
        platform::Window* item = page->GetItem(id);
        // The level control keeps its own read-only flag, so the edit style bit is asked only of
        // the other controls.
        if (auto* level = dynamic_cast<PercentageLevelCtrl*>(item))
            return level->IsReadOnly();
        return (item->Style() & st::ES_READONLY) != 0;
    }
    // Sends the command a button click would send. After OK or Cancel the window may be gone, so
    // tests look it up by unit before they use it again.
    void Press(int command)
    {
        platform::SendMessage(window->Handle(), platform::msg::Command, platform::CommandWParam(command, 0), 0);
        session.Pump();
    }

    PlotwrightSession session;
    ScenRealForce* allied = nullptr;
    ScenRealForce* axis = nullptr;
    ScenRealForce* unit = nullptr;
    ForceDataWindow* window = nullptr;
};

TEST_F(ForceDataEditWindowTest, TheEditorOpensTheEditableWindowWhosePagesTakeTypingWhereTheTableSays)
{
    // `OpenForceDataWindow` is the general call, so the type of the window it made shows that the
    // editor's variant was chosen.
    ASSERT_NE(dynamic_cast<ForceDataEditWindow*>(window), nullptr);
    EXPECT_TRUE(window->IsEditable());
    using namespace forcedata;
    // One row for each page: the ids that must accept typing and those that must stay fixed. The
    // name can be edited on all four pages, while the personnel and percent shown on pages 1 and 2
    // cannot.
    const struct {
        int page;
        std::vector<int> editable;
        std::vector<int> fixed;
    } pages[] = {
        {0,
         {kName, kCohesion, kFatigue, kMorale, kExperience, kTraining, kFitness, kAggro, kStubbornness, kPersonnel,
          kPercentOfEstab, kHistory, kStaffQuality},
         {kCommand, kStaffCapacity}},
        {1, {kName, kBridgeCount}, {kPagePersonnel, kPagePercent}},
        {2, {kName, kBasicsQuantity, kFuelQuantity, kInitialAmmo, kDepotFuel}, {kPagePersonnel, kPagePercent}},
        {3, {kName, kCommanderName, kLeadership, kCommanderAggression, kDetermination, kEfficiency, kJudgement,
             kBiography},
         {}},
    };
    for (const auto& p : pages) {
        ForceDataPage* page = Page(p.page);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->GetIcon().IsReadOnly()) << p.page;
        for (int id : p.editable)
            EXPECT_FALSE(ReadOnly(page, id)) << p.page << " " << id;
        for (int id : p.fixed)
            EXPECT_TRUE(ReadOnly(page, id)) << p.page << " " << id;
    }
    auto* summary = static_cast<ForceDataPageSummary*>(Page(0));
    EXPECT_FALSE(summary->GetEstabBox().IsReadOnly());
    EXPECT_FALSE(summary->GetDeployment().IsReadOnly());
    EXPECT_TRUE(static_cast<ForceDataPageStrength*>(Page(1))->GetEquipment().IsReadOnly() == false);
    EXPECT_FALSE(static_cast<ForceDataPageSupply*>(Page(2))->GetAmmo().IsReadOnly());
    // The rank control is judged by being enabled, not by a read-only state.
    EXPECT_TRUE(platform::IsWindowEnabled(static_cast<ForceDataPageCommander*>(Page(3))->GetRank().Handle()));

    // typed keys reach an editable field and not "Staff Cap"
    summary = static_cast<ForceDataPageSummary*>(Page(0));
    const std::string capacity = TextOf(summary, kStaffCapacity);
    // Both fields get the same key in the same way, so the fixed one staying unchanged cannot be
    // put down to the key never being sent.
    for (int id : {kStaffCapacity, kHistory}) {
        platform::Window* item = summary->GetItem(id);
        platform::SetFocus(item);
        platform::SendMessage(item->Handle(), platform::msg::Char, '7', 0);
    }
    EXPECT_EQ(TextOf(summary, kStaffCapacity), capacity);
    EXPECT_NE(TextOf(summary, kHistory).find('7'), std::string::npos);
}

TEST_F(ForceDataEditWindowTest, AForceTypeOfTheUnitsSideDroppedRebuildsTheSummaryAtOnceAndTheOtherSidesIsRefused)
{
    EstabForce* own = unit->GetEstabForce();
    // Another unit's establishment is borrowed. It must differ in personnel, or the rebuilt figure
    // could equal the old one and the check for a change would prove nothing.
    ScenRealForce* other = FindUnit(allied, [own](ScenRealForce* u) {
        return u->GetEstabForce() && u->GetEstabForce()->GetPersonnel() != own->GetPersonnel();
    });
    ASSERT_NE(other, nullptr);
    EstabForce* replacement = other->GetEstabForce();
    ScenRealForce* enemy = FindUnit(axis, [](ScenRealForce* u) { return u->GetEstabForce() != nullptr; });
    ASSERT_NE(enemy, nullptr);

    auto* summary = static_cast<ForceDataPageSummary*>(Page(0));
    const int32_t personnel = unit->GetPersonnel();
    // The drag objects are made by hand and passed straight to the box, so this test needs neither
    // mouse input nor the establishment tree.
    EstabDragObject foreign(enemy->GetEstabForce());
    DragDrop::DropRecord refused{&foreign, 0, 0, 1};
    EXPECT_FALSE(summary->GetEstabBox().DragOver(refused));

    EstabDragObject dragged(replacement);
    DragDrop::DropRecord record{&dragged, 0, 0, 1};
    // Asked before the drop, in the order a real drag follows: the box accepts first and only then
    // receives the record.
    ASSERT_TRUE(summary->GetEstabBox().DragOver(record));
    summary->GetEstabBox().Drop(record);
    session.Pump();
    EXPECT_EQ(summary->GetEstabBox().Text(), replacement->GetName());
    EXPECT_EQ(window->GetRecord().GetEstab(), replacement);
    // the record's personnel follows the new establishment at the old strength
    EXPECT_EQ(TextOf(summary, forcedata::kPersonnel), std::to_string(window->GetRecord().personnel));
    EXPECT_NE(window->GetRecord().personnel, personnel);
    // The strength is a fraction and the field shows whole percent, cut off and not rounded: 0.875
    // shows as 87.
    EXPECT_EQ(TextOf(summary, forcedata::kPercentOfEstab),
              std::to_string(static_cast<int>(CPodFloatToDouble(window->GetRecord().strength) * 100)));
    // Copied now because OK closes the window, and its record cannot be read afterwards.
    const int32_t rebuilt = window->GetRecord().personnel;
    // the unit waits for OK
    EXPECT_EQ(unit->GetEstabForce(), own);
    EXPECT_EQ(unit->GetPersonnel(), personnel);
    Press(platform::IDOK);
    EXPECT_EQ(FindForceDataWindow(unit), nullptr);
    // OK hands over both the establishment and the figures rebuilt from it; the personnel must
    // match what the window showed before.
    EXPECT_EQ(unit->GetEstabForce(), replacement);
    EXPECT_EQ(unit->GetPersonnel(), rebuilt);
}

TEST_F(ForceDataEditWindowTest, ATypedStrengthRebuildsTheEquipmentAndOverTwiceTheEstablishmentStaysOpenUntilCancel)
{
    Page(1);
    // The list as it stood before the strength is typed. The comparison near the end shows that
    // the rebuild really changed it.
    const UnitDataRecord::EquipmentList before = window->GetRecord().equipment;
    ForceDataPage* summary = Page(0);
    Type(summary, forcedata::kPercentOfEstab, "50");
    // Nothing but the page switch follows the typing, so leaving the summary page must be enough
    // to carry the 50 into the record and rebuild the equipment.
    auto* strength = static_cast<ForceDataPageStrength*>(Page(1));
    // the establishment's lines at half strength, rounded up (a single-shot
    // weapon counts as its rounds, which are rebuilt too)
    const auto singleShot = [](const EstabEquipment* item) {
        const auto* weapon = dynamic_cast<const EstabWeapon*>(item);
        return weapon && weapon->IsSingleShot();
    };
    std::vector<std::pair<std::string, int32_t>> expected, shown, held;
    // Adding one before halving rounds odd quantities up: 5 becomes 3, 4 becomes 2, and a single
    // item stays 1.
    for (auto it = unit->GetEstabForce()->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
        if (!singleShot(it.Current().GetEquipment()))
            expected.emplace_back(it.Current().GetEquipment()->GetName(), (it.Current().GetQuantity() + 1) / 2);
    for (const EquipmentCount& line : strength->GetEquipment().GetItems())
        if (!singleShot(line.equipment.Get()))
            shown.emplace_back(line.equipment->GetName(), line.quantity);
    for (const EquipmentCount& line : before)
        if (!singleShot(line.equipment.Get()))
            held.emplace_back(line.equipment->GetName(), line.quantity);
    // If the establishment had only single-shot weapons, the lists could all be empty and the
    // comparison below would pass without testing anything.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(shown, expected);
    EXPECT_NE(shown, held);
    EXPECT_EQ(TextOf(strength, forcedata::kPagePercent), "50");

    // The earlier 50 has changed only the window's record. This is the unit's own strength, which
    // has to survive the refused OK and the cancel.
    const CPodFloat unitStrength = unit->GetStrength();
    summary = Page(0);
    Type(summary, forcedata::kPercentOfEstab, "250");
    Press(platform::IDOK);
    // 250 percent is two and a half times the establishment, over the limit of twice. OK must give
    // exactly one message and leave the same window open.
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].text, ForceDataWindow::kStrengthWarning);
    EXPECT_EQ(FindForceDataWindow(unit), window);
    Press(platform::IDCANCEL);
    EXPECT_EQ(FindForceDataWindow(unit), nullptr);
    // Cancel drops both typed strengths, so the unit keeps the value it had.
    EXPECT_EQ(unit->GetStrength(), unitStrength);
}

} // namespace
