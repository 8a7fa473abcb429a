/*
 * Pins the arithmetic and the stored layout of EstabWeapon with numbers that can be worked out by
 * hand. The cases fill a fresh weapon through its setters, then read it back through the lookups
 * and Firepower, or through a store and load round trip. Many expectations are raw fixed-point
 * values in which 4096 stands for 1.0, so they also fix where rounding and truncation happen. A
 * new weapon is a gun, so the cases that set no type exercise the gun formulas.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "EstabTestSupport.h"
#include "estab/EstabWeapon.h"
#include "support/PodArchiveSupport.h"

using namespace estabtest;

namespace {

class WeaponTest : public EstabTest {};

// A rifle: anti-personnel items at 100, 300 and 800 m.
void MakeRifle(EstabWeapon& rifle, int muzzleVelocity)
{
    // The type matters for the numbers: GetRateOfFire doubles the rate of a small arm, so the 10.0
    // set below acts as 20.0.
    rifle.SetType(kWeaponSmallArm);
    rifle.SetMuzzleVelocity(muzzleVelocity);
    rifle.SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(10.0));
    const int ranges[] = {100, 300, 800};
    const double accuracies[] = {0.8, 0.5, 0.2};
    // Only three of the six range items are filled. The others keep range 0 and accuracy 1.0,
    // which decides both the lookup past 800 m and the peak accuracy in EffectiveRanges.
    for (int i = 0; i < 3; ++i) {
        rifle.SetRange(kFireAntiPersonnel, i, ranges[i]);
        rifle.SetAccuracy(kFireAntiPersonnel, i, CPodFloat(accuracies[i]));
    }
}

TEST_F(WeaponTest, NewWeaponDefaults)
{
    EstabWeapon weapon;
    EXPECT_EQ(weapon.GetType(), kWeaponGun);
    EXPECT_FALSE(weapon.IsSingleShot());
    EXPECT_EQ(weapon.GetPrimaryRole(), kRoleAntiPersonnel);
    EXPECT_FALSE(weapon.MustDeployToFire());
    EXPECT_STREQ(weapon.GetKindName(), "Weapon");
    // Each performance carries its own index as its fire type. Accuracy starts at 1.0, not 0, so
    // an unset item leaves a product unchanged.
    for (int f = 0; f < EstabWeapon::kFireTypes; ++f) {
        EXPECT_EQ(weapon.GetPerformance(f).fireType, f);
        EXPECT_EQ(weapon.GetMaxRange(f), 0);
        EXPECT_EQ(weapon.GetAccuracy(f, 0), CPodFloat(1.0));
        EXPECT_EQ(weapon.GetArmourPenetration(f, 0), CPodFloat());
    }
}

TEST_F(WeaponTest, AccuracyIsThatOfTheFirstItemThatReachesTheRange)
{
    EstabWeapon rifle;
    MakeRifle(rifle, 700);
    EXPECT_EQ(rifle.GetMaxRange(kFireAntiPersonnel), 800);
    EXPECT_EQ(rifle.GetAccuracy(kFireAntiPersonnel, 0), CPodFloat(0.8));
    // The range of an item is inclusive: 100 m still takes the first item, while 101 m moves on to
    // the one for 300 m.
    EXPECT_EQ(rifle.GetAccuracy(kFireAntiPersonnel, 100), CPodFloat(0.8));
    EXPECT_EQ(rifle.GetAccuracy(kFireAntiPersonnel, 101), CPodFloat(0.5));
    EXPECT_EQ(rifle.GetAccuracy(kFireAntiPersonnel, 800), CPodFloat(0.2));
    // past every item: the last item's value (an empty item, accuracy 1.0)
    EXPECT_EQ(rifle.GetAccuracy(kFireAntiPersonnel, 900), CPodFloat(1.0));
}

// A firing range in metres and the raw fixed-point firepower expected there.
struct FirepowerCase {
    int range;
    int32_t raw;
};

// At 0 m the 100 m item applies. Its 0.8 is held as raw 3277, so 20.0 x 0.8 is raw 65540; 0.1 is
// raw 410, and 65540 x 410 / 4096 truncates to 6560. Exact arithmetic would give 6553.6, so the
// rounding of the constants is part of the expected result.
TEST_F(WeaponTest, SmallArmFirepowerAtTheRangeBands)
{
    EstabWeapon rifle;
    // From 1000 m on the result is 0, although GetAccuracy answers 1.0 past the last range. The
    // maximum range therefore has to cut the firepower off; the accuracy lookup does not.
    MakeRifle(rifle, 700);
    // 10.0 doubled for a small arm, x accuracy, x 0.1
    for (const FirepowerCase c : {FirepowerCase{0, 6560}, FirepowerCase{100, 6560}, FirepowerCase{250, 4100},
                                  FirepowerCase{500, 1639}, FirepowerCase{800, 1639}, FirepowerCase{1000, 0},
                                  FirepowerCase{1500, 0}, FirepowerCase{2000, 0}, FirepowerCase{3000, 0}})
        EXPECT_EQ(rifle.Firepower(kFireAntiPersonnel, c.range, kROFNormal).GetRaw(), c.raw) << c.range;
}

TEST_F(WeaponTest, SlowMuzzleVelocityHalvesSmallArmFirepower)
{
    EstabWeapon fast;
    MakeRifle(fast, 900);
    EstabWeapon slow;
    MakeRifle(slow, 350);
    EXPECT_EQ(fast.Firepower(kFireAntiPersonnel, 800, kROFNormal).GetRaw(), 1639);
    // Half of raw 1639 is 819.5 and the fraction is dropped. A velocity of 700 or 900 gives the
    // full value in these cases, 350 the halved one.
    EXPECT_EQ(slow.Firepower(kFireAntiPersonnel, 800, kROFNormal).GetRaw(), 819);
}

TEST_F(WeaponTest, MissingRateFallsBackToNormal)
{
    EstabWeapon rifle;
    MakeRifle(rifle, 700);
    // No rapid rate is set, so the normal 10.0 answers, and the small arm doubling applies to this
    // fallback as well. A rapid rate of its own, 15.0, reads back as 30.0.
    EXPECT_EQ(rifle.GetRateOfFire(kFireAntiPersonnel, kROFRapid), CPodFloat(20.0));
    rifle.SetRateOfFire(kFireAntiPersonnel, kROFRapid, CPodFloat(15.0));
    EXPECT_EQ(rifle.GetRateOfFire(kFireAntiPersonnel, kROFRapid), CPodFloat(30.0));

    // A gun falls back for both the rapid and the slow rate, and its rate is not doubled.
    EstabWeapon gun;
    gun.SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(6.0));
    EXPECT_EQ(gun.GetRateOfFire(kFireAntiPersonnel, kROFRapid), CPodFloat(6.0));
    EXPECT_EQ(gun.GetRateOfFire(kFireAntiPersonnel, kROFSlow), CPodFloat(6.0));
}

TEST_F(WeaponTest, GunAntiPersonnelUsesHalfTheBurstRadius)
{
    EstabWeapon gun;
    gun.SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(6.0));
    gun.SetBurstRadius(kFireAntiPersonnel, 10);
    gun.SetRange(kFireAntiPersonnel, 0, 2000);
    gun.SetAccuracy(kFireAntiPersonnel, 0, CPodFloat(0.5));
    EXPECT_EQ(gun.Firepower(kFireAntiPersonnel, 1500, kROFNormal).GetRaw(), 61440); // 6 x 5 x 0.5
    // Half of this radius would be 0.5, which is raised to 1.0, so the result is 6 x 1.0 x 0.5 =
    // 3.0 and not 1.5.
    gun.SetBurstRadius(kFireAntiPersonnel, 1);
    EXPECT_EQ(gun.Firepower(kFireAntiPersonnel, 1500, kROFNormal), CPodFloat(3.0)); // m at least 1.0
}

// The two accuracies differ ninefold, yet the result is the same at each range up to 2000 m: this
// formula takes the full burst radius squared and no accuracy. The product 10000.0 times raw 171
// gives raw 1710000, the same figure that BombardFactorAndFormula expects.
TEST_F(WeaponTest, MortarAntiPersonnelIsTheBombardFormulaAtEveryRange)
{
    EstabWeapon mortar;
    mortar.SetType(kWeaponMortar);
    mortar.SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(4.0));
    mortar.SetBurstRadius(kFireAntiPersonnel, 50);
    mortar.SetRange(kFireAntiPersonnel, 0, 500);
    mortar.SetAccuracy(kFireAntiPersonnel, 0, CPodFloat(0.1));
    mortar.SetRange(kFireAntiPersonnel, 1, 2000);
    mortar.SetAccuracy(kFireAntiPersonnel, 1, CPodFloat(0.9));
    // 4.0 x 50 x 50 (raw 40960000) x K (raw 171)
    for (int range : {0, 250, 1000, 2000})
        EXPECT_EQ(mortar.Firepower(kFireAntiPersonnel, range, kROFNormal).GetRaw(), 1710000) << range;
    // The range limit still holds: past the 2000 m item the result is 0.
    EXPECT_EQ(mortar.Firepower(kFireAntiPersonnel, 3000, kROFNormal), CPodFloat());
    EXPECT_TRUE(mortar.IsGun());
}

// Quarters are exact in steps of 1/4096, so these products compare without a rounding margin. At
// 250 m the 500 m item applies, giving 2.0 x 0.75 x 10.0 = 15.0; at 3000 m no item reaches and the
// result is 0.
TEST_F(WeaponTest, GunFirepowerAtEveryRangeBand)
{
    EstabWeapon gun;
    gun.SetRateOfFire(kFireAntiArmour, kROFNormal, CPodFloat(2.0));
    const int ranges[] = {100, 500, 1000, 2000};
    const double accuracies[] = {1.0, 0.75, 0.5, 0.25};
    for (int i = 0; i < 4; ++i) {
        gun.SetRange(kFireAntiArmour, i, ranges[i]);
        gun.SetAccuracy(kFireAntiArmour, i, CPodFloat(accuracies[i]));
        gun.SetArmourPenetration(kFireAntiArmour, i, CPodFloat(160.0)); // x clamped to 10.0
    }
    // R 2.0 x A x 10.0 at the bands 0, 100, 250, 500, 1000, 1500, 2000, 3000 m
    const double expected[] = {20.0, 20.0, 15.0, 15.0, 10.0, 5.0, 5.0, 0.0};
    const int bands[] = {0, 100, 250, 500, 1000, 1500, 2000, 3000};
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(gun.Firepower(kFireAntiArmour, bands[b], kROFNormal), CPodFloat(expected[b])) << bands[b];
}

TEST_F(WeaponTest, BombardFactorAndFormula)
{
    EXPECT_EQ(EstabWeapon::GetBombardAreaFactor().GetRaw(), 171);
    // The type stays gun here; the bombard formula is chosen by the fire type, with its own rate,
    // radius and ranges.
    EstabWeapon howitzer;
    howitzer.SetRateOfFire(kFireBombard, kROFNormal, CPodFloat(4.0));
    howitzer.SetBurstRadius(kFireBombard, 50);
    howitzer.SetRange(kFireBombard, 0, 12000);
    EXPECT_EQ(howitzer.Firepower(kFireBombard, 3000, kROFNormal).GetRaw(), 1710000);
}

// A penetration and the raw firepower it must give at rate 6.0 and accuracy 0.9.
struct ArmourCase {
    double penetration;
    int32_t raw;
};

// Weak penetration lowers both the factor x and the rate R. For 40.0 the product is 3.0 x 0.9 x
// 5.0; with 0.9 held as raw 3686 that is 55290, not the 55296 of exact arithmetic. A penetration
// of 0 gives no firepower at all, so the lower clamp of x must not apply to it.
TEST_F(WeaponTest, AntiArmourScalesByPenetration)
{
    for (const ArmourCase c : {ArmourCase{4.0, 3686},    // x clamped up to 1.0, R cut to 1.0
                               ArmourCase{40.0, 55290},  // x 5.0, R 3.0
                               ArmourCase{120.0, 221160}, // x clamped to 10.0, R stays 6.0
                               ArmourCase{0.0, 0}}) {
        EstabWeapon gun;
        gun.SetRateOfFire(kFireAntiArmour, kROFNormal, CPodFloat(6.0));
        gun.SetRange(kFireAntiArmour, 0, 1000);
        gun.SetAccuracy(kFireAntiArmour, 0, CPodFloat(0.9));
        gun.SetArmourPenetration(kFireAntiArmour, 0, CPodFloat(c.penetration));
        EXPECT_EQ(gun.Firepower(kFireAntiArmour, 500, kROFNormal).GetRaw(), c.raw) << c.penetration;
    }
}

TEST_F(WeaponTest, AntiAirAndSmoke)
{
    EstabWeapon flak;
    flak.SetRateOfFire(kFireAntiAir, kROFNormal, CPodFloat(8.0));
    flak.SetShellWeight(kFireAntiAir, CPodFloat(4.0));
    flak.SetRange(kFireAntiAir, 0, 3000);
    flak.SetAccuracy(kFireAntiAir, 0, CPodFloat(0.5));
    EXPECT_EQ(flak.Firepower(kFireAntiAir, 3000, kROFNormal), CPodFloat(8.0)); // 8 x 0.5 x sqrt 4
    flak.SetRateOfFire(kFireSmoke, kROFNormal, CPodFloat(2.0));
    flak.SetShellWeight(kFireSmoke, CPodFloat(3.5));
    flak.SetRange(kFireSmoke, 0, 1000);
    // Smoke takes the shell weight itself, 2.0 x 3.5, not its square root as anti-air does.
    EXPECT_EQ(flak.Firepower(kFireSmoke, 0, kROFNormal), CPodFloat(7.0));
    // Fire type 7 lies past the last performance and must give 0, not an access outside the array.
    EXPECT_EQ(flak.Firepower(7, 0, kROFNormal), CPodFloat());
}

TEST_F(WeaponTest, EffectiveRanges)
{
    EstabWeapon rifle;
    MakeRifle(rifle, 700);
    // the empty items keep accuracy 1.0, so the peak is 1.0: 0.2 is below 0.33 of it
    EXPECT_EQ(rifle.GetEffectiveAPerRange(CPodFloat()), 300);
    // With a fraction of 0.1 the accuracy 0.2 is enough, so the 800 m item counts too.
    EXPECT_EQ(rifle.GetEffectiveAPerRange(CPodFloat(0.1)), 800);

    EstabWeapon gun;
    const int ranges[] = {500, 1000, 2000};
    const double penetrations[] = {100.0, 60.0, 20.0};
    for (int i = 0; i < 3; ++i) {
        gun.SetRange(kFireAntiArmour, i, ranges[i]);
        gun.SetArmourPenetration(kFireAntiArmour, i, CPodFloat(penetrations[i]));
    }
    // A zero or negative fraction selects the default of 0.33. The peak is 100.0, so the limit is
    // 33: 60.0 passes and 20.0 does not, which gives 1000 m. With 0.7 the limit is 70 and only the
    // first item passes; with 0.1 it is 10 and all three do.
    EXPECT_EQ(gun.GetEffectiveAArmRange(CPodFloat(-1.0)), 1000);
    EXPECT_EQ(gun.GetEffectiveAArmRange(CPodFloat(0.7)), 500);
    EXPECT_EQ(gun.GetEffectiveAArmRange(CPodFloat(0.1)), 2000);
    // the first item already below the threshold answers its own range
    gun.SetArmourPenetration(kFireAntiArmour, 0, CPodFloat(10.0));
    // The peak is now the 60.0 at 1000 m, so the limit is about 19.8 and the first item's 10.0
    // misses it.
    EXPECT_EQ(gun.GetEffectiveAArmRange(CPodFloat()), 500);
    EstabWeapon none;
    EXPECT_EQ(none.GetEffectiveAArmRange(CPodFloat()), 0);
}

// Builds the expected bytes field by field in stored order, so a moved, added or resized field
// fails here even if store and load still agree with each other.
TEST_F(WeaponTest, StoredFormHandChecked)
{
    EstabWeapon weapon;
    weapon.SetName("MG");
    weapon.SetType(kWeaponSmallArm);
    weapon.SetSingleShot(true);
    weapon.SetPrimaryRole(kRoleAntiArmour);
    weapon.SetCalibre(CPodFloat(7.5));
    weapon.SetMuzzleVelocity(750);
    weapon.SetLoad(kFireAntiPersonnel, 250);
    weapon.SetMinRange(kFireAntiPersonnel, 5);
    weapon.SetRateOfFire(kFireAntiPersonnel, kROFRapid, CPodFloat(3.0));
    weapon.SetBurstRadius(kFireAntiPersonnel, 2);
    weapon.SetShellWeight(kFireAntiPersonnel, CPodFloat(0.25));
    weapon.SetRange(kFireAntiPersonnel, 0, 600);
    weapon.SetArmourPenetration(kFireAntiPersonnel, 0, CPodFloat(1.5));
    weapon.SetMustDeployToFire(true);

    Bytes expected;
    Text(expected, "MG");
    Text(expected, "");
    Word(expected, 0);                      // no picture
    Text(expected, "");                     // picture file name
    for (int i = 0; i < 4; ++i)
        Raw(expected, CPodFloat(1.0));      // size
    Word(expected, 0);                      // crew
    Raw(expected, CPodFloat(1.0));          // reliability
    Word(expected, 0);                      // no armaments
    // One byte each for the type, the single-shot flag and the primary role.
    expected.insert(expected.end(), {0, 1, 1});
    Raw(expected, CPodFloat(7.5));
    Word(expected, 750);
    // All five performances are written, used or not, each led by its fire type.
    for (int f = 0; f < 5; ++f) {
        expected.push_back(static_cast<uint8_t>(f));
        Word(expected, 0); // no ammunition
        const bool ap = f == kFireAntiPersonnel;
        Word(expected, ap ? 250 : 0);
        Word(expected, ap ? 5 : 0);
        Raw(expected, CPodFloat());
        Raw(expected, CPodFloat());
        // The rapid rate is the last of the three rates. It is stored as the plain 3.0; the
        // doubling belongs to GetRateOfFire, which is why the loaded weapon below answers 6.0.
        Raw(expected, ap ? CPodFloat(3.0) : CPodFloat());
        Word(expected, ap ? 2 : 0);
        Raw(expected, ap ? CPodFloat(0.25) : CPodFloat());
        // The six items are written even when empty, with accuracy 1.0, so their number is not
        // stored.
        for (int k = 0; k < 6; ++k) {
            Word(expected, ap && k == 0 ? 600 : 0);
            Raw(expected, CPodFloat(1.0));
            Raw(expected, ap && k == 0 ? CPodFloat(1.5) : CPodFloat());
        }
    }
    // The must-deploy flag closes the record.
    expected.push_back(1);
    const Bytes bytes = podtest::StoreBytes(weapon, 139);
    ASSERT_EQ(bytes, expected);
    // 2 + 4 x 3 leading bytes are easy to get wrong: the fixed ones are checked by hand
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6)),
              (std::vector<uint8_t>{2, 0, 0, 0, 'M', 'G'}));

    EstabWeapon read;
    EXPECT_EQ(podtest::LoadBytes(read, bytes, 139), 0u);
    // Storing the loaded weapon again also covers the fields that are not read back one by one
    // below.
    EXPECT_EQ(podtest::StoreBytes(read, 139), bytes);
    EXPECT_EQ(read.GetType(), kWeaponSmallArm);
    EXPECT_TRUE(read.IsSingleShot());
    EXPECT_EQ(read.GetMuzzleVelocity(), 750);
    EXPECT_EQ(read.GetRateOfFire(kFireAntiPersonnel, kROFRapid), CPodFloat(6.0));
    EXPECT_EQ(read.GetLoad(kFireAntiPersonnel), 250);
    EXPECT_TRUE(read.MustDeployToFire());
    // no layout depends on the data version
    EXPECT_EQ(podtest::StoreBytes(weapon, 120), bytes);
}

TEST_F(WeaponTest, PerformancesCopyOutAndIn)
{
    EstabWeapon rifle;
    MakeRifle(rifle, 700);
    EstabWeaponPerformance performances[EstabWeapon::kFireTypes];
    rifle.GetPerformances(performances);
    EstabWeapon copy;
    // Type and muzzle velocity are not part of the performances, yet Firepower depends on both, so
    // the copy needs them set to match the rifle.
    copy.SetType(kWeaponSmallArm);
    copy.SetMuzzleVelocity(700);
    // Taken after the setters above, so that only SetPerformances can account for the change.
    const int32_t before = copy.GetChangeCounter();
    copy.SetPerformances(performances);
    EXPECT_NE(copy.GetChangeCounter(), before);
    for (int range : {0, 250, 800, 1000})
        EXPECT_EQ(copy.Firepower(kFireAntiPersonnel, range, kROFNormal),
                  rifle.Firepower(kFireAntiPersonnel, range, kROFNormal));
}

TEST_F(WeaponTest, EnumerationTexts)
{
    EXPECT_STREQ(GetWeaponTypeText(4), "Rocket Launcher");
    EXPECT_STREQ(GetWeaponRoleText(2), "Anti Aircraft");
    EXPECT_STREQ(GetWeaponFireTypeText(3), "Bombard");
    EXPECT_STREQ(GetROFTypeText(2), "Rapid");
    // A number without a text gives an empty string, not a null pointer.
    EXPECT_STREQ(GetWeaponTypeText(6), "");
}

} // namespace
