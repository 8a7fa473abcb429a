/*
 * Translates between the numbers held in records and the words used in the XML. Constant tables of
 * value and name pairs sit behind the XMLEnum_ descriptors, and NameOf and ValueOf search a
 * descriptor's table from the front, one in each direction. A miss raises an exception carrying
 * the descriptor's name. Changing a word or number in a table changes how existing XML texts are
 * read, and a pair must be right in both directions because the same table serves export and
 * import.
 */
#include "editors/estab/EstabXMLEnum.h"

#include "editors/estab/EstabXMLExceptions.h"

#include <cstring>

// The returned pointer is to a string literal of the table, so it stays valid for the whole run
// and must not be freed.
const char* EstabXMLEnum::NameOf(int32_t value) const
{
    for (const Pair& p : m_table) {
        if (p.value == value)
            return p.name;
    }
    throw RWException_BadEnumValue(m_name, value);
}

// The text is not trimmed and case counts: for bools "yes" gives 1, while " yes" and "Yes" throw.
int32_t EstabXMLEnum::ValueOf(const std::string& text) const
{
    for (const Pair& p : m_table) {
        // a text with a zero byte inside never equals a name
        if (std::strlen(p.name) == text.size() && text.compare(p.name) == 0)
            return p.value;
    }
    throw RWException_BadEnumString(m_name, text);
}

const char* BoolToXML(bool value)
{
    return XMLEnum_bool.NameOf(value ? 1 : 0);
}

// Any text other than "yes" or "no" throws instead of counting as false.
bool BoolFromXML(const std::string& text)
{
    return XMLEnum_bool.ValueOf(text) == 1;
}

