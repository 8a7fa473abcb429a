/*
 * Builds the small establishment database the other tests lean on, checks a few links and counts
 * in it, then saves it, reopens it and checks again. A failure here points at the fixture itself
 * rather than at the figures computed from it.
 */
#include <string>

#include <gtest/gtest.h>

#include "EstabTestSupport.h"
#include "estab/EstabDatabase.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodDatabase.h"
#include "support/EstabFixture.h"

namespace {

class FixtureTest : public EstabTest {};

TEST_F(FixtureTest, SmallEstabIsConsistentAndSurvivesASave)
{
    estabtest::TempFolder folder;
    const std::string path = folder.File("small.pod");
    // Carries the artillery's id out of the block; the pointers in e go with the database that
    // owns their records.
    int32_t artilleryId = 0;
    {
        CPodDatabase database;
        const estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(database);
        EXPECT_EQ(e.axisArtillery->GetService(), e.axisArmy);
        EXPECT_EQ(e.axisArmy->GetNation()->GetSide(), e.axis);
        EXPECT_FALSE(e.tank->HasArmamentCycle());
        // 16 tanks with two machine guns each: weapons mounted on vehicles are part of this count.
        EXPECT_EQ(e.alliedArmour->GetEquipmentQuantity(e.machineGun, true), 32);
        EXPECT_EQ(RemoveUnusedImages(database), 0);
        artilleryId = e.axisArtillery->GetObjectID();
        ASSERT_TRUE(database.Create(path.c_str(), 139, 128));
    }
    CPodDatabase database;
    ASSERT_TRUE(database.Open(path.c_str(), CPodDatabase::kReadOnly));
    auto* artillery = dynamic_cast<EstabForce*>(database.GetObject(48, artilleryId));
    ASSERT_NE(artillery, nullptr);
    EXPECT_TRUE(artillery->CanBombard());
    // Walks three references, force to service to nation to side, so each must have been restored.
    EXPECT_STREQ(artillery->GetService()->GetNation()->GetSide()->GetName(), "Axis");
    EXPECT_STREQ(artillery->GetCommanderRankName(), "Lieutenant");
    // 49 is the class number of the formation effects records.
    EXPECT_EQ(database.CountObjects(49), 13);
    EXPECT_EQ(RemoveUnusedImages(database), 0);
}

} // namespace
