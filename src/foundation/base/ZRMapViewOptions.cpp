/*
 * Keeps the display choices of a map view; a setter stores its value and then announces it through
 * the virtual OptionsChanged. The military symbols and the symbol type take one more step: between
 * the store and the announcement they go to a hook, if one is installed, and the hooks are shared
 * by all views. The next and previous methods wrap round their lists through Step. Three of the
 * options are kept in a profile, and loading them goes through the same setters, so hooks and
 * views hear of loaded values too.
 */
#include "foundation/base/ZRMapViewOptions.h"

#include "platform/Profile.h"

#include <atomic>
#include <climits>

namespace {

// The index is the filter value, not the digit in the text: index 3 and index 4 both start with
// "4", and index 14 is the recent logs entry. Reordering the rows would change what a stored
// filter value shows.
const char* const kUnitFilterLabels[ZRMapViewOptions::kUnitFilterCount] = {
    "1 - All units",     "2 - HQ units",        "3 - Line units",      "4 - Support units",
    "4 - Bases",         "5 - Armour units",    "6 - Mech Inf units",  "7 - Soft units",
    "8 - Gun units",     "8 - Guns - bombard",  "9 - Engineer units",  "0 - Bridge units",
    "- - With No Orders", "= - With Orders",    "\\ - Recent logs"};
const char* const kEnemyDisplayLabels[ZRMapViewOptions::kEnemyDisplayCount] = {"None", "Cur", "Rec",
                                                                              "All"};
const char* const kLinkDisplayLabels[ZRMapViewOptions::kLinkDisplayCount] = {"Cmd", "Sup", "None"};
const char* const kRangeDisplayLabels[ZRMapViewOptions::kRangeDisplayCount] = {
    "All", "APer", "AArm", "Bombard", "None"};
const char* const kSymbolTypeLabels[ZRMapViewOptions::kSymbolTypeCount] = {
    "F1 - Task",         "F2 - Rout Status", "F3 - Strength",   "F4 - Combat Power",
    "F5 - Deployment",   "F5 - Facing",      "F6 - Morale",     "F6 - Cohesion",
    "F6 - Fatigue",      "F7 - Ammo",        "F7 - Arty Ammo",  "F7 - Basic Supply",
    "F7 - Fuel",         "F7 - Supply Line"};

// N is deduced from the table, so the bounds test follows the table's length by itself.
template <int N>
const char* Label(const char* const (&labels)[N], int i)
{
    return i >= 0 && i < N ? labels[i] : nullptr;
}

// One pair of hooks serves every ZRMapViewOptions object.
std::atomic<ZRMapViewOptions::MilitarySymbolsHook> g_militarySymbolsHook{nullptr};
std::atomic<ZRMapViewOptions::SymbolTypeHook> g_symbolTypeHook{nullptr};

void CopyMilitarySymbols(bool value)
{
    // The pointer is loaded once into a local, so a SetDocumentHooks(nullptr, ...) on another
    // thread cannot clear it between the test and the call.
    if (auto hook = g_militarySymbolsHook.load())
        hook(value);
}

// Steps through 0..count-1 without leaving the range, whatever the value.
int32_t Step(int32_t value, int32_t count, int32_t by)
{
    // Taking the remainder before adding keeps the sum from overflowing for a large value. C++
    // remainders keep the sign, so a negative result is moved up by count: value 0, count 4, by -1
    // gives -1 and then 3; value 3, by 1 gives 0.
    int32_t v = (value % count + by) % count;
    return v < 0 ? v + count : v;
}

// The default for a missing key. It lies outside the accepted range of all three loaded options,
// so the range tests in LoadFromProfile also reject absent keys.
constexpr int32_t kAbsent = INT32_MIN;

} // namespace

const char* ZRMapViewOptions::GetUnitFilterLabel(int filter) { return Label(kUnitFilterLabels, filter); }
const char* ZRMapViewOptions::GetEnemyDisplayLabel(int d) { return Label(kEnemyDisplayLabels, d); }
const char* ZRMapViewOptions::GetLinkDisplayLabel(int d) { return Label(kLinkDisplayLabels, d); }
const char* ZRMapViewOptions::GetRangeDisplayLabel(int d) { return Label(kRangeDisplayLabels, d); }
const char* ZRMapViewOptions::GetSymbolTypeLabel(int type) { return Label(kSymbolTypeLabels, type); }

void ZRMapViewOptions::SetDocumentHooks(MilitarySymbolsHook militarySymbols, SymbolTypeHook symbolType)
{
    // Installing the hooks does not call them; ApplyMilitarySymbols or SetSymbolType sends a value
    // on. The two stores are separate, so another thread may briefly see one new hook beside one
    // old one.
    g_militarySymbolsHook.store(militarySymbols);
    g_symbolTypeHook.store(symbolType);
}

void ZRMapViewOptions::SetReservedFlag(int index, bool on)
{
    switch (index) {
    case 0:
    case 1:
    case 2:
        m_reserved0[index] = on;
        break;
    case 3:
        m_reserved3 = on;
        break;
    case 4:
        m_reserved4 = on;
        break;
    case 5:
        m_reserved5 = on;
        break;
    case 6:
        m_reserved6 = on;
        break;
    default:
        // An unknown index stores nothing and so skips OptionsChanged as well.
        return;
    }
    OptionsChanged();
}

bool ZRMapViewOptions::GetReservedFlag(int index) const
{
    switch (index) {
    case 0:
    case 1:
    case 2:
        return m_reserved0[index];
    case 3:
        return m_reserved3;
    case 4:
        return m_reserved4;
    case 5:
        return m_reserved5;
    case 6:
        return m_reserved6;
    default:
        return false;
    }
}

