// How far a mission's work may be tied to daylight.
#include "ai/scheduling/ScenMissionPlan.h"

int ScenMissionPlan::AssessDaylightLevel(bool&, const ZRDateTime&)
{
    return 0;
}
