/*
 * Checks how ammunition and weapon records are written to XML and read back through EstabContext,
 * including the failures that reach the log. The helpers put records straight into a context or
 * join strings into XML text; a test then exports, imports or does both, and looks at the stored
 * records, the log and the counts. Importing an id the context already holds changes that record
 * in place, so several tests keep a pointer from before the import and read the result through it.
 * Bitmaps travel beside the text in an EstabImageMap keyed by file id, so a picture resolves on
 * import when the map holds its number.
 */
#include "EstabXMLTestSupport.h"

#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLExceptions.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabRadio.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRImage.h"

namespace {

// Builds a float from its fixed-point form, where 4096 stands for 1.0: raw 6144 is 1.5 and raw 1
// is about 0.000244. Raw values let a test name an exact stored number, with no decimal conversion
// in between.
CPodFloat WeaponsRaw(int32_t raw) { return CPodFloat::FromRaw(raw); }

// Gives null when the object found is not a T, because of the dynamic_cast, and also when the
// lookup itself gives null. Tests therefore check the result against null before using a record
// that may not have been imported.
template <class T>
T* WeaponsObjectOf(EstabContext& context, int32_t id)
{
    return dynamic_cast<T*>(context.GetObject(T::StaticClassNumber(), id));
}

CPtr<EstabAmmo> AddAmmo(EstabContext& context, int32_t id, const char* name, int qty, int32_t weightRaw)
{
    CPtr<EstabAmmo> ammo = new EstabAmmo();
    // The id is set before Add, so the context receives the record already carrying the number
    // that tests and XML references use for it.
    ammo->SetObjectID(id);
    context.Add(ammo.Get());
    ammo->SetName(name);
    ammo->SetDescription("Rounds of it");
    ammo->SetMinOrderQty(qty);
    ammo->SetMinOrderWeight(WeaponsRaw(weightRaw));
    return ammo;
}

CPtr<ZRImage> AddImage(EstabContext& context, int32_t id, int32_t fileId)
{
    platform::Image bitmap(3, 2);
    bitmap.SetColor(1, 1, platform::RGB(255, 0, 0));
    // The leading :: picks the four-argument AddImage declared outside this namespace. The
    // overload here only supplies a small bitmap with one red pixel, for tests that do not care
    // what the picture shows.
    return ::AddImage(context, id, fileId, bitmap);
}

CPtr<EstabWeapon> AddWeapon(EstabContext& context, int32_t id, const char* name)
{
    CPtr<EstabWeapon> weapon = new EstabWeapon();
    weapon->SetObjectID(id);
    context.Add(weapon.Get());
    weapon->SetName(name);
    weapon->SetDescription("");
    return weapon;
}

// A performance with every field set from the seed, `items` range entries long.
void FillPerformance(EstabWeapon& weapon, int f, EstabAmmo* ammo, int seed, int items)
{
    // The values depend on the seed so that two performances mixed up by an import would differ.
    // Seed 3 gives load 30, minimum range 3, burst radius 8 and ranges 103, 203, 303 and so on.
    // Entries from `items` upwards are not touched, so a call on a used performance leaves its old
    // tail in place.
    weapon.SetAmmo(f, ammo);
    weapon.SetLoad(f, 10 * seed);
    weapon.SetMinRange(f, seed);
    for (int r = 0; r < 3; ++r)
        weapon.SetRateOfFire(f, r, WeaponsRaw(4096 * (r + 1) + seed));
    weapon.SetBurstRadius(f, 5 + seed);
    weapon.SetShellWeight(f, WeaponsRaw(3 * 4096 + seed));
    for (int i = 0; i < items; ++i) {
        weapon.SetRange(f, i, 100 * (i + 1) + seed);
        weapon.SetAccuracy(f, i, WeaponsRaw(4096 - 300 * i));
        weapon.SetArmourPenetration(f, i, WeaponsRaw(seed * 7 + i));
    }
}

// Compares two weapons that may live in different contexts, so linked records are matched by
// number and not by pointer. An ASSERT that fails in here returns from this helper alone: the
// calling test is marked as failed but carries on with its next line.
void ExpectSameWeapon(EstabWeapon& a, EstabWeapon& b)
{
    EXPECT_STREQ(a.GetName(), b.GetName());
    EXPECT_STREQ(a.GetDescription(), b.GetDescription());
    // Both must have a picture or both must lack one. Stopping here on a mismatch is what allows
    // the next lines to test a alone and still dereference b.
    ASSERT_EQ(a.GetPicture() == nullptr, b.GetPicture() == nullptr);
    if (a.GetPicture()) {
        EXPECT_EQ(a.GetPicture()->GetFileId(), b.GetPicture()->GetFileId());
    }
    EXPECT_STREQ(a.GetPictureFilename(), b.GetPictureFilename());
    EXPECT_EQ(a.GetSize().GetWidth(), b.GetSize().GetWidth());
    EXPECT_EQ(a.GetSize().GetHeight(), b.GetSize().GetHeight());
    EXPECT_EQ(a.GetSize().GetLength(), b.GetSize().GetLength());
    EXPECT_EQ(a.GetSize().GetWeight(), b.GetSize().GetWeight());
    EXPECT_EQ(a.GetCrew(), b.GetCrew());
    EXPECT_EQ(a.GetReliability(), b.GetReliability());
    // The sizes must agree before the loop, which uses a's size as the bound for indexing b as
    // well.
    ASSERT_EQ(a.GetSubEquipment().size(), b.GetSubEquipment().size());
    for (std::size_t i = 0; i < a.GetSubEquipment().size(); ++i) {
        EXPECT_EQ(a.GetSubEquipment()[i].GetEquipment()->GetObjectID(),
                  b.GetSubEquipment()[i].GetEquipment()->GetObjectID());
        EXPECT_EQ(a.GetSubEquipment()[i].GetQuantity(), b.GetSubEquipment()[i].GetQuantity());
    }
    EXPECT_EQ(a.GetType(), b.GetType());
    EXPECT_EQ(a.IsSingleShot(), b.IsSingleShot());
    EXPECT_EQ(a.GetPrimaryRole(), b.GetPrimaryRole());
    EXPECT_EQ(a.GetCalibre(), b.GetCalibre());
    EXPECT_EQ(a.GetMuzzleVelocity(), b.GetMuzzleVelocity());
    EXPECT_EQ(a.MustDeployToFire(), b.MustDeployToFire());
    for (int f = 0; f < EstabWeapon::kFireTypes; ++f) {
        const EstabWeaponPerformance& p = a.GetPerformance(f);
        const EstabWeaponPerformance& q = b.GetPerformance(f);
        // As with the picture, this makes the null check on p good for q too. The fire type is
        // streamed into the message because the loop would otherwise not show which performance
        // differed.
        ASSERT_EQ(p.ammo.Get() == nullptr, q.ammo.Get() == nullptr) << f;
        if (p.ammo.Get()) {
            EXPECT_EQ(p.ammo.Get()->GetObjectID(), q.ammo.Get()->GetObjectID());
        }
        EXPECT_EQ(p.load, q.load) << f;
        EXPECT_EQ(p.minRange, q.minRange) << f;
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(p.rof[r], q.rof[r]) << f;
        EXPECT_EQ(p.burstRadius, q.burstRadius) << f;
        EXPECT_EQ(p.shellWeight, q.shellWeight) << f;
        // Runs over the whole table and not just the used entries, so values left behind after the
        // last real range count as a difference.
        for (int i = 0; i < EstabWeaponPerformance::kRangeItems; ++i) {
            EXPECT_EQ(p.rangeTable[i].range, q.rangeTable[i].range) << f << " " << i;
            EXPECT_EQ(p.rangeTable[i].accuracy, q.rangeTable[i].accuracy) << f << " " << i;
            EXPECT_EQ(p.rangeTable[i].armourPenetration, q.rangeTable[i].armourPenetration) << f << " " << i;
        }
    }
}

// The equipment block with a picture of no image and an empty armament list.
const char kBlock[] = "<name>Gun</name><description/><picture/><picture-filename>gun.bmp</picture-filename>"
                      "<size width=\"1.0\" height=\"2.0\" length=\"3.0\" weight=\"4.0\"/><crew>3</crew>"
                      "<reliability>0.9</reliability>";
// Valid text for the fields that follow the armaments. WeaponFieldErrors searches for the exact
// text <type>gun</type> to swap in a bad value, so a change of spelling or spacing here has to be
// made there too.
const char kWeaponFields[] = "<type>gun</type><single-shot>no</single-shot><primary-role>anti-armour</primary-role>"
                             "<calibre>75.0</calibre><muzzle-velocity>600</muzzle-velocity>"
                             "<must-deploy-to-fire>yes</must-deploy-to-fire>";

// Makes one performance element with fixed values apart from the fire type, the ammunition id and
// the range entries. The ammunition name is deliberately unlike any record's: imports that use it
// still succeed, which shows that the object-id decides the match.
std::string Performance(const std::string& fireType, const std::string& ammoId, const std::string& items)
{
    return "<performance fire-type=\"" + fireType + "\"><ammo object-id=\"" + ammoId +
           "\" name=\"whatever\" load=\"40\"/><min-range>10</min-range><rof slow=\"1.0\" normal=\"2.0\" "
           "rapid=\"3.0\"/><burst-radius>5</burst-radius><shell-weight>6.5</shell-weight><range-table>" +
           items + "</range-table></performance>";
}

// Entry i gets range 100 * (i + 1), or 0 when i equals zeroAt. Items(3, 2) yields ranges 100, 200
// and 0, while the default of -1 matches no index and leaves all ranges above zero.
std::string Items(int count, int zeroAt = -1)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<range-item range=\"" + std::to_string(i == zeroAt ? 0 : 100 * (i + 1)) +
                "\" accuracy=\"0.5\" armour-penetration=\"0.25\"/>";
    return text;
}

