// A session of unit editing on the demo copy: units picked on the map, their
// values set from the menus, one unit edited in its window, the scenario saved
// and reopened to the same state, then played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documents/Win32GameDocument.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/ForceDataEditWindow.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "frontend/datawindows/SupplyDataWindow.h"
#include "foundation/base/PodFloat.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlotwrightSession.h"
#include "support/StateDigest.h"

namespace {

using testsupport::PlotwrightSession;

TEST(UnitEditingSession, UnitsPickedOnTheMapAreSetEditedSavedReopenedAndPlayed)
{
    platform::ManualClock clock{5000};
    platform::ScopedClock useClock{clock};
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    ASSERT_NE(session.Document(), nullptr);
    auto* view = dynamic_cast<Win32PlotwrightView*>(session.Document()->GetViewFrame()->GetView());
    ASSERT_NE(view, nullptr);
    ScenScenario* scenario = session.Document()->GetScenario();
    ScenSide* allied = scenario->GetSides()[0].Get();
    ToolSelections& selections = ToolSelections::GetInstance();

    // a click on a unit's picture picks it
    ScenRealForce* top = allied->GetTopForce();
    ScenRealForce* battalion = top->GetSubordinateIterator()->Get();
    ASSERT_TRUE(battalion->IsOnMap());
    const platform::Point at = platform::ClientToScreen(*view, view->MapToWindow(battalion->GetLocation()));
    platform::InjectMouseMove(at);
    platform::InjectMouseButton(platform::MouseButton::Left, true, at);
    platform::InjectMouseButton(platform::MouseButton::Left, false, at);
    session.Pump();
    clock.Advance(600); // a single click is told once no second one came
    session.Pump();
    ASSERT_TRUE(selections.HasSelection(4));
    const GameAnimForce* picked = ToolSelectedForce::ForceOf(selections.GetSelectedForces().front());
    ASSERT_NE(picked, nullptr);
    auto* unit = dynamic_cast<ScenRealForce*>(picked->GetForce());
    ASSERT_NE(unit, nullptr);

    // its values set: alone, then with the units below it
    session.prompter.Answer(platform::IDNO);
    session.Command(2247); // "80% +/- Var" of morale
    EXPECT_EQ(unit->GetMorale().GetRaw(), 3277);
    session.prompter.Answer(platform::IDYES);
    session.Command(2191); // "90% +/- Var" of experience
    EXPECT_EQ(unit->GetExperience().GetRaw(), 3686);
    for (auto it = unit->GetSubordinateIterator(); it != unit->GetSubordinateEnd(); ++it)
        EXPECT_EQ(it->Get()->GetExperience().GetRaw(), 3686) << it->Get()->GetName();

    // what the view opens by kind: nothing for a side or a contact, the editable window for a unit
    view->OpenDataWindow(ToolSelectedObject(nullptr, ToolSelectedObject::kSide));
    view->OpenDataWindow(ToolSelectedObject(nullptr, 5));
    EXPECT_TRUE(GetOpenForceDataWindows().empty());
    if (!allied->GetSupplyEntryPoints().empty()) {
        ScenSupplyEntryPoint* point = allied->GetSupplyEntryPoints()[0].Get();
        view->OpenDataWindow(ToolSelectedSupplyEntryPoint(point));
        EXPECT_EQ(GetOpenSupplyDataWindows().size(), 1u);
    }
    // a double click on the picked unit opens its window
    for (int click = 0; click < 2; ++click) {
        platform::InjectMouseButton(platform::MouseButton::Left, true, at);
        platform::InjectMouseButton(platform::MouseButton::Left, false, at);
    }
    session.Pump();
    auto* window = dynamic_cast<ForceDataEditWindow*>(FindForceDataWindow(unit));
    ASSERT_NE(window, nullptr);
    window->SelectPage(0);
    auto* summary = dynamic_cast<ForceDataPage*>(window->GetActivePage());
    ASSERT_NE(summary, nullptr);
    dynamic_cast<platform::EditControl*>(summary->GetItem(forcedata::kName))->SetWindowText("Renamed Battalion");
    dynamic_cast<platform::EditControl*>(summary->GetItem(forcedata::kPercentOfEstab))->SetWindowText("80");
    platform::SendMessage(window->Handle(), platform::msg::Command, platform::CommandWParam(platform::IDOK, 0), 0);
    session.Pump();
    EXPECT_EQ(FindForceDataWindow(unit), nullptr);
    EXPECT_EQ(std::string(unit->GetName()), "Renamed Battalion");
    // 80 % in the fixed point, times the establishment's men, truncated
    const int32_t men = ((CPodFloat(80) / CPodFloat(100)).GetRaw() * unit->GetEstabForce()->GetPersonnel()) >> 12;
    EXPECT_EQ(unit->GetPersonnel(), men);

    // saved under another name, reopened to the same state
    const std::string path = session.Path("Scenarios/Edited.hbs");
    session.prompter.AnswerFile(path);
    session.Command(plotwright::kSaveAs);
    // the generator's seed is the session's, not the file's: the stored state is compared
    scentest::StateDigest saved = scentest::ComputeStateDigest(*scenario);
    session.Command(plotwright::kClose);
    ASSERT_EQ(session.Document(), nullptr);
    session.prompter.AnswerFile(path);
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    scentest::StateDigest reopened = scentest::ComputeStateDigest(*session.Document()->GetScenario());
    reopened.seed = saved.seed;
    EXPECT_EQ(reopened.ToString(), saved.ToString());
    session.prompter.Answer(platform::IDNO);
    session.Stop();

    std::unique_ptr<Win32GameDocument> game;
    ASSERT_NO_THROW(game = CreateGameDocumentForScenario(path));
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->GetScenario()->PrepareNewGame());
    EXPECT_EQ(scentest::RunMinutes(120).size(), 120u);
}

} // namespace
