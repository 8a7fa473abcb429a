// A unit of the demo written as a force list: the file's elements and
// attributes in their order, the indentation, the value forms, the dialog, and
// a write that either replaces the file whole or leaves it as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "editors/scenario/ForceListXml.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "platform/xml.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlotwrightSession.h"

namespace {

using platform::XmlDocument;
using platform::XmlNode;
using testsupport::PlotwrightSession;
namespace fs = std::filesystem;

// The stream is opened in binary mode, so the bytes come back as they lie on disk and line ends
// can be compared. A file that cannot be opened gives an empty string and no error here.
std::string ListFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names keep the order in which the element lists its attributes, so comparing the result with
// a vector fails on an added, a dropped and a moved attribute alike.
std::vector<std::string> AttributeNames(const XmlNode& element)
{
    std::vector<std::string> names;
    for (const XmlNode& attribute : element.Attributes())
        names.push_back(attribute.Name());
    return names;
}

// Each test runs on a fresh session with the demo open, so it may change units freely. The pointer
// top leads to the top unit of the first side; it belongs to the session's document and is good
// only while that document is open.
class ForceListExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so these checks protect
        // the pointers which the tests follow without looking. Their order matters, for each line
        // uses what the one before it proved.
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        top = session.Document()->GetScenario()->GetSides()[0].Get()->GetTopForce();
        ASSERT_NE(top, nullptr);
        // Two tests take the first subordinate straight from the iterator, and the check of a
        // unit's children needs subordinates that it can find left out.
        ASSERT_NE(top->GetSubordinateIterator(), top->GetSubordinateEnd());
    }
    // The file written through the dialog, parsed as the import parses it.
    std::unique_ptr<XmlDocument> Export(const ScenRealForce& unit, bool withSubordinates, const std::string& name)
    {
        // The answer has to be queued before the export asks for a file name. With no answer
        // waiting the dialog counts as cancelled and nothing is written, so the parse below would
        // have no file.
        session.prompter.AnswerFile(session.Path("Force Lists/" + name));
        ExportForceList(nullptr, unit, withSubordinates);
        return XmlDocument::ParseFile(session.Path("Force Lists/" + name));
    }

    PlotwrightSession session;
    ScenRealForce* top = nullptr;
};