// Joins the parts in the order the export writes them: common block, armaments, weapon fields,
// performances. With the default armaments argument the element is absent altogether, which is a
// different input from an element with nothing in it.
std::string Weapon(const std::string& id, const std::string& performances, const std::string& armaments = "")
{
    return "<weapon id=\"" + id + "\">" + kBlock + armaments + kWeaponFields + "<performance-list>" + performances +
           "</performance-list></weapon>";
}

} // namespace

// Adds nothing to EstabXMLTest; the separate name groups these tests into a suite of their own for
// test filters and reports.
class EstabXMLWeaponsTest : public EstabXMLTest {};

TEST_F(EstabXMLWeaponsTest, AmmoRoundTrip)
{
    EstabContext source;
    AddAmmo(source, 3, "7.92mm", 1000, 6144);
    // Both values probe an edge. The two-character description is expected to come back empty
    // below, unlike the longer "Rounds of it". Raw -1 is the smallest step below zero: written as
    // -0.000244 it is worth -0.9994 raw, so a reader that cut off the fraction would return 0 and
    // fail the check.
    AddAmmo(source, 5, "75mm HE", 20, -1)->SetDescription("ab");
    ExportOptions options;
    options.ammunition = true;
    std::string text;
    // No image map is passed, as ammunition alone brings no bitmaps with it.
    source.ExportXML(options, text, nullptr);
    EXPECT_NE(text.find("<!--Ammo:-->\t<ammo id=\"3\">\n\t\t<name>7.92mm</name>\n\t\t<description>Rounds of it"
                        "</description>\n\t\t<min-order-qty>1000</min-order-qty>\n\t\t<min-order-weight>1.5"
                        "</min-order-weight>\n\t</ammo>\n"),
              std::string::npos)
        << text;

    EstabContext target;
    EstabImageMap images;
    target.ImportXML(text, images);
    EXPECT_TRUE(LogHas(target, "Importing ammo"));
    EXPECT_TRUE(LogHas(target, "  2 ammo items imported"));
    EstabAmmo* a = WeaponsObjectOf<EstabAmmo>(target, 5);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetName(), "75mm HE");
    EXPECT_STREQ(a->GetDescription(), "");
    EXPECT_EQ(a->GetMinOrderQty(), 20);
    EXPECT_EQ(a->GetMinOrderWeight(), WeaponsRaw(-1));
    EXPECT_EQ(WeaponsObjectOf<EstabAmmo>(target, 3)->GetMinOrderWeight(), WeaponsRaw(6144));
}

