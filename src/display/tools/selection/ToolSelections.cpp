/*
 * Holds what the player has picked as records of an object pointer and a kind number, and finds
 * units and task objects under a point or in a rectangle. Select lets the kind decide which groups
 * give way, stores the record and raises the object's flag; Deselect, DeselectSelectable and Clear
 * lower the flag and remove the record. These paths only mark a change as pending, and
 * DeliverChangeNotice later turns the mark into a notice to the observers. Searches among picked
 * objects walk the two record lists, while searches among the drawn units send a ToolForceFinder
 * through the animation manager's objects.
 */
#include "display/tools/selection/ToolSelections.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/plans/PlanDoctrine.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/selection/ToolForceFinder.h"
#include "display/tools/selection/ToolView.h"
#include "foundation/base/Thread.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenBaseForce.h"

// ------------------------------------------------------------------ records

ToolSelectedSide::ToolSelectedSide(ScenSide* side) : ToolSelectedObject(side, kSide) {}
// Converting between the object and its flag's base class needs the full class definition, which
// the header only forward-declares. A null object stays null through the cast.
ScenSide* ToolSelectedSide::GetSide() const { return static_cast<ScenSide*>(GetObject()); }

ToolSelectedForce::ToolSelectedForce(GameAnimForce* force, int32_t kind) : ToolSelectedObject(force, kind) {}
GameAnimForce* ToolSelectedForce::GetForce() const { return ForceOf(*this); }
GameAnimForce* ToolSelectedForce::ForceOf(const ToolSelectedObject& record)
{
    // The kind is the only sign of the object's real type: the cast checks nothing at run time, so
    // a record with a unit kind must hold a GameAnimForce.
    return IsUnitKind(record.GetKind()) ? static_cast<GameAnimForce*>(record.GetObject()) : nullptr;
}

GameAnimWayPoint* ToolSelectedWayPoint::WayPointOf(const ToolSelectedObject& record)
{
    // Kind 12 is a task-object kind too but yields no way-point, so callers must be ready for null
    // from a task mark.
    const int32_t kind = record.GetKind();
    const bool wayPoint = kind == 10 || kind == 11 || kind == 14;
    return wayPoint ? static_cast<GameAnimWayPoint*>(static_cast<GameAnimObject*>(record.GetObject())) : nullptr;
}

ToolSelectedCrossingPoint::ToolSelectedCrossingPoint(ScenCrossingPoint* point)
    : ToolSelectedObject(point, kCrossingPoint)
{
}
ScenCrossingPoint* ToolSelectedCrossingPoint::GetCrossingPoint() const
{
    return static_cast<ScenCrossingPoint*>(GetObject());
}

ToolSelectedSupplyEntryPoint::ToolSelectedSupplyEntryPoint(ScenSupplyEntryPoint* point)
    : ToolSelectedObject(point, kSupplyEntryPoint)
{
}
ScenSupplyEntryPoint* ToolSelectedSupplyEntryPoint::GetSupplyEntryPoint() const
{
    return static_cast<ScenSupplyEntryPoint*>(GetObject());
}

// ---------------------------------------------------------------- instance

ToolSelections::DocumentHooks& ToolSelections::Hooks()
{
    // The hooks live apart from the instance, so they outlast ReleaseInstance. An unset hook is an
    // empty std::function, which throws when called, so test it before each call.
    static DocumentHooks hooks;
    return hooks;
}

ToolSelections*& ToolSelections::Instance()
{
    static ToolSelections* instance = nullptr;
    return instance;
}

ToolSelections& ToolSelections::GetInstance()
{
    if (!Instance()) {
        Instance() = new ToolSelections();
        // The lambda captures nothing, as a plain function pointer requires, and looks the
        // instance up anew on each call.
        ToolSelectable::SetDeselectFunction(
            [](ToolSelectable* object) { return Instance() && Instance()->DeselectSelectable(object); });
    }
    return *Instance();
}

void ToolSelections::ReleaseInstance()
{
    // The destructor reaches the selected objects through their records, so they must still exist
    // here. A later GetInstance starts an empty set and installs the function again.
    delete Instance();
    Instance() = nullptr;
    ToolSelectable::SetDeselectFunction(nullptr);
}

