/*
 * Chooses which supply entry points to draw and hands them to DrawSymbol, which the installed
 * platform form overrides. Refresh returns false without a database; otherwise the current
 * document decides between the game pass and the editor pass. The first game pass also marks the
 * player's entry points, and later passes rely on those marks, which are kept in the entry points
 * themselves and not in this object.
 */
#include "display/animation/GameAnimSupplyEntryPoint.h"

#include "app/documents/ScenarioDocument.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/tools/selection/ToolSelections.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"

namespace {

GameAnimSupplyEntryPoint::Factory& InstalledEntryPointFactory()
{
    static GameAnimSupplyEntryPoint::Factory factory = nullptr;
    return factory;
}

ScenSide* EntryPointsPlayerSide()
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document ? document->GetPlayerSide() : nullptr;
}

} // namespace

void GameAnimSupplyEntryPoint::SetFactory(Factory factory) { InstalledEntryPointFactory() = factory; }

GameAnimSupplyEntryPoint* GameAnimSupplyEntryPoint::Create(CPodDatabase* database)
{
    Factory factory = InstalledEntryPointFactory();
    return factory ? factory(database) : nullptr;
}

bool GameAnimSupplyEntryPoint::Refresh(GameAnimRefreshContext& context)
{
    if (!m_database)
        return false;
    if (ScenarioDocument::CurrentIsGame())
        RefreshGame(context);
    else
        RefreshEditor(context);
    return true;
}

void GameAnimSupplyEntryPoint::RefreshGame(GameAnimRefreshContext& context)
{
    ScenSide* player = EntryPointsPlayerSide();
    // The marks are worked out once per object. With no player's side at that moment they all end
    // false, and later passes do not look at the list again.
    if (m_firstRefresh) {
        m_firstRefresh = false;
        for (CPodClassIterator<ScenSupplyEntryPoint> it(*m_database); !it.AtEnd(); it.Next()) {
            ScenSupplyEntryPoint* entryPoint = it.Current();
            if (!entryPoint)
                continue;
            entryPoint->SetPlayersEntryPoint(false);
            if (!player)
                continue;
            // The match is by name and not by identity, so an entry point that shares its name
            // with one in the side's list is marked too.
            for (const CPodIDPtr<ScenSupplyEntryPoint>& offered : player->GetEntryPointList())
                if (offered.Get() && offered.Get()->GetName() == entryPoint->GetName()) {
                    entryPoint->SetPlayersEntryPoint(true);
                    break;
                }
        }
    }
    const bool supplyLines = context.GetViewOptions().GetLinkDisplay() == 1;
    for (CPodClassIterator<ScenSupplyEntryPoint> it(*m_database); !it.AtEnd(); it.Next()) {
        ScenSupplyEntryPoint* entryPoint = it.Current();
        if (!entryPoint)
            continue;
        if (entryPoint->IsSelected() && supplyLines)
            for (const CPodIDPtr<ScenRealForce>& entry : entryPoint->GetForceList())
                if (const ScenRealForce* unit = entry.Get()) {
                    // The black line is three wide and goes first, so the coloured line of width
                    // one drawn over it keeps a dark edge on both sides.
                    context.DrawLine(entryPoint->GetLocation(), unit->GetLocation(), ZRColor(0x000000u), 3);
                    context.DrawLine(entryPoint->GetLocation(), unit->GetLocation(),
                                     ScenBaseForce::GetSupplyLineColour(unit->GetSupplyState(), false), 1);
                }
        const GameAnimSetDrawOffset shift(context, -8, -8);
        if (player && entryPoint->GetSide() == player && entryPoint->IsPlayersEntryPoint())
            DrawSymbol(context, *entryPoint);
    }
}

void GameAnimSupplyEntryPoint::RefreshEditor(GameAnimRefreshContext& context)
{
    ScenSide* side = EntryPointsPlayerSide();
    const bool dragging = ToolSelections::HasInstance() && ToolSelections::GetInstance().IsDraggingSupplyEntryPoint();
    // The mask keeps the shift count between 0 and 31, the valid range for a 32-bit value.
    const int zoom = context.GetViewOptions().GetScaleStep() & 31;
    for (CPodClassIterator<ScenSupplyEntryPoint> it(*m_database); !it.AtEnd(); it.Next()) {
        ScenSupplyEntryPoint* entryPoint = it.Current();
        if (!entryPoint)
            continue;
        const GameAnimSetDrawOffset shift(context, -8, -8);
        if (side && entryPoint->GetSide() == side)
            DrawSymbol(context, *entryPoint);
        // The symbol above stays at the entry point's stored place; the frame alone moves with the
        // drag. The drag offset is scaled down by the zoom: at scale step 2 a drag of 100 moves
        // the frame by 100 >> 2 = 25.
        if (entryPoint->GetToolFlag() && dragging) {
            const ZRSize<int32_t>& drag = ToolSelections::GetInstance().GetDragOffset();
            const GameAnimSetDrawOffset frame(context, drag.GetX() >> zoom, drag.GetY() >> zoom);
            context.DrawIconFrame(entryPoint->GetLocation());
        }
    }
}