TEST_F(ForceListExport, TheFileHoldsTheSideAndTheUnitWithItsAttributesListsCommanderAndEstabInOrder)
{
    const std::unique_ptr<XmlDocument> document = Export(*top, false, "Top.xml");
    ASSERT_EQ(session.prompter.FileDialogsShown().size(), 1u);
    const platform::FileDialogRequest& request = session.prompter.FileDialogsShown()[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultExtension, ".xml");
    EXPECT_EQ(request.filter, "Force List (*.xml)|*.xml|All Files (*.*)|*.*||");
    EXPECT_EQ(request.flags, platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT | platform::OFN_NOREADONLYRETURN);
    EXPECT_EQ(fs::path(session.prompter.FileDialogFolders()[0]).filename(), "Force Lists");
    EXPECT_TRUE(session.prompter.Shown().empty()) << "no message on success";

    const std::string text = ListFileBytes(session.Path("Force Lists/Top.xml"));
    EXPECT_EQ(text.substr(0, 22), "<?xml version='1.0'?>\n");
    XmlNode root = document->DocumentElement();
    ASSERT_EQ(root.Name(), "ForceList");
    XmlNode side = root.SelectSingleNode("side");
    EXPECT_EQ(AttributeNames(side), (std::vector<std::string>{"ObjectId", "Name"}));
    EXPECT_EQ(*side.Attribute("Name"), top->GetSide()->GetName());
    EXPECT_EQ(*side.Attribute("ObjectId"), std::to_string(top->GetSide()->GetObjectID()));

    ASSERT_EQ(side.SelectNodes("unit").size(), 1u);
    XmlNode unit = side.SelectSingleNode("unit");
    // This is the order the file must keep, and equality of vectors allows neither an extra name
    // nor a missing one. A new attribute in the writer therefore needs its place here and in the
    // text checked by hand further down.
    const std::vector<std::string> expected{
        "name", "id", "objectVersion", "HumanControlled", "Designation", "History", "CommsRating", "ExperiencePts",
        "UnitAFVCount", "UnitNonAFVCount", "UnitGunCount", "UnitSmallArmCount", "UnitBridgeCount", "UnitBasicsQty",
        "ActualResupplyRate", "UnitSuppression", "StaffQuality", "UnitPersQty", "PersLevel", "CohesionLevel",
        "FatigueLevel", "MoraleLevel", "ExperienceLevel", "TrainingLevel", "FitnessLevel", "AggroLevel",
        "StubbornnessLevel", "UnitAFVLevel", "UnitNonAFVLevel", "UnitGunLevel", "UnitSmallArmLevel", "UnitAmmoLevel",
        "UnitFuelLevel", "UnitBasicsLevel", "UnitFuelQty", "UnitAmmoCount"};
    EXPECT_EQ(AttributeNames(unit), expected);
    EXPECT_EQ(*unit.Attribute("name"), top->GetName());
    EXPECT_EQ(*unit.Attribute("id"), "True");
    EXPECT_EQ(*unit.Attribute("HumanControlled"), top->IsInPlayerPlan() ? "True" : "False");
    EXPECT_EQ(*unit.Attribute("UnitPersQty"), std::to_string(top->GetPersonnel()));
    // The quantity is fixed point with 12 fraction bits, and the shift drops the fraction without
    // rounding: a raw 819200 is 200 times 4096 and is written as 200, and so is a raw 823295.
    EXPECT_EQ(*unit.Attribute("UnitBasicsQty"), std::to_string(top->GetBasicsQuantity().GetRaw() >> 12));

    // The children in order, and no subordinate without them asked for.
    std::vector<std::string> children;
    for (const XmlNode& child : unit.Children())
        if (child.Type() == platform::XmlNodeType::Element)
            children.push_back(child.Name());
    ASSERT_NE(top->GetCommander(), nullptr);
    EXPECT_EQ(children, (std::vector<std::string>{"equipmentlist", "ammoList", "commander", "estab"}));
    XmlNode commander = unit.SelectSingleNode("commander");
    EXPECT_EQ(AttributeNames(commander),
              (std::vector<std::string>{"ObjectID", "ObjectVersion", "Name", "Aggro", "Determination", "Efficiency",
                                        "Force", "Judgement", "Leadership", "PersBio", "RankIndex", "Title"}));
    EXPECT_EQ(*commander.Attribute("Name"), top->GetCommander()->GetName());
    EXPECT_EQ(*commander.Attribute("Force"), top->GetName());
    XmlNode estab = unit.SelectSingleNode("estab");
    EXPECT_EQ(AttributeNames(estab), (std::vector<std::string>{"EstabName", "ObjectId", "Name"}));
    EXPECT_EQ(*estab.Attribute("EstabName"), session.Document()->GetScenario()->GetEstabFileName());
    EXPECT_EQ(*estab.Attribute("ObjectId"), std::to_string(top->GetEstabForce()->GetObjectID()));

    // The holdings: one entry each, with the two spellings of the id.
    std::vector<EquipmentCount> equipment;
    top->GetEquipmentHoldings(equipment);
    const std::vector<XmlNode> entries = unit.SelectNodes("equipmentlist/equipment");
    // The sizes are asserted before the loop, since it indexes both vectors with one counter.
    // Entry i of the file is checked against holding i, so the file must keep the order of the
    // holdings too.
    ASSERT_EQ(entries.size(), equipment.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(AttributeNames(entries[i]), (std::vector<std::string>{"Name", "Id", "Qty"}));
        EXPECT_EQ(*entries[i].Attribute("Id"), std::to_string(equipment[i].equipment.Get()->GetObjectID()));
        EXPECT_EQ(*entries[i].Attribute("Qty"), std::to_string(equipment[i].quantity));
    }
    std::vector<AmmoCount> ammo;
    top->GetAmmoHoldings(ammo);
    // UnitAmmoCount has to be the sum over the unit's own ammo entries. In the text checked by
    // hand below, the company's 90 + 5376 + 216 + 18 rounds give 5700.
    long long total = 0;
    const std::vector<XmlNode> rounds = unit.SelectNodes("ammoList/ammo");
    ASSERT_EQ(rounds.size(), ammo.size());
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        EXPECT_EQ(AttributeNames(rounds[i]), (std::vector<std::string>{"Name", "ObjectID", "Qty"}));
        total += ammo[i].quantity;
    }
    EXPECT_EQ(*unit.Attribute("UnitAmmoCount"), std::to_string(total));
}