ToolSelections::~ToolSelections()
{
    // Flags are lowered directly and not through Clear, so no change is marked. An object that
    // outlives the set is left unflagged and does not call back when it goes.
    for (ToolSelectedObject* held :
         std::initializer_list<ToolSelectedObject*>{&m_side, &m_crossingPoint, &m_supplyEntryPoint})
        if (held->GetObject())
            held->GetObject()->SetSelected(false);
    Drop(m_units);
    Drop(m_taskObjects);
}

void ToolSelections::Changed()
{
    // Only a mark, so the clears and the store within one Select end in a single notice.
    m_pendingChange = true;
    m_paneRequest = false;
    // A computed route belongs to the selection it was made for.
    m_routeDisplay.reset();
}

bool ToolSelections::Drop(std::vector<ToolSelectedObject>& records)
{
    if (records.empty())
        return false;
    // The objects can be reached only through the records, so the flags go down before the list is
    // emptied. No null test is needed, because Select refuses a record without an object.
    for (const ToolSelectedObject& record : records)
        record.GetObject()->SetSelected(false);
    records.clear();
    return true;
}

// ------------------------------------------------------------------ select

void ToolSelections::Select(const ToolSelectedObject& record)
{
    ToolSelectable* object = record.GetObject();
    // The flag doubles as the duplicate test: an object held under one kind is not taken under
    // another until it has been deselected.
    if (!object || object->IsSelected())
        return;
    const int32_t kind = record.GetKind();
    if (ToolSelectedObject::IsUnitKind(kind)) {
        // With two units of kind 4 held, a third of kind 4 joins them, and way-points stay. A unit
        // of kind 5 first drops both units and the task objects. This keeps m_units to one kind,
        // which Clear, HasSelection and GetPrimarySelectedUnit rely on when they look at the front
        // record alone.
        Clear(kTaskMark);
        if (!m_units.empty() && m_units.front().GetKind() != kind) {
            Clear(kClearUnits);
            Clear(kClearTaskObjects);
        }
    } else if (kind == 10 || kind == 11 || kind == 14) {
        Clear(kTaskMark);
        // Way-points of one kind gather, and another kind replaces them: with kind 10 held,
        // picking kind 11 empties the list first. Held units stay.
        if (!m_taskObjects.empty() && m_taskObjects.front().GetKind() != kind)
            Clear(kClearTaskObjects);
    } else if (kind == kTaskMark || kind == ToolSelectedObject::kCrossingPoint ||
               kind == ToolSelectedObject::kSupplyEntryPoint) {
        // A task mark therefore enters an empty list, and a second mark replaces the first instead
        // of joining it.
        Clear(kClearUnitsOrTaskObjects);
    }

    if (kind == ToolSelectedObject::kSide) {
        if (m_side.GetObject())
            m_side.GetObject()->SetSelected(false);
        m_side = ToolSelectedSide(static_cast<ScenSide*>(object));
        object->SetSelected(true);
    } else if (ToolSelectedObject::IsUnitKind(kind)) {
        // The list stores plain base records. The derived record classes add no fields, so the
        // copy loses nothing.
        m_units.push_back(record);
        object->SetSelected(true);
        SelectForce(record);
    } else if (ToolSelectedObject::IsTaskObjectKind(kind)) {
        m_taskObjects.push_back(record);
        object->SetSelected(true);
    } else if (kind == ToolSelectedObject::kCrossingPoint) {
        m_crossingPoint = ToolSelectedCrossingPoint(static_cast<ScenCrossingPoint*>(object));
        object->SetSelected(true);
    } else if (kind == ToolSelectedObject::kSupplyEntryPoint) {
        m_supplyEntryPoint = ToolSelectedSupplyEntryPoint(static_cast<ScenSupplyEntryPoint*>(object));
        object->SetSelected(true);
    }
    Changed();
    DropRouteDisplay();
}

// A paused game shows the unit's current-task marks at once; the editor
// follows the unit to its side.
void ToolSelections::SelectForce(const ToolSelectedObject& record)
{
    GameAnimForce* animated = ToolSelectedForce::ForceOf(record);
    ScenBaseForce* unit = animated ? animated->GetForce() : nullptr;
    if (!unit)
        return;
    if (Hooks().isPausedGame && Hooks().isPausedGame())
        animated->UpdateFromUnit(*unit, true);
    if (Hooks().isEditor && Hooks().isEditor()) {
        ScenSide* side = unit->GetSide();
        if (side && side != GetSelectedSide()) {
            if (m_side.GetObject())
                m_side.GetObject()->SetSelected(false);
            // Set directly, since the Select call that led here still marks the change at its end.
            // A unit of the side already selected skips this block, and the plan is not rebuilt.
            m_side = ToolSelectedSide(side);
            side->SetSelected(true);
            if (Hooks().refreshPlanFromSide)
                Hooks().refreshPlanFromSide(side);
        }
    }
}

