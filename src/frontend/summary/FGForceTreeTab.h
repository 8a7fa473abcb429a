#pragma once
// The summary pane's "OB" tab: one side's units as a tree, each below its
// superior in the order-of-battle structure the view tool bar chose (the
// organic one, the player's groups or the current plan's), named in the
// colour of its state, with the count below. The tree follows the map
// selection and a pick in the tree selects the unit on the map; in the organic
// structure three toggles filter on-map, arriving and destroyed units.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/ZRObserver.h"
#include "ksui/controls/KSTreeCtrl.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSControlReplacement.h"
#include "scenario/model/ScenForceGroup.h"

class FGForceTreeTab;
class FGIconRadioButton;
class FGSummaryPane;
class GameAnimForce;
class ScenBaseForce;
class ScenSide;

class FGForceTreeView : public KSTreeCtrl {
public:
    struct UnitRecord {
        GameAnimForce* unit = nullptr;
        std::string name;
        KSTreeCtrlItem* item = nullptr;
    };

    void DrawItemContent(platform::DeviceContext& dc, platform::Rect r, KSTreeCtrlItem* item) override;
    void OnTreeChanged(KSTreeCtrlItem* item) override;
    void OnSelectForce(KSTreeCtrlItem* item) override;
    void OnDoubleClickForce(KSTreeCtrlItem* item) override;

    void Rebuild();
    // Null clears the tree's selection; false when the unit is not in the tree.
    bool SelectUnit(GameAnimForce* unit);
    void ClearUnits();
    void FillFromGroup(ScenForceGroup* group);
    KSTreeCtrlItem* FindItemForUnit(const ScenBaseForce* unit) const;
    static int GetUnitImage(const ScenBaseForce* unit);
    // Hangs the unit in the tree, as the group walk finds it.
    void AddUnit(ScenForceNode* parent, ScenRealForce* unit);

    bool IsTreeSelection() const { return m_treeSelection; }
    void ClearTreeSelection() { m_treeSelection = false; }
    void SetTreeSelection() { m_treeSelection = true; }
    void SetOwnerTab(FGForceTreeTab* tab) { m_owner = tab; }
    FGForceTreeTab* GetOwnerTab() const { return m_owner; }
    bool IsEmpty() const { return m_records.empty(); }
    KSTreeCtrlItem* GetRootItem() { return RootItem(); }
    const std::vector<UnitRecord>& GetRecords() const { return m_records; }

private:
    void SelectOnMap(const UnitRecord& record, bool scroll);

    FGForceTreeTab* m_owner = nullptr;
    bool m_treeSelection = false;
    std::vector<UnitRecord> m_records;
};

class FGForceTreeViewControlReplacer : public KSControlReplacement {
public:
    bool CreateReplacementControl(platform::Window* control, KSControl** replacement) override;
};

// Copies each unit of the walk into the tree; never stops the walk.
class CopyFGtoTreeFunction : public ForceGroupProcessFunction {
public:
    explicit CopyFGtoTreeFunction(FGForceTreeView& tree) : m_tree(tree) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    FGForceTreeView& m_tree;
};

class FGForceTreeTab : public KSContainerControl, public ZRObserver {
public:
    static constexpr uint32_t kTreeId = 206;
    static constexpr uint32_t kCountId = 2439;
    static constexpr uint32_t kOnMapFilterId = 7403;
    static constexpr uint32_t kReinforcementFilterId = 7404;
    static constexpr uint32_t kDeadFilterId = 7405;
    static constexpr uint32_t kTemplate = 102;
    // Unit states as the tree reads them.
    static constexpr int32_t kOnMap = 0;
    static constexpr int32_t kDestroyed = 1;
    static constexpr int32_t kReinforcement = 2;

    FGForceTreeTab() = default;
    ~FGForceTreeTab() override;

    void Initialise(KSContainerControl* page, FGSummaryPane* pane);
    void ShowUnit(GameAnimForce* unit);
    void ShowUnitCount();
    void OnOBDisplayKey();
    void OnOBStructureChanged();
    void Update(int code, void* argument) override;
    void ReceiveNotification(int code, KSControl* sender) override;

    bool IsTreeSelection() const { return m_tree && m_tree->IsTreeSelection(); }
    void ClearTreeSelection()
    {
        if (m_tree)
            m_tree->ClearTreeSelection();
    }
    void SetTreeSelection()
    {
        if (m_tree)
            m_tree->SetTreeSelection();
    }
    ScenSide* GetShownSide() const { return m_shownSide; }
    void SetShownSide(ScenSide* side) { m_shownSide = side; }
    int32_t GetUnitCount() const { return m_unitCount; }
    void SetUnitCount(int32_t count) { m_unitCount = count; }
    FGForceTreeView* GetTree() const { return m_tree; }
    FGSummaryPane* GetSummaryPane() const { return m_pane; }
    FGIconRadioButton* GetFilterButton(uint32_t id) const;
    // Whether the organic structure's filter admits the state.
    bool Admits(int32_t status) const;

    // The current map view's structure; the fallback without a view.
    static int32_t GetOBStructure(int32_t withoutView);
    // The selected own unit the tree centres on, or the side's on-map root.
    static GameAnimForce* FocusUnit(ScenSide* playerSide);

private:
    FGSummaryPane* m_pane = nullptr;
    FGForceTreeView* m_tree = nullptr;
    FGIconRadioButton* m_filters[3] = {};
    int32_t m_unitCount = 0;
    ScenSide* m_shownSide = nullptr;
    ZRSubject* m_documentSubject = nullptr;
};
