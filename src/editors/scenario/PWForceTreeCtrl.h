#pragma once
// The editor's force tree: the force tree with the commands that make,
// duplicate, delete, move, export and import units, its keys, its context
// menus, drags from it and drops on it, and the selection kept in step with
// the map's both ways.
#include <cstdint>
#include <vector>

#include "display/tools/InteractionFilter.h"
#include "editors/scenario/ForceTreeCtrl.h"
#include "editors/scenario/PlotwrightForceList.h"
#include "foundation/pod/PodPointers.h"
#include "frontend/datawindows/DragDrop.h"
#include "platform/menu.h"

class PWForceTreeCtrl : public ForceTreeCtrl, public PlotwrightForceList, public DragDrop::Target,
                        public InteractionFilter {
public:
    // Commands.
    static constexpr int kOpenUnitData = 2135, kNewSubordinate = 2131, kDuplicate = 2136, kDelete = 2130;
    static constexpr int kExport = 32773, kNewSupremeForce = 2138, kImport = 32775, kMoveHere = 2132;
    // Context menus: on a unit, on a side.
    static constexpr int kUnitMenu = 1007, kSideMenu = 1009;
    static constexpr std::uint32_t kScrollTimer = 40;
    static constexpr std::uint32_t kScrollPeriod = 75;
    // The bands at the top and the bottom of the tree that scroll it during a drag.
    static constexpr std::int32_t kScrollBand = 16;
    enum ScrollState { kScrollDown = 0, kScrollUp = 1, kScrollNone = 2 };

    static constexpr const char* kReinforcementsOpen =
        "Can't delete reinforcements while the reinforcements window is open.\n";
    static constexpr const char* kDeleteSubtree = "Delete this force and all of its subordinate forces?\n";
    static constexpr const char* kDuplicateSubUnits = "Duplicate sub-units ?";
    static constexpr const char* kExportSubUnits = "Export sub-units?";
    static constexpr const char* kTopUnitNeeded = "Supreme Force is required to Import!";

    PWForceTreeCtrl();
    ~PWForceTreeCtrl() override;

    // True when the tree took the command.
    bool OnCommand(int id);
    bool HandlesCommand(int id) const;
    bool IsCommandEnabled(int id) const;
    // Menu 1007 on a unit item, 1009 on a side item, at the screen point, owned by the main window.
    void ShowContextMenu(Item item, platform::Point screen);

    void NewSubordinate();
    void NewSupremeForce();
    void Duplicate();
    void Delete();
    void Export();
    void ImportForceList();
    // The unit goes under the drop-highlighted unit, unless a drop would refuse it there.
    void MoveHereAsSubordinate(ScenRealForce* moved);

    // 92001 renames and re-pictures the unit's item; other codes go to the base.
    void Update(int code, void* argument) override;
    bool IsShown() const override;
    void ShowSelection() override;

    bool DragOver(DragDrop::DropRecord& record) override;
    void DragLeave(DragDrop::DropRecord& record) override;
    void Drop(DragDrop::DropRecord& record) override;
    // Whether a drop of the unit on the item's unit would be taken.
    bool CanDropOn(const ScenRealForce* dragged, Item item) const;

    ScrollState GetScrollState() const { return m_scrollState; }
    bool IsScrollTimerRunning() const { return m_scrollTimer; }

    void OnRightClick(const InteractionMouse& m) override;
    void OnDragBegin(const InteractionMouse& m, int button) override;
    void OnDragEnd(const InteractionMouse& m, int button) override;
    void OnDragCancel(const InteractionMouse&, int) override {}

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    void OnUnitInserted(ScenRealForce* unit) override;
    void OnUnitRemoved(CPodPersistent* object) override;
    void OnSelectionChanging(Item item) override;

private:
    CPtr<ScenRealForce> DuplicateUnder(ScenRealForce& source, ScenRealForce* superior, bool withSubordinates);
    void CollectForDelete(Item item);
    void KeyDown(std::uint16_t key);
    void StartScrollTimer();
    void StopScrollTimer();

    ScrollState m_scrollState = kScrollNone;
    bool m_scrollTimer = false;
    bool m_showingSelection = false;
    std::vector<CPtr<ScenRealForce>> m_pendingDeletes;
};
