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
#include "foundation/base/ZRImage.h"

#include <algorithm>
#include <fstream>

namespace {

ExportOptions Everything()
{
    ExportOptions options;
    options.weapons = options.vehicles = options.radios = options.ammunition = options.forces =
        options.formationEffects = true;
    return options;
}

class EstabXMLSidesTest : public EstabXMLTest {
protected:
    void SetUp() override
    {
        EstabContext source;
        estabfixture::BuildSmallEstab(source);
        // the fixture's pictures all carry number 0; an export needs one number each
        for (EstabClassWalk walk(source, PodClassNo::ZRImage); !walk.AtEnd(); walk.Next())
            static_cast<ZRImage*>(walk.Current())->SetFileId(100 + walk.Current()->GetObjectID());
        source.ExportXML(Everything(), text, &images);
    }
    std::string text;
    EstabImageMap images;
};

// The exported text with the first match of `from` replaced.
std::string Edited(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

template <class T>
T* ObjectOf(EstabContext& context, int32_t id)
{
    return dynamic_cast<T*>(context.FindObjectOrNull(id, T::StaticClassNumber()));
}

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
    EstabImageMap imported = images;
    copy.ImportXML(text, imported);
    EXPECT_FALSE(copy.HasImportFailures()) << ::testing::PrintToString(logger.lines);
    std::string again;
    EstabImageMap imagesAgain;
    copy.ExportXML(Everything(), again, &imagesAgain);
    EXPECT_TRUE(again == text);
    if (again != text) {
        std::ofstream("/tmp/estab-a.xml") << text;
        std::ofstream("/tmp/estab-b.xml") << again;
    }
    ASSERT_EQ(imagesAgain.size(), images.size());
    for (const auto& [number, entry] : images)
        EXPECT_EQ(imagesAgain.at(number).bitmap, entry.bitmap);
    // the tree: two sides, each one nation with one service of two unit types
    EXPECT_EQ(copy.GetCounts(kXMLKindSide).imported, 2);
    EXPECT_EQ(copy.GetCounts(kXMLKindNation).imported, 2);
    EXPECT_EQ(copy.GetCounts(kXMLKindService).imported, 2);
    EXPECT_EQ(copy.GetCounts(kXMLKindForce).imported, 4);
    auto* army = ObjectOf<EstabService>(copy, 4);
    ASSERT_NE(army, nullptr);
    ASSERT_EQ(army->GetForces().size(), 2u);
    EXPECT_EQ(army->GetForces()[0].Get()->GetObjectID(), 21);
    EXPECT_EQ(army->GetForces()[1].Get()->GetObjectID(), 22);
    ASSERT_EQ(army->GetRankCount(), 5u);
    EXPECT_STREQ(army->GetRankShortName(4), "Gen");
    EXPECT_STREQ(army->GetRankFullName(4), "General");
    // the nested summary lines follow the sides in a fixed order
    const std::vector<std::string>& log = copy.GetLog();
    const auto at = std::find(log.begin(), log.end(), "  2 sides imported");
    ASSERT_NE(at, log.end());
    ASSERT_GE(log.end() - at, 4);
    EXPECT_EQ(at[1], "  2 nations imported");
    EXPECT_EQ(at[2], "  2 services imported");
    EXPECT_EQ(at[3], "  4 forces imported");
}

TEST_F(EstabXMLSidesTest, ImportingTwiceUpdatesInPlace)
{
    EstabContext copy;
    EstabImageMap map = images;
    copy.ImportXML(text, map);
    auto countAll = [&] {
        int n = 0;
        for (EstabClassWalk walk(copy, PodClassNo::CPodPersistent); !walk.AtEnd(); walk.Next())
            ++n;
        return n;
    };
    const int objects = countAll();
    copy.ImportXML(text, map);
    EXPECT_EQ(countAll(), objects);
    EXPECT_FALSE(copy.HasImportFailures());
    std::string again;
    copy.ExportXML(Everything(), again, nullptr);
    EstabContext fresh;
    std::string once;
    fresh.ImportXML(text, map);
    fresh.ExportXML(Everything(), once, nullptr);
    EXPECT_TRUE(again == once);
}

TEST_F(EstabXMLSidesTest, BadRankFailsTheServiceAndKeepsItsRanks)
{
    EstabContext context;
    EstabImageMap map = images;
    context.ImportXML(text, map);
    context.ClearCounts();
    context.ClearLog();
    // the second rank loses its full name: nothing of the new list is taken
    const std::string bad = Edited(Edited(text, "short-name=\"Lie\"", "short-name=\"2Lt\""),
                                   "<rank short-name=\"Cap\" full-name=\"Captain\"/>", "<rank short-name=\"Cap\"/>");
    context.ImportXML(bad, map);
    auto* army = ObjectOf<EstabService>(context, 4);
    ASSERT_NE(army, nullptr);
    ASSERT_EQ(army->GetRankCount(), 5u);
    EXPECT_STREQ(army->GetRankShortName(0), "Lie");
    EXPECT_EQ(context.GetCounts(kXMLKindService).failed, 1);
    EXPECT_TRUE(LogHas(context, "ERROR: object 4 (service): Required node @full-name missing on a rank element"));
    // its unit types were not read again
    EXPECT_EQ(context.GetCounts(kXMLKindForce).imported, 2);
}

TEST_F(EstabXMLSidesTest, ServiceWithoutRanksFailsItsUnitTypesWithoutRankMinusOne)
{
    std::string none = text;
    const std::size_t from = none.find("<rank-list>");
    const std::size_t to = none.find("</rank-list>") + std::string("</rank-list>").size();
    none.replace(from, to - from, "<rank-list/>");
    EstabContext context;
    EstabImageMap map = images;
    context.ImportXML(none, map);
    auto* army = ObjectOf<EstabService>(context, 4);
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(army->GetRankCount(), 0u);
    EXPECT_EQ(context.GetCounts(kXMLKindForce).failed, 2);
    EXPECT_TRUE(LogHas(context, "ERROR: object 21 (force): Command rank index 0 specified for force 'Infantry "
                                "battalion' is out of range for the service 'Army'"));
    auto* force = ObjectOf<EstabForce>(context, 21);
    ASSERT_NE(force, nullptr);
    EXPECT_EQ(force->GetCommanderRank(), 0u);
    EXPECT_EQ(force->GetService(), army);
}

TEST_F(EstabXMLSidesTest, CommanderRankMustBeInsideTheServicesRanks)
{
    struct Case {
        const char* rank;
        bool ok;
    } cases[] = {{"4", true}, {"5", false}, {"-1", false}, {"0", true}};
    for (const Case& c : cases) {
        EstabContext context;
        EstabImageMap map = images;
        context.ImportXML(Edited(text, "<commander-rank>0</commander-rank>",
                                 std::string("<commander-rank>") + c.rank + "</commander-rank>"),
                          map);
        EXPECT_EQ(context.GetCounts(kXMLKindForce).failed, c.ok ? 0 : 1) << c.rank;
        if (c.ok)
            EXPECT_EQ(ObjectOf<EstabForce>(context, 21)->GetCommanderRank(), static_cast<uint32_t>(std::stoi(c.rank)));
        else
            EXPECT_TRUE(LogHasPrefix(context, std::string("ERROR: object 21 (force): Command rank index ") + c.rank));
    }
}

TEST_F(EstabXMLSidesTest, NationUnderASecondSideMovesThere)
{
    // nation 3 also stands under side 5, after its own nation
    const std::size_t from = text.find("\t\t<nation id=\"3\">");
    const std::size_t to = text.find("</nation>", from) + std::string("</nation>\n").size();
    std::string nation = text.substr(from, to - from);
    nation = Edited(nation, "<nationality>British</nationality>", "<nationality>Free British</nationality>");
    // its services come along: drop them to keep the copy small
    const std::size_t s = nation.find("\t\t\t<service");
    const std::size_t e = nation.rfind("</service>") + std::string("</service>\n").size();
    nation.erase(s, e - s);
    std::string moved = text;
    const std::size_t axisEnd = moved.find("</nation>", moved.find("<nation id=\"7\">")) + std::string("</nation>\n").size();
    moved.insert(axisEnd, nation);
    EstabContext context;
    EstabImageMap map = images;
    context.ImportXML(moved, map);
    EXPECT_FALSE(context.HasImportFailures());
    auto* nationRecord = ObjectOf<EstabNation>(context, 3);
    auto* allies = ObjectOf<EstabSide>(context, 1);
    auto* axis = ObjectOf<EstabSide>(context, 5);
    ASSERT_TRUE(nationRecord && allies && axis);
    EXPECT_EQ(nationRecord->GetSide(), axis);
    EXPECT_STREQ(nationRecord->GetNationality(), "Free British");
    EXPECT_TRUE(allies->GetNations().empty());
    ASSERT_EQ(axis->GetNations().size(), 2u);
    EXPECT_EQ(axis->GetNations()[1].Get(), nationRecord);
    // its service stays with it
    EXPECT_EQ(nationRecord->GetServices().size(), 1u);
}

TEST_F(EstabXMLSidesTest, SubTypeIsReadOnlyWhenPresent)
{
    EstabContext context;
    EstabImageMap map = images;
    context.ImportXML(Edited(text, "<sub-type>tank</sub-type>", ""), map);
    EXPECT_FALSE(context.HasImportFailures());
    auto* force = ObjectOf<EstabForce>(context, 22);
    ASSERT_NE(force, nullptr);
    EXPECT_EQ(force->GetSubType(), EstabForce().GetSubType());
}

TEST_F(EstabXMLSidesTest, EquipmentListTakesTheLastQuantityAndZeroRemoves)
{
    EstabContext context;
    EstabImageMap map = images;
    std::string edited = Edited(text, "<equipment equipment-object-id=\"13\" name=\"Machine gun\" qty=\"30\"/>",
                                "<equipment equipment-object-id=\"12\" name=\"Rifle\" qty=\"7\"/>");
    edited = Edited(edited, "name=\"Mortar\" qty=\"6\"", "name=\"Mortar\" qty=\"0\"");
    context.ImportXML(edited, map);
    EXPECT_FALSE(context.HasImportFailures());
    auto* force = ObjectOf<EstabForce>(context, 21);
    ASSERT_NE(force, nullptr);
    auto* rifle = ObjectOf<EstabEquipment>(context, 12);
    auto* mortar = ObjectOf<EstabEquipment>(context, 14);
    EXPECT_EQ(force->GetUnitEquipmentQuantity(rifle), 7);
    EXPECT_EQ(force->GetUnitEquipmentQuantity(mortar), 0);
    int lines = 0;
    for (auto it = force->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
        ++lines;
    EXPECT_EQ(lines, 2);
}

TEST_F(EstabXMLSidesTest, EquipmentOfTheWrongClassFailsTheUnitType)
{
    EstabContext context;
    EstabImageMap map = images;
    context.ImportXML(Edited(text, "equipment-object-id=\"12\"", "equipment-object-id=\"3\""), map);
    EXPECT_EQ(context.GetCounts(kXMLKindForce).failed, 1);
    EXPECT_TRUE(LogHas(context, "ERROR: object 21 (force): Unable to locate the EstabEquipment with object ID 3.  A "
                                "EstabNation already exists with that object ID"));
}

TEST_F(EstabXMLSidesTest, VehicleSpeedWithoutMaxFailsAfterWhatWasRead)
{
    EstabContext context;
    EstabImageMap map = images;
    context.ImportXML(Edited(text, "<road normal=\"30.0\" max=\"0.0\"/>", "<road normal=\"30.0\"/>"), map);
    EXPECT_EQ(context.GetCounts(kXMLKindVehicle).failed, 1);
    EXPECT_TRUE(LogHas(context, "ERROR: object 17 (vehicle): Required node speed/road/@max missing on a vehicle element"));
    auto* tank = ObjectOf<EstabVehicle>(context, 17);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->GetType(), kVehicleTank);
    EXPECT_EQ(tank->GetFuelCapacity(), CPodFloat(300.0));
    EXPECT_EQ(tank->GetSpeed(kSurfaceRoad, kSpeedNormal), CPodFloat(30.0));
}

TEST_F(EstabXMLSidesTest, VehicleAttributesInAnyOrderAndTypeNames)
{
    EstabContext context;
    EstabImageMap map = images;
    std::string edited = Edited(text, "<type>truck</type>", "<type>car</type>");
    edited = Edited(edited, "<road normal=\"40.0\" max=\"0.0\"/>", "<road max=\"55.5\" normal=\"40.0\"/>");
    context.ImportXML(edited, map);
    EXPECT_FALSE(context.HasImportFailures());
    auto* truck = ObjectOf<EstabVehicle>(context, 19);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->GetType(), kVehicleCar);
    EXPECT_EQ(truck->GetSpeed(kSurfaceRoad, kSpeedMax), CPodFloat(55.5));
    EXPECT_EQ(truck->GetSpeed(kSurfaceRoad, kSpeedNormal), CPodFloat(40.0));
}