TEST_F(EstabXMLWeaponsTest, AmmoRecordsSharingAnIdAndBadValues)
{
    EstabContext context;
    EstabImageMap images;
    const std::string one = "<ammo id=\"7\"><name>A</name><description/><min-order-qty>1</min-order-qty>"
                            "<min-order-weight>1.0</min-order-weight></ammo>";
    const std::string two = "<ammo id=\"7\"><name>B</name><description/><min-order-qty>2</min-order-qty>"
                            "<min-order-weight>2.0</min-order-weight></ammo>";
    const std::string bad = "<ammo id=\"8\"><name>C</name><description/><min-order-qty>9</min-order-qty>"
                            "<min-order-weight>heavy</min-order-weight></ammo>";
    const std::string noId = "<ammo><name>D</name><description/><min-order-qty>1</min-order-qty>"
                             "<min-order-weight>1.0</min-order-weight></ammo>";
    // Four records go in: two share id 7, one has an unreadable weight and one has no id. Three
    // count as imported, since a repeated id is counted each time it is read.
    context.ImportXML(Document(one + two + bad + noId), images);
    // The later record with the same id overwrites the earlier one, so "B" replaces "A" and there
    // is still one object 7.
    EXPECT_STREQ(WeaponsObjectOf<EstabAmmo>(context, 7)->GetName(), "B");
    // A failed record is not rolled back. The quantity comes before the bad weight in the text, so
    // it is already stored, and object 8 is among the three objects counted below.
    EXPECT_EQ(WeaponsObjectOf<EstabAmmo>(context, 8)->GetMinOrderQty(), 9);
    EXPECT_TRUE(LogHas(context, "ERROR: object 8 (ammo): Node 'min-order-weight' is not a valid float"));
    EXPECT_TRUE(LogHas(context, "  3 ammo items imported"));
    EXPECT_TRUE(LogHas(context, "  1 ammo item FAILED to import"));
    // the record without an id is new each time
    EXPECT_EQ(context.CountObjects(PodClassNo::EstabAmmo), 3);
    context.ImportXML(Document(noId), images);
    EXPECT_EQ(context.CountObjects(PodClassNo::EstabAmmo), 4);
}

