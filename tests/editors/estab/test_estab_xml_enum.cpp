/*
 * Each enum descriptor holds a table of pairs and turns a value into its XML name with NameOf and
 * back with ValueOf. The tests check chosen pairs, the size and uniqueness of each table, and the
 * refusal of names and values that are not in it. Lookups are exact, and a failed one throws an
 * exception whose text carries the enum's name and the refused input. BoolToXML and BoolFromXML
 * give the same yes and no for plain booleans.
 */
#include "editors/estab/EstabXMLEnum.h"
#include "editors/estab/EstabXMLExceptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// One pair that must hold both ways. enumName is the name the descriptor gives for itself; it also
// appears in the error messages, so changing it alters those texts too.
struct Case {
    const EstabXMLEnum* descriptor;
    const char* enumName;
    int32_t value;
    const char* name;
};

// A few pairs of every table, from its ends and its odd places.
const Case kCases[] = {
    {&XMLEnum_bool, "bool", 1, "yes"},
    {&XMLEnum_bool, "bool", 0, "no"},
    {&XMLEnum_EstabSymColType, "EstabSymColType", 2, "yellow"},
    {&XMLEnum_EstabForceType, "EstabForceType", 3, "logistics"},
    {&XMLEnum_EstabForceSizeType, "EstabForceSizeType", 0, "army-group"},
    {&XMLEnum_EstabForceSizeType, "EstabForceSizeType", 8, "section"},
    {&XMLEnum_CombatClassType, "CombatClassType", 1, "line-support"},
    {&XMLEnum_CombatClassType, "CombatClassType", 5, "static"},
    {&XMLEnum_TargetClassType, "TargetClassType", 2, "soft"},
    {&XMLEnum_EstabMovementRateType, "EstabMovementRateType", 0, "max"},
    {&XMLEnum_EstabMovementRateType, "EstabMovementRateType", 1, "normal"},
    {&XMLEnum_MapMovEffType, "MapMovEffType", 2, "half-track"},
    {&XMLEnum_MapMovEffType, "MapMovEffType", 8, "sub"},
    {&XMLEnum_FPDeploymentType, "FPDeploymentType", 1, "taking-cover"},
    {&XMLEnum_FPDeploymentType, "FPDeploymentType", 5, "fortified"},
    {&XMLEnum_TaskTypeID, "TaskTypeID", 1, "dummy1"},
    {&XMLEnum_TaskTypeID, "TaskTypeID", 8, "cross-river-assault"},
    {&XMLEnum_TaskTypeID, "TaskTypeID", 18, "dummy3"},
    {&XMLEnum_TaskTypeID, "TaskTypeID", 24, "dummy7"},
    {&XMLEnum_TaskTypeID, "TaskTypeID", 26, "blank"},
    {&XMLEnum_EstabIconSizeType, "EstabIconSizeType", 5, "regiment"},
    {&XMLEnum_EstabIconSizeType, "EstabIconSizeType", 9, "section"},
    {&XMLEnum_EstabMilSymType, "EstabMilSymType", 0, "0"},
    {&XMLEnum_EstabMilSymType, "EstabMilSymType", 7, "7"},
    {&XMLEnum_EstabMilSymType, "EstabMilSymType", 49, "49"},
    {&XMLEnum_EstabPicSymType, "EstabPicSymType", 9, "sp-artillery"},
    {&XMLEnum_EstabPicSymType, "EstabPicSymType", 26, "motorcycle"},
    {&XMLEnum_EstabSecurityRating, "EstabSecurityRating", 2, "min"},
    {&XMLEnum_FPFormationType, "FPFormationType", 3, "successive-lines"},
    {&XMLEnum_FPFormationType, "FPFormationType", 9, "all-round-defence"},
    {&XMLEnum_FPFormationType, "FPFormationType", 12, "no-formation"},
    {&XMLEnum_EstabRadioNetType, "EstabRadioNetType", 2, "naval"},
    {&XMLEnum_EstabRadioFreqType, "EstabRadioFreqType", 1, "vhf"},
    {&XMLEnum_EstabVehicleType, "EstabVehicleType", 1, "tank"},
    {&XMLEnum_EstabVehicleType, "EstabVehicleType", 4, "self-propelled-artillery"},
    {&XMLEnum_EstabVehicleType, "EstabVehicleType", 10, "construction-vehicle"},
    {&XMLEnum_EstabNormMaxType, "EstabNormMaxType", 0, "normal"},
    {&XMLEnum_EstabNormMaxType, "EstabNormMaxType", 1, "max"},
    {&XMLEnum_EstabVehSurfaceType, "EstabVehSurfaceType", 1, "cross-country"},
    {&XMLEnum_EstabArmourType, "EstabArmourType", 3, "top"},
    {&XMLEnum_EstabWeaponFireType, "EstabWeaponFireType", 0, "aair"},
    {&XMLEnum_EstabWeaponFireType, "EstabWeaponFireType", 4, "smoke"},
    {&XMLEnum_EstabWeaponType, "EstabWeaponType", 4, "rocket-launcher"},
    {&XMLEnum_EstabWeaponRole, "EstabWeaponRole", 1, "anti-armour"},
    {&XMLEnum_EstabROFType, "EstabROFType", 2, "rapid"},
    {&XMLEnum_EstabSubForceType, "EstabSubForceType", 0, "infantry"},
    {&XMLEnum_EstabSubForceType, "EstabSubForceType", 10, "Hvy Wpns infantry"},
    {&XMLEnum_EstabSubForceType, "EstabSubForceType", 18, "non armoured HQ"},
    {&XMLEnum_EstabSubForceType, "EstabSubForceType", 100, "armour"},
    {&XMLEnum_EstabSubForceType, "EstabSubForceType", 107, "flame thrower AFV"},
    {&XMLEnum_EstabSubForceType, "EstabSubForceType", 206, "SP how"},
    {&XMLEnum_EstabSubForceType, "EstabSubForceType", 223, "para arty"},
    {&XMLEnum_EstabSubForceType, "EstabSubForceType", 303, "construction engineer"},
};

} // namespace

