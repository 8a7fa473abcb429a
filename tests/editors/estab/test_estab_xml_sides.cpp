/*
 * Checks the import and export of weapons, vehicles, radios and the tree of sides, nations,
 * services and unit types. The fixture builds a small database, exports it once, and keeps the
 * text, the bitmaps and the object ids. A typical test edits one element of that text as a string,
 * imports the result into a context of its own, and looks the objects up again by id. The unedited
 * text doubles as the expected result wherever an export after an import must give back the same
 * document. Edits shift positions, so an offset holds only for the string it was found in.
 */
#include "EstabXMLTestSupport.h"

#include "support/EstabFixture.h"
#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLExceptions.h"
#include "estab/EstabForce.h"
#include "estab/EstabNation.h"
#include "estab/EstabRadio.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRImage.h"

#include <algorithm>
#include <fstream>

namespace {

ExportOptions XmlSidesEverything()
{
    // Used for the first export and for the later ones, because two texts can be compared only
    // when both were made with the same switches.
    ExportOptions options;
    options.weapons = options.vehicles = options.radios = options.ammunition = options.forces =
        options.formationEffects = true;
    return options;
}

class EstabXMLSidesTest : public EstabXMLTest {
protected:
    // Runs before each test, so every test starts from a text and a map that no other test has
    // touched.
    void SetUp() override
    {
        EstabContext source;
        const estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(source);
        // the fixture's pictures all carry number 0; an export needs one number each
        for (EstabClassWalk walk(source, PodClassNo::ZRImage); !walk.AtEnd(); walk.Next())
            static_cast<ZRImage*>(walk.Current())->SetFileId(100 + walk.Current()->GetObjectID());
        // Must follow the numbering above: the numbers become the keys of the map and the file-ids
        // in the text, so the two belong together and are stored as a pair.
        source.ExportXML(XmlSidesEverything(), text, &images);
        for (EstabClassWalk walk(source, PodClassNo::EstabForce); !walk.AtEnd(); walk.Next())
            ++forces;
        // Ids, counts and one name are copied out because the source context ends with this
        // function. Tests must find the objects again in their own context and cannot keep
        // pointers to these.
        allies = e.allies->GetObjectID();
        axis = e.axis->GetObjectID();
        alliedNation = e.alliedNation->GetObjectID();
        axisNation = e.axisNation->GetObjectID();
        alliedArmy = e.alliedArmy->GetObjectID();
        axisArmy = e.axisArmy->GetObjectID();
        alliedForces = e.alliedArmy->GetForces().size();
        axisForces = e.axisArmy->GetForces().size();
        firstForce = e.alliedArmy->GetForces()[0].Get()->GetObjectID();
        firstForceName = e.alliedArmy->GetForces()[0].Get()->GetName();
        armour = e.alliedArmour->GetObjectID();
        infantry = e.alliedInfantry->GetObjectID();
        rifle = e.rifle->GetObjectID();
        machineGun = e.machineGun->GetObjectID();
        mortar = e.mortar->GetObjectID();
        tank = e.tank->GetObjectID();
        truck = e.truck->GetObjectID();
        radio = e.radio->GetObjectID();
    }
    // The text of the element `<tag id="id">` and its position.
    std::pair<std::size_t, std::size_t> Element(const std::string& in, const std::string& tag, int32_t id) const
    {
        // The closing quote belongs to the search, so id 1 does not match id 12, and the id must
        // be the first attribute. The range ends at the first closing tag, which is right just for
        // a tag that does not contain itself.
        const std::size_t from = in.find("<" + tag + " id=\"" + std::to_string(id) + "\"");
        EXPECT_NE(from, std::string::npos) << tag << " " << id;
        // The added 3 covers the characters around the name in the closing tag, so for force the
        // end lies 8 past its start and directly behind the element.
        const std::size_t to = in.find("</" + tag + ">", from) + tag.size() + 3;
        return {from, to};
    }
    // The text with the first `from` inside that element replaced.
    std::string EditIn(const std::string& in, const std::string& tag, int32_t id, const std::string& from,
                       const std::string& to) const
    {
        // The search is limited to one element, since the same child text can occur in many. An
        // empty replacement deletes the text. If the text is not found, the test is marked as
        // failed and the input comes back unchanged.
        const auto [begin, end] = Element(in, tag, id);
        std::string element = in.substr(begin, end - begin);
        const std::size_t at = element.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            element.replace(at, from.size(), to);
        return in.substr(0, begin) + element + in.substr(end);
    }
    std::string Id(int32_t id) const { return std::to_string(id); }

