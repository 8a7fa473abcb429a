/*
 * Holds the parts of AttackOption that need more than a plain field access.
 */
#include "ai/attack/AttackOption.h"

#include "scenario/model/ScenTask.h"

// The constructor relies on this too, so a new field must be set here or a reused option keeps its
// old value.
void AttackOption::Reset()
{
    m_index = 0;
    m_totalExposure = 0;
    m_totalDuration = ZRDuration(0);
    m_rejected = false;
    m_reason = 0;
    m_timeShortfall = ZRDuration(0);
    m_fullRoute.Reset();
    m_routeType = 2;
    m_score = CPodFloat();
    m_tasks.clear();
    m_startTime = ZRDateTime(0);
    m_assaultRoute.Reset();
    m_assaultExposure = 0;
    m_assaultDuration = ZRDuration(0);
    m_hHour = ZRDateTime(0);
    m_fupLocation = ZRPoint<int32_t>::Null();
    m_fupExposure = 0;
    m_fupDuration = ZRDuration(0);
    m_fupArrival = ZRDateTime(0);
    m_advanceRoute.Reset();
    m_advanceExposure = 0;
    m_advanceDuration = ZRDuration(0);
    m_advanceStart = ZRDateTime(0);
    m_preparationDuration = ZRDuration(0);
}

// Appends without looking for duplicates: a task added twice is counted twice.
void AttackOption::AddTask(ScenTask* task) { m_tasks.emplace_back(task); }

int32_t AttackOption::GetRouteLegTotal() const { return m_fullRoute.GetLegTotal(); }
