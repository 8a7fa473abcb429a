/*
 * Turns the classification codes of unit types and icons into the labels shown to the user. Every
 * table is laid out so that an entry's position is its code, and one bounds-checked lookup,
 * TextOf, serves them all. A sub-type code carries two parts, so it is split into a block and a
 * position before the lookup. The results point at string literals, so callers may keep them and
 * must not free them.
 */
#include "estab/EstabForceTypes.h"

#include <cstddef>


namespace {

// N is deduced from the array, so the bound follows the table when entries are added. The sign is
// tested first, so the cast to size_t sees only values from 0 up.
template <std::size_t N>
const char* TextOf(const char* const (&texts)[N], int value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? texts[value] : "";
}

// Position is the code within the block: "Leg Infantry" is 1 and "Non armoured HQ" is 18.
// Inserting in the middle would relabel every stored code after it, so new entries belong at the
// end.
constexpr const char* kInfantrySubTypes[] = {
    "Infantry",          "Leg Infantry",     "Motorised Infantry",     "Mech Infantry",   "Para Infantry",
    "Glider Infantry",   "Combat Engineer",  "Anti-Tank Infantry",     "SMG Infantry",    "MG Infantry",
    "Heavy Weapons Infantry", "Special Forces", "Mountain Infantry",  "Bicycle Infantry", "Cavalry",
    "Leg Recon",         "Mot Recon",        "Mech Recon",             "Non armoured HQ",
};
// Block 100: code 104 is "Tank Destroyer", and 109, one past the last entry, gives "".
constexpr const char* kArmourSubTypes[] = {
    "Armour",        "Tank",           "Assault Gun",       "Infantry Support AG", "Tank Destroyer",
    "Armoured Car",  "Armoured Recon", "Flame-thrower AFV", "Armoured HQ",
};
constexpr const char* kArtillerySubTypes[] = {
    "Artillery",    "Anti-Tank",       "SP AT",    "Mortar",      "SP Mortar",    "Howitzer",
    "SP Howitzer",  "Gun",             "SP Gun",   "Inf Gun",     "SP Inf Gun",   "Rocket Launcher",
    "SP RL",        "Flak",            "SP Flak",  "Mot Howitzer", "Mot Mortar",  "Mot Gun",
    "Mot Inf Gun",  "Mot RL",          "Mot Flak", "Mot AT",      "Abn Arty",     "Para Arty",
};
constexpr const char* kLogisticsSubTypes[] = {"Logistics", "Base", "Bridge Eng", "Const Eng"};

} // namespace

const char* GetForceTypeText(int type)
{
    static constexpr const char* kTexts[] = {"Infantry", "Armour", "Artillery", "Logistics"};
    return TextOf(kTexts, type);
}

const char* GetSubForceTypeText(int subType)
{
    // Division truncates toward zero, so -5 would count as block 0; negative codes are turned away
    // before the split.
    if (subType < 0)
        return "";
    // Code 213 splits into block 2 and position 13, which is "Flak".
    const int within = subType % 100;
    switch (subType / 100) {
    case 0:
        return TextOf(kInfantrySubTypes, within);
    case 1:
        return TextOf(kArmourSubTypes, within);
    case 2:
        return TextOf(kArtillerySubTypes, within);
    case 3:
        return TextOf(kLogisticsSubTypes, within);
    default:
        return "";
    }
}

const char* GetForceSizeText(int size)
{
    // Follows EstabForceSizeType, not EstabIconSizeType: 5 is a battalion here but a regiment
    // among the icon sizes.
    static constexpr const char* kTexts[] = {"Army Group", "Army",    "Corps",   "Division", "Brigade",
                                             "Battalion",  "Company", "Platoon", "Section"};
    return TextOf(kTexts, size);
}

const char* GetCombatClassText(int combatClass)
{
    static constexpr const char* kTexts[] = {"Line", "Line Support", "Support", "HQ", "Base", "Static"};
    return TextOf(kTexts, combatClass);
}

const char* GetTargetClassText(int targetClass)
{
    static constexpr const char* kTexts[] = {"Hard", "Mixed", "Soft"};
    return TextOf(kTexts, targetClass);
}

const char* GetMoveTypeText(int moveType)
{
    // Air, sea and submarine movement have no label of their own.
    static constexpr const char* kTexts[] = {"Bicycle", "Foot", "Half-Tracked", "Horse", "Tracked", "Wheeled"};
    return TextOf(kTexts, moveType);
}

const char* GetDeploymentTypeText(int deployment)
{
    static constexpr const char* kTexts[] = {"Undeployed", "Taking Cover", "Deployed",
                                             "Dug In",     "Entrenched",   "Fortified"};
    return TextOf(kTexts, deployment);
}

const char* GetPictureSymbolText(int pictureSymbol)
{
    // Covers codes 0 to 26 in EstabPicSymType order. The wording differs from the enumerators in
    // places: kPicTank reads "Armoured" and kPicLightTank "Light Armoured".
    static constexpr const char* kTexts[] = {
        "Armoured",       "Assault Gun",        "Light Armoured", "Armoured Car",
        "Artillery",      "Anti Tank Gun",      "Heavy Flak",     "Light Flak",
        "Rocket",         "Self Propelled Artillery", "Engineer", "Bridging Engineer",
        "Mechanised Infantry", "Motorised Infantry", "Infantry",  "Parachute Infantry",
        "HQ",             "Heavy Machine Gun",  "Mortar",         "Base",
        "Ammo",           "Fuel",               "Bridge",         "Heavy Tank",
        "Infantry Gun",   "Man Pack",           "Motorcycle",
    };
    return TextOf(kTexts, pictureSymbol);
}
