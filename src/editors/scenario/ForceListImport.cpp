/*
 * Reads a unit and its subordinates from an XML force list and adds them beneath a side's top
 * force. ImportForceListFile parses the file and makes its checks before it creates a unit;
 * ReadForceListUnit then builds the tree from the top down, taking holdings first and plain
 * attributes second. The small ReadForceList functions fetch one value each by XPath and fall back
 * to an empty text, zero or false, so a missing or bad value does not stop the import.
 */
#include "editors/scenario/ForceListImport.h"

#include <utility>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "editors/scenario/ForceListXml.h"
#include "editors/scenario/ScenarioSource.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/debug_output.h"
#include "platform/dialogs.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"

namespace {

using platform::XmlNode;

// The largest whole number a CPodFloat holds.
constexpr int32_t kForceListLargest = 524287;

void ShowForceListBox(const char* text)
{
    platform::MessageBoxRequest box;
    box.text = text;
    box.flags = platform::MB_OK;
    box.hasOwner = true;
    platform::ShowMessageBox(box);
}

// Takes optional spaces, a minus, digits and spaces, and nothing else: " -12 " gives -12, while
// "12.5", "+3" and an empty text are refused. The value is written only on success.
bool ParseForceListInteger(const std::string& text, int32_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    const std::size_t digits = i;
    long long number = 0;
    // Stops as soon as the number passes 2147483648, long before the 64-bit sum could overflow.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if ((number = number * 10 + (text[i] - '0')) > (1LL << 31))
            return false;
    if (i == digits)
        return false;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i != text.size())
        return false;
    number = negative ? -number : number;
    if (number > 2147483647LL || number < -2147483648LL)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

// The integer as a CPodFloat; 0 when it is bad or beyond what the fixed point holds.
CPodFloat ReadForceListQuantity(const XmlNode& element, const char* xpath)
{
    const int32_t value = ReadForceListInteger(element, xpath);
    // With 12 fraction bits in 32, whole numbers end at 2147483648 / 4096 - 1 = 524287. The limit
    // is the same on both sides of zero.
    return value > kForceListLargest || value < -kForceListLargest ? CPodFloat() : CPodFloat(value);
}

// Within the limits a scenario's units keep to: no deeper than the scenario
// source allows and no more units than it allows.
bool WithinForceListLimits(const XmlNode& first)
{
    // Walks the tree with its own stack instead of recursion, so a file nested very deeply is
    // refused without using up the call stack. The first unit counts as depth 1.
    std::vector<std::pair<XmlNode, int>> open{{first, 1}};
    int units = 0;
    while (!open.empty()) {
        const auto [element, depth] = open.back();
        open.pop_back();
        if (depth > ScenarioSource::kMaxUnitDepth || ++units > ScenarioSource::kMaxUnits)
            return false;
        // Follows only direct child elements named "unit", the same ones ReadForceListUnit
        // descends into, so the count matches what would be made.
        for (XmlNode child = element.FirstChild(); child; child = child.NextSibling())
            if (child.Type() == platform::XmlNodeType::Element && child.Name() == "unit")
                open.emplace_back(child, depth + 1);
    }
    return true;
}

void ReadForceListHoldings(const XmlNode& element, ScenRealForce& unit, CPodDatabase& estabDatabase)
{
    const int32_t estabId = ReadForceListInteger(element, "estab/@ObjectId");
    auto* type = dynamic_cast<EstabForce*>(estabDatabase.GetObject(PodClassNo::EstabForce, estabId));
    // Without a known force type the unit gets neither equipment nor ammunition, and its holdings
    // are not recounted.
    if (!type)
        return;
    unit.SetEstab(type);
    for (const XmlNode& entry : element.SelectNodes("equipmentlist/equipment")) {
        // The id attribute is "@Id" here, "@ObjectID" for ammunition and "@ObjectId" for the force
        // type. XPath names are case-sensitive, so the spellings must not be made alike.
        const CPodObjectHandle handle =
            estabDatabase.FindInClassTree(PodClassNo::EstabEquipment, ReadForceListInteger(entry, "@Id"));
        // An entry that does not load as equipment is passed over and the rest are still read. A
        // missing or bad quantity adds the holding with 0.
        if (auto* equipment = dynamic_cast<EstabEquipment*>(estabDatabase.Load(handle)))
            unit.AddEquipmentHolding(ScenUnitEquipment(equipment, ReadForceListInteger(entry, "@Qty")));
    }
    for (const XmlNode& entry : element.SelectNodes("ammoList/ammo")) {
        const CPodObjectHandle handle =
            estabDatabase.FindInClassTree(PodClassNo::EstabAmmo, ReadForceListInteger(entry, "@ObjectID"));
        if (auto* ammo = dynamic_cast<EstabAmmo*>(estabDatabase.Load(handle)))
            unit.AddAmmoHolding(ScenUnitAmmo(ammo, ReadForceListInteger(entry, "@Qty")));
    }
    // The vehicle, gun and small-arm counts follow from the holdings.
    unit.RecountHoldings();
}

// Sets each value whether or not the file has it, so a missing attribute becomes empty, 0 or false
// instead of keeping what the new unit had. It has to run after ReadForceListHoldings, so that the
// file's own figures stand over whatever the type and the recount put in the same places.
void ReadForceListAttributes(const XmlNode& element, ScenRealForce& unit)
{
    unit.SetName(ReadForceListText(element, "@name").c_str());
    unit.SetInPlayerPlan(ReadForceListBool(element, "@HumanControlled"));
    unit.SetDesignation(ReadForceListText(element, "@Designation").c_str());
    unit.SetHistoryText(ReadForceListText(element, "@History").c_str());
    unit.SetCommsRating(ReadForceListPercent(element, "@CommsRating"));
    unit.SetExperiencePoints(ReadForceListInteger(element, "@ExperiencePts"));
    unit.SetBridgeCount(ReadForceListInteger(element, "@UnitBridgeCount"));
    unit.SetPersonnel(ReadForceListInteger(element, "@UnitPersQty"));
    unit.SetActualResupplyRate(ReadForceListPercent(element, "@ActualResupplyRate"));
    unit.SetSuppression(ReadForceListPercent(element, "@UnitSuppression"));
    unit.SetStaffQuality(ReadForceListPercent(element, "@StaffQuality"));
    unit.SetCohesion(ReadForceListPercent(element, "@CohesionLevel"));
    // The file holds a percentage and the unit holds points up to 1000 for 100 %: 25 becomes 0.25
    // and then 250.
    unit.SetFatiguePoints(ReadForceListPercent(element, "@FatigueLevel") * 1000);
    unit.SetMorale(ReadForceListPercent(element, "@MoraleLevel"));
    unit.SetExperience(ReadForceListPercent(element, "@ExperienceLevel"));
    unit.SetTraining(ReadForceListPercent(element, "@TrainingLevel"));
    unit.SetFitness(ReadForceListPercent(element, "@FitnessLevel"));
    unit.SetAggression(ReadForceListPercent(element, "@AggroLevel"));
    unit.SetStubbornness(ReadForceListPercent(element, "@StubbornnessLevel"));
    unit.SetAFVLevel(ReadForceListPercent(element, "@UnitAFVLevel"));
    unit.SetNonAFVLevel(ReadForceListPercent(element, "@UnitNonAFVLevel"));
    unit.SetGunLevel(ReadForceListPercent(element, "@UnitGunLevel"));
    unit.SetSmallArmLevel(ReadForceListPercent(element, "@UnitSmallArmLevel"));
    unit.SetAmmoLevel(ReadForceListPercent(element, "@UnitAmmoLevel"));
    unit.SetFuelLevel(ReadForceListPercent(element, "@UnitFuelLevel"));
    unit.SetBasicsLevel(ReadForceListPercent(element, "@UnitBasicsLevel"));
    // Quantities are taken as they stand, not divided by 100 like the levels above.
    unit.SetBasicsQuantity(ReadForceListQuantity(element, "@UnitBasicsQty"));
    unit.SetFuelQuantity(ReadForceListQuantity(element, "@UnitFuelQty"));
    // For a unit without a commander, the file's commander element is ignored.
    if (ScenCommander* commander = unit.GetCommander()) {
        commander->SetName(ReadForceListText(element, "commander/@Name").c_str());
        commander->SetAggression(ReadForceListPercent(element, "commander/@Aggro"));
        commander->SetDetermination(ReadForceListPercent(element, "commander/@Determination"));
        commander->SetEfficiency(ReadForceListPercent(element, "commander/@Efficiency"));
        commander->SetJudgement(ReadForceListPercent(element, "commander/@Judgement"));
        commander->SetLeadership(ReadForceListPercent(element, "commander/@Leadership"));
        commander->SetBiography(ReadForceListText(element, "commander/@PersBio").c_str());
        commander->SetRankIndex(ReadForceListInteger(element, "commander/@RankIndex"));
        commander->SetTitle(ReadForceListText(element, "commander/@Title").c_str());
    }
}

} // namespace

