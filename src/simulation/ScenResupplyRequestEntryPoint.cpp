/*
 * Reads and sets the supply entry point from which a resupply request is served.
 */
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "simulation/ScenResupplyRequest.h"

ScenSupplyEntryPoint* ScenResupplyRequest::GetEntryPoint() const { return m_entryPoint.Get(); }

void ScenResupplyRequest::SetEntryPoint(ScenSupplyEntryPoint* entryPoint)
{
    m_entryPoint = entryPoint;
    SetChanged();
}