TEST_F(ForceListExport, SubordinatesNestInOrderOneElementALineIndentedByTabs)
{
    const std::unique_ptr<XmlDocument> document = Export(*top, true, "Tree.xml");
    // Every unit of the tree, nested as the units are.
    std::function<int(const ScenRealForce&, const XmlNode&)> compare = [&](const ScenRealForce& unit,
                                                                            const XmlNode& element) {
        // The lambda calls itself through the std::function that it captures by reference, and
        // returns the number of units in the subtree, the unit itself included. Its checks are
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions work only in functions that
        // return nothing.
        EXPECT_EQ(*element.Attribute("name"), unit.GetName());
        const std::vector<XmlNode> nested = element.SelectNodes("unit");
        std::vector<const ScenRealForce*> subordinates;
        for (auto it = unit.GetSubordinateIterator(); it != unit.GetSubordinateEnd(); ++it)
            subordinates.push_back(it->Get());
        EXPECT_EQ(nested.size(), subordinates.size()) << unit.GetName();
        int count = 1;
        // Both sizes bound the loop: after a mismatch, which the EXPECT above only reports, the
        // comparison goes on over the pairs that exist and reads past neither vector.
        for (std::size_t i = 0; i < nested.size() && i < subordinates.size(); ++i)
            count += compare(*subordinates[i], nested[i]);
        return count;
    };
    const int units = compare(*top, document->DocumentElement().SelectSingleNode("side/unit"));
    EXPECT_GT(units, 10);

    // One element a line: a line starts with its depth in tabs and holds one tag.
    const std::string text = ListFileBytes(session.Path("Force Lists/Tree.xml"));
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "<?xml version='1.0'?>");
    std::getline(lines, line);
    EXPECT_EQ(line, "<ForceList>");
    std::getline(lines, line);
    EXPECT_EQ(line.substr(0, 7), "\t<side ");
    std::getline(lines, line);
    EXPECT_EQ(line.substr(0, 8), "\t\t<unit ");
    std::getline(lines, line);
    EXPECT_EQ(line.substr(0, 3), "\t\t\t");
    EXPECT_TRUE(line == "\t\t\t<equipmentlist>" || line == "\t\t\t<equipmentlist/>") << line;
    int depth = 0;
    int count = 0;
    // clear resets the stream's state flags and str puts the read position back to the start, so
    // the second pass sees the whole text again.
    lines.clear();
    lines.str(text);
    // The declaration is read off before the loop. It is neither a closing nor a self-closing tag,
    // so the loop would take it for an open element and every depth after it would be one too
    // high.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const std::size_t tabs = line.find_first_not_of('\t');
        ASSERT_NE(tabs, std::string::npos) << "an empty line";
        ASSERT_EQ(line[tabs], '<') << line;
        // A closing tag lowers the depth before its tabs are compared, an opening one raises it
        // afterwards. At depth 2 a unit's line must have two tabs and leaves 3 for its children;
        // its closing line takes 3 back to 2 and must again have two tabs. A self-closing tag
        // leaves the depth alone.
        const bool closing = line[tabs + 1] == '/';
        if (closing)
            --depth;
        EXPECT_EQ(static_cast<int>(tabs), depth) << line;
        // A second opening bracket can only be another tag, since the writer escapes that
        // character inside attribute values.
        EXPECT_EQ(line.find('<', tabs + 1), std::string::npos) << "one tag a line: " << line;
        const bool selfClosing = line.size() >= 2 && line.substr(line.size() - 2) == "/>";
        if (!closing && !selfClosing)
            ++depth;
        // Closing tags do not match, as they have a slash behind the bracket. The sum must equal
        // the number of units that the recursive comparison found, which ties the raw text to the
        // model's tree.
        count += line.compare(tabs, 5, "<unit") == 0 ? 1 : 0;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(count, units);
    EXPECT_EQ(text.substr(text.size() - 13), "</ForceList>\n");
}

