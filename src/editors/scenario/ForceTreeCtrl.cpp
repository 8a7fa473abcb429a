/*
 * Shows a scenario's sides and their units as a tree and maps between tree items and scenario
 * objects. Create stores the scenario, paints one strip of unit symbols and side pictures, makes
 * the control, and fills it from that scenario. Items carry object ids instead of pointers, so
 * going from an item to its object is a database lookup and going the other way is a search of the
 * tree. Inserting and removing units calls two virtual hooks, through which a derived class can
 * follow along. A double click or Enter opens the selected unit's data window.
 */
#include "editors/scenario/ForceTreeCtrl.h"

#include <algorithm>

#include "display/icons/Win32ForceIcons.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRApplication.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/datawindows/ForceDataWindow.h"
#include "platform/dc.h"
#include "platform/message.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Both the strip's background and its transparent colour, so pure white pixels inside a side
// picture turn transparent as well.
constexpr platform::Color kForceTreeWhite = platform::RGB(255, 255, 255);

// Stretches a 5-bit channel to 8 bits so that both ends are met: 0 stays 0, 16 gives 131 and 31
// gives 255.
std::uint8_t WidenChannel(unsigned v) { return static_cast<std::uint8_t>(v * 255 / 31); }

} // namespace

// The window is destroyed here, while m_images, which the control was given by address, still
// exists.
ForceTreeCtrl::~ForceTreeCtrl()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool ForceTreeCtrl::Create(CPodDatabase* estabDatabase, ScenScenario* scenario, const platform::Rect& rect,
                           platform::Window* parent)
{
    namespace st = platform::styles;
    // Stored before anything else, because BuildImageList and Fill both read m_scenario.
    m_estabDatabase = estabDatabase;
    m_scenario = scenario;
    if (!BuildImageList())
        return false;
    if (!platform::CreateControlWindow(*this, 0, "",
                                       st::WS_CHILD | st::WS_VISIBLE | st::TVS_SHOWSELALWAYS | st::TVS_DISABLEDRAGDROP |
                                           st::TVS_LINESATROOT | st::TVS_HASLINES | st::TVS_HASBUTTONS,
                                       rect, parent, kControlId))
        return false;
    // Hands over the address of a member, so this object must stay where it is while the control
    // uses the list.
    SetImageList(&m_images, TVSIL_NORMAL);
    Fill();
    return true;
}

// Copies the picture pixel by pixel from 16-bit colour with five bits a channel, cut to the slot's
// size. The slot is cleared first, so a smaller picture has white around it.
void ForceTreeCtrl::DrawSidePicture(platform::Image& strip, int slot, ZRImage* picture)
{
    const std::int32_t left = slot * kImageWidth;
    strip.Fill({left, 0, left + kImageWidth, kImageHeight}, kForceTreeWhite);
    if (!picture)
        return;
    // a picture larger than its slot, or one whose size its pixels do not fill, stays inside the slot
    int rows = 0;
    const std::uint16_t* words = picture->GetPixels(rows);
    if (!words)
        return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(words);
    // The distance between rows comes from the row's byte count, not the picture's width, since
    // rows can be longer than the visible pixels.
    const int wordsPerRow = picture->GetRowBytes() / 2;
    const int width = std::min(picture->GetWidth(), kImageWidth);
    const int height = std::min(rows, kImageHeight);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // stored high byte first
            const std::uint8_t* p = bytes + 2 * (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * wordsPerRow);
            // The bytes 7C 00 make 0x7C00, whose top channel is 31 and the others 0: pure red.
            // Reading the words directly on a little-endian machine would swap the bytes.
            const unsigned v = (static_cast<unsigned>(p[0]) << 8) | p[1];
            strip.SetColor(left + x, y,
                           platform::RGB(WidenChannel((v >> 10) & 31), WidenChannel((v >> 5) & 31), WidenChannel(v & 31)));
        }
    // Pairs with a GetPixels call that returned pixels; the early return above had none to
    // release.
    picture->ReleasePixels();
}