// ---------------------------------------------------------------- deselect

bool ToolSelections::Deselect(const ToolSelectedObject& record)
{
    DropRouteDisplay();
    const int32_t kind = record.GetKind();
    // A side matches neither list nor the two point fields below, so deselecting one answers
    // false; a side goes only when another replaces it or the whole set is released.
    std::vector<ToolSelectedObject>* records = ToolSelectedObject::IsUnitKind(kind)         ? &m_units
                                               : ToolSelectedObject::IsTaskObjectKind(kind) ? &m_taskObjects
                                                                                            : nullptr;
    if (records) {
        const auto found = std::find_if(records->begin(), records->end(), [&](const ToolSelectedObject& r) {
            return r.GetKind() == kind && r.GetObject() == record.GetObject();
        });
        if (found == records->end())
            return false;
        // Erasing invalidates the iterator, so the flag is lowered first.
        found->GetObject()->SetSelected(false);
        records->erase(found);
        Changed();
        return true;
    }
    const ToolSelectedObject* held = nullptr;
    if (kind == ToolSelectedObject::kCrossingPoint)
        held = &m_crossingPoint;
    else if (kind == ToolSelectedObject::kSupplyEntryPoint)
        held = &m_supplyEntryPoint;
    if (!held || !held->GetObject() || held->GetObject() != record.GetObject())
        return false;
    // The kind, 15 or 16, is also the Clear code of its field, and Clear marks the change itself.
    return Clear(kind);
}

bool ToolSelections::DeselectSelectable(ToolSelectable* object)
{
    DropRouteDisplay();
    for (std::vector<ToolSelectedObject>* records : {&m_units, &m_taskObjects}) {
        // Only pointers are compared, with no cast to a derived class: when the call comes from
        // ToolSelectable's destructor, the derived parts of the object are already destroyed and
        // just the flag can be touched.
        const auto found = std::find_if(records->begin(), records->end(),
                                        [object](const ToolSelectedObject& r) { return r.GetObject() == object; });
        if (found != records->end()) {
            object->SetSelected(false);
            records->erase(found);
            Changed();
            return true;
        }
    }
    return false;
}

// ------------------------------------------------------------------- clear

bool ToolSelections::Clear(int32_t code)
{
    DropRouteDisplay();
    bool cleared = false;
    const auto dropHeld = [](ToolSelectedObject& held) {
        if (!held.GetObject())
            return false;
        held.GetObject()->SetSelected(false);
        // The kind is kept, so the emptied field looks as it did when first built.
        held = ToolSelectedObject(nullptr, held.GetKind());
        return true;
    };
    // This code works in stages, one per call. With two units and a crossing point held, the first
    // call drops the units and leaves the point, and the second drops the point.
    if (code == kClearUnitsOrTaskObjects) {
        if (!m_units.empty() || !m_taskObjects.empty()) {
            cleared = Drop(m_units);
            // Drop stands on the left so that it runs even when units were already cleared; the
            // other way round, the short circuit would leave the task objects selected.
            cleared = Drop(m_taskObjects) || cleared;
        } else if (m_crossingPoint.GetObject()) {
            cleared = dropHeld(m_crossingPoint);
        } else {
            cleared = dropHeld(m_supplyEntryPoint);
        }
    } else if (code == kClearUnits) {
        cleared = Drop(m_units);
    } else if (ToolSelectedObject::IsUnitKind(code)) {
        if (!m_units.empty() && m_units.front().GetKind() == code)
            cleared = Drop(m_units);
    } else if (code == kClearTaskObjects) {
        cleared = Drop(m_taskObjects);
    } else if (ToolSelectedObject::IsTaskObjectKind(code)) {
        // With way-points held, Clear(12) does nothing, which lets Select call it ahead of any
        // unit or way-point.
        if (!m_taskObjects.empty() && m_taskObjects.front().GetKind() == code)
            cleared = Drop(m_taskObjects);
    } else if (code == ToolSelectedObject::kCrossingPoint) {
        cleared = dropHeld(m_crossingPoint);
    } else if (code == ToolSelectedObject::kSupplyEntryPoint) {
        cleared = dropHeld(m_supplyEntryPoint);
    }
    if (cleared)
        Changed();
    return cleared;
}

