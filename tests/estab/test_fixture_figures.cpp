/*
 * Checks the figures a force derives from its equipment against values worked out by hand, using
 * the small fixture establishment. Raw values are fixed point with 4096 to the unit; totals are
 * summed raw over all weapons and then rounded. Changing a weapon, vehicle or head count in the
 * fixture therefore means working these numbers out again. The last test compares a saved and
 * reopened fixture with one freshly built in memory.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EstabTestSupport.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabDatabase.h"
#include "estab/EstabForce.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "foundation/pod/PodDatabase.h"
#include "support/EstabFixture.h"
#include "support/PodArchiveSupport.h"

namespace {

class FixtureFiguresTest : public EstabTest {
protected:
    // Collects one firepower figure over all range bands, nearest first. The getter comes in as a
    // member pointer, so the same loop serves the APer, AArm and AAir tables; index is passed on
    // as the getter's first argument.
    static std::vector<int> Table(const EstabForce& force, int (EstabForce::*band)(int, int) const, int index)
    {
        std::vector<int> values;
        for (int b = 0; b < EstabForce::kRangeBands; ++b)
            values.push_back((force.*band)(index, b));
        return values;
    }
};

TEST_F(FixtureFiguresTest, TankCompanyFiguresByHand)
{
    CPodDatabase database;
    const estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(database);
    const EstabForce& f = *e.alliedArmour;
    // 16 tanks, each a tank gun (6 x 4 x accuracy: raw 58992 to 500 m, 29496 to 1500 m)
    // and two machine guns (120 x accuracy x 0.1: raw 24600, 14762, 4924 to 1000 m)
    EXPECT_EQ(Table(f, &EstabForce::GetAPerFirepowerAtBand, 1), (std::vector<int>{423, 423, 423, 346, 154, 115, 0, 0}));
    // The tanks fire equally well under both indexes, unlike the howitzers below, which have no
    // bombard firepower under index 0.
    EXPECT_EQ(Table(f, &EstabForce::GetAPerFirepowerAtBand, 0), Table(f, &EstabForce::GetAPerFirepowerAtBand, 1));
    // 16 x 6 x accuracy x 10: raw 196620, 147480, 73740
    EXPECT_EQ(Table(f, &EstabForce::GetAArmFirepowerAtBand, 1), (std::vector<int>{768, 768, 768, 768, 576, 288, 288, 0}));
    // Nothing in the company fires at aircraft: eight bands, all zero.
    EXPECT_EQ(Table(f, &EstabForce::GetAAirFirepowerAtBand, 1), std::vector<int>(8, 0));
    EXPECT_EQ(f.GetArmourValue(), 100); // 16 x 50 = 800, / 80 x 10
    EXPECT_EQ(f.GetAFVCount(), 16);
    EXPECT_EQ(f.GetNonAFVCount(), 0);
    EXPECT_EQ(f.GetFuelledVehicleCount(), 16);
    EXPECT_EQ(f.GetGunCount(), 0);
    EXPECT_EQ(f.GetClassedWeaponCount(), 0);
    // Weapons mounted on AFVs are counted here and left out of the two zero counts above: 16 tank
    // guns and 16 x 2 machine guns.
    EXPECT_EQ(f.CountAFVMountedGuns(), 16);
    EXPECT_EQ(f.CountAFVMountedClassedWeapons(), 32);
    EXPECT_EQ(f.GetDismountedPersonnel(), 10); // 90 - 16 x 5
    EXPECT_EQ(f.GetMaxAPerRange(1), 1500);
    EXPECT_EQ(f.GetMaxAArmRange(1), 2000);
    // The range reached is the end of the last band that still meets the threshold. 154 meets 139
    // out to 1000 m and the next band's 115 does not; for the falloff range, 346 meets 283 out to
    // 500 m and 154 does not.
    EXPECT_EQ(f.GetAPerEffectiveRange(), 1000); // threshold 139
    EXPECT_EQ(f.GetAPerFalloffRange(), 500);    // threshold 283
    EXPECT_EQ(f.GetBombardFirepower(1), 0);
    // supplies: 2.5 x 90 x 2; 3.0 x 16 x 12.0; the guns' and machine guns' loads
    EXPECT_EQ(f.GetBasicsQuantity(), CPodFloat(450.0));
    EXPECT_EQ(f.GetFuelQuantity(), CPodFloat(576.0));
    // Per weapon this is 640 / 16 = 40 shot and 320 / 16 = 20 shell a tank gun, and 16000 / 32 =
    // 500 rounds a machine gun. The total below is the plain sum of the three.
    EXPECT_EQ(e.alliedArmour->GetUnitAmmoQuantity(e.apShot), 640);
    EXPECT_EQ(e.alliedArmour->GetUnitAmmoQuantity(e.heShell), 320);
    EXPECT_EQ(e.alliedArmour->GetUnitAmmoQuantity(e.smallArmsAmmo), 16000);
    EXPECT_EQ(f.GetTotalAmmo(), 16960);
}

TEST_F(FixtureFiguresTest, ArtilleryFiguresByHand)
{
    CPodDatabase database;
    const estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(database);
    // Both units have the same four howitzers, so one loop covers what depends on the guns. What
    // depends on their vehicles and head count differs and is checked after it.
    for (const EstabForce* f : {e.axisArtillery, e.alliedSPArtillery}) {
        SCOPED_TRACE(f->GetName());
        // four howitzers: 3 x 30 x 30 x 171/4096 = raw 461700 each, deployed only
        EXPECT_EQ(f->GetBombardFirepower(0), 0);
        // 4 x 461700 = 1846800 raw, / 4096 = 450.9, rounded to 451. Rounding each howitzer first
        // would give 4 x 113 = 452.
        EXPECT_EQ(f->GetBombardFirepower(1), 451);
        EXPECT_EQ(f->GetBombardAccuracy(), CPodFloat(0.5));
        EXPECT_EQ(f->GetMinBombardRange(1), 500);
        EXPECT_EQ(f->GetMaxBombardRange(1), 12000);
        EXPECT_EQ(f->GetMaxBombardRange(0), 0);
        EXPECT_EQ(f->GetBombardFootprint(), 120);
        EXPECT_EQ(f->GetGunCount(), 4);
        EXPECT_EQ(f->GetAFVCount(), 0);
        EXPECT_EQ(f->GetUnitAmmoQuantity(e.heShell), 120);
        EXPECT_TRUE(f->CanBombard());
        EXPECT_TRUE(f->IsCapable(10));
        EXPECT_FALSE(f->IsCapable(3)); // support class
        // artillery moves in road column only
        EXPECT_FALSE(f->IsFormationAllowed(0, 5));
    }
    EXPECT_EQ(e.axisArtillery->GetNonAFVCount(), 8);
    EXPECT_EQ(e.axisArtillery->GetDismountedPersonnel(), 112);
    EXPECT_EQ(e.axisArtillery->GetArmourValue(), 0);
    EXPECT_EQ(e.axisArtillery->GetFuelQuantity(), CPodFloat(192.0));
    // a self-propelled carriage is no AFV but its armour counts: 4 x 20 / 80 x 10
    EXPECT_EQ(e.alliedSPArtillery->GetNonAFVCount(), 6);
    EXPECT_EQ(e.alliedSPArtillery->GetArmourValue(), 10);
    EXPECT_EQ(e.alliedSPArtillery->GetDismountedPersonnel(), 50 - 4 * 5 - 2);
}

TEST_F(FixtureFiguresTest, EchelonsAndClasses)
{
    CPodDatabase database;
    const estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(database);
    const std::vector<EstabForce*> forces = e.Forces();
    // The same 14 forces are counted again in the reopened file further down.
    EXPECT_EQ(forces.size(), 14u);
    EXPECT_EQ(e.alliedSection->GetSize(), kSizeSection);
    EXPECT_EQ(e.alliedDivisionHQ->GetSize(), kSizeDivision);
    EXPECT_TRUE(e.alliedDivisionHQ->GetIcon().IsHQ());
    EXPECT_STREQ(e.alliedDivisionHQ->GetCommanderRankName(), "General");
    EXPECT_STREQ(e.allies->GetName(), "Allied");
    EXPECT_STREQ(e.axis->GetName(), "Axis");
    for (EstabForce* force : forces) {
        SCOPED_TRACE(force->GetName());
        ASSERT_NE(force->GetService(), nullptr);
        EXPECT_GT(force->GetBasicsQuantity(), CPodFloat());
        EXPECT_TRUE(force->IsCapable(0));
    }
    EXPECT_FALSE(e.axisSupply->IsCapable(25)); // a base cannot deny a crossing
    EXPECT_TRUE(e.alliedSection->IsCapable(3));
    // the section: 9 rifles and a machine gun, no vehicles
    EXPECT_EQ(e.alliedSection->GetClassedWeaponCount(), 10);
    EXPECT_EQ(e.alliedSection->GetDismountedPersonnel(), 10);
    // 50 rounds for each of 9 rifles and 500 for the machine gun, 950 in all.
    EXPECT_EQ(e.alliedSection->GetUnitAmmoQuantity(e.smallArmsAmmo), 9 * 50 + 500);
}

TEST_F(FixtureFiguresTest, SavedFixtureReopensWithEveryRecordIntact)
{
    estabtest::TempFolder folder;
    const std::string path = folder.File("fixture.pod");
    ASSERT_TRUE(estabfixture::CreateSmallEstabFile(path.c_str()));

    // A second, independent build to compare with the file. It has to give each record the same id
    // as the build behind the file, so the fixture must create its records in a fixed order.
    CPodDatabase built;
    const estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(built);
    CPodDatabase database;
    ASSERT_TRUE(database.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(database.GetDataVersion(), 139);
    EXPECT_EQ(database.CountObjects(EstabForce::StaticClassNumber()), 14);
    EXPECT_EQ(database.CountObjects(49), 13);
    for (EstabForce* original : e.Forces()) {
        SCOPED_TRACE(original->GetName());
        // Forces are matched by name, so names in the fixture must be unique.
        EstabForce* read = estabfixture::FindForce(database, original->GetName());
        ASSERT_NE(read, nullptr);
        // same records at the same ids: the stored forms agree byte for byte
        EXPECT_EQ(podtest::StoreBytes(*read, 139, &database), podtest::StoreBytes(*original, 139, &built));
        ASSERT_NE(read->GetService(), nullptr);
        // The std::string on one side makes this compare the text; two plain character pointers
        // would be compared by address and differ between the databases.
        EXPECT_EQ(read->GetService()->GetNation()->GetSide()->GetName(),
                  std::string(original->GetService()->GetNation()->GetSide()->GetName()));
    }
    // A name that matches no force gives null, which callers can test for.
    EXPECT_EQ(estabfixture::FindForce(database, "no such unit"), nullptr);
    EXPECT_EQ(RemoveUnusedImages(database), 0);
}

} // namespace