TEST_F(ForceListExport, PercentsRoundInFixedPointAndTextsComeBackUnchanged)
{
    ScenRealForce* unit = const_cast<ScenRealForce*>(top->GetSubordinateIterator()->Get());
    // The proportions sit near the two ends of the scale. Half a percent is added before the
    // fraction is cut: for 0.004, a raw 16 of 4096, that is 1600 + 2048 = 3648, which shifted by
    // 12 bits gives 0.
    unit->SetCohesion(CPodFloat(0.995));
    unit->SetMorale(CPodFloat(0.004));
    // The name holds the characters that XML treats as markup, both kinds of quote and an accented
    // letter as one Windows-1252 byte. A hex escape takes as many hex digits as follow it, so the
    // one here stands at the end of its literal, and the one in the designation stands before an
    // r, which is no hex digit.
    const std::string name = "A <b> & \"c\" 'd' caf\xE9";
    unit->SetName(name.c_str());
    unit->SetDesignation("Z\xFCrich & <Co>");
    unit->ClearEquipmentHoldings();
    unit->ClearAmmoHoldings();
    const std::unique_ptr<XmlDocument> document = Export(*unit, false, "One.xml");
    XmlNode element = document->DocumentElement().SelectSingleNode("side/unit");
    EXPECT_EQ(*element.Attribute("CohesionLevel"), "100");
    EXPECT_EQ(*element.Attribute("MoraleLevel"), std::to_string((unit->GetMorale() * 100 + CPodFloat(0.5)).GetRaw() >> 12));
    EXPECT_EQ(*element.Attribute("name"), unit->GetName());
    EXPECT_EQ(*element.Attribute("Designation"), "Z\xFCrich & <Co>");
    // The file is UTF-8 without a declaration of it: the writer escapes the
    // markup and gives the accented letters as character references.
    const std::string text = ListFileBytes(session.Path("Force Lists/One.xml"));
    // The search begins behind the accented letter, so it holds for a decimal and a hexadecimal
    // character reference alike.
    EXPECT_NE(text.find("rich &amp; &lt;Co&gt;"), std::string::npos) << text;
    EXPECT_EQ(text.find('\xFC'), std::string::npos) << "no Windows-1252 byte in the file";
    EXPECT_EQ(text.find("encoding"), std::string::npos);
    // Empty holding lists are still there, each on one line.
    EXPECT_EQ(element.SelectNodes("equipmentlist").size(), 1u);
    EXPECT_EQ(element.SelectNodes("ammoList").size(), 1u);
    EXPECT_TRUE(element.SelectNodes("equipmentlist/*").empty());
    EXPECT_NE(text.find("\n\t\t\t<equipmentlist/>\n\t\t\t<ammoList/>\n"), std::string::npos) << text;
    EXPECT_EQ(*element.Attribute("UnitAmmoCount"), "0");
}

TEST_F(ForceListExport, APercentOfASmallProportionRoundsDownAndOfAlmostOneUp)
{
    // The fixed point's own rounding, as the file writes it.
    struct Case {
        double proportion;
        const char* written;
    } cases[] = {{0.995, "100"}, {0.004, "0"}, {0.5, "50"}, {1.0, "100"}, {0.0, "0"}};
    ScenRealForce* unit = const_cast<ScenRealForce*>(top->GetSubordinateIterator()->Get());
    for (const Case& c : cases) {
        unit->SetCommsRating(CPodFloat(c.proportion));
        // The document is built in memory here, with no dialog and no file. One unit serves for
        // all the cases, as each round overwrites the rating of the one before.
        const std::unique_ptr<XmlDocument> document = BuildForceList(*unit, false);
        const XmlNode element = document->DocumentElement().SelectSingleNode("side/unit");
        // For 0.5 the raw value 2048 gives 204800 + 2048 = 206848, which is 50.5 times 4096 and is
        // cut to 50.
        EXPECT_EQ(*element.Attribute("CommsRating"), c.written) << c.proportion;
    }
}

