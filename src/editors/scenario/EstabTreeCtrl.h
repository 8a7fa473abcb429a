#pragma once
// The establishment database as a tree: the sides with their nations, services
// and force types, and folders of the equipment and ammunition records. An
// item's data is its record's object id, or -1 for a folder. A press on a
// record starts its drag (onto a unit window's establishment box).
#include "platform/tree_view.h"

class CPodDatabase;
class Estab;

class EstabTreeCtrl : public platform::TreeViewControl {
public:
    static constexpr int kControlId = 1586;
    static constexpr std::intptr_t kFolder = -1;
    // The weapon folders by kind; a weapon of any other kind goes under the last.
    static constexpr const char* kWeaponFolders[6] = {"Small Arm", "RPG", "Mortar", "Gun", "Rocket Launcher",
                                                      "Other"};

    // Makes the tree under the parent and fills it; false when the window cannot be made.
    bool Create(CPodDatabase& database, const platform::Rect& rect, platform::Window* parent);
    // Empties the tree and shows the database's records again.
    void Fill();
    // The record the item shows, or null for a folder.
    Estab* ItemToRecord(Item item) const;
    // The selected record's data window, owned by the tree's parent; nothing for a folder.
    bool OpenSelected();

    // A quick second press opens the record rather than starting another drag.
    bool WantsDoubleClicks() const override { return true; }
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    Item AddRecord(Estab* record, Item parent);

    CPodDatabase* m_database = nullptr;
};