    std::string text;
    EstabImageMap images;
    int forces = 0;
    int32_t allies = 0, axis = 0, alliedNation = 0, axisNation = 0, alliedArmy = 0, axisArmy = 0, firstForce = 0;
    int32_t armour = 0, infantry = 0, rifle = 0, machineGun = 0, mortar = 0, tank = 0, truck = 0, radio = 0;
    std::size_t alliedForces = 0, axisForces = 0;
    std::string firstForceName;
};

template <class T>
T* ObjectOf(EstabContext& context, int32_t id)
{
    // Gives null when the id is free, but an id held by an unrelated class throws, as the look-up
    // itself does. A base such as EstabEquipment may be asked for too.
    return dynamic_cast<T*>(context.FindObjectOrNull(id, T::StaticClassNumber()));
}

// For messages whose ending depends on names that the test does not spell out; elsewhere the whole
// line is compared.
bool LogHasPrefix(const EstabContext& context, const std::string& prefix)
{
    for (const std::string& line : context.GetLog())
        if (line.rfind(prefix, 0) == 0)
            return true;
    return false;
}

TEST_F(EstabXMLSidesTest, ExportImportExportGivesTheSameText)
{
    EstabContext copy;
    RecordingLogger logger;
    copy.SetLogger(&logger);
    // A copy, because the import writes object ids into the map it is given and the fixture's map
    // is compared again below.
    EstabImageMap imported = images;
    copy.ImportXML(text, imported);
    EXPECT_FALSE(copy.HasImportFailures()) << ::testing::PrintToString(logger.lines);
    std::string again;
    EstabImageMap imagesAgain;
    copy.ExportXML(XmlSidesEverything(), again, &imagesAgain);
    // Compared as a plain condition, so a difference does not print both long texts. They are
    // written to two files instead, where they can be compared with a tool.
    EXPECT_TRUE(again == text);
    if (again != text) {
        std::ofstream("/tmp/estab-a.xml") << text;
        std::ofstream("/tmp/estab-b.xml") << again;
    }
    // Stops the test when the sizes differ; at() below throws for a number that is missing.
    ASSERT_EQ(imagesAgain.size(), images.size());
    for (const auto& [number, entry] : images)
        EXPECT_EQ(imagesAgain.at(number).bitmap, entry.bitmap);
    // the tree: two sides, each one nation with one service
    EXPECT_EQ(copy.GetCounts(kXMLKindSide).imported, 2);
    EXPECT_EQ(copy.GetCounts(kXMLKindNation).imported, 2);
    EXPECT_EQ(copy.GetCounts(kXMLKindService).imported, 2);
    EXPECT_EQ(copy.GetCounts(kXMLKindForce).imported, forces);
    auto* army = ObjectOf<EstabService>(copy, alliedArmy);
    ASSERT_NE(army, nullptr);
    ASSERT_EQ(army->GetForces().size(), alliedForces);
    // The first unit type is still first, so the import keeps the order of the list and not just
    // its members.
    EXPECT_EQ(army->GetForces()[0].Get()->GetObjectID(), firstForce);
    ASSERT_EQ(army->GetRankCount(), 5u);
    EXPECT_STREQ(army->GetRankShortName(4), "Gen");
    EXPECT_STREQ(army->GetRankFullName(4), "General");
    // the nested summary lines follow the sides in a fixed order
    const std::vector<std::string>& log = copy.GetLog();
    const auto at = std::find(log.begin(), log.end(), "  2 sides imported");
    ASSERT_NE(at, log.end());
    // Four entries must remain from the found line on, because at[1] to at[3] are read without
    // another check.
    ASSERT_GE(log.end() - at, 4);
    EXPECT_EQ(at[1], "  2 nations imported");
    EXPECT_EQ(at[2], "  2 services imported");
    EXPECT_EQ(at[3], "  " + std::to_string(forces) + " forces imported");
}

TEST_F(EstabXMLSidesTest, ImportingTwiceUpdatesInPlace)
{
    EstabContext copy;
    EstabImageMap map = images;
    copy.ImportXML(text, map);
    // Walks the common base class, so a duplicate of any record kind derived from it would raise
    // the number.
    auto countAll = [&] {
        int n = 0;
        for (EstabClassWalk walk(copy, PodClassNo::CPodPersistent); !walk.AtEnd(); walk.Next())
            ++n;
        return n;
    };
    const int objects = countAll();
    // The map is the one the first run has already filled with object ids; a second run with it
    // must find the same pictures again.
    copy.ImportXML(text, map);
    EXPECT_EQ(countAll(), objects);
    EXPECT_FALSE(copy.HasImportFailures());
    // picture references are written only with a map to collect the pictures
    std::string again;
    EstabImageMap collected;
    copy.ExportXML(XmlSidesEverything(), again, &collected);
    EXPECT_TRUE(again == text);
}

TEST_F(EstabXMLSidesTest, BadRankFailsTheServiceAndKeepsItsRanks)
{
    EstabContext context;
    EstabImageMap map = images;
    context.ImportXML(text, map);
    // Counters and log carry on from run to run, so both are emptied to leave just the second
    // import for the checks below.
    context.ClearCounts();
    context.ClearLog();
    // the second rank loses its full name: nothing of the new list is taken
    std::string bad = EditIn(text, "service", alliedArmy, "short-name=\"Lie\"", "short-name=\"2Lt\"");
    // The first rank has a valid new short name and the second is broken, so a reader that stored
    // ranks one by one would have changed rank 0 by the time it failed.
    bad = EditIn(bad, "service", alliedArmy, "<rank short-name=\"Cap\" full-name=\"Captain\"/>",
                 "<rank short-name=\"Cap\"/>");
    context.ImportXML(bad, map);
    auto* army = ObjectOf<EstabService>(context, alliedArmy);
    ASSERT_NE(army, nullptr);
    ASSERT_EQ(army->GetRankCount(), 5u);
    // Still the old name and not "2Lt", so the list is replaced after all of it has been read, or
    // not at all.
    EXPECT_STREQ(army->GetRankShortName(0), "Lie");
    EXPECT_EQ(context.GetCounts(kXMLKindService).failed, 1);
    EXPECT_TRUE(LogHas(context, "ERROR: object " + Id(alliedArmy) +
                                    " (service): Required node @full-name missing on a rank element"));
    // its unit types were not read again
    EXPECT_EQ(context.GetCounts(kXMLKindForce).imported, static_cast<int>(axisForces));
}

TEST_F(EstabXMLSidesTest, ServiceWithoutRanksFailsItsUnitTypesWithoutRankMinusOne)
{
    std::string none = text;
    const auto [begin, end] = Element(none, "service", alliedArmy);
    const std::size_t from = none.find("<rank-list>", begin);
    const std::size_t to = none.find("</rank-list>", from) + std::string("</rank-list>").size();
    // Makes sure that the list found belongs to this service and not to a later one; a failed
    // search is caught as well, since npos is larger than any position.
    ASSERT_LT(to, end);
    none.replace(from, to - from, "<rank-list/>");
    EstabContext context;
    EstabImageMap map = images;
    context.ImportXML(none, map);
    auto* army = ObjectOf<EstabService>(context, alliedArmy);
    ASSERT_NE(army, nullptr);
    // An empty list is accepted for the service itself. The trouble appears one level down, where
    // no rank index can be in range, not even 0.
    EXPECT_EQ(army->GetRankCount(), 0u);
    EXPECT_EQ(context.GetCounts(kXMLKindForce).failed, static_cast<int>(alliedForces));
    auto* force = ObjectOf<EstabForce>(context, firstForce);
    ASSERT_NE(force, nullptr);
    EXPECT_TRUE(LogHas(context, "ERROR: object " + Id(firstForce) + " (force): Command rank index " +
                                    std::to_string(force->GetCommanderRank()) + " specified for force '" +
                                    firstForceName + "' is out of range for the service 'Army'"));
    // never the unsigned form of -1
    EXPECT_EQ(force->GetCommanderRank(), 0u);
    // The failed unit type stays in the database and is linked to its service, so the link is made
    // before the rank is checked.
    EXPECT_EQ(force->GetService(), army);
}

TEST_F(EstabXMLSidesTest, CommanderRankMustBeInsideTheServicesRanks)
{
    // The service has five ranks, so 0 and 4 are the ends of the valid range, and 5 and -1 lie
    // just outside it.
    struct Case {
        const char* rank;
        bool ok;
    } cases[] = {{"4", true}, {"5", false}, {"-1", false}, {"0", true}};
    for (const Case& c : cases) {
        EstabContext context;
        EstabImageMap map = images;
        const auto [begin, end] = Element(text, "force", infantry);
        const std::size_t from = text.find("<commander-rank>", begin);
        const std::size_t to = text.find("</commander-rank>", from) + std::string("</commander-rank>").size();
        std::string edited = text;
        // The offsets were found in the unedited text. They hold here because the copy has not
        // been changed yet.
        edited.replace(from, to - from, std::string("<commander-rank>") + c.rank + "</commander-rank>");
        context.ImportXML(edited, map);
        EXPECT_EQ(context.GetCounts(kXMLKindForce).failed, c.ok ? 0 : 1) << c.rank;
        if (c.ok)
            EXPECT_EQ(ObjectOf<EstabForce>(context, infantry)->GetCommanderRank(),
                      static_cast<uint32_t>(std::stoi(c.rank)));
        else
            EXPECT_TRUE(LogHasPrefix(context, "ERROR: object " + Id(infantry) + " (force): Command rank index " +
                                                  c.rank));
    }
}

TEST_F(EstabXMLSidesTest, NationUnderASecondSideMovesThere)
{
    // the Allied nation also stands under the Axis side, after its own nation,
    // without its services and with another nationality
    const auto [from, to] = Element(text, "nation", alliedNation);
    std::string nation = text.substr(from, to - from);
    // Cuts from the first opening service tag to the end of the last closing one, so this works
    // for more than one service.
    nation.erase(nation.find("<service"), nation.rfind("</service>") + std::string("</service>").size() -
                                              nation.find("<service"));
    const std::size_t at = nation.find("<nationality>");
    // The range stops before the closing tag, which stays in place and closes the new text.
    nation.replace(at, nation.find("</nationality>") - at, "<nationality>Free British");
    std::string moved = text;
    const auto [axisFrom, axisTo] = Element(moved, "nation", axisNation);
    // Inserted directly behind the Axis nation's closing tag, so the copy is the second nation of
    // that side.
    moved.insert(axisTo, nation);
    EstabContext context;
    EstabImageMap map = images;
    // The same id is read twice in one run. The second time finds the existing record, updates it
    // and moves it, so the later place and the later values win.
    context.ImportXML(moved, map);
    EXPECT_FALSE(context.HasImportFailures());
    auto* nationRecord = ObjectOf<EstabNation>(context, alliedNation);
    auto* alliedSide = ObjectOf<EstabSide>(context, allies);
    auto* axisSide = ObjectOf<EstabSide>(context, axis);
    ASSERT_TRUE(nationRecord && alliedSide && axisSide);
    EXPECT_EQ(nationRecord->GetSide(), axisSide);
    EXPECT_STREQ(nationRecord->GetNationality(), "Free British");
    // Moving a nation must also take it out of the old side's list, or it would stand under two
    // sides at once.
    EXPECT_TRUE(alliedSide->GetNations().empty());
    ASSERT_EQ(axisSide->GetNations().size(), 2u);
    EXPECT_EQ(axisSide->GetNations()[1].Get(), nationRecord);
    // its service stays with it
    EXPECT_EQ(nationRecord->GetServices().size(), 1u);
}

TEST_F(EstabXMLSidesTest, SubTypeIsReadOnlyWhenPresent)
{
    EstabContext context;
    EstabImageMap map = images;
    context.ImportXML(EditIn(text, "force", armour, "<sub-type>tank</sub-type>", ""), map);
    EXPECT_FALSE(context.HasImportFailures());
    auto* force = ObjectOf<EstabForce>(context, armour);
    ASSERT_NE(force, nullptr);
    // With the element gone the value is that of a newly made unit type. A missing icon, by
    // contrast, fails the record, as a later test shows.
    EXPECT_EQ(force->GetSubType(), EstabForce().GetSubType());
}

TEST_F(EstabXMLSidesTest, EquipmentListTakesTheLastQuantityAndZeroRemoves)
{
    EstabContext context;
    EstabImageMap map = images;
    // Builds a complete line in the form the export uses, so it can take the place of an existing
    // one.
    auto line = [&](int32_t id, const char* name, const std::string& qty) {
        return "<equipment equipment-object-id=\"" + Id(id) + "\" name=\"" + name + "\" qty=\"" + qty + "\"/>";
    };
    // the machine-gun line names the rifle again, and the mortars go
    const auto [begin, end] = Element(text, "force", infantry);
    std::string element = text.substr(begin, end - begin);
    const std::size_t mg = element.find("equipment-object-id=\"" + Id(machineGun) + "\"");
    ASSERT_NE(mg, std::string::npos);
    // The search has landed on an attribute, so it goes back to the start of the tag. The end is
    // found from the same spot, and the added 2 takes in the closing characters.
    const std::size_t mgStart = element.rfind("<equipment ", mg);
    element.replace(mgStart, element.find("/>", mg) + 2 - mgStart, line(rifle, "Rifle", "7"));
    // Searched after the first replacement, because that one may have moved the mortar line.
    const std::size_t mo = element.find("equipment-object-id=\"" + Id(mortar) + "\"");
    ASSERT_NE(mo, std::string::npos);
    const std::size_t moStart = element.rfind("<equipment ", mo);
    element.replace(moStart, element.find("/>", mo) + 2 - moStart, line(mortar, "Mortar", "0"));
    context.ImportXML(text.substr(0, begin) + element + text.substr(end), map);
    EXPECT_FALSE(context.HasImportFailures());
    auto* force = ObjectOf<EstabForce>(context, infantry);
    ASSERT_NE(force, nullptr);
    // The rifle now stands twice in the list. The later quantity replaces the earlier one, so the
    // result is 7 and not the sum.
    EXPECT_EQ(force->GetUnitEquipmentQuantity(ObjectOf<EstabEquipment>(context, rifle)), 7);
    EXPECT_EQ(force->GetUnitEquipmentQuantity(ObjectOf<EstabEquipment>(context, mortar)), 0);
    // Its line was overwritten, and equipment that is not on the list is reported as 0, just like
    // the mortars listed with 0.
    EXPECT_EQ(force->GetUnitEquipmentQuantity(ObjectOf<EstabEquipment>(context, machineGun)), 0);
}

// The text of the child element `tag` inside the force of the id.
std::string ForceChild(const std::string& text, std::size_t forceBegin, const std::string& tag)
{
    // Takes the first such tag after the given start and does not check where the unit type ends.
    // The child must exist in that unit type, otherwise the text of a later one is returned.
    const std::size_t from = text.find("<" + tag + ">", forceBegin);
    const std::size_t to = text.find("</" + tag + ">", from) + tag.size() + 3;
    return text.substr(from, to - from);
}

TEST_F(EstabXMLSidesTest, UnitTypeValuesReadBackOrFailCleanly)
{
    const auto [begin, end] = Element(text, "force", infantry);
    const std::string basics = ForceChild(text, begin, "basics-qty");
    const std::string fuel = ForceChild(text, begin, "fuel-qty");
    const std::string ammo = ForceChild(text, begin, "ammo-list");
    const std::string engineering = ForceChild(text, begin, "engineering-value");
    const std::string icon = ForceChild(text, begin, "icon");
    // The space after the name keeps the search from stopping at the list's own tag, which begins
    // with the same letters.
    const std::string firstAmmo = ammo.substr(ammo.find("<ammo "), ammo.find("/>") + 2 - ammo.find("<ammo "));
    // Covers three outcomes: text that is ignored because the value is worked out again, text that
    // is stored, and text that fails the unit type. For the 16-bit value, 65535 is the last one
    // accepted, and 65536 and -1 are refused instead of wrapped.
    struct Case {
        std::string from, to;
        const char* error; // null: imports
    } cases[] = {
        // recomputed values are not read at all
        {basics, "<basics-qty>lots</basics-qty>", nullptr},
        {fuel, "<fuel-qty>?</fuel-qty>", nullptr},
        // an ammunition list that disagrees with the weapons is replaced
        {ammo, "<ammo-list>" + firstAmmo.substr(0, firstAmmo.find(" qty=")) + " qty=\"1\"/></ammo-list>", nullptr},
        {engineering, "<engineering-value>65535</engineering-value>", nullptr},
        {engineering, "<engineering-value>65536</engineering-value>",
         "Node 'engineering-value' is not a valid 16-bit unsigned int"},
        {engineering, "<engineering-value>-1</engineering-value>",
         "Node 'engineering-value' is not a valid 16-bit unsigned int"},
        {icon, "", "Required node icon missing on a force element"},
    };
    for (const Case& c : cases) {
        EstabContext context;
        EstabImageMap map = images;
        context.ImportXML(EditIn(text, "force", infantry, c.from, c.to), map);
        EXPECT_EQ(context.GetCounts(kXMLKindForce).failed, c.error ? 1 : 0) << c.to;
        if (c.error) {
            EXPECT_TRUE(LogHas(context, "ERROR: object " + Id(infantry) + " (force): " + c.error)) << c.to;
            // A failed unit type keeps a mix of read and unread values, so its export is not
            // compared.
            continue;
        }
        // the export gives back the recomputed holdings and the 16-bit value as read
        std::string again;
        EstabImageMap collected;
        context.ExportXML(XmlSidesEverything(), again, &collected);
        // Where the value is recomputed, the export must equal the untouched text in spite of the
        // edit. The engineering value alone is expected to come back as edited.
        const std::string expected = c.from == engineering ? EditIn(text, "force", infantry, c.from, c.to) : text;
        EXPECT_TRUE(again == expected) << c.to;
    }
}

TEST_F(EstabXMLSidesTest, EquipmentOfTheWrongClassFailsTheUnitType)
{
    EstabContext context;
    EstabImageMap map = images;
    // Points a rifle line at the nation above the unit type. That nation is already in the
    // database when its unit types are read, so the message can name its class.
    context.ImportXML(EditIn(text, "force", infantry, "equipment-object-id=\"" + Id(rifle) + "\"",
                             "equipment-object-id=\"" + Id(alliedNation) + "\""),
                      map);
    EXPECT_EQ(context.GetCounts(kXMLKindForce).failed, 1);
    EXPECT_TRUE(LogHas(context, "ERROR: object " + Id(infantry) +
                                    " (force): Unable to locate the EstabEquipment with object ID " +
                                    Id(alliedNation) + ".  A EstabNation already exists with that object ID"));
}

TEST_F(EstabXMLSidesTest, VehicleSpeedWithoutMaxFailsAfterWhatWasRead)
{
    EstabContext context;
    EstabImageMap map = images;
    const auto [begin, end] = Element(text, "vehicle", tank);
    const std::size_t road = text.find("<road ", begin);
    const std::size_t max = text.find(" max=\"", road);
    ASSERT_LT(max, end);
    std::string edited = text;
    // The 6 skips the space, the name, the equals sign and the opening quote, so the search finds
    // the closing quote and the whole attribute is removed.
    edited.erase(max, text.find('"', max + 6) + 1 - max);
    context.ImportXML(edited, map);
    EXPECT_EQ(context.GetCounts(kXMLKindVehicle).failed, 1);
    EXPECT_TRUE(LogHas(context, "ERROR: object " + Id(tank) +
                                    " (vehicle): Required node speed/road/@max missing on a vehicle element"));
    auto* vehicle = ObjectOf<EstabVehicle>(context, tank);
    ASSERT_NE(vehicle, nullptr);
    // What was read before the failure stays in the record, down to the normal road speed of the
    // very element that failed. A vehicle is thus filled step by step, unlike the rank list of a
    // service, which is replaced as a whole.
    EXPECT_EQ(vehicle->GetType(), kVehicleTank);
    EXPECT_EQ(vehicle->GetFuelCapacity(), CPodFloat(300.0));
    EXPECT_EQ(vehicle->GetSpeed(kSurfaceRoad, kSpeedNormal), CPodFloat(30.0));
}

TEST_F(EstabXMLSidesTest, VehicleAttributesInAnyOrderAndTypeNames)
{
    EstabContext context;
    EstabImageMap map = images;
    std::string edited = EditIn(text, "vehicle", truck, "<type>truck</type>", "<type>car</type>");
    // Looked up in the edited text, because the shorter type name has moved what follows it by two
    // characters.
    const auto [begin, end] = Element(edited, "vehicle", truck);
    const std::size_t road = edited.find("<road ", begin);
    // The export writes normal before max. The swapped order must still put 55.5 and 40.0 in the
    // right places, so attributes are read by name.
    edited.replace(road, edited.find("/>", road) + 2 - road, "<road max=\"55.5\" normal=\"40.0\"/>");
    context.ImportXML(edited, map);
    EXPECT_FALSE(context.HasImportFailures());
    auto* vehicle = ObjectOf<EstabVehicle>(context, truck);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->GetType(), kVehicleCar);
    EXPECT_EQ(vehicle->GetSpeed(kSurfaceRoad, kSpeedMax), CPodFloat(55.5));
    EXPECT_EQ(vehicle->GetSpeed(kSurfaceRoad, kSpeedNormal), CPodFloat(40.0));
}