// Lays the images side by side: the 50 unit symbols first, then a slot for each side in scenario
// order. With two sides the strip is 52 x 16 = 832 pixels wide. False makes Create fail before
// there is a window.
bool ForceTreeCtrl::BuildImageList()
{
    m_sidePictures.clear();
    const int sides = m_scenario ? static_cast<int>(m_scenario->GetSides().size()) : 0;
    platform::Image strip((kUnitIconCount + sides) * kImageWidth, kImageHeight, kForceTreeWhite);
    {
        // The inner block ends the drawing context before the strip is written directly and moved
        // away.
        platform::DeviceContext dc(strip);
        Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
        for (int i = 0; i < kUnitIconCount; ++i)
            icons.DrawMilitarySymbol(dc, {kImageWidth * i, 0}, i, 0);
    }
    for (int k = 0; k < sides; ++k) {
        // An empty side entry still takes up a white slot. That keeps slot numbers equal to
        // positions in GetSides, which GetSideImage relies on.
        ScenSide* side = m_scenario->GetSides()[static_cast<std::size_t>(k)].Get();
        ZRImage* picture = side ? side->GetEstabSideImage2() : nullptr;
        DrawSidePicture(strip, kUnitIconCount + k, picture);
        // When two sides share a picture the later slot replaces the earlier one here; both slots
        // show the same drawing, so either answer is right.
        if (picture)
            m_sidePictures[picture->GetObjectID()] = k;
    }
    m_images.strip = std::move(strip);
    m_images.cellWidth = kImageWidth;
    m_images.transparent = kForceTreeWhite;
    return m_images.Count() == kUnitIconCount + sides;
}

// A unit without an establishment, or with a symbol outside 0 to 49, falls back to image 0. A
// symbol of 50 would otherwise show the first side's picture.
int ForceTreeCtrl::GetUnitImage(const ScenRealForce* unit)
{
    const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
    if (!estab)
        return 0;
    const int symbol = estab->GetIcon().GetMilitarySymbol();
    return symbol >= 0 && symbol < kUnitIconCount ? symbol : 0;
}

// Looks the picture up first and then falls back to the side's position, which leads to a white
// slot when the side has no picture. The third side's slot is image 52; a side not in the scenario
// gives -1.
int ForceTreeCtrl::GetSideImage(const ScenSide* side) const
{
    if (!side || !m_scenario)
        return -1;
    if (ZRImage* picture = side->GetEstabSideImage2())
        if (const auto found = m_sidePictures.find(picture->GetObjectID()); found != m_sidePictures.end())
            return kUnitIconCount + found->second;
    const auto& sides = m_scenario->GetSides();
    for (std::size_t k = 0; k < sides.size(); ++k)
        if (sides[k].Get() == side)
            return kUnitIconCount + static_cast<int>(k);
    return -1;
}

// Rebuilds the tree from nothing. The units go through InsertUnitItems and so reach
// OnUnitInserted, but clearing the old items does not go through DeleteItemTree and its
// OnUnitRemoved call.
void ForceTreeCtrl::Fill()
{
    DeleteAllItems();
    if (!m_scenario)
        return;
    for (const auto& entry : m_scenario->GetSides()) {
        ScenSide* side = entry.Get();
        if (!side)
            continue;
        const Item item = InsertItem(side->GetName());
        SetItemData(item, side->GetObjectID());
        const int image = GetSideImage(side);
        SetItemImage(item, image, image);
        if (ScenRealForce* top = side->GetTopForce())
            InsertUnitItems(item, top);
    }
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, true);
}

// Recursive worker for Fill and InsertUnitTree; the unit must not be null. The item's data is set
// before the hook runs, so a derived class can already find the unit's item from there. If the
// item cannot be inserted, its whole branch is left out.
ForceTreeCtrl::Item ForceTreeCtrl::InsertUnitItems(Item parent, ScenRealForce* unit)
{
    const Item item = InsertItem(unit->GetName(), parent);
    if (!item)
        return 0;
    SetItemData(item, unit->GetObjectID());
    const int image = GetUnitImage(unit);
    SetItemImage(item, image, image);
    OnUnitInserted(unit);
    for (const auto& subordinate : unit->GetSubordinates())
        if (ScenRealForce* child = subordinate.Get())
            InsertUnitItems(item, child);
    return item;
}