// ---------------------------------------------------------------- questions

bool ToolSelections::HasSelection(int32_t question) const
{
    // 0 stands for an empty list and matches no question below.
    const int32_t frontUnit = m_units.empty() ? 0 : m_units.front().GetKind();
    const int32_t frontTask = m_taskObjects.empty() ? 0 : m_taskObjects.front().GetKind();
    switch (question) {
    case 1:
        return m_side.GetObject() || !m_units.empty() || !m_taskObjects.empty() || m_crossingPoint.GetObject() ||
               m_supplyEntryPoint.GetObject();
    case 2:
        return m_side.GetObject() != nullptr;
    case 3:
        return !m_units.empty();
    case 4:
    case 5:
    case 6:
    case 7:
    case 17:
        return frontUnit == question;
    case 8:
        return !m_taskObjects.empty();
    case 9:
        return frontTask == 10 || frontTask == 11 || frontTask == 12;
    case 10:
    case 11:
    case 12:
        return frontTask == question;
    case 13:
    case 14:
        return frontTask == 14;
    case 15:
        return m_crossingPoint.GetObject() != nullptr;
    case 16:
        return m_supplyEntryPoint.GetObject() != nullptr;
    default:
        return false;
    }
}

bool ToolSelections::CanAssignTask(int32_t taskType) const
{
    if (taskType == kExitTask) {
        const ScenSide* side = GetSelectedSide();
        // Only the existence of such a task counts here, so the point passed does not matter.
        if (!side || !side->FindNearestCurrentTaskOfType(kExitTask, ZRPoint<int32_t>(0, 0)))
            return false;
    }
    PlanDoctrine* doctrine = PlanDoctrine::GetForTaskType(taskType);
    if (!doctrine)
        return false;
    ScenFTTAllocationRequirement requirement;
    doctrine->SetAllocationCriteria(requirement);
    std::vector<const GameAnimForceData*> records;
    // One unsuitable unit ends the check. With no units selected, the loop is skipped and
    // CheckSelection decides on an empty list.
    for (const ToolSelectedObject& record : m_units) {
        const GameAnimForce* unit = ToolSelectedForce::ForceOf(record);
        if (!unit || !requirement.CheckSelectedUnit(unit->GetData()))
            return false;
        records.push_back(&unit->GetData());
    }
    return requirement.CheckSelection(records);
}

GameAnimForce* ToolSelections::GetPrimarySelectedUnit() const
{
    if (m_units.empty())
        return nullptr;
    const ToolSelectedObject& front = m_units.front();
    GameAnimForce* first = ToolSelectedForce::ForceOf(front);
    const bool onMap = first && first->GetForce() && first->GetForce()->GetStatus() == ScenBaseForce::kStatusOnMap;
    // Kind 17 counts only while its unit is on the map; kind 4 passes without a status test.
    if (front.GetKind() != 4 && !(front.GetKind() == 17 && onMap))
        return nullptr;
    if (m_units.size() == 1)
        return first;
    GameAnimForce* senior = nullptr;
    for (const ToolSelectedObject& record : m_units) {
        GameAnimForce* unit = ToolSelectedForce::ForceOf(record);
        if (!unit || !unit->GetForce())
            continue;
        // The first unit stands until a later one is senior to it; records without a unit behind
        // them are passed over.
        if (!senior || unit->GetForce()->IsSeniorTo(senior->GetForce()))
            senior = unit;
    }
    return senior;
}

// ------------------------------------------------------------------ notice

void ToolSelections::DeliverChangeNotice()
{
    ToolSelections* selection = Instance();
    while (selection && selection->m_pendingChange) {
        // Cleared before the call, so a change made by an observer sets it again and the loop runs
        // once more. It ends only when a round of notices changes nothing.
        selection->m_pendingChange = false;
        selection->Notify(kChangeNotice, selection);
        // An observer may release or replace the selection, so the pointer is fetched again and
        // not reused.
        selection = Instance();
    }
}

namespace {

// Both corners are the same point; the margins added later give the search its area.
ZRRect<int32_t> FinderPointRect(const ZRPoint<int32_t>& point) { return ZRRect<int32_t>(point, point); }

// Without a view the full-size symbol margins apply.
bool FinderUsesSmallSymbols(const ToolView* view) { return view && view->GetIconSizeChoice() != 0; }

// Where a selected task object is tested: its way-point's location.
const ZRPoint<int32_t>* FinderTaskObjectLocation(const ToolSelectedObject& record)
{
    // A task mark has no way-point and so no location, and a search never hits it.
    const GameAnimWayPoint* wayPoint = ToolSelectedWayPoint::WayPointOf(record);
    return wayPoint ? &wayPoint->GetData().GetLocation() : nullptr;
}

} // namespace