TEST_F(EstabXMLSidesTest, RadioWithAnUnknownNetFails)
{
    EstabContext context;
    EstabImageMap map = images;
    // Only the first letter differs, so names of enum values are compared with regard to case.
    context.ImportXML(EditIn(text, "radio", radio, "<net-type>land</net-type>", "<net-type>Land</net-type>"), map);
    EXPECT_EQ(context.GetCounts(kXMLKindRadio).failed, 1);
    EXPECT_TRUE(LogHas(context, "ERROR: object " + Id(radio) +
                                    " (radio): Unrecognised string value for EstabRadioNetType: \"Land\""));
}

TEST_F(EstabXMLSidesTest, UnitTypeMovedToAnotherServiceAndSidesWithoutNations)
{
    EstabContext context;
    EstabImageMap map = images;
    // The full tree goes in first, so the second text is applied to existing records and its gaps
    // can be told from deletions.
    context.ImportXML(text, map);
    // the Allied tank company now stands last under the Axis army, and the Allied
    // side lists no nations
    std::string moved = text;
    auto [from, to] = Element(moved, "force", armour);
    // Copied before the erase, since the offsets mean nothing afterwards.
    const std::string force = moved.substr(from, to - from);
    moved.erase(from, to - from);
    const auto [axisFrom, axisTo] = Element(moved, "service", axisArmy);
    // Goes in front of the closing service tag, which makes it the last child of the Axis army.
    moved.insert(axisTo - std::string("</service>").size(), force);
    const auto [nationFrom, nationTo] = Element(moved, "nation", alliedNation);
    // This removes the Allied service and the rest of its unit types from the text as well.
    moved.erase(nationFrom, nationTo - nationFrom);
    context.ImportXML(moved, map);
    EXPECT_FALSE(context.HasImportFailures());
    auto* alliedService = ObjectOf<EstabService>(context, alliedArmy);
    auto* axisService = ObjectOf<EstabService>(context, axisArmy);
    auto* tanks = ObjectOf<EstabForce>(context, armour);
    ASSERT_TRUE(alliedService && axisService && tanks);
    EXPECT_EQ(tanks->GetService(), axisService);
    // One fewer, and no more than that: the unit type that moved has left the list, while those
    // the text no longer mentions stay where they are.
    EXPECT_EQ(alliedService->GetForces().size(), alliedForces - 1);
    ASSERT_EQ(axisService->GetForces().size(), axisForces + 1);
    EXPECT_EQ(axisService->GetForces().back().Get(), tanks);
    // the side keeps the nation the file no longer mentions
    auto* side = ObjectOf<EstabSide>(context, allies);
    ASSERT_EQ(side->GetNations().size(), 1u);
    EXPECT_EQ(side->GetNations()[0].Get()->GetObjectID(), alliedNation);
}

