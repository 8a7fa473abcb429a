// The side's unit-type pick lists: how they are filled, the random pick that
// leaves the game's sequence alone, the type a contact is shown as, and the
// repair of contacts without a type.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SideTestSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "estab/EstabForce.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;

// Gives the owner side a set of unit types under a service of their own, fills its pick lists from
// them, and lets an opposing viewer side hold contacts of the owner's units. Picks filtered by
// that service have known candidates, so the tests can name the exact type expected; unfiltered
// picks are checked only for size and list. Substitutes are chosen on the owner, whose types the
// contacts show, while the validation runs on the viewer, who holds the contacts. The random
// generator is shared, so its flag and seed are set before every test.
class SidePickLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        // A service of its own, so that a pick filtered by it has known candidates.
        service = sidetest::AddNew<EstabService>(estabDb);
        estab.alliedNation->AddService(service);
        // The second number is the echelon, and a smaller number is a larger unit: 6 for the
        // companies here and 5 for the battalions.
        infantryCompany = Type(0, 6);
        infantryBattalion = Type(0, 5);
        armourCompany = Type(1, 6);
        hqBattalion = Type(0, 5, true);
        hqCompany = Type(0, 6, true);
        engineers = Type(5, 6);
        owner = scentest::AddSide(builder.Database(), estab.allies);
        viewer = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*owner, *viewer);
        // The lists are filled by this call, so it has to follow the last Type call in SetUp.
        owner->RebuildEstabPickLists();
        ZRRandom::SetFlag(false);
        ZRRandom::SetSeed(0);
    }
    void TearDown() override { ZRRandom::SetSeed(0); }

    EstabForce* Type(int type, int size, bool hq = false)
    {
        EstabForce* force = sidetest::AddNew<EstabForce>(estabDb);
        force->SetType(type);
        force->SetSize(size);
        // Only the icon marks a headquarters. hqCompany and infantryCompany share the same type
        // and size, so the lists have to look at the icon to part them.
        if (hq)
            force->SetIcon(EstabForceIcon(ZRColor(0u), ZRColor(0u), ZRColor(0u), ZRColor(0u), 5, 0, 22, 14, true));
        service->AddForce(force);
        return force;
    }

    // The viewer's contact of a new unit of the owner.
    ScenIntelEnemyForce* Contact(EstabForce* type, int confidencePercent, int men = 100)
    {
        ScenRealForce* unit = scentest::AddTopUnit(*owner, type, P(1000, 1000));
        unit->SetPersonnel(men);
        return scentest::PlaceContact(*unit, 0, P(1000, 1000), confidencePercent, ZRDateTime(0));
    }

    static bool Holds(const ScenSide::EstabForceList& list, const EstabForce* type)
    {
        return std::any_of(list.begin(), list.end(), [&](const CPodIDPtr<EstabForce>& t) { return t.Get() == type; });
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    EstabService* service = nullptr;
    EstabForce* infantryCompany = nullptr;
    EstabForce* infantryBattalion = nullptr;
    EstabForce* armourCompany = nullptr;
    EstabForce* hqBattalion = nullptr;
    EstabForce* hqCompany = nullptr;
    EstabForce* engineers = nullptr;
    ScenSide* owner = nullptr;
    ScenSide* viewer = nullptr;
};

TEST_F(SidePickLists, ListsHoldTheSidesTypesByKind)
{
    EXPECT_TRUE(Holds(owner->GetEstabPickList(ScenSide::kInfantryList), infantryCompany));
    EXPECT_TRUE(Holds(owner->GetEstabPickList(ScenSide::kArmourList), armourCompany));
    EXPECT_TRUE(Holds(owner->GetEstabPickList(ScenSide::kHQList), hqCompany));
    EXPECT_FALSE(Holds(owner->GetEstabPickList(ScenSide::kInfantryList), hqCompany));
    EXPECT_TRUE(Holds(owner->GetEstabPickList(ScenSide::kLogisticsList), engineers));
    EXPECT_TRUE(Holds(owner->GetEstabPickList(ScenSide::kArtilleryList), estab.alliedSPArtillery));
    // The other nation's infantry must be in none of the lists, not just missing from the infantry
    // list.
    for (int list = 0; list < ScenSide::kPickLists; ++list)
        EXPECT_FALSE(Holds(owner->GetEstabPickList(list), estab.axisInfantry)) << list;
}