TEST_F(EstabXMLWeaponsTest, WeaponsRoundTripWithPicturesArmamentsAndPerformances)
{
    EstabContext source;
    CPtr<EstabAmmo> ball = AddAmmo(source, 2, "Ball", 100, 4096);
    CPtr<EstabAmmo> he = AddAmmo(source, 3, "HE", 10, 8192);
    CPtr<ZRImage> picture = AddImage(source, 4, 77);
    CPtr<EstabWeapon> mg = AddWeapon(source, 10, "MG 34");
    mg->SetType(kWeaponSmallArm);
    mg->SetPrimaryRole(kRoleAntiPersonnel);
    FillPerformance(*mg, kFireAntiPersonnel, ball.Get(), 1, 6);
    FillPerformance(*mg, kFireAntiAir, ball.Get(), 2, 3);
    // Byte 0x96 lies outside ASCII, so this name also checks that such a character survives the
    // trip through XML. The space after it ends the hex escape; without it the digits of 40 would
    // be read as part of the same escape.
    CPtr<EstabWeapon> gun = AddWeapon(source, 11, "Pak \x96 40");
    gun->SetDescription("Anti-tank gun");
    gun->SetPicture(picture.Get());
    gun->SetPictureFilename("pak40.bmp");
    // The arguments run length, height, width, weight, while the XML lists width first. Raw 6144,
    // 4096 and 2048 become length 1.5, height 1.0 and width 0.5 in the text checked below.
    gun->SetSize(EstabEquipmentSize(WeaponsRaw(6144), WeaponsRaw(4096), WeaponsRaw(2048), WeaponsRaw(1500 * 4096)));
    gun->SetCrew(6);
    gun->SetReliability(WeaponsRaw(3900));
    gun->SetSingleShot(true);
    gun->SetMustDeployToFire(true);
    gun->SetCalibre(WeaponsRaw(75 * 4096));
    gun->SetMuzzleVelocity(790);
    gun->SetSubEquipment(mg.Get(), 2);
    FillPerformance(*gun, kFireAntiArmour, he.Get(), 3, 4);
    FillPerformance(*gun, kFireBombard, he.Get(), 4, 1);

    ExportOptions options;
    options.ammunition = true;
    options.weapons = true;
    std::string text;
    EstabImageMap images;
    source.ExportXML(options, text, &images);
    ASSERT_EQ(images.size(), 1u);
    // The map key and the picture number in the weapon are the image's file id, 77, and not its
    // object id, 4. Import has to go from 77 back to object 4, which is checked after the round
    // trip.
    EXPECT_EQ(images.begin()->first, 77);
    EXPECT_NE(text.find("<picture id=\"77\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<armament equipment-object-id=\"10\" equipment-name=\"MG 34\" qty=\"2\"/>"),
              std::string::npos)
        << text;
    // These rates come from the machine gun's first performance, filled with seed 1: raw 4097 /
    // 4096 is 1.000244, and the other two are 8193 and 12289. Six decimals are enough to find the
    // same raw value again when reading.
    EXPECT_NE(text.find("<rof slow=\"1.000244\" normal=\"2.000244\" rapid=\"3.000244\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<size width=\"0.5\" height=\"1.0\" length=\"1.5\" weight=\"1500.0\"/>"), std::string::npos)
        << text;

    EstabContext target;
    target.ImportXML(text, images);
    EXPECT_FALSE(target.HasImportFailures()) << ::testing::PrintToString(target.GetLog());
    EXPECT_TRUE(LogHas(target, "  2 weapons imported"));
    EXPECT_TRUE(LogHas(target, "  1 image imported"));
    for (int id : {10, 11}) {
        EstabWeapon* b = WeaponsObjectOf<EstabWeapon>(target, id);
        ASSERT_NE(b, nullptr);
        ExpectSameWeapon(*WeaponsObjectOf<EstabWeapon>(source, id), *b);
    }
    EXPECT_EQ(WeaponsObjectOf<EstabWeapon>(target, 11)->GetPicture()->GetObjectID(), 4);

    // a second import changes nothing and makes nothing new
    target.ImportXML(text, images);
    // The five are two ammunition records, one image and two weapons. Counting by the base class
    // takes in all of them, so a duplicate of any kind would show.
    EXPECT_EQ(target.CountObjects(PodClassNo::CPodPersistent), 5);
    ExpectSameWeapon(*WeaponsObjectOf<EstabWeapon>(source, 11), *WeaponsObjectOf<EstabWeapon>(target, 11));
}