TEST_F(EstabXMLSidesTest, VehicleAndRadioFieldsAreWrittenInTheirOrder)
{
    EstabContext context;
    CPtr<EstabVehicle> vehicle = new EstabVehicle();
    vehicle->SetObjectID(5);
    context.Add(vehicle.Get());
    vehicle->SetType(kVehicleArmouredCar);
    vehicle->SetFuelCapacity(CPodFloat(100.0));
    vehicle->SetSpeed(kSurfaceRoad, kSpeedNormal, CPodFloat(60.0));
    vehicle->SetSpeed(kSurfaceRoad, kSpeedMax, CPodFloat(80.0));
    vehicle->SetSpeed(kSurfaceCrossCountry, kSpeedNormal, CPodFloat(25.0));
    vehicle->SetSpeed(kSurfaceCrossCountry, kSpeedMax, CPodFloat(35.5));
    // Index 0 is written as max and index 1 as normal, the other way round from the speeds, where
    // normal comes first.
    vehicle->SetFuelConsumption(0, CPodFloat(0.5));
    vehicle->SetFuelConsumption(1, CPodFloat(0.25));
    vehicle->SetRonsonability(CPodFloat(0.75));
    vehicle->SetMaxGradient(25);
    vehicle->SetMaxFordingDepth(60);
    vehicle->SetMaxTrenchWidth(40);
    vehicle->SetTowingCapacity(CPodFloat(1.5));
    vehicle->SetPersonnelCapacity(3);
    vehicle->SetBulkFuelCapacity(CPodFloat(2.0));
    vehicle->SetPayloadCapacity(CPodFloat(0.5));
    vehicle->SetTakeCoverModifier(CPodFloat(1.25));
    vehicle->SetHasTurret(true);
    vehicle->SetHasOpenTop(false);
    vehicle->SetBattleWeight(CPodFloat(4.75));
    for (int f = 0; f < 4; ++f)
        vehicle->SetArmour(f, CPodFloat(14.0 - 4 * f));
    CPtr<EstabRadio> radio = new EstabRadio();
    radio->SetObjectID(6);
    context.Add(radio.Get());
    // In the text below, net type 1 appears as land and frequency type 2 as uhf.
    radio->SetNetType(1);
    radio->SetFreqType(2);
    radio->SetMaxRange(6400);
    radio->SetGain(CPodFloat(0.5));
    ExportOptions options;
    options.vehicles = options.radios = true;
    std::string out;
    context.ExportXML(options, out, nullptr);
    auto tail = [&](const std::string& from, const std::string& to) {
        // Cuts from the first mark to the end of the second one behind it. A missing first mark
        // gives an empty string, so the comparison fails with readable output.
        const std::size_t a = out.find(from);
        return a == std::string::npos ? std::string() : out.substr(a, out.find(to, a) + to.size() - a);
    };
    // Starts at the type, so the id, the name and the other elements in front of it play no part
    // in this comparison.
    EXPECT_EQ(tail("\t\t<type>armoured-car", "</vehicle>"),
              "\t\t<type>armoured-car</type>\n"
              "\t\t<fuel-capacity>100.0</fuel-capacity>\n"
              "\t\t<speed>\n"
              "\t\t\t<road normal=\"60.0\" max=\"80.0\"/>\n"
              "\t\t\t<cross-country normal=\"25.0\" max=\"35.5\"/>\n"
              "\t\t</speed>\n"
              "\t\t<fuel-consumption max=\"0.5\" normal=\"0.25\"/>\n"
              "\t\t<ronsonability>0.75</ronsonability>\n"
              "\t\t<max-gradient>25</max-gradient>\n"
              "\t\t<max-fording-depth>60</max-fording-depth>\n"
              "\t\t<max-trench-width>40</max-trench-width>\n"
              "\t\t<towing-capacity>1.5</towing-capacity>\n"
              "\t\t<personnel-capacity>3</personnel-capacity>\n"
              "\t\t<bulk-fuel-capacity>2.0</bulk-fuel-capacity>\n"
              "\t\t<payload-capacity>0.5</payload-capacity>\n"
              "\t\t<take-cover-mod>1.25</take-cover-mod>\n"
              "\t\t<has-turret>yes</has-turret>\n"
              "\t\t<has-open-top>no</has-open-top>\n"
              "\t\t<battle-weight>4.75</battle-weight>\n"
              "\t\t<armour front=\"14.0\" side=\"10.0\" rear=\"6.0\" top=\"2.0\"/>\n"
              "\t</vehicle>");
    EXPECT_EQ(tail("\t\t<net-type>", "</radio>"),
              "\t\t<net-type>land</net-type>\n"
              "\t\t<freq-type>uhf</freq-type>\n"
              "\t\t<max-range>6400</max-range>\n"
              "\t\t<gain>0.5</gain>\n"
              "\t</radio>");
    // and read back into the same fields
    EstabContext copy;
    EstabImageMap none;
    // The text was exported without a map, so an empty one is enough to read it back.
    copy.ImportXML(out, none);
    EXPECT_FALSE(copy.HasImportFailures());
    auto* back = ObjectOf<EstabVehicle>(copy, 5);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSpeed(kSurfaceCrossCountry, kSpeedMax), CPodFloat(35.5));
    EXPECT_EQ(back->GetFuelConsumption(1), CPodFloat(0.25));
    EXPECT_EQ(back->GetArmour(3), CPodFloat(2.0));
    EXPECT_TRUE(back->HasTurret());
    EXPECT_FALSE(back->HasOpenTop());
    auto* radioBack = ObjectOf<EstabRadio>(copy, 6);
    ASSERT_NE(radioBack, nullptr);
    EXPECT_EQ(radioBack->GetFreqType(), 2);
    EXPECT_EQ(radioBack->GetMaxRange(), 6400);
}