// The pairs show that no pattern can be assumed. The lowest vehicle type here is 1,
// EstabMilSymType uses the number itself as the name, and EstabSubForceType reaches values above
// 300 with far fewer pairs and has names with spaces and capitals.
TEST(EstabXMLEnum, NamesAndValuesBothWays)
{
    for (const Case& c : kCases) {
        EXPECT_STREQ(c.descriptor->GetName(), c.enumName);
        EXPECT_STREQ(c.descriptor->NameOf(c.value), c.name) << c.enumName << " " << c.value;
        EXPECT_EQ(c.descriptor->ValueOf(c.name), c.value) << c.enumName << " " << c.name;
    }
}

TEST(EstabXMLEnum, TableSizesAndUniqueness)
{
    // The counts are exact, so adding a pair to a table or taking one out needs the number here
    // changed as well. kCases alone would not notice an added pair.
    struct Size { const EstabXMLEnum* descriptor; std::size_t pairs; };
    const Size sizes[] = {
        {&XMLEnum_bool, 2},           {&XMLEnum_EstabSymColType, 3},     {&XMLEnum_EstabForceType, 4},
        {&XMLEnum_EstabForceSizeType, 9}, {&XMLEnum_CombatClassType, 6}, {&XMLEnum_TargetClassType, 3},
        {&XMLEnum_EstabMovementRateType, 2}, {&XMLEnum_MapMovEffType, 9}, {&XMLEnum_FPDeploymentType, 6},
        {&XMLEnum_TaskTypeID, 27},    {&XMLEnum_EstabIconSizeType, 10},  {&XMLEnum_EstabMilSymType, 50},
        {&XMLEnum_EstabPicSymType, 27}, {&XMLEnum_EstabSecurityRating, 3}, {&XMLEnum_FPFormationType, 13},
        {&XMLEnum_EstabRadioNetType, 3}, {&XMLEnum_EstabRadioFreqType, 3}, {&XMLEnum_EstabVehicleType, 10},
        {&XMLEnum_EstabNormMaxType, 2}, {&XMLEnum_EstabVehSurfaceType, 2}, {&XMLEnum_EstabArmourType, 4},
        {&XMLEnum_EstabWeaponFireType, 5}, {&XMLEnum_EstabWeaponType, 6}, {&XMLEnum_EstabWeaponRole, 3},
        {&XMLEnum_EstabROFType, 3},   {&XMLEnum_EstabSubForceType, 56},
    };
    for (const Size& s : sizes) {
        const auto table = s.descriptor->GetTable();
        EXPECT_EQ(table.size(), s.pairs) << s.descriptor->GetName();
        // The sets drop duplicates: a name or value used twice leaves a set smaller than the
        // table.
        std::set<int32_t> values;
        std::set<std::string> names;
        for (const auto& p : table) {
            values.insert(p.value);
            names.insert(p.name);
            // every pair reads back to itself
            EXPECT_EQ(s.descriptor->ValueOf(p.name), p.value);
            // A lookup gives one answer, so two pairs that share a name but differ in value cannot
            // both pass here. A pair repeated in full would pass, which is why the set sizes are
            // checked after the loop.
            EXPECT_STREQ(s.descriptor->NameOf(p.value), p.name);
        }
        EXPECT_EQ(values.size(), s.pairs) << s.descriptor->GetName();
        EXPECT_EQ(names.size(), s.pairs) << s.descriptor->GetName();
    }
}