TEST_F(EstabXMLWeaponsTest, MissingPerformancesAreEmptied)
{
    EstabContext context;
    CPtr<EstabAmmo> ball = AddAmmo(context, 2, "Ball", 1, 1);
    CPtr<EstabWeapon> weapon = AddWeapon(context, 5, "Old");
    // Fills all fire types with non-zero values first, as otherwise an import that left them alone
    // could not be told from one that cleared them.
    for (int f = 0; f < EstabWeapon::kFireTypes; ++f)
        FillPerformance(*weapon, f, ball.Get(), f + 1, 2);
    EstabImageMap images;
    context.ImportXML(Document(Weapon("5", Performance("aper", "2", Items(2)))), images);
    EXPECT_EQ(context.GetCounts(kXMLKindWeapon).imported, 1);
    for (int f = 0; f < EstabWeapon::kFireTypes; ++f) {
        const EstabWeaponPerformance& p = weapon->GetPerformance(f);
        // The one fire type named in the XML takes its values from there: load 40 in place of the
        // seeded load, and 200 as the second range.
        if (f == kFireAntiPersonnel) {
            EXPECT_EQ(p.ammo.Get(), ball.Get());
            EXPECT_EQ(p.load, 40);
            EXPECT_EQ(p.rangeTable[1].range, 200);
            continue;
        }
        EXPECT_EQ(p.ammo.Get(), nullptr) << f;
        EXPECT_EQ(p.load, 0) << f;
        EXPECT_EQ(p.minRange, 0) << f;
        EXPECT_EQ(p.rangeTable[0].range, 0) << f;
        // the other values stay
        EXPECT_EQ(p.burstRadius, 5 + f + 1) << f;
    }
}

TEST_F(EstabXMLWeaponsTest, RangeTables)
{
    struct Case {
        std::string items;
        std::string error;
    };
    const Case cases[] = {
        {Items(6), ""},
        {Items(7), "Too many entries in the range-table!"},
        {Items(3, 2), "Entry in range table found with 0 range!"},
        {Items(1, 0), "Entry in range table found with 0 range!"},
        {"", "Range table has no entries at all!"},
    };
    // Each case gets a new context, because an import changes the weapon even when it fails and
    // its log entries would otherwise carry over to the next case.
    for (const Case& c : cases) {
        EstabContext context;
        CPtr<EstabAmmo> ball = AddAmmo(context, 2, "Ball", 1, 1);
        CPtr<EstabWeapon> weapon = AddWeapon(context, 5, "Rifle");
        // Seed 9 gives load 90 and a first range of 109. The XML would bring 40 and 100, so the
        // checks after a failed import can tell old values from new ones.
        FillPerformance(*weapon, kFireAntiArmour, ball.Get(), 9, 5);
        EstabImageMap images;
        context.ImportXML(Document(Weapon("5", Performance("aarm", "2", c.items))), images);
        if (c.error.empty()) {
            EXPECT_FALSE(context.HasImportFailures()) << c.items;
            EXPECT_EQ(weapon->GetPerformance(kFireAntiArmour).rangeTable[5].range, 600);
            continue;
        }
        // The message says 'Gun' and not 'Rifle' because the new name has already been stored when
        // the range table is read.
        EXPECT_TRUE(LogHas(context, "ERROR: object 5 (weapon): Error in range table for weapon 'Gun', fire-type "
                                    "'aarm': " + c.error))
            << ::testing::PrintToString(context.GetLog());
        // no performance changed, while the fields before them did
        EXPECT_EQ(weapon->GetPerformance(kFireAntiArmour).rangeTable[0].range, 109);
        EXPECT_EQ(weapon->GetPerformance(kFireAntiArmour).load, 90);
        EXPECT_STREQ(weapon->GetName(), "Gun");
        EXPECT_EQ(weapon->GetCalibre(), CPodFloat(75));
    }
}

