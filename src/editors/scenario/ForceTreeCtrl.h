#pragma once
// The sides of the open scenario, each with its chain of command below it. An
// item's data is the object id of the side or unit it shows, or -1. Units show
// their establishment's military symbol, sides their small insignia, from one
// 16 x 10 image list in which white is transparent.
#include <cstdint>
#include <map>

#include "platform/tree_view.h"

class CPodDatabase;
class CPodPersistent;
class ScenRealForce;
class ScenScenario;
class ScenSide;
class ZRImage;

class ForceTreeCtrl : public platform::TreeViewControl {
public:
    static constexpr int kControlId = 205;
    static constexpr std::intptr_t kNoObject = -1;
    static constexpr std::int32_t kImageWidth = 16;
    static constexpr std::int32_t kImageHeight = 10;
    // Images 0 to 49 are the unit symbols, the side pictures follow.
    static constexpr int kUnitIconCount = 50;

    ForceTreeCtrl() = default;
    ~ForceTreeCtrl() override;

    // Builds the image list, makes the tree under the parent and fills it;
    // false when either cannot be made.
    bool Create(CPodDatabase* estabDatabase, ScenScenario* scenario, const platform::Rect& rect,
                platform::Window* parent);
    // Every side of the scenario, each with its top unit's tree.
    void Fill();

    // The unit and its subordinates, in their order, as the last child of the parent item.
    Item InsertUnitTree(Item parent, ScenRealForce* unit);
    // The item with everything below it, the children first.
    void DeleteItemTree(Item item);

    ScenRealForce* ItemToUnit(Item item) const;
    ScenSide* ItemToSide(Item item) const;
    // The first item, in pre-order over the whole tree, that shows the object.
    Item FindItem(const CPodPersistent* object) const;
    Item FindItemById(std::intptr_t id) const;
    // The unit whose icon, label or state icon lies under the client point.
    ScenRealForce* UnitAtPoint(platform::Point p) const;
    // The selected unit's data window, owned by the main window.
    void OpenUnitData();

    const platform::TreeImageList& GetImageList() const { return m_images; }
    // The image of a side's picture: 50 plus its slot.
    int GetSideImage(const ScenSide* side) const;
    static int GetUnitImage(const ScenRealForce* unit);
    // One picture into its slot of the strip, never past it; without a picture the slot is white.
    static void DrawSidePicture(platform::Image& strip, int slot, ZRImage* picture);

    ScenScenario* GetScenario() const { return m_scenario; }
    CPodDatabase* GetEstabDatabase() const { return m_estabDatabase; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
    bool WantsDoubleClicks() const override { return true; }

protected:
    virtual void OnUnitInserted(ScenRealForce* unit) { (void)unit; }
    virtual void OnUnitRemoved(CPodPersistent* object) { (void)object; }
    CPodPersistent* ItemObject(Item item) const;

private:
    bool BuildImageList();
    Item InsertUnitItems(Item parent, ScenRealForce* unit);

    CPodDatabase* m_estabDatabase = nullptr;
    ScenScenario* m_scenario = nullptr;
    platform::TreeImageList m_images;
    // A side picture's object id to its slot among the side images.
    std::map<std::int32_t, int> m_sidePictures;
};
