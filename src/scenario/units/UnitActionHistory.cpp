#include "scenario/units/UnitActionHistory.h"

SOPLastActionedTimes::SOPLastActionedTimes(ScenRealForce* owner) : m_owner(owner)
{
    ResetAll();
}

void SOPLastActionedTimes::ResetAll()
{
    for (int i = 0; i < kProcedureCount; ++i) {
        m_times[i] = ZRDateTime(0);
        m_intervals[i] = ZRDuration(0);
    }
}
