// The map's key commands, in the base tool so that they work whatever tool is
// active, and the hot-key letters of the tools and task types.
#include <algorithm>
#include <string>
#include <vector>

#include "app/documents/GameDocument.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// The task type that SeniorUnitTest counts as free when Shift is held with Tab. It has no row in
// the letter table below, so no key creates it.
constexpr int32_t kKeyHoldTask = 12;
// Upper bound of the loop that looks for a task letter: types 0 to 26 are tried in rising order.
constexpr int32_t kKeyTaskTypeCount = 27;
// No tree of links is longer; a walk that meets no end stops here.
constexpr int kKeyLinkWalkLimit = 4096;

// One task type with its letter in a game and its letter in the editor. A 0 means that the type
// has no key in that mode.
struct TaskHotKeyRow {
    int32_t taskType;
    char game;
    char editor;
};

// Types without a row have no letter in either mode. Within a mode a letter may stand in several
// rows only if CanAssignTask tells them apart, since the search in OnKeyDown takes the lowest type
// that fits.
constexpr TaskHotKeyRow kTaskHotKeys[] = {
    {0, 'M', 0},   {2, 'P', 0},   {3, 'A', 0},   {4, 0, 'S'},   {5, 'C', 'C'},  {9, 'B', 0},
    {11, 'F', 0},  {13, 'D', 'D'}, {14, 'Y', 0},  {15, 'W', 0},  {16, 'E', 'N'}, {17, 'Z', 0},
    {19, 'R', 0},  {22, 'V', 0},  {25, 'X', 'X'},
};

// Null whenever the current document is not a game, so callers use the one pointer both as the
// document and as the test for game mode.
GameDocument* KeyCommandGame() { return ScenarioDocument::CurrentIsGame() ? GameDocument::GetCurrent() : nullptr; }

// The animation's unit display test: shown, and let through by the view's filter.
bool KeyShownByView(const ToolView* view, const GameAnimForce* unit)
{
    // A null unit counts as not shown. A null view drops only the filter half of the test; the
    // unit must still be shown.
    return unit && unit->IsShown() && (!view || unit->MatchesFilter(*view));
}

void KeyRedrawView(ToolView* view)
{
    if (view)
        view->RedrawUnlessRunning();
}

void KeyKeepVisible(ToolView* view, const ZRPoint<int32_t>& point)
{
    if (view)
        view->KeepPointVisible(point);
}

// The unit that a game task's plan or the editor's side puts at the top.
ScenRealForce* KeyTopUnit()
{
    // In a game only the player's side counts: if it is lacking the answer is null, without
    // falling back on the side selected in the editor.
    if (KeyCommandGame()) {
        ScenarioDocument* document = ScenarioDocument::GetCurrent();
        ScenSide* side = document ? document->GetPlayerSide() : nullptr;
        return side ? side->GetTopForce() : nullptr;
    }
    ScenSide* side = ToolSelections::GetInstance().GetSelectedSide();
    return side ? side->GetTopForce() : nullptr;
}

// Tab's test of a unit of the player's command tree.
class SeniorUnitTest {
public:
    // Holds the view by pointer and the plan by reference and owns neither, so a test may not
    // outlive the key event it was built for.
    SeniorUnitTest(const ToolView* view, GamePlan& plan, bool freeUnits) : m_view(view), m_plan(plan), m_free(freeUnits)
    {
    }
    bool Qualifies(ScenRealForce* force) const
    {
        // Comes first, so a unit the view does not show is out whatever its task, and the lines
        // below can rely on a non-null force.
        if (!force || !KeyShownByView(m_view, force->GetAnimForce()))
            return false;
        const GameTask* task = m_plan.FindTaskForForce(force);
        // Plain Tab: having a task of any type is enough.
        if (!m_free)
            return task != nullptr;
        // Shift+Tab looks for free units. A unit with a task is free only if that task is of type
        // 12; one without a task must also be in the plan's unassigned group, tested below.
        if (task)
            return task->GetTaskType() == kKeyHoldTask;
        return m_plan.GetGroup(GamePlan::kUnassignedGroup).Contains(force);
    }

private:
    const ToolView* m_view;
    GamePlan& m_plan;
    bool m_free;
};

} // namespace