bool ToolSelections::FindSelectedAt(const ToolView* view, int32_t question, const ZRPoint<int32_t>& point,
                                    int32_t zoom, std::vector<ToolSelectedObject>& output) const
{
    return FindSelectedIn(view, question, FinderPointRect(point), zoom, output);
}

bool ToolSelections::FindSelectedIn(const ToolView* view, int32_t question, const ZRRect<int32_t>& rect,
                                    int32_t zoom, std::vector<ToolSelectedObject>& output) const
{
    output.clear();
    if (!HasSelection(question))
        return false;
    const bool units = question == 1 || (question >= 3 && question <= 7) || question == 17;
    const bool taskObjects = question == 1 || (question >= 8 && question <= 14);
    if (taskObjects) {
        ZRRect<int32_t> box = rect;
        box.Inflate(ToolForceFinder::TaskObjectMargin(zoom));
        for (const ToolSelectedObject& record : m_taskObjects)
            if (const ZRPoint<int32_t>* location = FinderTaskObjectLocation(record); location && box.Contains(*location))
                output.push_back(record);
        // For question 1 a task object under the pointer wins, and units are tested only when none
        // was hit.
        if (!output.empty())
            return true;
    }
    if (units) {
        ZRRect<int32_t> box = rect;
        box.Inflate(ToolForceFinder::SymbolMargin(zoom, FinderUsesSmallSymbols(view)));
        GameAnimManager* manager = GameAnimManager::HasInstance() ? &GameAnimManager::GetInstance() : nullptr;
        // Optional because there may be no manager to lock. Once taken, the lock is held until the
        // function returns, covering the reads of display positions below.
        std::optional<ThreadResourceLock> lock;
        if (manager)
            lock.emplace(manager->GetLock(), true);
        // Hits come out in the order the units were picked, not in drawing order.
        for (const ToolSelectedObject& record : m_units)
            if (const GameAnimForce* force = ToolSelectedForce::ForceOf(record);
                force && box.Contains(force->GetDisplayPosition()))
                output.push_back(record);
    }
    return !output.empty();
}

namespace {

bool FinderFindUnits(int32_t mode, const ToolView* view, const ZRRect<int32_t>& box,
               std::vector<ToolSelectedObject>& output)
{
    // The constructor clears the output, so a search without an animation manager still answers
    // false with an empty list.
    ToolForceFinder finder(mode, box, output, view);
    if (GameAnimManager::HasInstance())
        GameAnimManager::GetInstance().VisitObjects(finder);
    return !output.empty();
}

} // namespace

bool ToolSelections::FindForcesAt(const ToolView* view, const ZRPoint<int32_t>& point, int32_t zoom,
                                  std::vector<ToolSelectedObject>& output) const
{
    return FindForcesIn(view, FinderPointRect(point), zoom, output);
}

bool ToolSelections::FindForcesIn(const ToolView* view, const ZRRect<int32_t>& rect, int32_t zoom,
                                  std::vector<ToolSelectedObject>& output) const
{
    ZRRect<int32_t> box = rect;
    // At zoom 2 the margin is 72 by 64 map units, or 48 by 48 with small symbols.
    box.Inflate(ToolForceFinder::SymbolMargin(zoom, FinderUsesSmallSymbols(view)));
    return FinderFindUnits(ToolForceFinder::kLiveUnits, view, box, output);
}

bool ToolSelections::FindDestroyedForcesAt(const ToolView* view, const ZRPoint<int32_t>& point, int32_t zoom,
                                           std::vector<ToolSelectedObject>& output) const
{
    return FindDestroyedForcesIn(view, FinderPointRect(point), zoom, output);
}

bool ToolSelections::FindDestroyedForcesIn(const ToolView* view, const ZRRect<int32_t>& rect, int32_t zoom,
                                           std::vector<ToolSelectedObject>& output) const
{
    // The mark has its own size, whatever the symbol choice of the view: at zoom 1 the rectangle
    // moves down by 20 and grows by 12 and 14.
    return FinderFindUnits(ToolForceFinder::kDestroyedUnits, view, ToolForceFinder::DestroyedMarkRect(rect, zoom), output);
}
