/*
 * Walks the crossings in the database and hands them one at a time to DrawSymbol, which is empty
 * in this base class. A derived form therefore has to be installed with SetFactory before Create
 * returns anything but null.
 */
#include "display/animation/GameAnimCrossingPoints.h"

#include "display/animation/GameAnimRefreshContext.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenCrossingPoint.h"

namespace {

GameAnimCrossingPoints::Factory& InstalledCrossingFactory()
{
    static GameAnimCrossingPoints::Factory factory = nullptr;
    return factory;
}

} // namespace

void GameAnimCrossingPoints::SetFactory(Factory factory) { InstalledCrossingFactory() = factory; }

GameAnimCrossingPoints* GameAnimCrossingPoints::Create(CPodDatabase* database)
{
    Factory factory = InstalledCrossingFactory();
    return factory ? factory(database) : nullptr;
}

bool GameAnimCrossingPoints::IsShownPrimed(const ScenCrossingPoint& crossing)
{
    // Half the capacity against the points, as real numbers: 1201 of 2400 is
    // primed, 1200 is not.
    return static_cast<double>(crossing.GetCapacity()) * 0.5 < static_cast<double>(crossing.GetDemolitionPreparation());
}

bool GameAnimCrossingPoints::Refresh(GameAnimRefreshContext& context)
{
    if (!m_database)
        return false;
    // Shifts the drawing by -8 on both axes. It is a named local because it must still exist while
    // the loop below draws.
    const GameAnimSetDrawOffset shift(context, -8, -8);
    for (CPodClassIterator<ScenCrossingPoint> it(*m_database); !it.AtEnd(); it.Next())
        if (ScenCrossingPoint* crossing = it.Current())
            DrawSymbol(context, *crossing);
    return true;
}
