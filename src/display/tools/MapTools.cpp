#include "display/tools/MapTools.h"

#include "display/tools/selection/ToolView.h"

namespace {

std::unique_ptr<ToolState>& ActiveTool()
{
    static std::unique_ptr<ToolState> tool;
    return tool;
}

void AnnounceSwitch()
{
    ToolView::UpdateAllViews();
    maptools::ToolNotices().Notify(maptools::kToolChanged, nullptr);
}

} // namespace

namespace maptools {

ZRSubject& ToolNotices()
{
    static ZRSubject notices;
    return notices;
}

ToolState* GetActiveTool() { return ActiveTool().get(); }

int32_t GetActiveToolCode() { return ActiveTool() ? ActiveTool()->GetToolCode() : 0; }

void SelectTool(int32_t code)
{
    switch (code) {
    case ToolArrow::kCode:
        ActiveTool() = std::make_unique<ToolArrow>();
        break;
    case 2:
    case 3:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
        ActiveTool() = std::make_unique<ToolState>(code);
        break;
    default:
        break;
    }
    AnnounceSwitch();
}

void SelectNewTaskTool(int32_t taskType)
{
    ActiveTool() = std::make_unique<ToolNewTask>(taskType);
    AnnounceSwitch();
}

void SelectPathTool(int32_t routeKind, int32_t movementClass)
{
    if (routeKind >= 0 && routeKind <= 7)
        ActiveTool() = std::make_unique<ToolPath>(routeKind, movementClass);
    AnnounceSwitch();
}

void ResetTools() { ActiveTool().reset(); }

} // namespace maptools