TEST_F(EstabXMLWeaponsTest, ShorterTableReplacesALongerOneWhole)
{
    EstabContext context;
    CPtr<EstabAmmo> ball = AddAmmo(context, 2, "Ball", 1, 1);
    CPtr<EstabWeapon> weapon = AddWeapon(context, 5, "Rifle");
    // Five entries are in place, with ranges from 109 to 509, before a table of three arrives.
    // Without clearing, 409 and 509 would stay behind the new 300 and the maximum range would be
    // wrong.
    FillPerformance(*weapon, kFireAntiArmour, ball.Get(), 9, 5);
    EstabImageMap images;
    context.ImportXML(Document(Weapon("5", Performance("aarm", "2", Items(3)))), images);
    const EstabWeaponPerformance& p = weapon->GetPerformance(kFireAntiArmour);
    EXPECT_EQ(p.rangeTable[2].range, 300);
    for (int i = 3; i < EstabWeaponPerformance::kRangeItems; ++i) {
        EXPECT_EQ(p.rangeTable[i].range, 0) << i;
        EXPECT_EQ(p.rangeTable[i].armourPenetration, CPodFloat()) << i;
    }
    EXPECT_EQ(weapon->GetMaxRange(kFireAntiArmour), 300);
}

TEST_F(EstabXMLWeaponsTest, ArmamentsAndReferences)
{
    EstabContext context;
    CPtr<EstabAmmo> ball = AddAmmo(context, 2, "Ball", 1, 1);
    CPtr<ZRImage> picture = AddImage(context, 3, 50);
    CPtr<EstabWeapon> weapon = AddWeapon(context, 5, "Rifle");
    // The weapon starts with a picture and an armament so that the import below has something to
    // remove; an empty result on a bare weapon would prove nothing.
    weapon->SetPicture(picture.Get());
    CPtr<EstabWeapon> bayonet = AddWeapon(context, 6, "Bayonet");
    weapon->SetSubEquipment(bayonet.Get(), 1);
    EstabImageMap images;
    // no "armaments" child: an empty list; a picture without "id": no picture
    context.ImportXML(Document(Weapon("5", "")), images);
    EXPECT_FALSE(context.HasImportFailures()) << ::testing::PrintToString(context.GetLog());
    EXPECT_TRUE(weapon->GetSubEquipment().empty());
    EXPECT_EQ(weapon->GetPicture(), nullptr);

    // a forward reference fails the first time and reads once the record exists
    const std::string forward =
        Weapon("20", "", "<armaments><armament equipment-object-id=\"21\" equipment-name=\"x\" qty=\"3\"/></armaments>") +
        Weapon("21", "");
    // Record 20 comes before the record 21 that it mounts. In a new context 21 is still unknown
    // when 20 is read, yet 21 itself is created later in the same import, so the identical text
    // succeeds the second time.
    EstabContext fresh;
    fresh.ImportXML(Document(forward), images);
    EXPECT_TRUE(LogHas(fresh, "ERROR: object 20 (weapon): Unable to locate the EstabWeapon with object ID 21.  No "
                              "object exists at all with that ID."));
    // Drops the failure counted in the first import, so that HasImportFailures speaks for the
    // second one.
    fresh.ClearCounts();
    fresh.ImportXML(Document(forward), images);
    EXPECT_FALSE(fresh.HasImportFailures());
    EXPECT_EQ(WeaponsObjectOf<EstabWeapon>(fresh, 20)->GetSubEquipmentQuantity(WeaponsObjectOf<EstabWeapon>(fresh, 21)), 3);

    // performance ammunition of the wrong kind leaves the performances alone
    fresh.ClearCounts();
    // Id 20 exists but belongs to a weapon. The message differs from the one for an unknown id: it
    // names the class that already holds the number.
    fresh.ImportXML(Document(Weapon("21", Performance("smoke", "20", Items(1)))), images);
    EXPECT_TRUE(LogHas(fresh, "ERROR: object 21 (weapon): Unable to locate the EstabAmmo with object ID 20.  A "
                              "EstabWeapon already exists with that object ID"));

    // an armament naming a record that is no equipment names the weapon it wanted
    context.ImportXML(Document(Weapon("5", "", "<armaments><armament equipment-object-id=\"2\" qty=\"1\"/></armaments>")),
                      images);
    EXPECT_TRUE(LogHas(context, "ERROR: object 5 (weapon): Unable to locate the EstabWeapon with object ID 2.  A "
                                "EstabAmmo already exists with that object ID"))
        << ::testing::PrintToString(context.GetLog());
    // while any equipment mounts, as the model allows: a radio carried by a weapon
    CPtr<EstabRadio> radio = new EstabRadio();
    radio->SetObjectID(7);
    context.Add(radio.Get());
    context.ClearCounts();
    context.ImportXML(Document(Weapon("5", "", "<armaments><armament equipment-object-id=\"7\" qty=\"2\"/></armaments>")),
                      images);
    EXPECT_FALSE(context.HasImportFailures()) << ::testing::PrintToString(context.GetLog());
    EXPECT_EQ(weapon->GetSubEquipmentQuantity(radio.Get()), 2);

    // a weapon mounted on itself is refused, not walked for ever
    fresh.ClearCounts();
    fresh.ImportXML(Document(Weapon("21", "", "<armaments><armament equipment-object-id=\"21\" qty=\"1\"/></armaments>")),
                    images);
    EXPECT_EQ(fresh.GetCounts(kXMLKindWeapon).failed, 1);
}

