/*
 * Exercises the tree of side, nation, service and unit type, in which an owner lists its children
 * and each child names its owner. The tests link, unlink, copy and delete records in a database,
 * then check both ends of the links and count what is left by class number: 55 side, 50 nation, 54
 * service, 48 unit type, 190 picture. Others compare stored bytes with hand-built ones at data
 * versions 120, 138 and 139, or save a whole tree to a file and read it back. Records go into a
 * database before they are linked, since stored references consist of a class number and an object
 * ID.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EstabTestSupport.h"
#include "estab/EstabDatabase.h"
#include "estab/EstabForce.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/base/ZRImage.h"
#include "support/PodArchiveSupport.h"

using namespace estabtest;

namespace {

class OrganisationTest : public EstabTest {
protected:
    // The local CPtr is gone on return, so from then on it is the database that keeps the record
    // alive. The raw pointer handed back is for use while the record stays there.
    template <class T>
    T* Add(CPodDatabase& database, const char* name = nullptr)
    {
        CPtr<T> record(new T());
        // Decided at compile time, because T may be a class outside the Estab family, such as
        // ZRImage; a name given for one of those is ignored.
        if constexpr (std::is_base_of_v<Estab, T>) {
            if (name)
                record->SetName(name);
        }
        database.Add(record.Get());
        return record.Get();
    }
    template <class T>
    T* Add(const char* name = nullptr)
    {
        return Add<T>(m_database, name);
    }
    ZRImage* Picture() { return Add<ZRImage>(); }

    // Live records of exactly the class (empty entries that references keep are not counted).
    int Count(int32_t classNumber)
    {
        int count = 0;
        for (const auto& [id, entry] : *m_database.GetClassMap(classNumber))
            count += !entry.IsEmpty();
        return count;
    }

    // A side with nations x services x unit types, each record with two insignia
    // (unit types have none).
    EstabSide* BuildTree(int nations, int services, int forces)
    {
        // Every slot gets a picture of its own, so a tree holds 2 x (1 + nations + nations x
        // services) pictures. For 2 nations with 3 services each that is 2 x (1 + 2 + 6) = 18.
        EstabSide* side = Add<EstabSide>("Axis");
        side->SetLargeInsignia(Picture());
        side->SetSmallInsignia(Picture());
        for (int n = 0; n < nations; ++n) {
            EstabNation* nation = Add<EstabNation>(("nation" + std::to_string(n)).c_str());
            nation->SetLargeInsignia(Picture());
            nation->SetSmallInsignia(Picture());
            side->AddNation(nation);
            for (int s = 0; s < services; ++s) {
                EstabService* service = Add<EstabService>();
                service->SetLargeInsignia(Picture());
                service->SetSmallInsignia(Picture());
                nation->AddService(service);
                for (int f = 0; f < forces; ++f)
                    service->AddForce(Add<EstabForce>());
            }
        }
        return side;
    }

    // The test framework builds a new fixture object for each test, so this starts out empty and
    // the counts cover only what the test itself added.
    CPodDatabase m_database;
};

// Copies the list into plain pointers, so that it can be compared with a literal vector and stays
// as it was when the side changes later. The copy does not keep the nations alive.
std::vector<EstabNation*> Nations(const EstabSide& side)
{
    std::vector<EstabNation*> out;
    for (const auto& ref : side.GetNations())
        out.push_back(ref.Get());
    return out;
}

TEST_F(OrganisationTest, AddAndRemoveKeepBothEnds)
{
    EstabSide* side = Add<EstabSide>("Allies");
    EstabNation* a = Add<EstabNation>("a");
    EstabNation* b = Add<EstabNation>("b");
    side->AddNation(a);
    side->AddNation(b);
    EXPECT_EQ(Nations(*side), (std::vector<EstabNation*>{a, b}));
    EXPECT_EQ(a->GetSide(), side);
    EXPECT_EQ(b->GetSide(), side);

    side->RemoveNation(a);
    EXPECT_EQ(Nations(*side), (std::vector<EstabNation*>{b}));
    EXPECT_EQ(a->GetSide(), nullptr);

    // a nation that is not in the list: the list is unchanged; its side stays when
    // it names another side
    EstabSide* other = Add<EstabSide>("Axis");
    other->AddNation(a);
    side->RemoveNation(a);
    EXPECT_EQ(Nations(*side), (std::vector<EstabNation*>{b}));
    EXPECT_EQ(a->GetSide(), other);
    // Clears the link only if the nation names the side passed in. RemoveNation can therefore be
    // called on a former side without cutting the nation off from its new one.
    a->ClearSide(side);
    EXPECT_EQ(a->GetSide(), other);
}

// AddNation does not take the nation out of its former side's list. Until RemoveNation is called
// on the old side, the nation is listed by both but names only the newer one, so a move takes both
// calls.
TEST_F(OrganisationTest, AddingToANewSideLeavesTheOldListUntilRemoved)
{
    EstabSide* first = Add<EstabSide>();
    EstabSide* second = Add<EstabSide>();
    EstabNation* nation = Add<EstabNation>();
    first->AddNation(nation);
    second->AddNation(nation);
    EXPECT_EQ(nation->GetSide(), second);
    EXPECT_EQ(Nations(*first), (std::vector<EstabNation*>{nation}));
    first->RemoveNation(nation);
    EXPECT_TRUE(Nations(*first).empty());
    EXPECT_EQ(nation->GetSide(), second); // it named the other side
}

TEST_F(OrganisationTest, ServicesAndUnitTypes)
{
    EstabNation* nation = Add<EstabNation>();
    EstabService* army = Add<EstabService>("army");
    EstabForce* battalion = Add<EstabForce>("battalion");
    EstabForce* stray = Add<EstabForce>("stray");
    nation->AddService(army);
    army->AddForce(battalion);
    EXPECT_EQ(army->GetNation(), nation);
    EXPECT_EQ(battalion->GetService(), army);
    ASSERT_EQ(army->GetForces().size(), 1u);

    // a unit type that is not in the list: the list is unchanged, its service goes anyway
    EstabService* navy = Add<EstabService>("navy");
    navy->AddForce(stray);
    // Differs from RemoveNation: the stray names the navy, not the army, yet it loses its service.
    // Code that moves a unit type must remove it from the old service first and add it to the new
    // one afterwards.
    army->RemoveForce(stray);
    EXPECT_EQ(army->GetForces().size(), 1u);
    EXPECT_EQ(stray->GetService(), nullptr);

    nation->RemoveService(army);
    EXPECT_TRUE(nation->GetServices().empty());
    EXPECT_EQ(army->GetNation(), nullptr);
    // Counts visits to the battalion only. A service taken out of its nation keeps its own unit
    // types.
    int visited = 0;
    for (auto it = army->GetForceIterator(); !it.AtEnd(); it.Next())
        visited += it.Current().Get() == battalion;
    EXPECT_EQ(visited, 1);
}

// CopyFrom takes over names, figures, ranks and the default icon, but leaves insignia and children
// empty. The copy keeps its own object ID and is appended to the list of the source's owner, so
// copying a nation or service also changes that owner.
TEST_F(OrganisationTest, CopiesJoinTheSameOwnerWithoutPicturesOrChildren)
{
    EstabSide* side = BuildTree(1, 1, 1);
    side->SetBasicsConsumptionRate(CPodFloat(3.0));
    side->SetDefaultEnemyAPerFirepower(40);
    side->SetDefaultEnemyAArmFirepower(7);
    EstabSide* sideCopy = Add<EstabSide>();
    sideCopy->CopyFrom(*side);
    EXPECT_STREQ(sideCopy->GetName(), "Axis");
    EXPECT_EQ(sideCopy->GetLargeInsignia(), nullptr);
    EXPECT_EQ(sideCopy->GetSmallInsignia(), nullptr);
    EXPECT_TRUE(sideCopy->GetNations().empty());
    EXPECT_EQ(sideCopy->GetBasicsConsumptionRate(), CPodFloat(3.0));
    EXPECT_EQ(sideCopy->GetDefaultEnemyAPerFirepower(), 40);
    EXPECT_EQ(sideCopy->GetDefaultEnemyAArmFirepower(), 7);
    EXPECT_NE(sideCopy->GetObjectID(), side->GetObjectID());

    EstabNation* nation = Nations(*side)[0];
    nation->SetNationality("German");
    EstabNation* nationCopy = Add<EstabNation>();
    nationCopy->CopyFrom(*nation);
    EXPECT_STREQ(nationCopy->GetNationality(), "German");
    EXPECT_EQ(nationCopy->GetSide(), side);
    EXPECT_EQ(Nations(*side).back(), nationCopy);
    EXPECT_TRUE(nationCopy->GetServices().empty());
    EXPECT_EQ(nationCopy->GetLargeInsignia(), nullptr);

    EstabService* service = nation->GetServices()[0].Get();
    service->AddRank(EstabRank("General", "Gen"));
    service->AddRank(EstabRank("Colonel", "Col"));
    service->AddRank(EstabRank("Major", "Maj"));
    service->SetDefaultIcon(EstabServiceIcon(ZRColor(0x0000C8u), ZRColor(0x000096u), ZRColor(0x0000E6u),
                                             ZRColor(0xFFFFFFu), kSymbolWhite));
    EstabService* serviceCopy = Add<EstabService>();
    // This rank must be gone after the copy: the expected count is 3, not 4, because CopyFrom
    // replaces the list instead of adding to it.
    serviceCopy->AddRank(EstabRank("old", "o"));
    serviceCopy->CopyFrom(*service);
    EXPECT_EQ(serviceCopy->GetNation(), nation);
    EXPECT_EQ(nation->GetServices().back(), serviceCopy);
    ASSERT_EQ(serviceCopy->GetRankCount(), 3u);
    EXPECT_STREQ(serviceCopy->GetRankFullName(0), "General");
    EXPECT_STREQ(serviceCopy->GetRankShortName(2), "Maj");
    EXPECT_EQ(serviceCopy->GetDefaultIcon().GetBackgroundColor(), ZRColor(0x0000C8u));
    EXPECT_EQ(serviceCopy->GetDefaultIcon().GetSymbolColor(), kSymbolWhite);
    EXPECT_TRUE(serviceCopy->GetForces().empty());
    EXPECT_EQ(serviceCopy->GetSmallInsignia(), nullptr);
}

TEST_F(OrganisationTest, DeletingASideRemovesEverythingBelowIt)
{
    EstabSide* side = BuildTree(2, 3, 2);
    EstabSide* other = BuildTree(1, 1, 1);
    // The first tree has 2 pictures for the side, 2 x 2 for its nations and 6 x 2 for its
    // services, 18 in all. The second has 2 + 2 + 2, and those 6 are what must remain.
    EXPECT_EQ(Count(190), 2 + 4 + 12 + 2 + 2 + 2);
    side->Delete();
    EXPECT_EQ(Count(55), 1);
    EXPECT_EQ(Count(50), 1);
    EXPECT_EQ(Count(54), 1);
    EXPECT_EQ(Count(48), 1);
    EXPECT_EQ(Count(190), 6);
    // the other tree is intact
    ASSERT_EQ(other->GetNations().size(), 1u);
    EstabNation* nation = other->GetNations()[0].Get();
    ASSERT_EQ(nation->GetServices().size(), 1u);
    EXPECT_EQ(nation->GetServices()[0].Get()->GetForces().size(), 1u);
}

TEST_F(OrganisationTest, DeletingANationOrServiceLeavesItsOwner)
{
    EstabSide* side = BuildTree(2, 2, 1);
    EstabNation* first = Nations(*side)[0];
    EstabNation* second = Nations(*side)[1];
    EstabService* service = second->GetServices()[0].Get();
    EstabForce* force = service->GetForces()[0].Get();
    service->AddRank(EstabRank("General", "Gen"));

    // Deleting a service takes it out of its nation's list, empties its ranks and removes its unit
    // types from the database along with it.
    service->Delete();
    EXPECT_EQ(second->GetServices().size(), 1u);
    EXPECT_EQ(service->GetRankCount(), 0u);
    EXPECT_EQ(service->GetDatabase(), nullptr);
    EXPECT_EQ(force->GetDatabase(), nullptr);

    // The tree began with 2 nations, 4 services and 4 unit types. The service deleted above took
    // one unit type with it, and this nation takes 2 services and 2 unit types, which leaves one
    // of each.
    first->Delete();
    EXPECT_EQ(Nations(*side), (std::vector<EstabNation*>{second}));
    EXPECT_EQ(Count(50), 1);
    EXPECT_EQ(Count(54), 1);
    EXPECT_EQ(Count(48), 1);
    // side 2 + second nation 2 + its remaining service 2
    EXPECT_EQ(Count(190), 6);

    force = second->GetServices()[0].Get()->GetForces()[0].Get();
    force->Delete();
    EXPECT_TRUE(second->GetServices()[0].Get()->GetForces().empty());
    EXPECT_EQ(Count(48), 0);
}

TEST_F(OrganisationTest, DeleteLoopsEndOnEntriesThatDoNotLeave)
{
    // a damaged tree: the side lists a nation that names another side, and a
    // nation that is gone from the database
    EstabSide* side = Add<EstabSide>();
    EstabSide* other = Add<EstabSide>();
    EstabNation* foreign = Add<EstabNation>();
    EstabNation* gone = Add<EstabNation>();
    side->AddNation(foreign);
    side->AddNation(gone);
    // The last AddNation decides which side a nation names, so foreign now names other while still
    // standing in both lists.
    other->AddNation(foreign);
    // Holds a reference across Remove, so the object outlives its place in the database and the
    // side's list still has an entry for it.
    CPtr<EstabNation> keep(gone);
    m_database.Remove(gone);

    // Neither entry can be relied on to drop out of this side's list when deleted: one names
    // another side, the other has already left the database. A loop that waited for the list to
    // shrink by itself would not end here.
    side->Delete();
    EXPECT_EQ(Count(55), 1);
    EXPECT_EQ(foreign->GetDatabase(), nullptr); // deleted through the side's list
    // Deleting foreign took it off the list of the side it named, although the deletion started
    // from the other one.
    EXPECT_TRUE(other->GetNations().empty());
}

// RefersTo looks at the record's own two slots and does not go down the tree: a nation's picture
// is not the side's, and a side's is not the service's. BuildTree uses a separate picture for each
// slot, so no match can come from sharing.
TEST_F(OrganisationTest, RefersToItsOwnInsigniaOnly)
{
    EstabSide* side = BuildTree(1, 1, 0);
    EstabNation* nation = Nations(*side)[0];
    ZRImage* sidePicture = side->GetLargeInsignia();
    ZRImage* nationPicture = nation->GetSmallInsignia();
    EXPECT_TRUE(side->RefersTo(sidePicture));
    EXPECT_TRUE(side->RefersTo(side->GetSmallInsignia()));
    EXPECT_FALSE(side->RefersTo(nationPicture));
    EXPECT_TRUE(nation->RefersTo(nationPicture));
    EstabService* service = nation->GetServices()[0].Get();
    EXPECT_TRUE(service->RefersTo(service->GetLargeInsignia()));
    EXPECT_FALSE(service->RefersTo(sidePicture));
    EstabForce* force = Add<EstabForce>();
    EXPECT_FALSE(force->RefersTo(sidePicture));
}

TEST_F(OrganisationTest, RemoveUnusedImagesCountsWhatNoRecordUses)
{
    // One side, one nation and two services with two pictures each make 8, all in use. The three
    // added later are linked to nothing, so the call returns 3 and the 8 stay.
    BuildTree(1, 2, 0);
    EXPECT_EQ(RemoveUnusedImages(m_database), 0);
    EXPECT_EQ(Count(190), 8);
    Picture();
    Picture();
    Picture();
    EXPECT_EQ(RemoveUnusedImages(m_database), 3);
    EXPECT_EQ(Count(190), 8);
}

TEST_F(OrganisationTest, SharedPictureSurvivesDeletingOneUser)
{
    ZRImage* shared = Picture();
    EstabSide* axis = Add<EstabSide>("Axis");
    EstabSide* allies = Add<EstabSide>("Allies");
    axis->SetLargeInsignia(shared);
    allies->SetSmallInsignia(shared);
    // Keeps the object alive to the end of the test, but not its place in the database: the last
    // count is 0 while this reference still exists. What saves the picture from the first deletion
    // is its use by the other side.
    CPtr<ZRImage> held(shared);

    axis->Delete();
    EXPECT_EQ(Count(190), 1);
    EXPECT_EQ(allies->GetSmallInsignia(), shared);
    EXPECT_EQ(RemoveUnusedImages(m_database), 0);

    // a picture shared by one record's two slots goes with that record
    allies->SetLargeInsignia(shared);
    allies->Delete();
    EXPECT_EQ(Count(190), 0);
}

TEST_F(OrganisationTest, RanksPastTheEndGiveTheLast)
{
    EstabService* service = Add<EstabService>();
    EXPECT_STREQ(service->GetRankFullName(0), "");
    // Eleven ranks have the indexes 0 to 10. Any higher index is held at 10, so 11 and 200 both
    // give "full10"; with no ranks at all there is no last one to fall back on, yet the call above
    // still returns a text.
    for (int i = 0; i < 11; ++i)
        service->AddRank(EstabRank(("full" + std::to_string(i)).c_str(), ("s" + std::to_string(i)).c_str()));
    EXPECT_STREQ(service->GetRankFullName(10), "full10");
    EXPECT_STREQ(service->GetRankFullName(11), "full10");
    EXPECT_STREQ(service->GetRankFullName(200), "full10");
    EXPECT_STREQ(service->GetRankShortName(0), "s0");
    service->ClearRanks();
    EXPECT_EQ(service->GetRankCount(), 0u);
}

TEST_F(OrganisationTest, SideStoredFormHandChecked)
{
    EstabSide* side = Add<EstabSide>("Axis");
    EstabNation* a = Add<EstabNation>();
    EstabNation* b = Add<EstabNation>();
    ZRImage* picture = Picture();
    side->AddNation(a);
    side->AddNation(b);
    side->SetLargeInsignia(picture);
    side->SetDefaultEnemyAPerFirepower(-3);
    side->SetDefaultEnemyAArmFirepower(9);

    Bytes expected;
    Text(expected, "Axis");
    Text(expected, "");
    // A list is stored as its length followed by a class number and object ID for each entry, in
    // list order.
    Word(expected, 2);
    Word(expected, 50);
    Word(expected, a->GetObjectID());
    Word(expected, 50);
    Word(expected, b->GetObjectID());
    Word(expected, 190);
    Word(expected, picture->GetObjectID());
    // An empty reference is a single zero word with no object ID after it, so the two insignia
    // slots take three words here, not four.
    Word(expected, 0);
    // The rate was not set above, so this is the value a new side starts with: 0x2800 is 10240,
    // and 10240 / 4096 = 2.5.
    expected.insert(expected.end(), {0x00, 0x28, 0, 0}); // 2.5
    Word(expected, -3);
    Word(expected, 9);
    EXPECT_EQ(podtest::StoreBytes(*side, 139, &m_database), expected);
    EXPECT_EQ(podtest::StoreBytes(*side, 120, &m_database), expected);

    // The reading record is not in the database itself; the class numbers and IDs in the bytes are
    // looked up in the one passed in, which is why the very same nation and picture objects come
    // back.
    EstabSide read;
    EXPECT_EQ(podtest::LoadBytes(read, expected, 139, &m_database), 0u);
    EXPECT_EQ(Nations(read), (std::vector<EstabNation*>{a, b}));
    EXPECT_EQ(read.GetLargeInsignia(), picture);
    EXPECT_EQ(read.GetSmallInsignia(), nullptr);
    EXPECT_EQ(read.GetBasicsConsumptionRate(), CPodFloat(2.5));
    EXPECT_EQ(read.GetDefaultEnemyAPerFirepower(), -3);
}

TEST_F(OrganisationTest, NationAndServiceStoredFormsHandChecked)
{
    EstabSide* side = Add<EstabSide>();
    EstabNation* nation = Add<EstabNation>("N");
    EstabService* service = Add<EstabService>("S");
    side->AddNation(nation);
    nation->SetNationality("de");
    nation->AddService(service);
    service->AddRank(EstabRank("General", "Gen"));
    service->SetDefaultIcon(EstabServiceIcon(ZRColor(0x0000C8u), ZRColor(0x000096u), ZRColor(0x0000E6u),
                                             ZRColor(0xFFFFFFu), kSymbolWhite));

    Bytes nationBytes;
    Text(nationBytes, "N");
    Text(nationBytes, "");
    Text(nationBytes, "de");
    // The owner is stored as a reference as well, ahead of the children, so both ends of a link
    // are in the data.
    Word(nationBytes, 55);
    Word(nationBytes, side->GetObjectID());
    Word(nationBytes, 1);
    Word(nationBytes, 54);
    Word(nationBytes, service->GetObjectID());
    Word(nationBytes, 0);
    Word(nationBytes, 0);
    EXPECT_EQ(podtest::StoreBytes(*nation, 139, &m_database), nationBytes);

    Bytes serviceBytes;
    Text(serviceBytes, "S");
    Text(serviceBytes, "");
    Word(serviceBytes, 50);
    Word(serviceBytes, nation->GetObjectID());
    Word(serviceBytes, 0); // no unit types
    Word(serviceBytes, 0);
    Word(serviceBytes, 0);
    Word(serviceBytes, 1);
    Text(serviceBytes, "General");
    Text(serviceBytes, "Gen");
    // Taken before the icon is appended, because the icon is the only part of a service that
    // version 138 lacks.
    const Bytes at138 = serviceBytes;
    // Four colours of three 16-bit channels and one symbol byte make 25 bytes. An 8-bit channel is
    // widened by repeating it: 200 x 257 = 51400 = 0xC8C8, with red first.
    serviceBytes.insert(serviceBytes.end(), {0xC8, 0xC8, 0, 0, 0, 0,  // background
                                             0x96, 0x96, 0, 0, 0, 0,  // dark
                                             0xE6, 0xE6, 0, 0, 0, 0,  // light
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // designation
                                             1});
    EXPECT_EQ(podtest::StoreBytes(*service, 139, &m_database), serviceBytes);
    // older files end after the ranks
    EXPECT_EQ(podtest::StoreBytes(*service, 138, &m_database), at138);

    EstabService read;
    // Puts ranks into the record beforehand to show that loading replaces them: one is expected
    // afterwards, not six.
    for (int i = 0; i < 5; ++i)
        read.AddRank(EstabRank("x", "y"));
    EXPECT_EQ(podtest::LoadBytes(read, serviceBytes, 139, &m_database), 0u);
    EXPECT_EQ(read.GetNation(), nation);
    ASSERT_EQ(read.GetRankCount(), 1u);
    EXPECT_STREQ(read.GetRankShortName(0), "Gen");
    EXPECT_EQ(read.GetDefaultIcon().GetBackgroundDarkColor(), ZRColor(0x000096u));
    EXPECT_EQ(read.GetDefaultIcon().GetSymbolColor(), kSymbolWhite);

    // a 139 record that ends before the icon is corrupt
    Bytes cut = serviceBytes;
    // Leaves 20 of the 25 icon bytes, so the data runs out inside the fourth colour. The load must
    // throw rather than accept a half-read icon.
    cut.resize(cut.size() - 5);
    EstabService broken;
    EXPECT_THROW(podtest::LoadBytes(broken, cut, 139, &m_database), CPodBadDataException);
}

TEST_F(OrganisationTest, OldServiceTakesItsIconFromItsFirstUnitType)
{
    EstabNation* nation = Add<EstabNation>();
    EstabService* service = Add<EstabService>("S");
    nation->AddService(service);
    EstabForce* first = Add<EstabForce>();
    EstabForce* second = Add<EstabForce>();
    // EstabForceIcon takes the light background before the dark one, while EstabServiceIcon takes
    // dark before light. The 230 passed second here must come out as the light colour 0xE6, and
    // the 150 passed third as the dark colour 0x96.
    first->SetIcon(EstabForceIcon(ZRColor(200 * 257, 0, 0), ZRColor(230 * 257, 0, 0), ZRColor(150 * 257, 0, 0),
                                  ZRColor(0xFFFFFFu), 7, kSymbolWhite, 22, 14, false));
    service->AddForce(first);
    service->AddForce(second);
    // Version 138 has no place for the service's icon, so the load below must get it through the
    // reference to the first unit type. The database passed to LoadBytes is needed for that.
    const Bytes at138 = podtest::StoreBytes(*service, 138, &m_database);

    EstabService read;
    EXPECT_EQ(podtest::LoadBytes(read, at138, 138, &m_database), 0u);
    const EstabServiceIcon& icon = read.GetDefaultIcon();
    EXPECT_EQ(icon.GetBackgroundColor(), ZRColor(0x0000C8u));
    EXPECT_EQ(icon.GetBackgroundDarkColor(), ZRColor(0x000096u));
    EXPECT_EQ(icon.GetBackgroundLightColor(), ZRColor(0x0000E6u));
    EXPECT_EQ(icon.GetDesignationColor(), ZRColor(0xFFFFFFu));
    EXPECT_EQ(icon.GetSymbolColor(), kSymbolWhite);
    // Storing the loaded record at 139 shows that the borrowed icon has become the service's own:
    // the last 25 bytes are the icon.
    const Bytes at139 = podtest::StoreBytes(read, 139, &m_database);
    EXPECT_EQ(Bytes(at139.end() - 25, at139.end()),
              (Bytes{0xC8, 0xC8, 0, 0, 0, 0, 0x96, 0x96, 0, 0, 0, 0, 0xE6, 0xE6, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                     0xFF, 0xFF, 1}));

    // without unit types the icon stays black
    EstabService lonely;
    lonely.SetName("L");
    EstabService readLonely;
    podtest::LoadBytes(readLonely, podtest::StoreBytes(lonely, 138), 138);
    EXPECT_EQ(readLonely.GetDefaultIcon().GetBackgroundColor(), ZRColor());
    EXPECT_EQ(readLonely.GetDefaultIcon().GetDesignationColor(), ZRColor());
    EXPECT_EQ(readLonely.GetDefaultIcon().GetSymbolColor(), kSymbolBlack);
}

TEST_F(OrganisationTest, TreeSavedAt139AndReadBack)
{
    TempFolder folder;
    const std::string path = folder.File("estab.pod");
    int32_t sideId = 0;
    {
        CPodDatabase database;
        EstabSide* side = Add<EstabSide>(database, "Axis");
        side->SetDescription("");
        ZRImage* flag = Add<ZRImage>(database);
        side->SetLargeInsignia(flag);
        for (const char* name : {"first", "second"}) {
            EstabNation* nation = Add<EstabNation>(database, name);
            side->AddNation(nation);
            // The side and both nations share one picture. After loading they must still point to
            // one object and not to separate copies, which the pointer comparison in the last loop
            // checks.
            nation->SetSmallInsignia(flag);
            EstabService* service = Add<EstabService>(database, "army");
            nation->AddService(service);
            service->AddRank(EstabRank("General", "Gen"));
        }
        sideId = side->GetObjectID();
        ASSERT_TRUE(database.Create(path.c_str(), 139, 128));
    }
    CPodDatabase database;
    ASSERT_TRUE(database.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(database.GetDataVersion(), 139);
    auto* side = dynamic_cast<EstabSide*>(database.GetObject(55, sideId));
    ASSERT_NE(side, nullptr);
    EXPECT_STREQ(side->GetName(), "Axis");
    const std::vector<EstabNation*> nations = Nations(*side);
    ASSERT_EQ(nations.size(), 2u);
    EXPECT_STREQ(nations[0]->GetName(), "first");
    EXPECT_STREQ(nations[1]->GetName(), "second");
    for (EstabNation* nation : nations) {
        EXPECT_EQ(nation->GetSide(), side);
        EXPECT_EQ(nation->GetSmallInsignia(), side->GetLargeInsignia());
        ASSERT_EQ(nation->GetServices().size(), 1u);
        EstabService* service = nation->GetServices()[0].Get();
        EXPECT_EQ(service->GetNation(), nation);
        EXPECT_STREQ(service->GetRankFullName(0), "General");
    }
    // References read from the file count as use, so the shared picture is not taken for an unused
    // one.
    EXPECT_EQ(RemoveUnusedImages(database), 0);
}

TEST_F(OrganisationTest, SettersMarkChanged)
{
    EstabSide* side = Add<EstabSide>();
    EstabNation* nation = Add<EstabNation>();
    EstabService* service = Add<EstabService>();
    // Runs the setters common to all records through the base class. The counter is read again
    // before each call, so one setter's change cannot hide another that fails to count.
    for (Estab* record : std::vector<Estab*>{side, nation, service}) {
        int32_t counter = record->GetChangeCounter();
        record->SetName("n");
        EXPECT_NE(record->GetChangeCounter(), counter);
        counter = record->GetChangeCounter();
        record->SetDescription("d");
        EXPECT_NE(record->GetChangeCounter(), counter);
    }
    int32_t counter = side->GetChangeCounter();
    side->AddNation(nation);
    EXPECT_NE(side->GetChangeCounter(), counter);
    // Read only after AddNation, which also sets the nation's side, so that a change made there is
    // not mistaken for the effect of AddService.
    counter = nation->GetChangeCounter();
    nation->AddService(service);
    EXPECT_NE(nation->GetChangeCounter(), counter);
    counter = service->GetChangeCounter();
    service->AddRank(EstabRank("a", "b"));
    EXPECT_NE(service->GetChangeCounter(), counter);
    counter = side->GetChangeCounter();
    side->SetBasicsConsumptionRate(CPodFloat(1));
    EXPECT_NE(side->GetChangeCounter(), counter);
}

} // namespace
