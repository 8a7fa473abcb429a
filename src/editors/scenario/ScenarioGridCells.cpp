/*
 * Keeps a cell's typed value and its shown text in step for date-times and map locations, and
 * gives the combo cells their fixed lists of names.
 */
#include "editors/scenario/ScenarioGridCells.h"

#include "app/documents/GameDateTimeText.h"

#include <cstdio>

FPDateTimeGridCell::FPDateTimeGridCell(const ZRDateTime& time)
    : GridTextEditCell(FormatGameDateTime(time)), time(time)
{
}

void FPDateTimeGridCell::OnEndEdit()
{
    // Parsing fills a copy, so a failed parse cannot disturb the kept time. A good one is
    // formatted again, which replaces the user's spelling.
    ZRDateTime typed = time;
    if (ParseGameDateTime(GetWindowText().c_str(), typed)) {
        time = typed;
        GridTextCell::SetText(FormatGameDateTime(time));
    }
}

FPReinforcementTypeGridCell::FPReinforcementTypeGridCell(int code)
    : GridComboCell({"Ground", "Para Drop", "Glider Drop", "Aircraft", "No Show", "Bad Para"}, code)
{
}

FPWeatherPatternGridCell::FPWeatherPatternGridCell(int code)
    : GridComboCell({"Clear Pattern", "Rain Pattern", "Fog Pattern", "Late Rain Pattern", "Snow Pattern"}, code)
{
}

FPGroundConditionGridCell::FPGroundConditionGridCell(int code)
    : GridComboCell({"Normal", "Mud", "Quagmire", "Snow", "Ice"}, code)
{
}

namespace {

std::string MapLocText(const ZRPoint<int32_t>& point)
{
    if (point.IsNull())
        return {};
    // Two 32-bit numbers of at most 11 characters, the comma and the final zero need 24 of these
    // 32.
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d", point.GetX(), point.GetY());
    return text;
}

} // namespace

MapLocCell::MapLocCell(const ZRPoint<int32_t>& point) : GridTextCell(MapLocText(point), 0), location(point) {}

void MapLocCell::SetLocation(const ZRPoint<int32_t>& point)
{
    location = point;
    SetText(MapLocText(point));
}