TEST_F(EstabXMLWeaponsTest, PicturesFollowTheImagesThatArrived)
{
    EstabContext context;
    EstabImageMap images;
    platform::Image bitmap(2, 2);
    // The map offers bitmaps for file ids 5 and 40, while the document declares images for 5 and
    // 6. This covers a matching pair, an element without a bitmap and a bitmap without an element.
    images[5].bitmap = bitmap;
    images[40].bitmap = bitmap;
    std::string dropped = Weapon("12", "");
    // The 10 is the length of <picture/>. If that text were not found, replace would be given npos
    // and throw std::out_of_range, so the test would fail loudly and not run on unchanged XML.
    dropped.replace(dropped.find("<picture/>"), 10, "<picture id=\"6\"/>");
    std::string added = Weapon("13", "");
    added.replace(added.find("<picture/>"), 10, "<picture id=\"40\"/>");
    std::string kept = Weapon("14", "");
    kept.replace(kept.find("<picture/>"), 10, "<picture id=\"5\"/>");
    context.ImportXML(Document("<image id=\"10\" file-id=\"5\"/><image id=\"11\" file-id=\"6\"/>" + dropped +
                               added + kept),
                      images);
    // the element whose file is missing is gone, so its number is unknown
    EXPECT_TRUE(LogHas(context, "ERROR: object 12 (weapon): Image 6 was referenced but doesn't exist"));
    EXPECT_EQ(WeaponsObjectOf<ZRImage>(context, 11), nullptr);
    // the bitmap without an element became a new image, one past every "id" of
    // the document, the picture numbers included
    ZRImage* picture = WeaponsObjectOf<EstabWeapon>(context, 13)->GetPicture();
    ASSERT_NE(picture, nullptr);
    // The highest id in the document is 40, from the picture reference of weapon 13, so the new
    // image gets 41. Counting from image 11 or weapon 14 alone would give a lower number.
    EXPECT_EQ(picture->GetObjectID(), 41);
    EXPECT_EQ(picture->GetFileId(), 40);
    EXPECT_EQ(WeaponsObjectOf<EstabWeapon>(context, 14)->GetPicture()->GetObjectID(), 10);
    // Image 10 and the newly made 41 are counted; the dropped element 11 is not.
    EXPECT_TRUE(LogHas(context, "  2 images imported"));
    EXPECT_FALSE(LogHas(context, "Removed 0 images that have either been replaced or are no longer used"));
}

TEST_F(EstabXMLWeaponsTest, WeaponFieldErrors)
{
    EstabContext context;
    EstabImageMap images;
    std::string bad = Weapon("5", "");
    bad.replace(bad.find("<type>gun</type>"), 16, "<type>cannon</type>");
    // The image map is empty here, so picture 9 cannot be resolved. That makes this record fail in
    // the common block, while the one before fails later, at its type.
    std::string missingPicture = Weapon("6", "");
    missingPicture.replace(missingPicture.find("<picture/>"), 10, "<picture id=\"9\"/>");
    context.ImportXML(Document(bad + missingPicture), images);
    EXPECT_TRUE(LogHas(context, "ERROR: object 5 (weapon): Unrecognised string value for EstabWeaponType: \"cannon\""));
    EXPECT_TRUE(LogHas(context, "ERROR: object 6 (weapon): Image 9 was referenced but doesn't exist"));
    EXPECT_TRUE(LogHas(context, "  0 weapons imported"));
    EXPECT_TRUE(LogHas(context, "  2 weapons FAILED to import"));
    // the block before the failure is set
    EXPECT_EQ(WeaponsObjectOf<EstabWeapon>(context, 5)->GetCrew(), 3);
}

