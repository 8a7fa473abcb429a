// A force list read into a side of the demo: the units it adds under the
// side's top unit, nested as in the file, with the values it gives; the value
// readers; and the files it refuses before anything changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editors/scenario/ForceListImport.h"
#include "editors/scenario/ForceListXml.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/ScenarioSource.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "foundation/base/PodFloat.h"
#include "platform/xml.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlotwrightSession.h"
#include "support/StateDigest.h"

namespace {

using platform::XmlDocument;
using platform::XmlNode;
using testsupport::PlotwrightSession;

std::vector<const ScenRealForce*> Subordinates(const ScenRealForce& unit)
{
    std::vector<const ScenRealForce*> list;
    for (auto it = unit.GetSubordinateIterator(); it != unit.GetSubordinateEnd(); ++it)
        list.push_back(it->Get());
    return list;
}

// The attributes a unit's list gives, but for those that name the object itself
// and the fuel and basics levels, which the import recomputes from the whole
// quantities the file holds.
std::vector<std::pair<std::string, std::string>> Values(const ScenRealForce& unit)
{
    // The unit is written out and its values are read back as text, so two units compare equal
    // when their lists would. False leaves the subordinates out, as callers walk the tree
    // themselves.
    const std::unique_ptr<XmlDocument> document = BuildForceList(unit, false);
    XmlNode element = document->DocumentElement().SelectSingleNode("side/unit");
    std::vector<std::pair<std::string, std::string>> values;
    for (const XmlNode& attribute : element.Attributes())
        if (attribute.Name() != "objectVersion" && attribute.Name() != "UnitFuelLevel" &&
            attribute.Name() != "UnitBasicsLevel")
            values.emplace_back(attribute.Name(), attribute.Text());
    // An attribute that is missing comes back as empty text, so these seven pairs are there for
    // every unit.
    for (const char* path : {"commander/@Name", "commander/@Aggro", "commander/@Leadership", "commander/@RankIndex",
                             "commander/@Title", "commander/@PersBio", "estab/@ObjectId"})
        values.emplace_back(path, ReadForceListText(element, path));
    for (const XmlNode& entry : element.SelectNodes("equipmentlist/equipment | ammoList/ammo"))
        values.emplace_back(entry.Name(), entry.Serialise());
    return values;
}

class ForceListImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        scenario = session.Document()->GetScenario();
        side = scenario->GetSides()[0].Get();
        top = side->GetTopForce();
        ASSERT_NE(top, nullptr);
        estabs = session.Document()->GetEstabDatabase();
        ASSERT_NE(estabs, nullptr);
        // The first unit under the top unit is the source of the exported lists. The side must
        // have one, since front() on an empty vector is undefined.
        exported = Subordinates(*top).front();
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = session.Path("Force Lists/" + name);
        // Binary mode keeps the bytes as given, and the temporary stream is destroyed at the end
        // of the statement, so the file is closed before anyone reads it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The exported unit's list with one text replaced.
    std::string Edited(const std::string& from, const std::string& to, bool withSubordinates = false)
    {
        std::string text = ForceListFileText(*BuildForceList(*exported, withSubordinates));
        const std::size_t at = text.find(from);
        // ASSERT needs a function that returns void, so a text that is not found is reported here
        // and the list comes back unedited. The check below keeps npos away from replace, which
        // would throw.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }
    // Finds the new unit by the growth of the list under top, so before must hold the count taken
    // ahead of the import. With 4 units before and 5 after, the last one is the answer, which
    // relies on new units being added at the end; with no growth the result is null.
    const ScenRealForce* Added() const
    {
        const std::vector<const ScenRealForce*> list = Subordinates(*top);
        return list.size() > before ? list.back() : nullptr;
    }

    PlotwrightSession session;
    ScenScenario* scenario = nullptr;
    ScenSide* side = nullptr;
    ScenRealForce* top = nullptr;
    CPodDatabase* estabs = nullptr;
    const ScenRealForce* exported = nullptr;
    std::size_t before = 0;
};

TEST_F(ForceListImportTest, AnExportedTreeComesBackAsNewUnitsNestedInOrderWithTheSameValues)
{
    before = Subordinates(*top).size();
    const std::string path = Write("Tree.xml", ForceListFileText(*BuildForceList(*exported, true)));
    session.prompter.AnswerFile(path);
    ASSERT_TRUE(ImportForceList(nullptr, *side, *estabs));
    ASSERT_EQ(session.prompter.FileDialogsShown().size(), 1u);
    EXPECT_FALSE(session.prompter.FileDialogsShown()[0].save);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].text, "Document loaded successfully!");

    const ScenRealForce* added = Added();
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, exported);
    // A std::function, so that the lambda can call itself by name. A failed ASSERT inside returns
    // from that one call, and the rest of the tree is still compared.
    std::function<void(const ScenRealForce&, const ScenRealForce&)> compare = [&](const ScenRealForce& original,
                                                                                 const ScenRealForce& copy) {
        EXPECT_EQ(Values(copy), Values(original)) << original.GetName();
        EXPECT_EQ(copy.GetSide(), side);
        const std::vector<const ScenRealForce*> a = Subordinates(original), b = Subordinates(copy);
        ASSERT_EQ(a.size(), b.size()) << original.GetName();
        for (std::size_t i = 0; i < a.size(); ++i)
            compare(*a[i], *b[i]);
    };
    compare(*exported, *added);
}

