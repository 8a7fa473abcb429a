#pragma once
// The one selection of the user interface: the side, the units and the task
// objects (way-points and task marks) that the player has picked. A selected
// object's flag is set while it is held, and only here.
//
// Header-only: the orders in the model library clear it, and the model cannot
// link the display library.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "display/tools/selection/ToolSelectable.h"
#include "foundation/base/ZRObserver.h"
#include "scenario/model/ScenSide.h"

// One selected thing and what it was selected as.
class ToolSelectedObject {
public:
    static constexpr int32_t kSide = 2;

    ToolSelectedObject(ToolSelectable* object, int32_t kind) : m_object(object), m_kind(kind) {}
    virtual ~ToolSelectedObject() = default;

    ToolSelectable* GetObject() const { return m_object; }
    int32_t GetKind() const { return m_kind; }
    bool IsSelected() const { return m_object && m_object->IsSelected(); }

    static bool IsUnitKind(int32_t kind) { return (kind >= 4 && kind <= 7) || kind == 17; }
    static bool IsTaskObjectKind(int32_t kind) { return (kind >= 10 && kind <= 12) || kind == 14; }

private:
    ToolSelectable* m_object;
    int32_t m_kind;
};

class ToolSelections : public ZRSubject {
public:
    // Clear codes beyond the kinds themselves.
    static constexpr int32_t kClearUnitsOrTaskObjects = 1;
    static constexpr int32_t kClearUnits = 3;
    static constexpr int32_t kClearTaskObjects = 8;
    // A mark of one of the own side's tasks, held alone.
    static constexpr int32_t kTaskMark = 12;

    static ToolSelections& GetInstance()
    {
        if (!Instance()) {
            Instance() = new ToolSelections();
            ToolSelectable::SetDeselectFunction(
                [](ToolSelectable* object) { return Instance() && Instance()->DeselectSelectable(object); });
        }
        return *Instance();
    }
    static bool HasInstance() { return Instance() != nullptr; }
    // The document's close: every selected object is let go.
    static void ReleaseInstance()
    {
        delete Instance();
        Instance() = nullptr;
        ToolSelectable::SetDeselectFunction(nullptr);
    }

    ToolSelections(const ToolSelections&) = delete;
    ToolSelections& operator=(const ToolSelections&) = delete;
    ~ToolSelections() override
    {
        if (m_side)
            m_side->SetSelected(false);
        Clear(kClearUnitsOrTaskObjects);
    }

    // Adds the object unless it is selected already. A unit or task object of
    // another kind than those held first clears them; a side clears nothing.
    void Select(ToolSelectable* object, int32_t kind)
    {
        if (!object || object->IsSelected())
            return;
        if (ToolSelectedObject::IsUnitKind(kind)) {
            Clear(kTaskMark);
            if (!m_units.empty() && m_units.front().GetKind() != kind) {
                Clear(kClearUnits);
                Clear(kClearTaskObjects);
            }
            m_units.emplace_back(object, kind);
        } else if (kind == kTaskMark) {
            Clear(kClearUnitsOrTaskObjects);
            m_taskObjects.emplace_back(object, kind);
        } else if (ToolSelectedObject::IsTaskObjectKind(kind)) {
            Clear(kTaskMark);
            if (!m_taskObjects.empty() && m_taskObjects.front().GetKind() != kind)
                Clear(kClearTaskObjects);
            m_taskObjects.emplace_back(object, kind);
        } else if (kind == ToolSelectedObject::kSide) {
            if (m_side)
                m_side->SetSelected(false);
            m_side = static_cast<ScenSide*>(object);
        } else {
            return;
        }
        object->SetSelected(true);
        m_pendingChange = true;
    }

    // The first unit record of the object, else its first task-object record,
    // is unflagged and removed (a selected object calls it as it goes); true
    // when one was.
    bool DeselectSelectable(ToolSelectable* object)
    {
        for (std::vector<ToolSelectedObject>* records : {&m_units, &m_taskObjects}) {
            const auto found = std::find_if(records->begin(), records->end(), [object](const ToolSelectedObject& r) {
                return r.GetObject() == object;
            });
            if (found != records->end()) {
                object->SetSelected(false);
                records->erase(found);
                m_pendingChange = true;
                return true;
            }
        }
        return false;
    }

    ScenSide* GetSelectedSide() const { return m_side; }
    const std::vector<ToolSelectedObject>& GetSelectedForces() const { return m_units; }
    const std::vector<ToolSelectedObject>& GetSelectedTaskObjects() const { return m_taskObjects; }

    // Clears one group by code (1 units and task objects, 3 units, 8 task
    // objects, a unit or task-object kind: that list when its first record has
    // the kind); the side is never cleared. True when anything was cleared.
    bool Clear(int32_t code)
    {
        bool cleared = false;
        if (code == kClearUnitsOrTaskObjects || code == kClearUnits ||
            (ToolSelectedObject::IsUnitKind(code) && !m_units.empty() && m_units.front().GetKind() == code))
            cleared = Drop(m_units) || cleared;
        if (code == kClearUnitsOrTaskObjects || code == kClearTaskObjects ||
            (ToolSelectedObject::IsTaskObjectKind(code) && !m_taskObjects.empty() &&
             m_taskObjects.front().GetKind() == code))
            cleared = Drop(m_taskObjects) || cleared;
        if (cleared)
            m_pendingChange = true;
        return cleared;
    }

    bool IsChangePending() const { return m_pendingChange; }

    // After each message: while a change is pending, clears it and tells the
    // observers (1001, the selection as argument), so that a change an observer
    // makes is told in the same turn. Nothing while there is no selection.
    static void DeliverChangeNotice()
    {
        ToolSelections* selection = Instance();
        while (selection && selection->m_pendingChange) {
            selection->m_pendingChange = false;
            selection->Notify(kChangeNotice, selection);
            selection = Instance();
        }
    }
    static constexpr int kChangeNotice = 1001;

private:
    ToolSelections() = default;
    static ToolSelections*& Instance()
    {
        static ToolSelections* instance = nullptr;
        return instance;
    }
    static bool Drop(std::vector<ToolSelectedObject>& records)
    {
        if (records.empty())
            return false;
        for (const ToolSelectedObject& record : records)
            record.GetObject()->SetSelected(false);
        records.clear();
        return true;
    }

    ScenSide* m_side = nullptr;
    std::vector<ToolSelectedObject> m_units;
    std::vector<ToolSelectedObject> m_taskObjects;
    bool m_pendingChange = false;
};