TEST_F(ForceListExport, CancelWritesNothingAndAFailedWriteShowsTheFileAndKeepsWhatWasThere)
{
    ExportForceList(nullptr, *top, false); // no answer: cancelled
    EXPECT_TRUE(fs::is_empty(session.Path("Force Lists")));

    const std::string missing = session.Path("No Such Folder/Top.xml");
    session.prompter.AnswerFile(missing);
    ExportForceList(nullptr, *top, false);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Export Force List");
    EXPECT_NE(session.prompter.Shown()[0].text.find(missing), std::string::npos);
    EXPECT_FALSE(fs::exists(missing));

    // An existing file is replaced whole: the new list, no torn mixture.
    const std::string path = session.Path("Force Lists/Old.xml");
    // The temporary stream is closed at the end of this statement, so the old text is on disk
    // before the export begins.
    std::ofstream(path) << "an old force list that is longer than nothing at all";
    session.prompter.AnswerFile(path);
    ExportForceList(nullptr, *top, false);
    EXPECT_EQ(ListFileBytes(path), ForceListFileText(*BuildForceList(*top, false)));
}

// A headquarters of the demo with one company, written whole; checked by hand:
// the counts are the sums of their holdings (small arms 80 + 4 and
// 90 + 24 + 9 + 3, vehicles 10 + 2, mortars 3, rounds 80 and 90 + 5376 + 216 + 18).
const char* const kTwoUnitForceList =
    "<?xml version='1.0'?>\n"
    "<ForceList>\n"
    "\t<side ObjectId=\"2\" Name=\"Allied\">\n"
    "\t\t<unit name=\"1st Battalion HQ\" id=\"True\" objectVersion=\"34\" HumanControlled=\"False\" Designation=\"\" History=\"\" CommsRating=\"100\" ExperiencePts=\"0\" UnitAFVCount=\"0\" UnitNonAFVCount=\"12\" UnitGunCount=\"0\" UnitSmallArmCount=\"84\" UnitBridgeCount=\"0\" UnitBasicsQty=\"200\" ActualResupplyRate=\"100\" UnitSuppression=\"0\" StaffQuality=\"100\" UnitPersQty=\"100\" PersLevel=\"100\" CohesionLevel=\"100\" FatigueLevel=\"0\" MoraleLevel=\"50\" ExperienceLevel=\"50\" TrainingLevel=\"50\" FitnessLevel=\"50\" AggroLevel=\"50\" StubbornnessLevel=\"50\" UnitAFVLevel=\"0\" UnitNonAFVLevel=\"100\" UnitGunLevel=\"0\" UnitSmallArmLevel=\"100\" UnitAmmoLevel=\"1\" UnitFuelLevel=\"100\" UnitBasicsLevel=\"100\" UnitFuelQty=\"31\" UnitAmmoCount=\"80\">\n"
    "\t\t\t<equipmentlist>\n"
    "\t\t\t\t<equipment Name=\"Rifle No. 4 Mk I\" Id=\"119\" Qty=\"80\"/>\n"
    "\t\t\t\t<equipment Name=\"Bren Mk II\" Id=\"121\" Qty=\"4\"/>\n"
    "\t\t\t\t<equipment Name=\"Wireless Set No. 18\" Id=\"284\" Qty=\"4\"/>\n"
    "\t\t\t\t<equipment Name=\"Wireless Set No. 22\" Id=\"287\" Qty=\"1\"/>\n"
    "\t\t\t\t<equipment Name=\"Bedford QL\" Id=\"230\" Qty=\"10\"/>\n"
    "\t\t\t\t<equipment Name=\"Humber staff car\" Id=\"232\" Qty=\"2\"/>\n"
    "\t\t\t</equipmentlist>\n"
    "\t\t\t<ammoList>\n"
    "\t\t\t\t<ammo Name=\".303 British Mk VII\" ObjectID=\"33\" Qty=\"80\"/>\n"
    "\t\t\t</ammoList>\n"
    "\t\t\t<commander ObjectID=\"41\" ObjectVersion=\"0\" Name=\"\" Aggro=\"50\" Determination=\"50\" Efficiency=\"50\" Force=\"1st Battalion HQ\" Judgement=\"50\" Leadership=\"50\" PersBio=\"\" RankIndex=\"0\" Title=\"CO\"/>\n"
    "\t\t\t<estab EstabName=\"Corps1944.hbe\" ObjectId=\"377\" Name=\"Infantry Battalion HQ\"/>\n"
    "\t\t\t<unit name=\"A Coy, 1st Bn\" id=\"True\" objectVersion=\"35\" HumanControlled=\"False\" Designation=\"\" History=\"\" CommsRating=\"100\" ExperiencePts=\"0\" UnitAFVCount=\"0\" UnitNonAFVCount=\"0\" UnitGunCount=\"3\" UnitSmallArmCount=\"126\" UnitBridgeCount=\"0\" UnitBasicsQty=\"248\" ActualResupplyRate=\"100\" UnitSuppression=\"0\" StaffQuality=\"100\" UnitPersQty=\"124\" PersLevel=\"100\" CohesionLevel=\"100\" FatigueLevel=\"0\" MoraleLevel=\"50\" ExperienceLevel=\"50\" TrainingLevel=\"50\" FitnessLevel=\"50\" AggroLevel=\"50\" StubbornnessLevel=\"50\" UnitAFVLevel=\"0\" UnitNonAFVLevel=\"0\" UnitGunLevel=\"100\" UnitSmallArmLevel=\"100\" UnitAmmoLevel=\"24\" UnitFuelLevel=\"-100\" UnitBasicsLevel=\"100\" UnitFuelQty=\"0\" UnitAmmoCount=\"5700\">\n"
    "\t\t\t\t<equipmentlist>\n"
    "\t\t\t\t\t<equipment Name=\"Rifle No. 4 Mk I\" Id=\"119\" Qty=\"90\"/>\n"
    "\t\t\t\t\t<equipment Name=\"Sten Mk II\" Id=\"120\" Qty=\"24\"/>\n"
    "\t\t\t\t\t<equipment Name=\"Bren Mk II\" Id=\"121\" Qty=\"9\"/>\n"
    "\t\t\t\t\t<equipment Name=\"Ordnance ML 2 in mortar\" Id=\"124\" Qty=\"3\"/>\n"
    "\t\t\t\t\t<equipment Name=\"PIAT\" Id=\"123\" Qty=\"3\"/>\n"
    "\t\t\t\t\t<equipment Name=\"Wireless Set No. 38\" Id=\"286\" Qty=\"4\"/>\n"
    "\t\t\t\t\t<equipment Name=\"Wireless Set No. 18\" Id=\"284\" Qty=\"1\"/>\n"
    "\t\t\t\t</equipmentlist>\n"
    "\t\t\t\t<ammoList>\n"
    "\t\t\t\t\t<ammo Name=\".303 British Mk VII\" ObjectID=\"33\" Qty=\"90\"/>\n"
    "\t\t\t\t\t<ammo Name=\"9x19mm Parabellum\" ObjectID=\"28\" Qty=\"5376\"/>\n"
    "\t\t\t\t\t<ammo Name=\"2 in HE bomb\" ObjectID=\"45\" Qty=\"216\"/>\n"
    "\t\t\t\t\t<ammo Name=\"PIAT bomb\" ObjectID=\"38\" Qty=\"18\"/>\n"
    "\t\t\t\t</ammoList>\n"
    "\t\t\t\t<commander ObjectID=\"47\" ObjectVersion=\"0\" Name=\"\" Aggro=\"50\" Determination=\"50\" Efficiency=\"50\" Force=\"A Coy, 1st Bn\" Judgement=\"50\" Leadership=\"50\" PersBio=\"\" RankIndex=\"0\" Title=\"CO\"/>\n"
    "\t\t\t\t<estab EstabName=\"Corps1944.hbe\" ObjectId=\"373\" Name=\"Rifle Company\"/>\n"
    "\t\t\t</unit>\n"
    "\t\t</unit>\n"
    "\t</side>\n"
    "</ForceList>\n";