// The names of an element's child elements, in order.
std::vector<std::string> ChildNames(platform::XmlNode node)
{
    std::vector<std::string> names;
    // The export indents its lines, so text nodes of white space can stand between the elements;
    // they are skipped here.
    for (platform::XmlNode child : node.Children())
        if (child.Type() == platform::XmlNodeType::Element)
            names.push_back(child.Name());
    return names;
}

TEST_F(EstabXMLSidesTest, TreeElementsCarryTheirChildrenInOrder)
{
    using Names = std::vector<std::string>;
    std::unique_ptr<platform::XmlDocument> document = LoadXMLText(text);
    // Takes the first match, as do the other look-ups here, so the test describes the first
    // element of each kind and its children.
    platform::XmlNode side = document->SelectSingleNode("/estab-data/side");
    ASSERT_TRUE(side);
    EXPECT_EQ(ChildNames(side), (Names{"name", "description", "large-insignia", "small-insignia",
                                       "basics-consumption-rate", "default-enemy-aper-fp", "default-enemy-aarm-fp",
                                       "nation"}));
    platform::XmlNode nation = side.SelectSingleNode("nation");
    EXPECT_EQ(ChildNames(nation),
              (Names{"name", "description", "nationality", "large-insignia", "small-insignia", "service"}));
    platform::XmlNode service = nation.SelectSingleNode("service");
    Names serviceChildren = ChildNames(service);
    // At least seven children are needed, because the next check reads that many. The further unit
    // types behind the first are not compared.
    ASSERT_GT(serviceChildren.size(), 6u);
    EXPECT_EQ(Names(serviceChildren.begin(), serviceChildren.begin() + 7),
              (Names{"name", "description", "large-insignia", "small-insignia", "rank-list", "default-icon-colors",
                     "force"}));
    platform::XmlNode rank = service.SelectSingleNode("rank-list/rank");
    ASSERT_TRUE(rank);
    const std::vector<platform::XmlNode> rankAttributes = rank.Attributes();
    ASSERT_EQ(rankAttributes.size(), 2u);
    EXPECT_EQ(rankAttributes[0].Name(), "short-name");
    EXPECT_EQ(rankAttributes[1].Name(), "full-name");
    const Names colours{"background-color", "background-dark-color", "background-light-color", "designation-color",
                        "symbol-color"};
    EXPECT_EQ(ChildNames(service.SelectSingleNode("default-icon-colors")), colours);
    platform::XmlNode force = service.SelectSingleNode("force");
    EXPECT_EQ(ChildNames(force),
              (Names{"name", "description", "icon", "type", "sub-type", "size", "combat-class", "target-class",
                     "infantry-value", "recon-value", "engineering-value", "move-type", "pers-qty", "staff-capacity",
                     "basics-qty", "basics-consumption-rate-modifier", "commander-rank", "fuel-qty", "fuel-load",
                     "speed", "deployment-duration", "ready-to-fire-duration", "ready-to-bombard-duration",
                     "equipment-list", "ammo-list", "can-bombard"}));
    Names icon = colours;
    // The icon of a unit type begins with the same five colours as the service's defaults and adds
    // four elements of its own.
    icon.insert(icon.end(), {"military-symbol", "picture-symbol", "force-size-icon", "is-hq"});
    EXPECT_EQ(ChildNames(force.SelectSingleNode("icon")), icon);
    EXPECT_EQ(ChildNames(force.SelectSingleNode("speed")), (Names{"max", "normal"}));
    EXPECT_EQ(ChildNames(force.SelectSingleNode("deployment-duration")),
              (Names{"deployed", "dug-in", "entrenched", "fortified"}));
    // The order of the attributes is checked too, since the export has to give the same text each
    // time.
    platform::XmlNode line = force.SelectSingleNode("equipment-list/equipment");
    ASSERT_TRUE(line);
    const std::vector<platform::XmlNode> lineAttributes = line.Attributes();
    ASSERT_EQ(lineAttributes.size(), 3u);
    EXPECT_EQ(lineAttributes[0].Name(), "equipment-object-id");
    EXPECT_EQ(lineAttributes[1].Name(), "name");
    EXPECT_EQ(lineAttributes[2].Name(), "qty");
}

} // namespace
