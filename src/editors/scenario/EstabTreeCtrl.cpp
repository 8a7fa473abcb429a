/*
 * Builds a tree of establishment records and turns clicks, the Enter key and drags on its items
 * into actions on those records. Fill walks the database and stores each record's object id, not a
 * pointer, in its item. ItemToRecord reverses that step by looking the id up again, and the mouse
 * and keyboard paths rely on it to tell records from folders. Create must run before the tree can
 * show anything, since it supplies the database that both directions use.
 */
#include "editors/scenario/EstabTreeCtrl.h"

#include "editors/scenario/EstabDataWindow.h"

#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "frontend/datawindows/DragDrop.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/message.h"

namespace {

// No class of the establishment has this number, so its folder stays empty.
constexpr int32_t kAircraftClass = 46;

} // namespace

bool EstabTreeCtrl::Create(CPodDatabase& database, const platform::Rect& rect, platform::Window* parent)
{
    namespace st = platform::styles;
    // Set before Fill runs, because Fill with no database only empties the tree.
    m_database = &database;
    if (!platform::CreateControlWindow(*this, 0, "",
                                       st::WS_CHILD | st::WS_VISIBLE | st::TVS_DISABLEDRAGDROP | st::TVS_LINESATROOT |
                                           st::TVS_HASLINES | st::TVS_HASBUTTONS,
                                       rect, parent, kControlId))
        return false;
    Fill();
    return true;
}

EstabTreeCtrl::Item EstabTreeCtrl::AddRecord(Estab* record, Item parent)
{
    const Item item = InsertItem(record->GetName(), parent);
    SetItemData(item, record->GetObjectID());
    return item;
}

// Items are deleted first, so an Item handle kept from before a refill is no longer valid. A null
// entry in any list is skipped together with everything that would hang below it. A record listed
// under two parents gets an item under each, both carrying the same id.
void EstabTreeCtrl::Fill()
{
    DeleteAllItems();
    if (!m_database)
        return;
    CPodDatabase& database = *m_database;
    const Item sides = InsertItem("Sides");
    SetItemData(sides, kFolder);
    for (CPodClassIterator<EstabSide> it(database); !it.AtEnd(); it.Next()) {
        EstabSide* side = it.Current();
        if (!side)
            continue;
        const Item sideItem = AddRecord(side, sides);
        for (const auto& nationEntry : side->GetNations()) {
            EstabNation* nation = nationEntry.Get();
            if (!nation)
                continue;
            const Item nationItem = AddRecord(nation, sideItem);
            for (const auto& serviceEntry : nation->GetServices()) {
                EstabService* service = serviceEntry.Get();
                if (!service)
                    continue;
                const Item serviceItem = AddRecord(service, nationItem);
                for (const auto& forceEntry : service->GetForces())
                    if (EstabForce* force = forceEntry.Get())
                        AddRecord(force, serviceItem);
            }
        }
    }

    const Item equipment = InsertItem("Equipment");
    SetItemData(equipment, kFolder);
    const auto folder = [this](const char* name, Item parent) {
        const Item item = InsertItem(name, parent);
        SetItemData(item, kFolder);
        return item;
    };
    const Item aircraft = folder("Aircraft", equipment);
    const Item vehicles = folder("Vehicles", equipment);
    const Item weapons = folder("Weapons", equipment);
    const Item ammo = folder("Ammo", equipment);
    // The array index is the weapon's kind, in the order of kWeaponFolders, so the two must stay
    // in step.
    Item kinds[6] = {};
    for (int kind = 0; kind < 6; ++kind)
        kinds[kind] = folder(kWeaponFolders[kind], weapons);

    // The walk stops at the first class number above the wanted one, which relies on entries
    // coming in ascending class order.
    for (CPodEntryIterator it(database); !it.AtEnd() && it.GetClassNumber() <= kAircraftClass; it.Next())
        if (it.GetClassNumber() == kAircraftClass)
            if (auto* record = dynamic_cast<Estab*>(database.GetObject(kAircraftClass, it.GetObjectID())))
                AddRecord(record, aircraft);
    for (CPodClassIterator<EstabVehicle> it(database); !it.AtEnd(); it.Next())
        if (EstabVehicle* vehicle = it.Current())
            AddRecord(vehicle, vehicles);
    for (CPodClassIterator<EstabWeapon> it(database); !it.AtEnd(); it.Next())
        if (EstabWeapon* weapon = it.Current()) {
            const int kind = weapon->GetType();
            // Kind 2 goes under "Mortar"; -1 or 6 falls outside the array and is sent to index 5,
            // "Other".
            AddRecord(weapon, kinds[kind >= 0 && kind < 6 ? kind : 5]);
        }
    for (CPodClassIterator<EstabAmmo> it(database); !it.AtEnd(); it.Next())
        if (EstabAmmo* round = it.Current())
            AddRecord(round, ammo);
}

Estab* EstabTreeCtrl::ItemToRecord(Item item) const
{
    const std::intptr_t id = GetItemData(item);
    if (!m_database || !item || id == kFolder)
        return nullptr;
    // The search starts at the Estab class, so one lookup serves sides, forces, weapons and the
    // rest without the item storing its class. An id that no longer resolves gives null, as a
    // folder does.
    const CPodObjectHandle handle = m_database->FindInClassTree(PodClassNo::Estab, static_cast<int32_t>(id));
    return handle.IsResolved() ? dynamic_cast<Estab*>(m_database->Load(handle)) : nullptr;
}

bool EstabTreeCtrl::OpenSelected()
{
    Estab* record = ItemToRecord(GetSelectedItem());
    return record && OpenEstabDataWindow(record, Parent());
}

platform::LResult EstabTreeCtrl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    // Handled ahead of the base class only when the press lands on a record's item. On a folder or
    // empty space the message goes on to the tree's own handling.
    if (message == platform::msg::LButtonDblClk) {
        std::uint32_t where = 0;
        const Item item = HitTest(platform::MousePoint(lParam), &where);
        if (item && (where & TVHT_ONITEM) && ItemToRecord(item)) {
            SelectItem(item);
            OpenSelected();
            return 0;
        }
    }
    // Enter is consumed even when a folder is selected and nothing opens.
    if (message == platform::msg::Char && wParam == '\r') {
        OpenSelected();
        return 0;
    }
    const platform::LResult result = platform::TreeViewControl::WindowProc(message, wParam, lParam);
    // the press selects first; a record under it then goes on the move at once
    if (message == platform::msg::LButtonDown) {
        const platform::Point p = platform::MousePoint(lParam);
        std::uint32_t where = 0;
        const Item item = HitTest(p, &where);
        if (item && (where & TVHT_ONITEM))
            if (Estab* record = ItemToRecord(item))
                DragDrop::BeginDrag(*this, p, new EstabDragObject(record));
    }
    return result;
}