std::string ReadForceListText(const XmlNode& element, const char* xpath)
{
    const XmlNode node = element.SelectSingleNode(xpath);
    return node ? node.Text() : std::string();
}

int32_t ReadForceListInteger(const XmlNode& element, const char* xpath)
{
    const XmlNode node = element.SelectSingleNode(xpath);
    int32_t value = 0;
    // Missing, malformed and out-of-range values all read as 0, so a caller cannot tell them from
    // a real 0.
    return node && ParseForceListInteger(node.Text(), value) ? value : 0;
}

// 75 gives 0.75. Only whole percentages are understood: "75.5" fails in ParseForceListInteger and
// gives 0.
CPodFloat ReadForceListPercent(const XmlNode& element, const char* xpath)
{
    return ReadForceListQuantity(element, xpath) / 100;
}

bool ReadForceListBool(const XmlNode& element, const char* xpath)
{
    const XmlNode node = element.SelectSingleNode(xpath);
    // Only the exact text "True" counts; "true" and "1" read as false.
    return node && node.Text() == "True";
}

ScenRealForce* ReadForceListUnit(const XmlNode& element, ScenRealForce& parent, ScenSide& side,
                                 CPodDatabase& estabDatabase)
{
    auto* unit = new ScenRealForce();
    // The unit is put under its parent before anything is read into it, and its intelligence
    // counterpart gets a substitute type chosen from the side and the parent's service.
    unit->InitialiseUnder(&parent);
    if (ScenIntelEnemyForce* intel = unit->GetIntelForce())
        intel->SetEstab(side.ChooseSubstituteEstab(intel, parent.GetService()));
    ReadForceListHoldings(element, *unit, estabDatabase);
    ReadForceListAttributes(element, *unit);
    // Subordinates come last, when this unit is complete, because it serves as their parent. The
    // recursion goes no deeper than WithinForceListLimits has let through.
    for (const XmlNode& child : element.SelectNodes("unit"))
        ReadForceListUnit(child, *unit, side, estabDatabase);
    return unit;
}