// Keeps the most senior qualifying unit.
class SeniorUnitFinder : public ForceGroupProcessFunction {
public:
    // Keeps a reference to the test, which must therefore stay alive until the walk is over.
    explicit SeniorUnitFinder(const SeniorUnitTest& test) : m_test(test) {}
    bool Process(ScenForceNode*, ScenRealForce* force, int32_t) override
    {
        // A unit that is merely equal to the kept one does not replace it, so the first met in the
        // walk wins a tie. That agrees with the stable sort in StepToSeniorUnit, and both ways
        // name the same first unit.
        if (m_test.Qualifies(force) && (!m_kept || force->IsSeniorTo(m_kept)))
            m_kept = force;
        // The most senior unit is known only after the whole tree has been seen, so no unit is
        // reported as the final answer here.
        return false;
    }
    ScenRealForce* GetKept() const { return m_kept; }

private:
    const SeniorUnitTest& m_test;
    ScenRealForce* m_kept = nullptr;
};

// Collects the qualifying units in the walk's order.
class NextSeniorUnitFinder : public ForceGroupProcessFunction {
public:
    explicit NextSeniorUnitFinder(const SeniorUnitTest& test) : m_test(test) {}
    bool Process(ScenForceNode*, ScenRealForce* force, int32_t) override
    {
        if (m_test.Qualifies(force))
            m_found.push_back(force);
        return false;
    }
    // Hands out the list itself and not a copy, so that the caller can sort it in place.
    std::vector<ScenRealForce*>& GetFound() { return m_found; }

private:
    const SeniorUnitTest& m_test;
    std::vector<ScenRealForce*> m_found;
};

// Index of the task whose way-point Ctrl+Down chose last. It is one value for all tools and units,
// so it outlives a tool switch and may be out of range for the unit now selected; StepSelection
// checks it before use.
int32_t& ToolState::TaskCounter()
{
    static int32_t counter = 0;
    return counter;
}

// Index of the way-point within that task. It is shared and kept in the same way, and needs the
// same range check.
int32_t& ToolState::WayPointCounter()
{
    static int32_t counter = 0;
    return counter;
}