TEST_F(ForceListImportTest, TheValueReadersTakeWhatTheFormatAllowsAndZeroForTheRest)
{
    // Spaces around a number are dropped, but anything else beside digits and one leading minus
    // gives 0, and so does a number outside 32 bits: 2147483648 is one past the highest, while
    // -2147483648 is still taken. That lowest value is written as a subtraction because its digits
    // alone do not fit an int.
    struct Case {
        const char* text;
        int32_t integer;
    } cases[] = {{"42", 42},   {"  42  ", 42}, {"42a", 0},   {"4 2", 0},        {"", 0},
                 {"-5", -5},  {"--5", 0},     {"+5", 0},    {"2147483648", 0}, {"-2147483648", -2147483647 - 1}};
    for (const Case& c : cases) {
        const std::unique_ptr<XmlDocument> document =
            XmlDocument::Parse(std::string("<u v=\"") + c.text + "\" b=\"" + c.text + "\"/>");
        XmlNode element = document->DocumentElement();
        EXPECT_EQ(ReadForceListInteger(element, "@v"), c.integer) << c.text;
    }
    const std::unique_ptr<XmlDocument> document = XmlDocument::Parse(
        "<u p=\"-5\" big=\"524288\" edge=\"524287\" t=\"True\" lower=\"true\" s=\"a &amp; b\"><c n=\"x\"/></u>");
    XmlNode element = document->DocumentElement();
    EXPECT_EQ(ReadForceListPercent(element, "@p").GetRaw(), (CPodFloat(-5) / 100).GetRaw());
    // With 12 fraction bits in 32, 524288 would be 2147483648 raw, one past the highest value, so
    // it reads as 0; 524287 gives 2147479552 and still fits.
    EXPECT_EQ(ReadForceListPercent(element, "@big").GetRaw(), 0) << "a value the fixed point cannot hold";
    EXPECT_EQ(ReadForceListPercent(element, "@edge").GetRaw(), (CPodFloat(524287) / 100).GetRaw());
    EXPECT_EQ(ReadForceListPercent(element, "@missing").GetRaw(), 0);
    EXPECT_TRUE(ReadForceListBool(element, "@t"));
    EXPECT_FALSE(ReadForceListBool(element, "@lower"));
    EXPECT_FALSE(ReadForceListBool(element, "@missing"));
    EXPECT_EQ(ReadForceListText(element, "@s"), "a & b");
    EXPECT_EQ(ReadForceListText(element, "c/@n"), "x");
    EXPECT_EQ(ReadForceListText(element, "@missing"), "");
}