void ZRMapViewOptions::SetScaleStep(int16_t step)
{
    m_scaleStep = step;
    OptionsChanged();
}

void ZRMapViewOptions::SetGrid(bool shown)
{
    m_grid = shown;
    OptionsChanged();
}

void ZRMapViewOptions::SetTasks(bool shown)
{
    m_tasks = shown;
    OptionsChanged();
}

void ZRMapViewOptions::SetObjectives(bool shown)
{
    m_objectives = shown;
    OptionsChanged();
}

void ZRMapViewOptions::SetUnits(bool shown)
{
    m_units = shown;
    OptionsChanged();
}

void ZRMapViewOptions::SetEliminatedUnits(bool shown)
{
    m_eliminatedUnits = shown;
    OptionsChanged();
}

void ZRMapViewOptions::SetAlternateMarking(bool on)
{
    m_alternateMarking = on;
    OptionsChanged();
}

void ZRMapViewOptions::SetIconSizeChoice(int32_t choice)
{
    m_iconSizeChoice = choice;
    OptionsChanged();
}

void ZRMapViewOptions::SetSelectionFlag(bool on)
{
    m_selectionFlag = on;
    OptionsChanged();
}

void ZRMapViewOptions::SetReservedValue(int32_t value)
{
    m_reservedValue = value;
    OptionsChanged();
}

void ZRMapViewOptions::SetUnitFilter(int32_t filter)
{
    // Stored without a range test; for a value outside 0..14 GetUnitFilterLabel returns null.
    m_unitFilter = filter;
    OptionsChanged();
}

void ZRMapViewOptions::NextEnemyDisplay()
{
    // From the initial value 3, "All", this wraps to 0, "None".
    m_enemyDisplay = Step(m_enemyDisplay, kEnemyDisplayCount, 1);
    OptionsChanged();
}

void ZRMapViewOptions::PreviousEnemyDisplay()
{
    m_enemyDisplay = Step(m_enemyDisplay, kEnemyDisplayCount, -1);
    OptionsChanged();
}

void ZRMapViewOptions::NextLinkDisplay()
{
    m_linkDisplay = Step(m_linkDisplay, kLinkDisplayCount, 1);
    OptionsChanged();
}

void ZRMapViewOptions::PreviousLinkDisplay()
{
    m_linkDisplay = Step(m_linkDisplay, kLinkDisplayCount, -1);
    OptionsChanged();
}

void ZRMapViewOptions::NextRangeDisplay()
{
    m_rangeDisplay = Step(m_rangeDisplay, kRangeDisplayCount, 1);
    OptionsChanged();
}

void ZRMapViewOptions::PreviousRangeDisplay()
{
    // From 0, "All", this wraps back to 4, "None".
    m_rangeDisplay = Step(m_rangeDisplay, kRangeDisplayCount, -1);
    OptionsChanged();
}

void ZRMapViewOptions::ToggleMilitarySymbols()
{
    // The hook runs before OptionsChanged, so an override that looks at the document's copy finds
    // what the hook has already put there.
    m_iconSettings.militarySymbols = !m_iconSettings.militarySymbols;
    CopyMilitarySymbols(m_iconSettings.militarySymbols);
    OptionsChanged();
}

void ZRMapViewOptions::ApplyMilitarySymbols()
{
    // Sends the present value to the hook again without changing it, then announces it like a
    // setter.
    CopyMilitarySymbols(m_iconSettings.militarySymbols);
    OptionsChanged();
}

void ZRMapViewOptions::SetSymbolType(int32_t type)
{
    // The type goes to the hook as given; LoadFromProfile tests the range before calling, and
    // other callers have to pass 0..13 themselves.
    m_iconSettings.symbolType = type;
    if (auto hook = g_symbolTypeHook.load())
        hook(type);
    OptionsChanged();
}

void ZRMapViewOptions::SetPerspective(int32_t perspective)
{
    m_perspective = perspective;
    OptionsChanged();
}

bool ZRMapViewOptions::StoreInProfile(platform::Profile& profile) const
{
    bool ok = profile.WriteInt(kProfileSection, "Military Symbols", m_iconSettings.militarySymbols ? 1 : 0);
    // The write stands to the left of && ok, so it is still tried after an earlier one failed; the
    // result is true only when all three succeed.
    ok = profile.WriteInt(kProfileSection, "Grid", m_grid ? 1 : 0) && ok;
    ok = profile.WriteInt(kProfileSection, "Symbol Type", m_iconSettings.symbolType) && ok;
    return ok;
}

void ZRMapViewOptions::LoadFromProfile(const platform::Profile& profile)
{
    // All three keys are read before any setter runs, so an OptionsChanged override that stores
    // the options cannot overwrite a key still to be read.
    const int32_t military = profile.GetInt(kProfileSection, "Military Symbols", kAbsent);
    const int32_t grid = profile.GetInt(kProfileSection, "Grid", kAbsent);
    const int32_t symbolType = profile.GetInt(kProfileSection, "Symbol Type", kAbsent);
    // ToggleMilitarySymbols flips the value, so it may run only when the profile differs from the
    // present setting. An equal value therefore reaches neither the hook nor OptionsChanged,
    // unlike the grid and the symbol type below, which are announced even when unchanged.
    if ((military == 0 || military == 1) && (military == 1) != m_iconSettings.militarySymbols)
        ToggleMilitarySymbols();
    if (grid == 0 || grid == 1)
        SetGrid(grid == 1);
    // The icon drawing indexes its tables with the type: keep out what it cannot draw.
    if (symbolType >= 0 && symbolType < kSymbolTypeCount)
        SetSymbolType(symbolType);
}