// Works in stages: fixed keys, tool letters, icon size, unit filters, display letters and last the
// task letters. A stage that returns true ends the search, so the order decides which meaning a
// key has. Many cases return true even without a game or view: the key is then taken but has no
// effect.
bool ToolState::OnKeyDown(const ToolEvent& event)
{
    // A held key acts once. Otherwise toggles such as pause, grid or units would flip back and
    // forth with the key's repeats.
    if (event.repeat)
        return false;
    ToolView* view = event.view;
    GameDocument* game = KeyCommandGame();
    const bool editor = ScenarioDocument::CurrentIsEditor();
    ToolSelections& selection = ToolSelections::GetInstance();
    const int32_t code = event.keyCode;

    switch (code) {
    case ' ':
        if (game)
            game->TogglePause();
        return true;
    case ',':
        // With the check for '.' below, this keeps the speeds set here between 0 and 4; at either
        // end the key is taken and nothing changes.
        if (game && game->GetLocalSpeed() > 0)
            game->SetGameSpeed(game->GetLocalSpeed() - 1);
        return true;
    case '.':
        if (game && game->GetLocalSpeed() < 4)
            game->SetGameSpeed(game->GetLocalSpeed() + 1);
        return true;
    case kAltKey:
        maptools::PushTemporaryTool(ToolMag::kCode);
        return true;
    case kF1Key:
    case kF1Key + 1:
    case kF1Key + 2:
    case kF1Key + 3:
        if (view) {
            // The four cases are consecutive codes, so the distance from the first is the symbol
            // type: F1 gives 0 and F4 gives 3.
            view->SetSymbolType(code - kF1Key);
            KeyRedrawView(view);
        }
        return true;
    case kF1Key + 4:
        if (view) {
            // F5 switches between types 4 and 5; coming from any other type it starts at 4.
            view->SetSymbolType(view->GetSymbolType() == 4 ? 5 : 4);
            KeyRedrawView(view);
        }
        return true;
    case kF1Key + 5:
        if (view) {
            const int32_t type = view->GetSymbolType();
            // F6 goes round 6, 7, 8 and back to 6, which is also where it starts from any other
            // type.
            view->SetSymbolType(type == 6 ? 7 : (type == 7 ? 8 : 6));
            KeyRedrawView(view);
        }
        return true;
    case kF1Key + 6:
        if (view) {
            const int32_t type = view->GetSymbolType();
            // F7 goes round five types, 9 to 13. The upper test is 12 and not 13 because one is
            // added: 12 becomes 13, and 13 fails the test and goes back to 9.
            view->SetSymbolType(type >= 9 && type <= 12 ? type + 1 : 9);
            KeyRedrawView(view);
        }
        return true;
    case kF1Key + 10:
        // The editor's mode 15 lies outside the symbol types the options keep
        // (0 to 13): the key is taken and nothing changes.
        return true;
    case kF1Key + 11:
        return true;
    case kLeftKey:
    case kRightKey:
    case kUpKey:
    case kDownKey:
        StepSelection(event);
        return true;
    case kHomeKey:
        if (game && view)
            view->ShowCurrentReport();
        return true;
    case kEndKey:
        if (game && view)
            view->ShowLatestReport();
        return true;
    case kPageUpKey:
    case kPageDownKey:
        // The views are updated only when StepReport says that it moved.
        if (game && view && view->StepReport(code == kPageUpKey))
            ToolView::UpdateAllViews();
        return true;
    case kEnterKey:
        // Kind 4 or 5 must be selected before back() is read, as back() on an empty list is
        // undefined. With several units selected, the window opens for the last in the list.
        if (editor && view && (selection.HasSelection(4) || selection.HasSelection(5)))
            view->OpenDataWindow(selection.GetSelectedForces().back());
        return true;
    case kEscapeKey: {
        const ToolState* active = maptools::GetActiveTool();
        // Escape goes back to the arrow tool. It leaves a temporary tool alone, and does not
        // select the arrow again when it is already active.
        if (active && !active->IsTemporaryTool() && active->GetToolCode() != ToolArrow::kCode)
            maptools::SelectTool(ToolArrow::kCode);
        return true;
    }
    case 9:
        // Tab steps through units only in a game; in the editor it leaves the switch and runs
        // through the later tests like any other key.
        if (game) {
            StepToSeniorUnit(event);
            return true;
        }
        break;
    default:
        break;
    }

    // A switch below leaves this tool retired but alive until the event ends.
    if (code == maptools::GetToolHotKey(13) && game)
        maptools::SelectTool(13);
    // Unlike tool 13, this tool and the next need no game. None of the three tests returns, so
    // code further down may not assume that this tool is still the active one.
    if (code == maptools::GetToolHotKey(9))
        maptools::SelectTool(9);
    if (code == maptools::GetToolHotKey(10))
        maptools::SelectTool(10);

    // In a game the key is taken even if the side has no air strikes and the tool stays as it was.
    // Without a game the test fails and the letter is still free for the stages below.
    if (code == maptools::GetToolHotKey(ToolAirStrike::kCode) && game) {
        ScenSide* side = game->GetPlayerSide();
        if (side && !side->GetPlayerAirStrikes().empty())
            maptools::SelectTool(ToolAirStrike::kCode);
        return true;
    }

    if (code == '`') {
        if (view)
            view->SetIconSizeChoice(view->GetIconSizeChoice() == 0 ? 1 : 0);
        return true;
    }

    // Filter 0 is a real choice, so -1 stands for "not a filter key" and the test after the switch
    // is for 0 or more.
    int32_t filter = -1;
    switch (code) {
    case '1':
        filter = 0;
        break;
    case '2':
        filter = 1;
        break;
    case '3':
        filter = 2;
        break;
    case '4':
        // Two filters share this key: the first press gives 3, the next 4, then 3 again. Key 8
        // does the same with 8 and 9, which is why 9 and the keys after it give numbers from 10
        // up.
        filter = view && view->GetUnitFilter() == 3 ? 4 : 3;
        break;
    case '5':
    case '6':
    case '7':
        filter = code - '0';
        break;
    case '8':
        filter = view && view->GetUnitFilter() == 8 ? 9 : 8;
        break;
    case '9':
        filter = 10;
        break;
    case '0':
        filter = 11;
        break;
    case '-':
        filter = 12;
        break;
    case '=':
        filter = 13;
        break;
    case '\\':
        filter = 14;
        break;
    default:
        break;
    }
    if (filter >= 0) {
        // The selection is cleared even when there is no view to take the filter.
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        if (view)
            view->SetUnitFilter(filter);
        return true;
    }

    const int32_t letter = code & 0xFF;
    switch (letter) {
    case 'I':
        if (view)
            view->NextEnemyDisplay();
        ToolView::UpdateAllViews();
        maptools::ToolNotices().Notify(maptools::kEnemyDisplayKey, nullptr);
        return true;
    case 'G':
        if (view)
            view->SetGrid(!view->GetGrid());
        return true;
    case 'H':
        // The notice goes out only for exactly one selected unit; with none or several the key is
        // taken without effect.
        if (selection.HasSelection(4) && selection.GetSelectedForces().size() == 1)
            maptools::ToolNotices().Notify(maptools::kOrdersKey, nullptr);
        return true;
    case 'J':
        if (view)
            view->SetObjectives(!view->GetObjectives());
        return true;
    case 'N':
        maptools::ToolNotices().Notify(maptools::kForceSummaryKey, nullptr);
        return true;
    case 'O':
        // The unit is selected already, so that selecting it as it stands
        // would change nothing: it is picked again alone, as kind 17 is.
        if (!selection.GetSelectedForces().empty() && !selection.HasSelection(17)) {
            // Copied, not referenced: the clearing on the next lines may empty the list that the
            // record stands in.
            const ToolSelectedObject first = selection.GetSelectedForces().front();
            selection.Clear(ToolSelections::kClearUnits);
            selection.Clear(ToolSelections::kClearTaskObjects);
            selection.Select(first.GetObject(), 17);
        }
        maptools::ToolNotices().Notify(maptools::kForceTreeKey, nullptr);
        return true;
    case 'Q':
        maptools::ToolNotices().Notify(maptools::kSummaryKey, nullptr);
        return true;
    case 'U':
        if (view) {
            // Worked out once from the units' own state, so that eliminated units follow it and
            // the two cannot drift apart, whatever the second was before.
            const bool shown = !view->GetUnits();
            view->SetUnits(shown);
            view->SetEliminatedUnits(shown);
        }
        return true;
    default:
        break;
    }

    int32_t taken = -1;
    // GetTaskHotKey gives 0 for a type without a key, and the test of letter against 0 keeps a
    // code with a zero low byte from matching all of those. Types the selection cannot be given
    // are passed over, so the search goes on to a later type with the same letter.
    for (int32_t type = 0; type < kKeyTaskTypeCount && taken < 0; ++type)
        if (maptools::GetTaskHotKey(type, editor) == letter && letter != 0 && selection.CanAssignTask(type))
            taken = type;
    if (taken < 0)
        return false;
    const bool ordersAllowed = !game || game->CanGiveOrders();
    // The task needs kind 1 selected together with at least one of kinds 2, 4 and 17. Failing
    // this, or when the game does not allow orders, the key is reported as not used.
    const bool selected = selection.HasSelection(1) &&
                          (selection.HasSelection(2) || selection.HasSelection(4) || selection.HasSelection(17));
    if (!ordersAllowed || !selected)
        return false;
    maptools::SelectNewTaskTool(taken);
    return true;
}