TEST_F(ForceListImportTest, TheFileSetsEachValueThroughItsOwnersSetter)
{
    struct Case {
        const char* from;
        // The old value need not be known, as it moves into a spare attribute x: UnitGunLevel="80"
        // becomes UnitGunLevel="37" x="80", which is still well formed.
        const char* to;
        // Checks what the unit holds in the end, which need not be the number in the file: a
        // personnel of -40 is held as 0, a morale of 1 as 0.05 and a fatigue of 95 as 900 points.
        // A cohesion of 9999999 and a fuel quantity of 600000 lie above 524287, the highest whole
        // number the fixed point holds, and end as 0.
        std::function<void(const ScenRealForce&)> check;
    } cases[] = {
        {"UnitGunLevel=\"", "UnitGunLevel=\"37\" x=\"",
         [](const ScenRealForce& u) {
             EXPECT_EQ(u.GetGunLevel().GetRaw(), (CPodFloat(37) / 100).GetRaw());
             EXPECT_NE(u.GetSmallArmLevel().GetRaw(), u.GetGunLevel().GetRaw()) << "two levels apart";
         }},
        {"UnitPersQty=\"", "UnitPersQty=\"0\" x=\"",
         [](const ScenRealForce& u) {
             EXPECT_EQ(u.GetPersonnel(), 0);
             EXPECT_EQ(u.GetStrength().GetRaw(), 0);
         }},
        {"UnitPersQty=\"", "UnitPersQty=\"-40\" x=\"", [](const ScenRealForce& u) { EXPECT_EQ(u.GetPersonnel(), 0); }},
        {"HumanControlled=\"", "HumanControlled=\"true\" x=\"",
         [](const ScenRealForce& u) { EXPECT_FALSE(u.IsInPlayerPlan()); }},
        {"HumanControlled=\"", "HumanControlled=\"True\" x=\"",
         [](const ScenRealForce& u) { EXPECT_TRUE(u.IsInPlayerPlan()); }},
        {"MoraleLevel=\"", "MoraleLevel=\"1\" x=\"",
         [](const ScenRealForce& u) { EXPECT_EQ(u.GetMorale().GetRaw(), CPodFloat(0.05).GetRaw()); }},
        {"FatigueLevel=\"", "FatigueLevel=\"95\" x=\"",
         [](const ScenRealForce& u) { EXPECT_EQ(u.GetFatiguePoints().GetRaw(), CPodFloat(900).GetRaw()); }},
        {"CohesionLevel=\"", "CohesionLevel=\"9999999\" x=\"",
         [](const ScenRealForce& u) { EXPECT_EQ(u.GetCohesion().GetRaw(), 0) << "a wrapped value reads as bad"; }},
        {"UnitFuelQty=\"", "UnitFuelQty=\"600000\" x=\"",
         [](const ScenRealForce& u) { EXPECT_EQ(u.GetFuelQuantity().GetRaw(), 0); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every round adds one more unit under the same top unit, so the count is taken again. The
        // edits go into the text and leave exported as it was.
        before = Subordinates(*top).size();
        const std::string path = Write("Case" + std::to_string(++n) + ".xml", Edited(c.from, c.to));
        ASSERT_TRUE(ImportForceListFile(path, *side, *estabs)) << c.to;
        const ScenRealForce* added = Added();
        ASSERT_NE(added, nullptr) << c.to;
        c.check(*added);
    }
}

TEST_F(ForceListImportTest, AnUnknownEstablishmentGivesAUnitWithoutOneOrHoldingsButWithItsOtherValues)
{
    before = Subordinates(*top).size();
    // The quotes on both sides make the search match the whole id, so that 12 does not match the
    // start of 123.
    const std::string estab = std::to_string(exported->GetEstabForce()->GetObjectID());
    const std::string path = Write("NoEstab.xml", Edited("ObjectId=\"" + estab + "\"", "ObjectId=\"987654\""));
    ASSERT_TRUE(ImportForceListFile(path, *side, *estabs));
    const ScenRealForce* added = Added();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetEstabForce(), nullptr);
    std::vector<EquipmentCount> equipment;
    added->GetEquipmentHoldings(equipment);
    EXPECT_TRUE(equipment.empty());
    EXPECT_STREQ(added->GetName(), exported->GetName());
    // The file carries whole percents, so the rounded value is expected: a cohesion of 0.557 gives
    // 55.7, plus 0.5 is 56.2, the shift by 12 leaves 56, and that is divided by 100.
    EXPECT_EQ(added->GetCohesion().GetRaw(), (CPodFloat((exported->GetCohesion() * 100 + CPodFloat(0.5)).GetRaw() >> 12) / 100).GetRaw());
}

TEST_F(ForceListImportTest, RefusedFilesShowTheirBoxAndChangeNothing)
{
    const std::string good = ForceListFileText(*BuildForceList(*exported, false));
    std::string deep = "<?xml version='1.0'?>\n<ForceList><side Name=\"" + std::string(side->GetName()) + "\">";
    // Less-or-equal opens kMaxUnitDepth + 1 nested units, one more than the limit. The side's name
    // matches, so the refusal cannot come from the side.
    for (int i = 0; i <= ScenarioSource::kMaxUnitDepth; ++i)
        deep += "<unit name=\"u\">";
    for (int i = 0; i <= ScenarioSource::kMaxUnitDepth; ++i)
        deep += "</unit>";
    deep += "</side></ForceList>";
    std::string many = "<ForceList><side Name=\"" + std::string(side->GetName()) + "\"><unit>";
    // With the unit around them these make kMaxUnits + 1, again one too many.
    for (int i = 0; i < ScenarioSource::kMaxUnits; ++i)
        many += "<unit/>";
    many += "</unit></side></ForceList>";
    std::string otherSide = good;
    otherSide.replace(otherSide.find(side->GetName()), std::string(side->GetName()).size(), "Somebody Else");
    struct Case {
        const char* name;
        std::string text;
        // A file that cannot be parsed, has no unit or breaks a limit gives the one box; a side
        // whose name is missing or different gives the other.
        const char* box;
    } cases[] = {
        {"not XML", "this is not a force list", "Document FAILED to load!"},
        {"cut short", good.substr(0, good.size() / 2), "Document FAILED to load!"},
        {"an entity", "<!DOCTYPE f [<!ENTITY e SYSTEM \"/etc/passwd\">]><ForceList>&e;</ForceList>",
         "Document FAILED to load!"},
        {"another side", otherSide, "Cannot Add to This Side!"},
        {"no side name", "<ForceList><side><unit/></side></ForceList>", "Cannot Add to This Side!"},
        {"no unit", "<ForceList><side Name=\"" + std::string(side->GetName()) + "\"/></ForceList>",
         "Document FAILED to load!"},
        {"too deep", deep, "Document FAILED to load!"},
        {"too many", many, "Document FAILED to load!"},
    };
    // One digest serves all the cases, as no refused file may leave a trace in the scenario. The
    // count under the top unit is checked after each case, so that a failure there names its file.
    const std::string digest = scentest::ComputeStateDigest(*scenario).ToString();
    const std::size_t units = Subordinates(*top).size();
    int n = 0;
    for (const Case& c : cases) {
        session.prompter.Clear();
        const std::string path = Write("Bad" + std::to_string(++n) + ".xml", c.text);
        EXPECT_FALSE(ImportForceListFile(path, *side, *estabs)) << c.name;
        ASSERT_EQ(session.prompter.Shown().size(), 1u) << c.name;
        EXPECT_EQ(session.prompter.Shown()[0].text, c.box) << c.name;
        EXPECT_EQ(Subordinates(*top).size(), units) << c.name;
    }
    EXPECT_EQ(scentest::ComputeStateDigest(*scenario).ToString(), digest);
    // Cancelled: nothing asked, nothing shown.
    session.prompter.Clear();
    // No file was given to the prompter, so the dialog ends without a path, and the import returns
    // false without a box.
    EXPECT_FALSE(ImportForceList(nullptr, *side, *estabs));
    EXPECT_TRUE(session.prompter.Shown().empty());
}

} // namespace