// The expected text is fixed, so this test rests on the demo's data as well as on the writer: a
// change to the first such headquarters of the demo or to its first company changes the text, ids
// and counts included.
TEST_F(ForceListExport, ATwoUnitFileIsWrittenExactlyAsCheckedByHand)
{
    // The first headquarters whose subordinates have none of their own, kept with its first one.
    std::function<ScenRealForce*(ScenRealForce&)> find = [&](ScenRealForce& unit) -> ScenRealForce* {
        std::vector<ScenRealForce*> subordinates;
        for (auto it = unit.GetSubordinateIterator(); it != unit.GetSubordinateEnd(); ++it)
            subordinates.push_back(it->Get());
        // An empty list must be ruled out before all_of, which is true for an empty range;
        // otherwise a unit without subordinates would be taken for a headquarters.
        if (subordinates.empty())
            return nullptr;
        if (std::all_of(subordinates.begin(), subordinates.end(), [](const ScenRealForce* s) {
                return s->GetSubordinateIterator() == s->GetSubordinateEnd();
            }))
            return &unit;
        for (ScenRealForce* subordinate : subordinates)
            if (ScenRealForce* found = find(*subordinate))
                return found;
        return nullptr;
    };
    ScenRealForce* pair = find(*top);
    ASSERT_NE(pair, nullptr);
    // Subordinates are removed from the back, so the first one is what stays. The loop stops at
    // one and never empties the list.
    while (pair->GetSubordinates().size() > 1)
        pair->RemoveSubordinate(pair->GetSubordinates().back().Get());
    Export(*pair, true, "Two.xml");
    EXPECT_EQ(ListFileBytes(session.Path("Force Lists/Two.xml")), kTwoUnitForceList);
}

} // namespace