// Accepts null, and asks for one repaint after the whole branch is in instead of one per unit.
ForceTreeCtrl::Item ForceTreeCtrl::InsertUnitTree(Item parent, ScenRealForce* unit)
{
    if (!unit)
        return 0;
    const Item item = InsertUnitItems(parent, unit);
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, true);
    return item;
}

// Children go first, so the hook hears of subordinates before their superior.
void ForceTreeCtrl::DeleteItemTree(Item item)
{
    if (!item)
        return;
    // Asks for the first child anew each time, since the recursive call has just removed the
    // previous one.
    while (const Item child = GetChildItem(item))
        DeleteItemTree(child);
    // Resolved before the item goes, as its id goes with it. An object no longer in the database
    // comes out as null, and the hook receives that.
    CPodPersistent* object = ItemObject(item);
    DeleteItem(item);
    OnUnitRemoved(object);
}

CPodPersistent* ForceTreeCtrl::ItemObject(Item item) const
{
    if (ScenRealForce* unit = ItemToUnit(item))
        return unit;
    return ItemToSide(item);
}

namespace {

// Looks an item's id up in the scenario's database under the given class number. No scenario, no
// database, a negative id or an object of another type gives null.
template <typename T>
T* ForceTreeObject(ScenScenario* scenario, std::intptr_t id, std::int32_t classNumber)
{
    if (!scenario || id == ForceTreeCtrl::kNoObject || id < 0)
        return nullptr;
    CPodDatabase* database = scenario->GetDatabase();
    return database ? dynamic_cast<T*>(database->GetObject(classNumber, static_cast<std::int32_t>(id))) : nullptr;
}

} // namespace

ScenRealForce* ForceTreeCtrl::ItemToUnit(Item item) const
{
    return item ? ForceTreeObject<ScenRealForce>(m_scenario, GetItemData(item), PodClassNo::ScenRealForce) : nullptr;
}

ScenSide* ForceTreeCtrl::ItemToSide(Item item) const
{
    return item ? ForceTreeObject<ScenSide>(m_scenario, GetItemData(item), PodClassNo::ScenSide) : nullptr;
}

// Walks without recursion. For A with children B and D, where B holds C, the order is A, B, C, D:
// after C the walk climbs to B, the nearest item with a next sibling. Climbing past a root that
// has none ends the search with 0.
ForceTreeCtrl::Item ForceTreeCtrl::FindItemById(std::intptr_t id) const
{
    // pre-order: an item, its children, then its next sibling, climbing when a level ends
    Item item = GetRootItem();
    while (item) {
        if (GetItemData(item) == id)
            return item;
        if (const Item child = GetChildItem(item)) {
            item = child;
            continue;
        }
        while (item && !GetNextSiblingItem(item))
            item = GetParentItem(item);
        if (item)
            item = GetNextSiblingItem(item);
    }
    return 0;
}

ForceTreeCtrl::Item ForceTreeCtrl::FindItem(const CPodPersistent* object) const
{
    return object ? FindItemById(object->GetObjectID()) : 0;
}

// A hit test can name an item for points beside its label in the same row, so the flags are
// checked too. A side's item gives null, because it resolves to no unit.
ScenRealForce* ForceTreeCtrl::UnitAtPoint(platform::Point p) const
{
    std::uint32_t where = 0;
    const Item item = HitTest(p, &where);
    return item && (where & TVHT_ONITEM) ? ItemToUnit(item) : nullptr;
}

// Does nothing when a side, or no item, is selected.
void ForceTreeCtrl::OpenUnitData()
{
    if (ScenRealForce* unit = ItemToUnit(GetSelectedItem()))
        OpenForceDataWindow(unit, ZRApplication::GetMainWindow());
}

// The double click and the Enter key are used up here; the base class sees neither, so its own
// handling of them does not run.
platform::LResult ForceTreeCtrl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::LButtonDblClk) {
        OpenUnitData();
        return 0;
    }
    if (message == platform::msg::Char && wParam == '\r') {
        OpenUnitData();
        return 0;
    }
    return platform::TreeViewControl::WindowProc(message, wParam, lParam);
}
