/*
 * Keeps a palette's buttons in step with the game. Notices from the document, the player's
 * command, the human player, the selection and the map tools arrive through OnNotify, which works
 * out what is usable and passes it to the concrete palette's virtual methods. The rule methods
 * only read the document, plan and selection. SetPlayerCommand moves the observation from one
 * command and its player to the next, so both pointers match what is attached.
 */
#include "app/views/ToolPalette.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/shell/WindowFactory.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReport.h"

namespace {

// Hands out a reference, so that the constructor and destructor can assign the pointer through it.
ToolPalette*& ToolPaletteCurrent()
{
    static ToolPalette* palette = nullptr;
    return palette;
}

bool IsOwnUnitKind(int32_t kind) { return kind == 4 || kind == 17; }

} // namespace

ToolPalette::ToolPalette()
{
    // The newest palette becomes the current one, even while an older one still lives.
    ToolPaletteCurrent() = this;
    ToolSelections::GetInstance().Attach(this);
    maptools::ToolNotices().Attach(this);
}

ToolPalette::~ToolPalette()
{
    // An older palette destroyed after its successor was built must not clear the successor's
    // entry.
    if (ToolPaletteCurrent() == this)
        ToolPaletteCurrent() = nullptr;
}

ToolPalette* ToolPalette::GetCurrent() { return ToolPaletteCurrent(); }

void ToolPalette::AttachToDocument()
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    if (!document)
        return;
    document->Attach(this);
    // The direct OnNotify call runs the same refresh as a real notice, so the buttons are right
    // before the first event comes.
    if (auto* game = dynamic_cast<GameDocument*>(document)) {
        SetPlayerCommand(game->GetPlayerCommand());
        OnNotify(kOrdersCarriedOut, nullptr);
    }
}

void ToolPalette::SetPlayerCommand(ScenCommand* command)
{
    // Both old subjects are detached before the pointers change, since nothing here would know
    // them afterwards. Null leaves the palette with neither.
    if (m_playerCommand)
        m_playerCommand->Detach(this);
    if (m_humanPlayer)
        m_humanPlayer->Detach(this);
    m_playerCommand = command;
    m_humanPlayer = nullptr;
    if (!command)
        return;
    command->Attach(this);
    // Null when the command's player is not a human one; arriving reports are then ignored.
    m_humanPlayer = dynamic_cast<ScenHumanPlayer*>(command->GetPlayer());
    if (m_humanPlayer)
        m_humanPlayer->Attach(this);
}

void ToolPalette::OnNotify(int code, void* argument)
{
    switch (code) {
    case kSelectionChanged:
    case kOrdersCarriedOut:
    case kGameEnded:
    case kDocumentOpened:
        UpdateButtons();
        break;
    case kReportArrived: {
        // The cast is unchecked: the sender of this code must pass a ScenReport or null.
        auto* report = static_cast<ScenReport*>(argument);
        // Only the palette's own player's reports reach its map.
        if (report && m_humanPlayer && report->GetRecipient() == m_humanPlayer)
            if (WindowFactory* factory = WindowFactory::GetInstance())
                factory->ShowReport(report);
        break;
    }
    case kMinuteAdvanced:
        OnMinuteAdvanced();
        break;
    case maptools::kToolChanged: {
        const ToolState* tool = maptools::GetActiveTool();
        const auto* newTask = dynamic_cast<const ToolNewTask*>(tool);
        ShowCurrentTool(tool ? tool->GetToolCode() : 0, newTask ? newTask->GetTaskType() : kNoTaskType);
        break;
    }
    default:
        break;
    }
}

void ToolPalette::UpdateButtons()
{
    EnableToolGroup(kTaskKind, CanGiveTaskOrders());
    if (ScenarioDocument::CurrentIsGame()) {
        EnableToolGroup(kAirStrikeKind, CanRequestAirStrike());
        EnableOrders(CanOrderSelectedUnit());
    }
}

void ToolPalette::EnableToolGroup(int32_t kind, bool enable)
{
    ShowToolGroup(kind, enable);
    if (!enable && kind == m_currentKind) {
        // Set before SelectTool, so that a tool change raised by that call already finds the arrow
        // as the current kind.
        m_currentKind = kArrowKind;
        maptools::SelectTool(kArrowKind);
    }
}

bool ToolPalette::CanGiveTaskOrders() const
{
    if (const GameDocument* game = GameDocument::GetCurrent(); game && !game->CanGiveOrders())
        return false;
    if (!ToolSelections::HasInstance())
        return false;
    const ToolSelections& selections = ToolSelections::GetInstance();
    const auto& units = selections.GetSelectedForces();
    if (units.empty())
        return false;
    // A selected side is enough by itself. Otherwise the first unit speaks for the whole
    // selection: kinds 17, 5 answer true, 5, 17 false.
    return selections.GetSelectedSide() != nullptr || IsOwnUnitKind(units.front().GetKind());
}

bool ToolPalette::CanRequestAirStrike() const
{
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    if (const GameDocument* game = GameDocument::GetCurrent(); game && !game->CanGiveOrders())
        return false;
    const ScenSide* side = document ? document->GetPlayerSide() : nullptr;
    return side && side->GetTimeToLastPlayerStrikeLapse() != ZRDuration(0);
}

bool ToolPalette::CanOrderSelectedUnit() const
{
    // A unit's selection names its animated unit once the map tools select
    // units; until then no selected unit can be told apart.
    return false;
}

bool ToolPalette::CanOrderUnit(const GameAnimForce& anim, int32_t selectionKind) const
{
    const GameDocument* game = GameDocument::GetCurrent();
    if (!game || !game->CanGiveOrders() || !IsOwnUnitKind(selectionKind))
        return false;
    auto* unit = dynamic_cast<ScenRealForce*>(anim.GetForce());
    const GamePlan* plan = game->GetGamePlan();
    if (!unit || !plan)
        return false;
    const GameAnimForceData& data = anim.GetData();
    if (!data.IsReal() || data.GetSide() != game->GetPlayerSide() || data.GetStatus() != 0)
        return false;
    // Tested before the task lookup, so the root of the player's own on-map group is refused even
    // when it has a task.
    const ScenForceGroup& own = plan->GetGroup(GamePlan::kOwnOnMapGroup);
    if (own.GetRootForce() == unit)
        return false;
    if (plan->FindTaskForForce(unit))
        return true;
    const ScenForceGroup& unassigned = plan->GetGroup(GamePlan::kUnassignedGroup);
    const ScenForceNode* node = own.FindNode(unit);
    const ScenRealForce* superior = node && node->GetParent() ? node->GetParent()->GetObject() : nullptr;
    // A unit without a task must be unassigned while its direct superior is not. If a battalion
    // and its company are both unassigned, the company is refused. With no superior in the own
    // group, being unassigned is enough.
    return unassigned.Contains(unit) && !(superior && unassigned.Contains(superior));
}
