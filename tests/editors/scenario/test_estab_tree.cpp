// The establishment tree: its two roots, the four equipment folders and the
// six weapon folders even for an empty database; the sides with their nations,
// services and force types; every equipment and ammunition record under its
// folder, a weapon of an unknown kind under "Other"; and each item's record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/scenario/EstabTreeCtrl.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/desktop.h"
#include "support/EstabFixture.h"

namespace {

namespace st = platform::styles;
using Item = EstabTreeCtrl::Item;

class EstabTreeHost : public platform::Window {
public:
    EstabTreeHost() : platform::Window("EstabTreeHost") {}
    ~EstabTreeHost() override
    {
        if (IsCreated())
            platform::DestroyWindow(*this);
    }
};

// The tree below an item as "name(child, child)" text, records and folders alike.
std::string Outline(const EstabTreeCtrl& tree, Item item)
{
    std::string text = tree.GetItemText(item);
    if (const Item first = tree.GetChildItem(item)) {
        text += "(";
        for (Item child = first; child; child = tree.GetNextSiblingItem(child))
            text += (child == first ? "" : ", ") + Outline(tree, child);
        text += ")";
    }
    return text;
}

Item Child(const EstabTreeCtrl& tree, Item parent, const std::string& text)
{
    for (Item child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child))
        if (tree.GetItemText(child) == text)
            return child;
    return 0;
}

struct EstabTree : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(platform::CreateWindowEx(host, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 300, 400}, nullptr, 0));
    }
    EstabTreeHost host;
    EstabTreeCtrl tree;
};

} // namespace

TEST_F(EstabTree, AnEmptyDatabaseShowsTheRootsAndEveryFolder)
{
    CPodDatabase database;
    ASSERT_TRUE(tree.Create(database, {0, 0, 300, 400}, &host));
    EXPECT_EQ(tree.Id(), EstabTreeCtrl::kControlId);
    EXPECT_NE(tree.Style() & st::TVS_DISABLEDRAGDROP, 0u);
    const Item sides = tree.GetRootItem();
    EXPECT_EQ(Outline(tree, sides), "Sides");
    EXPECT_EQ(Outline(tree, tree.GetNextSiblingItem(sides)),
              "Equipment(Aircraft, Vehicles, Weapons(Small Arm, RPG, Mortar, Gun, Rocket Launcher, Other), Ammo)");
    EXPECT_EQ(tree.GetNextSiblingItem(tree.GetNextSiblingItem(sides)), 0u);
    EXPECT_EQ(tree.GetItemData(sides), EstabTreeCtrl::kFolder);
    EXPECT_EQ(tree.ItemToRecord(sides), nullptr);
}

TEST_F(EstabTree, TheRecordsSitUnderTheirOwnersAndFoldersAndLeadBackToThemselves)
{
    CPodDatabase database;
    const estabfixture::SmallEstab estab = estabfixture::BuildSmallEstab(database);
    // a weapon of a kind the folders do not name
    CPtr<EstabWeapon> odd(new EstabWeapon());
    odd->SetName("Odd launcher");
    odd->SetType(7);
    database.Add(odd.Get());
    ASSERT_TRUE(tree.Create(database, {0, 0, 300, 400}, &host));

    const Item sides = tree.GetRootItem();
    const Item allies = Child(tree, sides, estab.allies->GetName());
    ASSERT_NE(allies, 0u);
    EXPECT_EQ(tree.GetNextSiblingItem(allies), Child(tree, sides, estab.axis->GetName())) << "in database order";
    const Item nation = Child(tree, allies, estab.alliedNation->GetName());
    const Item army = Child(tree, nation, estab.alliedArmy->GetName());
    ASSERT_NE(army, 0u);
    std::vector<std::string> forces;
    for (Item i = tree.GetChildItem(army); i; i = tree.GetNextSiblingItem(i))
        forces.push_back(tree.GetItemText(i));
    std::vector<std::string> expected;
    for (const auto& force : estab.alliedArmy->GetForces())
        expected.push_back(force.Get()->GetName());
    EXPECT_EQ(forces, expected) << "the service's force types in its order";
    EXPECT_EQ(tree.ItemToRecord(Child(tree, army, estab.alliedArmour->GetName())), estab.alliedArmour);

    const Item equipment = tree.GetNextSiblingItem(sides);
    const Item weaponFolder = Child(tree, equipment, "Weapons");
    const struct {
        const char* folder;
        Estab* record;
    } placed[] = {
        {"Small Arm", estab.rifle},   {"Mortar", estab.mortar}, {"Gun", estab.howitzer},
        {"Other", odd.Get()},
    };
    for (const auto& p : placed) {
        const Item item = Child(tree, Child(tree, weaponFolder, p.folder), p.record->GetName());
        ASSERT_NE(item, 0u) << p.record->GetName() << " under " << p.folder;
        EXPECT_EQ(tree.ItemToRecord(item), p.record);
    }
    EXPECT_NE(Child(tree, Child(tree, equipment, "Vehicles"), estab.tank->GetName()), 0u);
    EXPECT_NE(Child(tree, Child(tree, equipment, "Ammo"), estab.apShot->GetName()), 0u);
    EXPECT_EQ(tree.GetChildItem(Child(tree, equipment, "Aircraft")), 0u);

    // every item leads back to its record, every folder to none
    std::vector<Item> stack{sides, equipment};
    int records = 0;
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        for (Item child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            stack.push_back(child);
        Estab* record = tree.ItemToRecord(item);
        if (tree.GetItemData(item) == EstabTreeCtrl::kFolder) {
            EXPECT_EQ(record, nullptr) << tree.GetItemText(item);
            continue;
        }
        ASSERT_NE(record, nullptr) << tree.GetItemText(item);
        EXPECT_EQ(tree.GetItemText(item), record->GetName());
        ++records;
    }
    // filling again shows the same tree
    const std::string before = Outline(tree, sides) + Outline(tree, equipment);
    tree.Fill();
    EXPECT_EQ(Outline(tree, tree.GetRootItem()) + Outline(tree, tree.GetNextSiblingItem(tree.GetRootItem())), before);
    EXPECT_GT(records, 20);
}