namespace {

using UnitValues = std::vector<std::pair<std::string, std::string>>;

// The values of the unit and of every unit below it, depth first.
void CollectValues(const ScenRealForce& unit, std::vector<UnitValues>& out)
{
    // The unit comes before its subordinates, so index 0 is the root, and two trees of the same
    // shape can be compared index by index.
    out.push_back(Values(unit));
    for (const ScenRealForce* sub : Subordinates(unit))
        CollectValues(*sub, out);
}

TEST_F(ForceListImportTest, AListReadsIntoAnotherScenarioWithTheSameSideNameKeepingOnlyHoldingsWhoseIdsItKnows)
{
    // The list of one battalion, one of whose equipment lines names an id no establishment has.
    std::string text = ForceListFileText(*BuildForceList(*exported, true));
    // The space after the tag name keeps the search from stopping at equipmentlist.
    const std::size_t line = text.find("<equipment ");
    ASSERT_NE(line, std::string::npos);
    const std::size_t id = text.find("Id=\"", line) + 4;
    // The line is cut out up to and including its closing slash and bracket, so it parses as a
    // document of its own, which lives until the end of this statement.
    const std::string unknownName = ReadForceListText(
        XmlDocument::Parse(text.substr(line, text.find("/>", line) + 2 - line))->DocumentElement(), "@Name");
    text.replace(id, text.find('"', id) - id, "987650");
    std::vector<UnitValues> expected;
    // Has to be done before the battalion is deleted, since exported is not to be used after that.
    CollectValues(*exported, expected);
    const std::string path = Write("Battalion.xml", text);
    const std::string sideName = side->GetName();

    // The other scenario: the demo without that battalion, saved under its own name and reopened.
    const_cast<ScenRealForce*>(exported)->Delete();
    const std::string other = session.Path("Scenarios/Other.hbs");
    session.prompter.AnswerFile(other);
    session.Command(plotwright::kSaveAs);
    ASSERT_TRUE(std::filesystem::exists(other));
    session.Command(plotwright::kClose);
    // From here the pointers set in SetUp are stale; top is set again below, because Added reads
    // it.
    ASSERT_EQ(session.Document(), nullptr);
    ASSERT_TRUE(session.App()->OpenScenarioFile(other));
    ScenSide* otherSide = session.Document()->GetScenario()->GetSides()[0].Get();
    ASSERT_EQ(std::string(otherSide->GetName()), sideName);
    top = otherSide->GetTopForce();
    before = Subordinates(*top).size();
    // The first pair of Values is taken as the unit's name here, so the name has to be the first
    // attribute that is kept.
    for (const ScenRealForce* unit : Subordinates(*top))
        ASSERT_NE(std::string(unit->GetName()), expected.front().front().second) << "the battalion is not in the other scenario";

    // The establishments come from the reopened document too, as estabs was taken from the closed
    // one.
    ASSERT_TRUE(ImportForceListFile(path, *otherSide, *session.Document()->GetEstabDatabase()));
    const ScenRealForce* added = Added();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetSide(), otherSide);
    std::vector<UnitValues> read;
    CollectValues(*added, read);
    ASSERT_EQ(read.size(), expected.size());
    // every unit below the first comes back as it was
    for (std::size_t i = 1; i < read.size(); ++i)
        EXPECT_EQ(read[i], expected[i]) << i;
    // the first has every holding but the one whose id is unknown
    const auto equipmentOf = [](const UnitValues& values) {
        std::vector<std::string> lines;
        for (const auto& [name, value] : values)
            if (name == "equipment")
                lines.push_back(value);
        return lines;
    };
    std::vector<std::string> kept = equipmentOf(expected.front());
    ASSERT_FALSE(kept.empty());
    // The changed line was the first in the text and Values keeps the order of the list, so it is
    // the first here. The check above keeps erase away from an empty vector.
    kept.erase(kept.begin());
    EXPECT_EQ(equipmentOf(read.front()), kept);
    std::vector<EquipmentCount> held;
    added->GetEquipmentHoldings(held);
    for (const EquipmentCount& entry : held)
        EXPECT_NE(std::string(entry.equipment->GetName()), unknownName);
}

} // namespace