bool ImportForceListFile(const std::string& path, ScenSide& side, CPodDatabase& estabDatabase)
{
    std::unique_ptr<platform::XmlDocument> document;
    try {
        document = platform::XmlDocument::ParseFile(path);
    } catch (const platform::XmlError& failure) {
        // A parse failure is only logged here; the document stays null and ends in the same box as
        // a file without a root element.
        platform::DebugOutput(std::string("force list: ") + failure.what() + "\n");
    }
    XmlNode root = document ? document->DocumentElement() : XmlNode();
    if (!root) {
        ShowForceListBox("Document FAILED to load!");
        return false;
    }
    // The side named in the file must match the target side's name exactly, so a list saved for
    // one side is not added to another.
    if (ReadForceListText(root, "side/@Name") != side.GetName()) {
        ShowForceListBox("Cannot Add to This Side!");
        return false;
    }
    // A file with no unit, or one that nests or holds more units than a
    // scenario may, is refused before any unit is made.
    const XmlNode first = root.SelectSingleNode("side/unit");
    ScenRealForce* top = side.GetTopForce();
    if (!first || !top || !WithinForceListLimits(first)) {
        ShowForceListBox("Document FAILED to load!");
        return false;
    }
    // Only the first unit directly under the side element is read, with its subordinates, and it
    // goes beneath the existing top force instead of replacing it.
    ReadForceListUnit(first, *top, side, estabDatabase);
    ShowForceListBox("Document loaded successfully!");
    return true;
}

bool ImportForceList(platform::Window*, ScenSide& side, CPodDatabase& estabDatabase)
{
    std::string path;
    // Answers false without a box of its own when no file was chosen; a file that is refused gives
    // the same answer after its box.
    if (!ChooseForceListFile(false, path))
        return false;
    return ImportForceListFile(path, side, estabDatabase);
}