namespace {

using P = EstabXMLEnum::Pair;

// NameOf and ValueOf compare the stored value, not the position, so "yes" may stand first although
// it is 1.
constexpr P kBool[] = {{1, "yes"}, {0, "no"}};
constexpr P kSymCol[] = {{0, "black"}, {1, "white"}, {2, "yellow"}};
constexpr P kForceType[] = {{0, "infantry"}, {1, "armour"}, {2, "artillery"}, {3, "logistics"}};
// Not interchangeable with kIconSize: this table has no "regiment", so "battalion" is 5 here and 6
// there, and the sizes below it are shifted by one as well.
constexpr P kForceSize[] = {{0, "army-group"}, {1, "army"},      {2, "corps"},   {3, "division"}, {4, "brigade"},
                            {5, "battalion"},  {6, "company"},   {7, "platoon"}, {8, "section"}};
// The word "line" appears in kFormation too, with the value 2 instead of 0, so a text has a
// meaning only together with its descriptor.
constexpr P kCombatClass[] = {{0, "line"}, {1, "line-support"}, {2, "support"},
                              {3, "hq"},   {4, "base"},         {5, "static"}};
constexpr P kTargetClass[] = {{0, "hard"}, {1, "mixed"}, {2, "soft"}};
// The same words as EstabNormMaxType, with the opposite values.
constexpr P kMovementRate[] = {{0, "max"}, {1, "normal"}};
constexpr P kMovEff[] = {{0, "bicycle"}, {1, "foot"}, {2, "half-track"}, {3, "horse"}, {4, "tracked"},
                         {5, "wheeled"}, {6, "air"},  {7, "sea"},        {8, "sub"}};
constexpr P kDeployment[] = {{0, "undeployed"}, {1, "taking-cover"}, {2, "deployed"},
                             {3, "dug-in"},     {4, "entrenched"},   {5, "fortified"}};
// No name ends in 2: the placeholder types were numbered that way.
constexpr P kTaskType[] = {{0, "move"},          {1, "dummy1"},
                           {2, "probe"},         {3, "attack"},
                           {4, "secure"},        {5, "secure-crossing"},
                           {6, "destroy"},       {7, "assault"},
                           {8, "cross-river-assault"}, {9, "bombard"},
                           {10, "on-call-support"},    {11, "fire"},
                           {12, "hold"},         {13, "defend"},
                           {14, "delay"},        {15, "withdraw"},
                           {16, "exit"},         {17, "rest"},
                           {18, "dummy3"},       {19, "reorg"},
                           {20, "dummy4"},       {21, "dummy5"},
                           {22, "construct-bridge"}, {23, "dummy6"},
                           {24, "dummy7"},       {25, "deny-crossing"},
                           {26, "blank"}};
// From "regiment" on, the numbers run one ahead of kForceSize: "company" is 7 here and 6 there. A
// force size must therefore be converted by name, not copied as a number.
constexpr P kIconSize[] = {{0, "army-group"}, {1, "army"},      {2, "corps"},   {3, "division"}, {4, "brigade"},
                           {5, "regiment"},   {6, "battalion"}, {7, "company"}, {8, "platoon"},  {9, "section"}};
// The names are the numbers in decimal but are still matched as text: "7" gives 7, while "07" and
// "50" throw.
constexpr P kMilSym[] = {
    {0, "0"},   {1, "1"},   {2, "2"},   {3, "3"},   {4, "4"},   {5, "5"},   {6, "6"},   {7, "7"},   {8, "8"},
    {9, "9"},   {10, "10"}, {11, "11"}, {12, "12"}, {13, "13"}, {14, "14"}, {15, "15"}, {16, "16"}, {17, "17"},
    {18, "18"}, {19, "19"}, {20, "20"}, {21, "21"}, {22, "22"}, {23, "23"}, {24, "24"}, {25, "25"}, {26, "26"},
    {27, "27"}, {28, "28"}, {29, "29"}, {30, "30"}, {31, "31"}, {32, "32"}, {33, "33"}, {34, "34"}, {35, "35"},
    {36, "36"}, {37, "37"}, {38, "38"}, {39, "39"}, {40, "40"}, {41, "41"}, {42, "42"}, {43, "43"}, {44, "44"},
    {45, "45"}, {46, "46"}, {47, "47"}, {48, "48"}, {49, "49"}};
constexpr P kPicSym[] = {{0, "tank"},       {1, "assault-gun"}, {2, "light-tank"}, {3, "armoured-car"},
                         {4, "artillery"},  {5, "at-gun"},      {6, "heavy-flak"}, {7, "light-flak"},
                         {8, "rockets"},    {9, "sp-artillery"}, {10, "engineer"}, {11, "bridging"},
                         {12, "mech-inf"},  {13, "motor-inf"},  {14, "infantry"},  {15, "para"},
                         {16, "hq"},        {17, "hmg"},        {18, "mortar"},    {19, "base"},
                         {20, "ammo"},      {21, "fuel"},       {22, "bridge"},    {23, "heavy-tank"},
                         {24, "inf-gun"},   {25, "manpack"},    {26, "motorcycle"}};
// The scale runs downward: 0 is "max" and 2 is "min", so a larger number means a lower rating.
constexpr P kSecurity[] = {{0, "max"}, {1, "normal"}, {2, "min"}};
// "unspecified" (11) and "no-formation" (12) are separate values and each keeps its own word on
// the way out and back.
constexpr P kFormation[] = {{0, "mob"},         {1, "road-column"},  {2, "line"},
                            {3, "successive-lines"}, {4, "square"},  {5, "arrow-head"},
                            {6, "left-echelon"}, {7, "right-echelon"}, {8, "vee"},
                            {9, "all-round-defence"}, {10, "in-situ"}, {11, "unspecified"},
                            {12, "no-formation"}};
constexpr P kRadioNet[] = {{0, "air"}, {1, "land"}, {2, "naval"}};
constexpr P kRadioFreq[] = {{0, "hf"}, {1, "vhf"}, {2, "uhf"}};
// Numbering starts at 1, so a record holding 0 has no name here and NameOf throws for it.
constexpr P kVehicle[] = {{1, "tank"},         {2, "tank-destroyer"}, {3, "assault-gun"},
                          {4, "self-propelled-artillery"}, {5, "armoured-car"}, {6, "other-afv"},
                          {7, "truck"},        {8, "car"},            {9, "motor-cycle"},
                          {10, "construction-vehicle"}};
// "max" is 1 here but 0 in kSecurity and kMovementRate.
constexpr P kNormMax[] = {{0, "normal"}, {1, "max"}};
constexpr P kSurface[] = {{0, "road"}, {1, "cross-country"}};
constexpr P kArmour[] = {{0, "front"}, {1, "side"}, {2, "rear"}, {3, "top"}};
constexpr P kFireType[] = {{0, "aair"}, {1, "aarm"}, {2, "aper"}, {3, "bombard"}, {4, "smoke"}};
constexpr P kWeaponType[] = {{0, "small-arm"}, {1, "rpg"},           {2, "mortar"},
                             {3, "gun"},       {4, "rocket-launcher"}, {5, "other"}};
constexpr P kWeaponRole[] = {{0, "anti-personnel"}, {1, "anti-armour"}, {2, "anti-air"}};
constexpr P kROF[] = {{0, "slow"}, {1, "normal"}, {2, "rapid"}};
// Four blocks, one per force type, each opening with the force type's own name.
constexpr P kSubForce[] = {
    {0, "infantry"},          {1, "leg infantry"},     {2, "motor infantry"},   {3, "mech infantry"},
    {4, "para infantry"},     {5, "glider infantry"},  {6, "combat engineer"},  {7, "AT infantry"},
    {8, "SMG infantry"},      {9, "MG infantry"},      {10, "Hvy Wpns infantry"}, {11, "special forces"},
    {12, "mountain infantry"}, {13, "bicycle infantry"}, {14, "cavalry"},       {15, "leg recon"},
    {16, "motor recon"},      {17, "mech recon"},      {18, "non armoured HQ"},
    {100, "armour"},          {101, "tank"},           {102, "assault gun"},    {103, "inf support AG"},
    {104, "tank destroyer"},  {105, "armoured car"},   {106, "armoured recon"}, {107, "flame thrower AFV"},
    {108, "armoured HQ"},
    {200, "artillery"},       {201, "anti-tank"},      {202, "SP AT"},          {203, "mortar"},
    {204, "SP mortar"},       {205, "howitzer"},       {206, "SP how"},         {207, "gun"},
    {208, "SP gun"},          {209, "inf gun"},        {210, "SP IG"},          {211, "rocket launcher"},
    {212, "SP RL"},           {213, "flak"},           {214, "SP flak"},        {215, "mot howitzer"},
    {216, "mot mortar"},      {217, "mot gun"},        {218, "mot IG"},         {219, "mot RL"},
    {220, "mot flak"},        {221, "mot AT"},         {222, "abn arty"},       {223, "para arty"},
    {300, "logistics"},       {301, "base"},           {302, "bridge engineer"}, {303, "construction engineer"}};

} // namespace