// Without Ctrl the arrows move the unit selection; with Ctrl, Down walks the way-points of the one
// selected unit and Up goes to the last way-point of a task. Ctrl with Left or Right changes
// nothing.
void ToolState::StepSelection(const ToolEvent& event)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    ToolView* view = event.view;
    if (!event.control) {
        std::vector<ToolSelectedObject> candidates;
        // With no unit to step from, whichever arrow was pressed starts at the top unit, if the
        // view shows it.
        if (!selection.HasSelection(3) || selection.HasSelection(6) || selection.HasSelection(7)) {
            ScenRealForce* top = KeyTopUnit();
            GameAnimForce* unit = top ? top->GetAnimForce() : nullptr;
            if (KeyShownByView(view, unit))
                candidates.push_back(ToolSelectedForce(unit, 4));
        } else {
            FindNeighbourUnits(event, candidates);
        }
        // With nowhere to go the old selection stays. The candidates must be gathered before the
        // clearing below, because FindNeighbourUnits reads the selection to find them.
        if (candidates.empty())
            return;
        // With Shift the candidates are added to what is selected; without it they replace it.
        if (!event.shift)
            selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        for (const ToolSelectedObject& candidate : candidates)
            selection.Select(candidate);
        // The map scrolls only when one unit is left selected, since several have no single place
        // to show.
        if (selection.GetSelectedForces().size() == 1)
            if (const GameAnimForce* unit = ToolSelectedForce::ForceOf(selection.GetSelectedForces().front()))
                KeyKeepVisible(view, unit->GetDisplayPosition());
        return;
    }

    // Both Ctrl commands start from one unit, so none or several selected ends here.
    if (selection.GetSelectedForces().size() != 1)
        return;
    GameAnimForce* unit = ToolSelectedForce::ForceOf(selection.GetSelectedForces().front());
    if (!unit)
        return;

    if (event.keyCode == kDownKey) {
        unit->SortTasks();
        const std::vector<std::vector<GameAnimWayPoint*>> tasks = unit->GetCurrentTaskWayPoints();
        if (tasks.empty())
            return;
        const int32_t count = static_cast<int32_t>(tasks.size());
        int32_t& task = TaskCounter();
        int32_t& point = WayPointCounter();
        // The stored index may come from another unit with more tasks, so it is checked against
        // this unit's count before it is used on the list.
        if (task >= count || task < 0)
            task = 0;
        if (!tasks[task].empty())
            ++point;
        // Past the end of a task the walk goes to the first point of the next task that has any.
        // With tasks of 2, 0 and 3 way-points, standing at task 0, point 1: the point becomes 2,
        // task 1 is empty, and task 2, point 0 is chosen. An empty current task has size 0 and so
        // also comes here.
        if (point >= static_cast<int32_t>(tasks[task].size()) || point < 0) {
            point = 0;
            // One round at most: with no way-points anywhere nothing is selected.
            int32_t next = -1;
            // The last step, equal to count, comes back to the current task, so a unit with one
            // task that has way-points goes round within it.
            for (int32_t step = 1; step <= count && next < 0; ++step)
                if (!tasks[(task + step) % count].empty())
                    next = (task + step) % count;
            if (next < 0)
                return;
            task = next;
        }
        GameAnimWayPoint* wayPoint = tasks[task][point];
        if (!wayPoint)
            return;
        selection.Clear(ToolSelections::kClearTaskObjects);
        selection.Select(ToolSelectedWayPoint(wayPoint, 10));
        // A way-point without a location is still selected, but the map is not moved to it.
        if (!wayPoint->GetData().GetLocation().IsNull())
            KeyKeepVisible(view, wayPoint->GetData().GetLocation());
        return;
    }

    if (event.keyCode != kUpKey)
        return;
    const GameAnimGameTaskHandler* handler = GameAnimGameTaskHandler::Current();
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    if (!handler || !KeyCommandGame())
        return;
    const bool wholePlan = document && document->IsDisplayAllPlan();
    for (const CPtr<GameAnimTask>& marker : handler->GetOrderMarkers()) {
        GameTask* task = marker ? marker->GetGameTask() : nullptr;
        if (!task || !task->IsActive() || marker->GetWayPoints().empty())
            continue;
        // Unless the whole plan is on display, only shown markers whose unit is selected take
        // part.
        if (!wholePlan) {
            ScenRealForce* force = task->GetForce();
            const GameAnimForce* owner = force ? force->GetAnimForce() : nullptr;
            if (!owner || !owner->IsSelected() || !marker->IsShown())
                continue;
        }
        GameAnimWayPoint* last = marker->GetWayPoints().back().Get();
        const ToolSelectedWayPoint record(last, 14);
        // Asked before the clearing, which deselects it.
        const bool wasSelected = last->IsSelected();
        selection.Clear(ToolSelections::kClearTaskObjects);
        // Up works as a toggle: if the last way-point was selected already, it stays cleared and
        // the map goes back to the unit; otherwise it is selected and shown.
        if (wasSelected) {
            KeyKeepVisible(view, unit->GetDisplayPosition());
        } else {
            selection.Select(record);
            KeyKeepVisible(view, last->GetData().GetLocation());
        }
    }
}

