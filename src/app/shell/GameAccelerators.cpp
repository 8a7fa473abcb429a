/*
 * Builds the game's keyboard shortcut table and hands it to the platform under the id
 * kGameAcceleratorTable. The table is made on the first request and shared from then on.
 * GameApplication::InitInstance registers it just before LoadAcceleratorTable asks for the same
 * id, and that order has to stay.
 */
#include "app/shell/GameAccelerators.h"

namespace {

using platform::Accelerator;
// AccelVirtKey is part of each set, so the table's second column holds virtual-key codes; for
// letters and digits these equal the upper-case ASCII character.
constexpr std::uint8_t kCtrl = platform::AccelVirtKey | platform::AccelControl;
constexpr std::uint8_t kShift = platform::AccelVirtKey | platform::AccelShift;
constexpr std::uint8_t kAlt = platform::AccelVirtKey | platform::AccelAlt;
constexpr std::uint16_t kInsert = 0x2D, kDelete = 0x2E, kBack = 0x08, kF4 = 0x73, kF6 = 0x75, kPageUp = 0x21,
                        kPageDown = 0x22;

} // namespace

// Row order decides the command: Ctrl+S gives 57603 (CGameControl::kSaveGame), as its row comes
// before the one with 1133.
const platform::AcceleratorTable& GameAcceleratorTable()
{
    // Of two entries for one key only the first ever acts (Ctrl+N, Ctrl+S,
    // Ctrl+L and Ctrl+X appear twice).
    static const platform::AcceleratorTable table = {
        {kCtrl, 'T', 2085},       {kCtrl, kInsert, 57634},   {kShift, kDelete, 57635}, {kCtrl, 'X', 57635},
        {kCtrl, 'D', 2113},       {kShift, kInsert, 57637},  {kCtrl, 'Y', 57644},      {kCtrl, 'A', 2091},
        {kAlt, kBack, 57643},     {kCtrl, 'Z', 57643},       {kCtrl, 'N', 57600},      {kCtrl, 'O', 57601},
        {kCtrl, 'S', 57603},      {kCtrl, 'U', 2082},        {kCtrl, 'L', 2081},       {kCtrl, 'R', 2079},
        {kCtrl, 'M', 2118},       {kCtrl, 'N', 1134},        {kCtrl, 'J', 1577},       {kShift, kF6, 57681},
        {kCtrl, 'Q', 1821},       {kAlt, kF4, 1821},         {kCtrl, 'S', 1133},       {kCtrl, 'E', 2100},
        {kCtrl, 'H', 2099},       {kCtrl, 'G', 2108},        {kCtrl, '3', 2389},       {kCtrl, '6', 2386},
        {kCtrl, '2', 2390},       {kCtrl, '5', 2387},        {kCtrl, '1', 2391},       {kCtrl, '4', 2388},
        {kCtrl, kPageDown, 2097}, {kCtrl, kPageUp, 2098},    {kCtrl, 'L', 1466},       {kCtrl, 'X', 2429},
        {kCtrl, 'V', 2430}};
    return table;
}

void RegisterGameAccelerators()
{
    // The static's initialiser runs on the first call only, so later calls register nothing more.
    static const bool registered = [] {
        platform::RegisterAcceleratorTable(kGameAcceleratorTable, GameAcceleratorTable());
        return true;
    }();
    (void)registered;
}