// Nothing is folded or converted: 'Yes' is not 'yes', and '07' is not '7' although the names of
// EstabMilSymType look like numbers. dummy2 is refused although dummy1 and dummy3 have values.
TEST(EstabXMLEnum, UnknownNamesAreRefusedExactly)
{
    // text is a std::string so that it can hold a null character. The last entry has four
    // characters, 'yes' and a null; a comparison that stops at the null would take it for 'yes'.
    // Its message is nullptr, so only the exception type is checked.
    struct Bad { const EstabXMLEnum* descriptor; std::string text; const char* message; };
    const Bad bad[] = {
        {&XMLEnum_bool, "Yes", "Unrecognised string value for bool: \"Yes\""},
        {&XMLEnum_bool, "", "Unrecognised string value for bool: \"\""},
        {&XMLEnum_EstabMilSymType, "07", "Unrecognised string value for EstabMilSymType: \"07\""},
        {&XMLEnum_EstabSubForceType, "Tank", "Unrecognised string value for EstabSubForceType: \"Tank\""},
        {&XMLEnum_TaskTypeID, "dummy2", "Unrecognised string value for TaskTypeID: \"dummy2\""},
        {&XMLEnum_EstabForceType, "armour ", "Unrecognised string value for EstabForceType: \"armour \""},
        {&XMLEnum_bool, std::string("yes\0", 4), nullptr},
    };
    for (const Bad& b : bad) {
        try {
            b.descriptor->ValueOf(b.text);
            // Reached only when ValueOf returns. The failure is recorded without leaving the loop,
            // so the remaining entries are still tried.
            ADD_FAILURE() << "accepted " << b.text;
        } catch (const RWException_BadEnumString& e) {
            if (b.message != nullptr) {
                EXPECT_STREQ(e.what(), b.message);
            }
        }
    }
}

TEST(EstabXMLEnum, UnknownValuesAreRefused)
{
    // Each value lies just outside the named ones: 0 is one below the vehicle type tank, 19
    // follows the named 18 and comes well before 100, 50 is one past the last symbol, 49, and -1
    // lies below both booleans.
    struct Bad { const EstabXMLEnum* descriptor; int32_t value; const char* message; };
    const Bad bad[] = {
        {&XMLEnum_EstabVehicleType, 0, "Unrecognised value for EstabVehicleType: 0"},
        {&XMLEnum_EstabSubForceType, 19, "Unrecognised value for EstabSubForceType: 19"},
        {&XMLEnum_EstabMilSymType, 50, "Unrecognised value for EstabMilSymType: 50"},
        {&XMLEnum_bool, -1, "Unrecognised value for bool: -1"},
    };
    for (const Bad& b : bad) {
        try {
            b.descriptor->NameOf(b.value);
            ADD_FAILURE() << "named " << b.value;
        } catch (const RWException_BadEnumValue& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

TEST(EstabXMLEnum, Booleans)
{
    EXPECT_STREQ(BoolToXML(true), "yes");
    EXPECT_STREQ(BoolToXML(false), "no");
    EXPECT_TRUE(BoolFromXML("yes"));
    EXPECT_FALSE(BoolFromXML("no"));
    // Only the two table names count; 'true' is refused with the same exception type as an unknown
    // name in ValueOf.
    EXPECT_THROW(BoolFromXML("true"), RWException_BadEnumString);
}