// Only fills the list; StepSelection does the clearing and selecting. Steps start from the first
// selected unit, except that Shift+Down takes in all selected units.
void ToolState::FindNeighbourUnits(const ToolEvent& event, std::vector<ToolSelectedObject>& candidates)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    const ToolView* view = event.view;
    const std::vector<ToolSelectedObject>& selected = selection.GetSelectedForces();
    if (selected.empty())
        return;
    const ToolSelectedObject& front = selected.front();
    GameAnimForce* u = ToolSelectedForce::ForceOf(front);
    if (!u)
        return;
    const int32_t key = event.keyCode;
    // The siblings are treated as a ring: after the last comes the first, and backward does the
    // reverse. An only child therefore leads back to itself, which the loops below test for.
    const auto forward = [](GameAnimForce* at) {
        GameAnimForce* next = at->GetData().GetNextSibling();
        return next ? next : at->GetData().GetFirstSibling();
    };
    const auto backward = [](GameAnimForce* at) {
        GameAnimForce* previous = at->GetData().GetPreviousSibling();
        return previous ? previous : at->GetData().GetLastSibling();
    };

    if (front.GetKind() != 4 && front.GetKind() != 17) {
        // For these kinds all four arrows move along the siblings: Right and Up forward, Left and
        // Down backward.
        const bool ahead = key == kRightKey || key == kUpKey;
        GameAnimForce* at = u;
        // Hidden entries are stepped over; once round the siblings and back
        // to the unit, there is nothing to step to.
        for (int steps = 0; steps < kKeyLinkWalkLimit; ++steps) {
            at = ahead ? forward(at) : backward(at);
            if (!at || at == u)
                return;
            if (at->GetData().GetHiddenCode() != 2) {
                candidates.push_back(ToolSelectedForce(at, 5));
                return;
            }
        }
        return;
    }

    if (key == kLeftKey || key == kRightKey || key == kUpKey) {
        // The unit itself goes in first, so a walk that finds nothing leaves it selected, and
        // without Shift there is an entry for front() to replace.
        candidates.push_back(ToolSelectedForce(u, 4));
        GameAnimForce* at = u;
        for (int steps = 0; steps < kKeyLinkWalkLimit; ++steps) {
            at = key == kLeftKey ? backward(at) : (key == kRightKey ? forward(at) : at->GetData().GetDisplayedSuperior());
            // Up ends at a unit with no displayed superior, Left and Right on coming back to the
            // start. The step limit covers a ring of links that does not pass through the start.
            if (!at || at == u)
                return;
            if (!KeyShownByView(view, at))
                continue;
            // Take siblings A, B and C with A selected, B not shown and Right pressed: B is passed
            // over, and C replaces A, or with Shift the list becomes A and C.
            if (event.shift)
                candidates.push_back(ToolSelectedForce(at, 4));
            else
                candidates.front() = ToolSelectedForce(at, 4);
            // Units already selected are walked through, so that repeated Shift steps reach on to
            // the next unselected one.
            if (!at->IsSelected())
                return;
        }
        return;
    }

    if (key != kDownKey)
        return;
    // Appends the shown subordinates of one unit: either just the first, selected or not, or all
    // that are not selected yet.
    const auto shownSubordinates = [view](GameAnimForce* superior, bool onlyFirst,
                                          std::vector<ToolSelectedObject>& into) {
        int steps = 0;
        for (GameAnimForce* at = superior->GetData().GetFirstSubordinate(); at && steps < kKeyLinkWalkLimit;
             at = at->GetData().GetNextSibling(), ++steps) {
            if (!KeyShownByView(view, at) || (!onlyFirst && at->IsSelected()))
                continue;
            into.push_back(ToolSelectedForce(at, 4));
            if (onlyFirst)
                return;
        }
    };
    // Without Shift, Down goes to the first shown subordinate. If there is none the list stays
    // empty, and the caller keeps the selection.
    if (!event.shift) {
        shownSubordinates(u, true, candidates);
        return;
    }
    const std::vector<ToolSelectedObject> units = selected;
    for (const ToolSelectedObject& record : units) {
        GameAnimForce* unit = ToolSelectedForce::ForceOf(record);
        if (!unit)
            continue;
        // The superior is listed before its subordinates, so the order of selection follows the
        // tree.
        candidates.push_back(ToolSelectedForce(unit, 4));
        shownSubordinates(unit, false, candidates);
    }
}