TEST_F(SidePickLists, APickStepsUpTheEchelonsAndLeavesTheSequenceAlone)
{
    // The service has a single armour type, of size 6. A request for 5 finds nothing because the
    // search never goes down to smaller units, while a request for 7 steps up to 6.
    EXPECT_EQ(owner->PickRandomEstab(ScenSide::kArmourList, service, 5), nullptr);
    EXPECT_EQ(owner->PickRandomEstab(ScenSide::kArmourList, service, 7), armourCompany);
    EXPECT_EQ(owner->PickRandomEstab(ScenSide::kInfantryList, service, 5), infantryBattalion);
    // A size below zero gives null although the list has candidates.
    EXPECT_EQ(owner->PickRandomEstab(ScenSide::kInfantryList, service, -1), nullptr);

    // Outside the game's own use of the generator the same seed gives the same
    // pick and is put back after it.
    EstabForce* first = owner->PickRandomEstab(ScenSide::kInfantryList, nullptr, 6);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(owner->PickRandomEstab(ScenSide::kInfantryList, nullptr, 6), first);
    EXPECT_EQ(ZRRandom::GetSeed(), 0);
    EXPECT_FALSE(ZRRandom::GetFlag());
    ZRRandom::SetFlag(true);
    ZRRandom::SetSeed(77);
    owner->PickRandomEstab(ScenSide::kInfantryList, nullptr, 6);
    // With the flag set, the pick belongs to the game's own sequence and must move the seed on.
    EXPECT_NE(ZRRandom::GetSeed(), 77);
    // TearDown resets only the seed, so the flag is put back here.
    ZRRandom::SetFlag(false);
}

TEST_F(SidePickLists, AContactIsShownAsWellAsItIsKnown)
{
    // The rows stand on both sides of each limit. Identification wins even at a confidence of 10.
    // A well-known headquarters is shown one echelon up, a company as a battalion headquarters. At
    // 60 per cent a headquarters passes as infantry, a battalion from 200 men and a company at
    // 199. Armour keeps its type at 50 and turns into infantry of the same size at 49.
    struct Case {
        const char* what;
        EstabForce* type;
        int confidence;
        bool identified;
        int men;
        EstabForce* shown;
    } const cases[] = {
        {"identified", hqCompany, 10, true, 100, hqCompany},
        {"well known", armourCompany, 80, false, 100, armourCompany},
        {"well known headquarters", hqCompany, 90, false, 100, hqBattalion},
        {"headquarters of 200 men", hqCompany, 60, false, 200, infantryBattalion},
        {"headquarters of 199 men", hqCompany, 60, false, 199, infantryCompany},
        {"armour half known", armourCompany, 50, false, 100, armourCompany},
        {"armour barely known", armourCompany, 49, false, 100, infantryCompany},
    };
    for (const Case& c : cases) {
        ScenIntelEnemyForce* contact = Contact(c.type, c.confidence, c.men);
        contact->SetIdentified(c.identified);
        // No fallback service is given, yet the expected types all belong to the fixture's
        // service, so the service has to come from the contact's own type.
        EXPECT_EQ(owner->ChooseSubstituteEstab(contact, nullptr), c.shown) << c.what;
    }

    // Without a type: an infantry company of the fallback service, else of any.
    ScenIntelEnemyForce* untyped = Contact(nullptr, 90);
    EXPECT_EQ(owner->ChooseSubstituteEstab(untyped, service), infantryCompany);
    EstabForce* any = owner->ChooseSubstituteEstab(untyped, nullptr);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->GetSize(), 6);
    EXPECT_TRUE(Holds(owner->GetEstabPickList(ScenSide::kInfantryList), any));
    // This side has the same estab, but its lists were never rebuilt. With nothing to pick from,
    // even a valid fallback service gives null.
    ScenSide* bare = scentest::AddSide(builder.Database(), estab.allies);
    EXPECT_EQ(bare->ChooseSubstituteEstab(untyped, service), nullptr);
}

TEST_F(SidePickLists, ContactsWithoutATypeAreReportedAndRepaired)
{
    ScenIntelEnemyForce* typed = Contact(armourCompany, 90);
    // Kept for the last check: the repair must not touch a contact that already has a type.
    EstabForce* typedShownAs = typed->GetEstabForce();
    ASSERT_NE(typedShownAs, nullptr);
    ScenIntelEnemyForce* untyped = Contact(nullptr, 90);
    untyped->SetEstab(nullptr); // a damaged file

    // Without a list for the messages the call changes nothing, so the contact is still without a
    // type for the real repair below.
    viewer->ValidateIntelForces(nullptr);
    EXPECT_EQ(untyped->GetEstabForce(), nullptr);

    // The message names the contact as it was before the repair: without a
    // unit type it has no name.
    const std::string nameBefore = untyped->GetName();
    EXPECT_EQ(nameBefore, "");
    std::vector<std::string> errors;
    viewer->ValidateIntelForces(&errors);
    // Two contacts are looked at but only one message may appear, the one for the contact without
    // a type.
    ASSERT_EQ(errors.size(), 1u);
    const std::string expected = std::string("Intel Force: ") + nameBefore + " ( ID = " +
                                 std::to_string(untyped->GetObjectID()) +
                                 " ) had an invalid Estab. Valid Estab substituted.";
    EXPECT_EQ(errors[0], expected);
    EXPECT_NE(untyped->GetEstabForce(), nullptr);
    EXPECT_EQ(typed->GetEstabForce(), typedShownAs);
}

} // namespace