// The header's extern declarations give these const objects external linkage; without the include
// they would be private to this unit. The constructor and the tables are constexpr, so the
// descriptors are ready before any dynamic initialisation runs. Each one refers to its table
// through a span without copying it, which works because the tables live as long as the program.
const EstabXMLEnum XMLEnum_bool("bool", kBool);
const EstabXMLEnum XMLEnum_EstabSymColType("EstabSymColType", kSymCol);
const EstabXMLEnum XMLEnum_EstabForceType("EstabForceType", kForceType);
const EstabXMLEnum XMLEnum_EstabForceSizeType("EstabForceSizeType", kForceSize);
const EstabXMLEnum XMLEnum_CombatClassType("CombatClassType", kCombatClass);
const EstabXMLEnum XMLEnum_TargetClassType("TargetClassType", kTargetClass);
// Using XMLEnum_EstabNormMaxType in place of this one would raise no error, since both know "max"
// and "normal", but it would swap the two values.
const EstabXMLEnum XMLEnum_EstabMovementRateType("EstabMovementRateType", kMovementRate);
const EstabXMLEnum XMLEnum_MapMovEffType("MapMovEffType", kMovEff);
const EstabXMLEnum XMLEnum_FPDeploymentType("FPDeploymentType", kDeployment);
// The numbers 9 ("bombard") and 10 ("on-call-support") are also written as constants beside
// EstabContext::FixBombardCapability, so the two places must agree.
const EstabXMLEnum XMLEnum_TaskTypeID("TaskTypeID", kTaskType);
// Kept apart from XMLEnum_EstabForceSizeType: the value 5 is "regiment" here and "battalion"
// there.
const EstabXMLEnum XMLEnum_EstabIconSizeType("EstabIconSizeType", kIconSize);
const EstabXMLEnum XMLEnum_EstabMilSymType("EstabMilSymType", kMilSym);
const EstabXMLEnum XMLEnum_EstabPicSymType("EstabPicSymType", kPicSym);
const EstabXMLEnum XMLEnum_EstabSecurityRating("EstabSecurityRating", kSecurity);
const EstabXMLEnum XMLEnum_FPFormationType("FPFormationType", kFormation);
const EstabXMLEnum XMLEnum_EstabRadioNetType("EstabRadioNetType", kRadioNet);
const EstabXMLEnum XMLEnum_EstabRadioFreqType("EstabRadioFreqType", kRadioFreq);
const EstabXMLEnum XMLEnum_EstabVehicleType("EstabVehicleType", kVehicle);
const EstabXMLEnum XMLEnum_EstabNormMaxType("EstabNormMaxType", kNormMax);
const EstabXMLEnum XMLEnum_EstabVehSurfaceType("EstabVehSurfaceType", kSurface);
const EstabXMLEnum XMLEnum_EstabArmourType("EstabArmourType", kArmour);
const EstabXMLEnum XMLEnum_EstabWeaponFireType("EstabWeaponFireType", kFireType);
const EstabXMLEnum XMLEnum_EstabWeaponType("EstabWeaponType", kWeaponType);
const EstabXMLEnum XMLEnum_EstabWeaponRole("EstabWeaponRole", kWeaponRole);
const EstabXMLEnum XMLEnum_EstabROFType("EstabROFType", kROF);
// A value divided by 100 gives the matching XMLEnum_EstabForceType value: 213 "flak" gives 2,
// "artillery", and 105 "armoured car" gives 1, "armour". The blocks leave gaps, so a value such as
// 50 has no name. The names hold spaces and capitals, and "sp at" does not match "SP AT".
const EstabXMLEnum XMLEnum_EstabSubForceType("EstabSubForceType", kSubForce);