// With one unit of kind 4 selected, goes to the next qualifying unit in order of seniority;
// otherwise to the most senior one.
void ToolState::StepToSeniorUnit(const ToolEvent& event)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    ScenBaseForce* current = nullptr;
    if (selection.HasSelection(4) && selection.GetSelectedForces().size() == 1)
        if (const GameAnimForce* unit = ToolSelectedForce::ForceOf(selection.GetSelectedForces().front()))
            current = unit->GetForce();
    // Must come after the current unit has been read above. It also runs when there is no plan or
    // no unit qualifies, and the key then leaves nothing selected in its place.
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);

    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    GamePlan* plan = document ? document->GetGamePlan() : nullptr;
    if (!plan)
        return;
    ScenForceGroup& tree = plan->GetGroup(GamePlan::kCommandTreeGroup);
    const SeniorUnitTest test(event.view, *plan, event.shift != 0);
    ScenRealForce* answer = nullptr;
    if (current) {
        NextSeniorUnitFinder finder(test);
        tree.Apply(finder, false, nullptr);
        std::vector<ScenRealForce*>& found = finder.GetFound();
        // A stable sort keeps units of equal seniority in the walk's order, so that repeated
        // presses meet them in the same sequence. IsSeniorTo must be false for a unit compared
        // with itself, as the sort requires.
        std::stable_sort(found.begin(), found.end(),
                         [](const ScenRealForce* a, const ScenRealForce* b) { return a->IsSeniorTo(b); });
        const auto at = std::find(found.begin(), found.end(), current);
        // With X, Y, Z found, Y leads to Z and Z back to X. A current unit that does not qualify
        // is not in the list, and the answer is then X.
        if (!found.empty())
            answer = (at == found.end() || at + 1 == found.end()) ? found.front() : *(at + 1);
    } else {
        SeniorUnitFinder finder(test);
        tree.Apply(finder, false, nullptr);
        answer = finder.GetKept();
    }
    GameAnimForce* unit = answer ? answer->GetAnimForce() : nullptr;
    if (!unit)
        return;
    selection.Select(ToolSelectedForce(unit, 4));
    KeyKeepVisible(event.view, unit->GetDisplayPosition());
}