namespace {

// While it lives, files this process writes may not grow beyond the limit,
// which holds for every user; a write past it fails instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        // The signal is ignored before the limit goes down. By default SIGXFSZ ends the process;
        // once it is ignored, a write past the limit fails with EFBIG and the code under test can
        // deal with it.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        // Only the soft limit is lowered and the hard one is kept. A process may raise its soft
        // limit up to the hard one without privileges, which is what lets the destructor restore
        // it.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The steps run backwards: the limit goes up first and the old handler returns last, so at no
    // moment can the default action meet the low limit.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

TEST_F(ForceListExport, AWriteThatFailsPartWayLeavesTheExistingListAsItWasAndNamesTheFile)
{
    const std::string path = session.Path("Force Lists/Kept.xml");
    const std::string old = "an older force list, shorter than the new one";
    std::ofstream(path, std::ios::binary) << old;
    session.prompter.AnswerFile(path);
    {
        // The limit lives only in this block. It holds for the whole process, so it has to be gone
        // before the checks, whose reports may go to a file as well.
        FileSizeLimit limit(512); // the list of the whole side is far longer
        ExportForceList(nullptr, *top, true);
    }
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Export Force List");
    EXPECT_NE(session.prompter.Shown()[0].text.find(path), std::string::npos);
    // The old bytes must survive whole, which rules out an export that truncates the target before
    // the new text is completely written.
    EXPECT_EQ(ListFileBytes(path), old);
    // nothing of the attempt is left beside it
    EXPECT_EQ(std::distance(fs::directory_iterator(session.Path("Force Lists")), fs::directory_iterator()), 1);
}

} // namespace