TEST_F(EstabXMLWeaponsTest, WeaponExportText)
{
    EstabContext context;
    CPtr<EstabAmmo> ball = AddAmmo(context, 2, "Ball", 1, 1);
    CPtr<EstabWeapon> pistol = AddWeapon(context, 3, "Pistol");
    CPtr<EstabWeapon> weapon = AddWeapon(context, 5, "Rifle");
    weapon->SetDescription("Bolt action");
    weapon->SetPictureFilename("rifle.bmp");
    weapon->SetCrew(1);
    weapon->SetType(kWeaponSmallArm);
    weapon->SetMuzzleVelocity(760);
    // Raw 7 * 4096 + 3768 is 7.919921875, which the text rounds to 7.919922.
    weapon->SetCalibre(WeaponsRaw(7 * 4096 + 3768));
    weapon->SetSubEquipment(pistol.Get(), 1);
    weapon->SetAmmo(kFireAntiPersonnel, ball.Get());
    weapon->SetLoad(kFireAntiPersonnel, 60);
    weapon->SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(10));
    weapon->SetRange(kFireAntiPersonnel, 0, 100);
    weapon->SetRange(kFireAntiPersonnel, 1, 400);
    // Entry 0 keeps the accuracy it was created with, written as 1.0, while raw 2048 makes entry 1
    // read 0.5. The entries after these two have no range and do not appear in the expected text.
    weapon->SetAccuracy(kFireAntiPersonnel, 1, WeaponsRaw(2048));
    // The document is created before the element. WriteWeapon is called directly here, so the
    // result is one weapon without the tabs, line breaks and comments that a full export adds.
    context.CreateDocument();
    platform::XmlNode element = context.CreateElement("weapon");
    context.WriteWeapon(element, *weapon);
    // Fields not set above show their starting values, such as 1.0 for sizes and reliability. A
    // single performance is written, for the one fire type that was given ammunition.
    EXPECT_EQ(element.Serialise(),
              "<weapon id=\"5\"><name>Rifle</name><description>Bolt action</description><picture/>"
              "<picture-filename>rifle.bmp</picture-filename>"
              "<size width=\"1.0\" height=\"1.0\" length=\"1.0\" weight=\"1.0\"/><crew>1</crew>"
              "<reliability>1.0</reliability><armaments><armament equipment-object-id=\"3\" "
              "equipment-name=\"Pistol\" qty=\"1\"/></armaments><type>small-arm</type><single-shot>no</single-shot>"
              "<primary-role>anti-personnel</primary-role><calibre>7.919922</calibre>"
              "<muzzle-velocity>760</muzzle-velocity><must-deploy-to-fire>no</must-deploy-to-fire>"
              "<performance-list><performance fire-type=\"aper\"><ammo object-id=\"2\" name=\"Ball\" load=\"60\"/>"
              "<min-range>0</min-range><rof slow=\"0.0\" normal=\"10.0\" rapid=\"0.0\"/>"
              "<burst-radius>0</burst-radius><shell-weight>0.0</shell-weight><range-table>"
              "<range-item range=\"100\" accuracy=\"1.0\" armour-penetration=\"0.0\"/>"
              "<range-item range=\"400\" accuracy=\"0.5\" armour-penetration=\"0.0\"/></range-table>"
              "</performance></performance-list></weapon>");
}

#include "estab/EstabFormationEffects.h"

TEST_F(EstabXMLWeaponsTest, WholeExportReadsBackToTheSameText)
{
    EstabContext source;
    CPtr<EstabAmmo> ball = AddAmmo(source, 2, "Ball", 100, 4096);
    CPtr<ZRImage> picture = AddImage(source, 3, 12);
    CPtr<EstabWeapon> mg = AddWeapon(source, 4, "MG");
    mg->SetPicture(picture.Get());
    FillPerformance(*mg, kFireAntiPersonnel, ball.Get(), 1, 6);
    CPtr<EstabWeapon> carrier = AddWeapon(source, 6, "Carrier");
    // Both weapons share one picture, and the export must put its bitmap in the map once, under
    // file id 12.
    carrier->SetPicture(picture.Get());
    carrier->SetSubEquipment(mg.Get(), 2);
    FillPerformance(*carrier, kFireSmoke, ball.Get(), 2, 2);
    CPtr<EstabFormationEffects> line = new EstabFormationEffects();
    line->SetObjectID(9);
    line->SetFormationType(kFormationLine);
    source.Add(line.Get());

    ExportOptions options;
    options.weapons = options.ammunition = options.formationEffects = true;
    std::string first;
    EstabImageMap images;
    source.ExportXML(options, first, &images);
    EXPECT_EQ(images.size(), 1u);

    EstabContext target;
    target.ImportXML(first, images);
    EXPECT_FALSE(target.HasImportFailures()) << ::testing::PrintToString(target.GetLog());
    // The lines also fix the wording of the summary, which uses the singular for one record and
    // the plural for two.
    const std::vector<std::string> summary = {"  1 image imported", "  1 formation effect imported",
                                              "  1 ammo item imported", "  2 weapons imported"};
    for (const std::string& line : summary)
        EXPECT_TRUE(LogHas(target, line)) << line;
    std::string second;
    EstabImageMap again;
    target.ExportXML(options, second, &again);
    // Comparing the whole text catches changes in order, ids or formatting that checks on single
    // fields would miss.
    EXPECT_EQ(second, first);
    ASSERT_EQ(again.size(), 1u);
    // The text holds just the image's numbers, so the bitmap needs a comparison of its own.
    EXPECT_EQ(again.begin()->second.bitmap, images.begin()->second.bitmap);
}