namespace maptools {

// The tool letters that OnKeyDown compares with the key; 0 means that the tool has none.
int32_t GetToolHotKey(int32_t toolCode)
{
    switch (toolCode) {
    case 8:
        return 'S';
    case 9:
        return 'L';
    case 10:
        return 'K';
    case 13:
        return 'T';
    default:
        return 0;
    }
}

// Gives 0 both for a type without a row and for one without a key in the mode asked for: type 4
// gives 'S' in the editor and 0 in a game.
int32_t GetTaskHotKey(int32_t taskType, bool editor)
{
    for (const TaskHotKeyRow& row : kTaskHotKeys)
        if (row.taskType == taskType)
            return editor ? row.editor : row.game;
    return 0;
}

int32_t GetTaskHotKey(int32_t taskType) { return GetTaskHotKey(taskType, ScenarioDocument::CurrentIsEditor()); }

const std::string& GetKeyName(int32_t keyCode)
{
    // Built on the first call and kept for good, so the references handed out stay valid.
    static const std::vector<std::string> names = [] {
        // The size must exceed the highest code written below, as the writes are not checked.
        // Entries that are not filled in stay empty names.
        std::vector<std::string> table(282);
        for (char c = 'a'; c <= 'z'; ++c)
            table[size_t(c)] = std::string(1, c);
        for (char c = 'A'; c <= 'Z'; ++c)
            table[size_t(c)] = std::string(1, c);
        for (char c = '0'; c <= '9'; ++c)
            table[size_t(c)] = std::string(1, c);
        table[8] = "Backspace";
        table[9] = "Tab";
        table[size_t(ToolState::kEscapeKey)] = "Escape";
        for (int f = 0; f < 12; ++f)
            table[size_t(ToolState::kF1Key + f)] = "F" + std::to_string(f + 1);
        // The order matters: entry i is stored at the Enter key's code plus i, so these ten keys
        // must have consecutive codes in just this sequence. "Home", for one, lands at Enter plus
        // 2.
        const char* const named[] = {"Enter", "Delete", "Home", "End", "Page Up", "Page Down",
                                     "Left", "Right", "Up", "Down"};
        for (size_t i = 0; i < std::size(named); ++i)
            table[size_t(ToolState::kEnterKey) + i] = named[i];
        return table;
    }();
    static const std::string none;
    // A negative code, or one past the table, gives the empty name. It is a static object because
    // the function returns a reference.
    return keyCode >= 0 && size_t(keyCode) < names.size() ? names[size_t(keyCode)] : none;
}

} // namespace maptools
