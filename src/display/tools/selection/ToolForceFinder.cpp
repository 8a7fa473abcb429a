#include "display/tools/selection/ToolForceFinder.h"

#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/tools/selection/ToolView.h"
#include "scenario/units/ScenBaseForce.h"

ToolForceFinder::ToolForceFinder(int32_t mode, const ZRRect<int32_t>& rect, std::vector<ToolSelectedObject>& output,
                                 const ToolView* view)
    : m_mode(mode), m_rect(rect), m_output(output), m_view(view)
{
    m_output.clear();
}

ZRSize<int32_t> ToolForceFinder::SymbolMargin(int32_t zoom, bool smallSymbols)
{
    return smallSymbols ? ZRSize<int32_t>(12 << zoom, 12 << zoom) : ZRSize<int32_t>(18 << zoom, 16 << zoom);
}

ZRSize<int32_t> ToolForceFinder::TaskObjectMargin(int32_t zoom) { return ZRSize<int32_t>(18 << zoom, 16 << zoom); }

ZRRect<int32_t> ToolForceFinder::DestroyedMarkRect(const ZRRect<int32_t>& rect, int32_t zoom)
{
    ZRRect<int32_t> mark = rect;
    mark.Offset(ZRSize<int32_t>(0, 10 << zoom));
    mark.Inflate(6 << zoom, 7 << zoom);
    return mark;
}

bool ToolForceFinder::EnterContainer(GameAnimObject& container)
{
    const auto* units = dynamic_cast<const GameAnimRealForceHandler*>(&container);
    const auto* contacts = dynamic_cast<const GameAnimEnemyForceHandler*>(&container);
    if ((!units && !contacts) || !m_view)
        return true;
    if (m_mode == kLiveUnits ? !m_view->GetUnits() : !m_view->GetEliminatedUnits())
        return false;
    // Contacts are found only where they are drawn: live ones in their own
    // side's view, eliminated ones of the player's side in every view.
    if (contacts)
        return contacts->GetViewValue() == (m_mode == kLiveUnits ? m_view->GetPerspective() : 0);
    // The editor shows the real units while its intel display is off, and it
    // has none yet.
    if (ToolSelections::Hooks().isEditor && ToolSelections::Hooks().isEditor())
        return true;
    return m_view->GetPerspective() == 1 || m_view->GetPerspective() == units->GetViewValue();
}

void ToolForceFinder::Visit(GameAnimObject& object)
{
    if (!object.IsShown())
        return;
    auto* force = dynamic_cast<GameAnimForce*>(&object);
    if (!force)
        return;
    const GameAnimForceData& data = force->GetData();
    if (data.GetStatus() != (m_mode == kLiveUnits ? ScenBaseForce::kStatusOnMap : ScenBaseForce::kStatusDestroyed))
        return;
    if (m_view) {
        // An enemy picture shows as the view's level allows: 0 none, 1 the
        // current contacts, 2 those seen within the hour, 3 all.
        if (m_mode == kLiveUnits && !data.IsReal() && data.GetSightingAge() >= m_view->GetEnemyDisplay())
            return;
        if (!force->MatchesFilter(*m_view))
            return;
    }
    if (m_rect.Contains(force->GetDisplayPosition()))
        OnForceFound(*force);
}

void ToolForceFinder::OnForceFound(GameAnimForce& force)
{
    const GameAnimForceData& data = force.GetData();
    const int32_t kind = data.GetStatus() == ScenBaseForce::kStatusDestroyed ? 7 : !data.IsReal() ? 5 : 4;
    m_output.push_back(ToolSelectedForce(&force, kind));
}