TEST_F(EstabXMLSidesTest, RadioWithAnUnknownNetFails)
{
    EstabContext context;
    EstabImageMap map = images;
    context.ImportXML(Edited(text, "<net-type>land</net-type>", "<net-type>Land</net-type>"), map);
    EXPECT_EQ(context.GetCounts(kXMLKindRadio).failed, 1);
    EXPECT_TRUE(LogHas(context, "ERROR: object 20 (radio): Unrecognised string value for EstabRadioNetType: \"Land\""));
}

TEST_F(EstabXMLSidesTest, UnitTypeMovedToAnotherServiceAndSidesWithoutNations)
{
    EstabContext context;
    EstabImageMap map = images;
    context.ImportXML(text, map);
    // unit type 22 now stands under the Axis army, and the Allied side lists no nations
    std::string moved = text;
    const std::size_t from = moved.find("\t\t\t\t<force id=\"22\">");
    const std::size_t to = moved.find("</force>", from) + std::string("</force>\n").size();
    const std::string force = moved.substr(from, to - from);
    moved.erase(from, to - from);
    const std::size_t axisService = moved.find("</service>", moved.find("<service id=\"8\">"));
    moved.insert(axisService, force.substr(1));
    const std::size_t nation = moved.find("\t\t<nation id=\"3\">");
    moved.erase(nation, moved.find("</nation>", nation) + std::string("</nation>\n").size() - nation);
    context.ImportXML(moved, map);
    EXPECT_FALSE(context.HasImportFailures());
    auto* allied = ObjectOf<EstabService>(context, 4);
    auto* axis = ObjectOf<EstabService>(context, 8);
    auto* tanks = ObjectOf<EstabForce>(context, 22);
    ASSERT_TRUE(allied && axis && tanks);
    EXPECT_EQ(tanks->GetService(), axis);
    ASSERT_EQ(allied->GetForces().size(), 1u);
    ASSERT_EQ(axis->GetForces().size(), 3u);
    EXPECT_EQ(axis->GetForces()[2].Get(), tanks);
    // the side keeps the nation the file no longer mentions
    auto* side = ObjectOf<EstabSide>(context, 1);
    ASSERT_EQ(side->GetNations().size(), 1u);
    EXPECT_EQ(side->GetNations()[0].Get()->GetObjectID(), 3);
}

} // namespace
