/*
 * Turns a unit into a force list document and saves it where the user chooses. Export asks for the
 * file first and then builds the tree in memory: a ForceList root, one side element, and the
 * unit's element, filled recursively when subordinates are wanted. Indentation goes in as text
 * nodes once the tree is complete, and the serialised text is converted to UTF-8 before it
 * replaces the file in one step. Values leave as text: fixed-point levels as whole percentages,
 * quantities cut to whole numbers, flags as True or False, and absent names as empty strings.
 */
#include "editors/scenario/ForceListXml.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "estab/Estab.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRPlatformServices.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/xml_text.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"

namespace {

using platform::XmlDocument;
using platform::XmlNode;

// Used in two ways by ChooseForceListFile: joined to the program folder for the dialog, and as a
// bare relative name for the directory changer.
constexpr const char* kForceListFolder = "Force Lists";

// floor(100 p + 0.5) in fixed point.
std::string ForceListPercent(CPodFloat p) { return std::to_string((p * 100 + CPodFloat(0.5)).GetRaw() >> 12); }
// The whole part, no rounding.
std::string ForceListWhole(CPodFloat q) { return std::to_string(q.GetRaw() >> 12); }
// The capitalised spelling is part of the format, since ReadForceListBool takes nothing but the
// text "True" as true.
std::string ForceListBool(bool value) { return value ? "True" : "False"; }
// Null becomes an empty attribute; constructing a std::string from a null pointer is undefined.
std::string ForceListText(const char* text) { return text ? text : ""; }

// Adds the unit's element to the parent and then goes on filling it through the same node handle.
// The child order is equipmentlist, ammoList, the commander if there is one, estab, and then the
// nested units, so a subordinate's element follows everything that belongs to its superior.
void WriteForceListUnit(XmlDocument& document, XmlNode parent, const ScenRealForce& unit, bool withSubordinates)
{
    XmlNode element = document.CreateElement("unit");
    element.SetAttribute("name", ForceListText(unit.GetName()));
    // A constant for every unit, not an identifier; the unit's object id is not written.
    element.SetAttribute("id", ForceListBool(true));
    element.SetAttribute("objectVersion", std::to_string(unit.GetChangeCounter()));
    element.SetAttribute("HumanControlled", ForceListBool(unit.IsInPlayerPlan()));
    element.SetAttribute("Designation", ForceListText(unit.GetDesignation()));
    element.SetAttribute("History", ForceListText(unit.GetHistoryText()));
    // Percentages are rounded by adding a half before the fraction bits are shifted out: a rating
    // of about 0.756 becomes 75.6, then 76.1, and is written as 76.
    element.SetAttribute("CommsRating", ForceListPercent(unit.GetCommsRating()));
    element.SetAttribute("ExperiencePts", std::to_string(unit.GetExperiencePoints()));
    element.SetAttribute("UnitAFVCount", std::to_string(unit.GetAFVCount()));
    element.SetAttribute("UnitNonAFVCount", std::to_string(unit.GetNonAFVCount()));
    element.SetAttribute("UnitGunCount", std::to_string(unit.GetGunCount()));
    element.SetAttribute("UnitSmallArmCount", std::to_string(unit.GetSmallArmCount()));
    element.SetAttribute("UnitBridgeCount", std::to_string(unit.GetBridgeCount()));
    // Cut, not rounded: a quantity of 12.9 is written as 12.
    element.SetAttribute("UnitBasicsQty", ForceListWhole(unit.GetBasicsQuantity()));
    element.SetAttribute("ActualResupplyRate", ForceListPercent(unit.GetActualResupplyRate()));
    element.SetAttribute("UnitSuppression", ForceListPercent(unit.GetSuppression()));
    element.SetAttribute("StaffQuality", ForceListPercent(unit.GetStaffQuality(false)));
    element.SetAttribute("UnitPersQty", std::to_string(unit.GetPersonnel()));
    element.SetAttribute("PersLevel", ForceListPercent(unit.GetStrength()));
    element.SetAttribute("CohesionLevel", ForceListPercent(unit.GetCohesion()));
    element.SetAttribute("FatigueLevel", ForceListPercent(unit.GetFatigue()));
    element.SetAttribute("MoraleLevel", ForceListPercent(unit.GetMorale()));
    element.SetAttribute("ExperienceLevel", ForceListPercent(unit.GetExperience()));
    element.SetAttribute("TrainingLevel", ForceListPercent(unit.GetTraining()));
    element.SetAttribute("FitnessLevel", ForceListPercent(unit.GetFitness()));
    element.SetAttribute("AggroLevel", ForceListPercent(unit.GetAggression()));
    element.SetAttribute("StubbornnessLevel", ForceListPercent(unit.GetStubbornness()));
    element.SetAttribute("UnitAFVLevel", ForceListPercent(unit.GetAFVLevel()));
    element.SetAttribute("UnitNonAFVLevel", ForceListPercent(unit.GetNonAFVLevel()));
    element.SetAttribute("UnitGunLevel", ForceListPercent(unit.GetGunLevel()));
    element.SetAttribute("UnitSmallArmLevel", ForceListPercent(unit.GetSmallArmLevel()));
    element.SetAttribute("UnitAmmoLevel", ForceListPercent(unit.GetAmmoLevel()));
    element.SetAttribute("UnitFuelLevel", ForceListPercent(unit.GetFuelLevel()));
    element.SetAttribute("UnitBasicsLevel", ForceListPercent(unit.GetBasicsLevel()));
    element.SetAttribute("UnitFuelQty", ForceListWhole(unit.GetFuelQuantity()));

    std::vector<EquipmentCount> equipment;
    unit.GetEquipmentHoldings(equipment);
    XmlNode equipmentList = document.CreateElement("equipmentlist");
    for (const EquipmentCount& holding : equipment) {
        XmlNode entry = document.CreateElement("equipment");
        const EstabEquipment* record = holding.equipment.Get();
        // A holding whose record cannot be resolved still gets an entry with its quantity, under
        // an empty name and id 0.
        entry.SetAttribute("Name", record ? ForceListText(record->GetName()) : "");
        entry.SetAttribute("Id", std::to_string(record ? record->GetObjectID() : 0));
        entry.SetAttribute("Qty", std::to_string(holding.quantity));
        equipmentList.AppendChild(entry);
    }
    element.AppendChild(equipmentList);
    std::vector<AmmoCount> ammo;
    unit.GetAmmoHoldings(ammo);
    XmlNode ammoList = document.CreateElement("ammoList");
    // Summed over all the ammo entries in a wide type, so that adding many holdings does not
    // overflow an int.
    long long ammoCount = 0;
    for (const AmmoCount& holding : ammo) {
        XmlNode entry = document.CreateElement("ammo");
        const EstabAmmo* record = holding.ammo.Get();
        entry.SetAttribute("Name", record ? ForceListText(record->GetName()) : "");
        entry.SetAttribute("ObjectID", std::to_string(record ? record->GetObjectID() : 0));
        entry.SetAttribute("Qty", std::to_string(holding.quantity));
        ammoList.AppendChild(entry);
        ammoCount += holding.quantity;
    }
    element.AppendChild(ammoList);
    // Set only now because the total is known after the loop; attribute order carries no meaning
    // in XML, so coming after the child lists does no harm.
    element.SetAttribute("UnitAmmoCount", std::to_string(ammoCount));
    parent.AppendChild(element);

    // A unit without a commander has no element for one.
    if (const ScenCommander* commander = unit.GetCommander()) {
        XmlNode node = document.CreateElement("commander");
        node.SetAttribute("ObjectID", std::to_string(commander->GetObjectID()));
        node.SetAttribute("ObjectVersion", std::to_string(commander->GetChangeCounter()));
        node.SetAttribute("Name", ForceListText(commander->GetName()));
        node.SetAttribute("Aggro", ForceListPercent(commander->GetAggression()));
        node.SetAttribute("Determination", ForceListPercent(commander->GetDetermination()));
        node.SetAttribute("Efficiency", ForceListPercent(commander->GetEfficiency()));
        // The name comes from the commander's own link to a unit, not from the unit being written,
        // and is empty when that link is not set.
        const ScenRealForce* commanded = commander->GetUnit();
        node.SetAttribute("Force", commanded ? ForceListText(commanded->GetName()) : "");
        node.SetAttribute("Judgement", ForceListPercent(commander->GetJudgement()));
        node.SetAttribute("Leadership", ForceListPercent(commander->GetLeadership()));
        node.SetAttribute("PersBio", ForceListText(commander->GetBiography()));
        node.SetAttribute("RankIndex", std::to_string(static_cast<unsigned>(commander->GetRankIndex())));
        node.SetAttribute("Title", ForceListText(commander->GetTitle()));
        element.AppendChild(node);
    }

    // Without an establishment: id 0 and empty names, which reads back as none.
    XmlNode estab = document.CreateElement("estab");
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabForce* type = unit.GetEstabForce();
    // The file name needs both an establishment and an open scenario, while the id and name below
    // need only the establishment.
    estab.SetAttribute("EstabName", type && scenario ? scenario->GetEstabFileName() : "");
    estab.SetAttribute("ObjectId", std::to_string(type ? type->GetObjectID() : 0));
    estab.SetAttribute("Name", type ? ForceListText(type->GetName()) : "");
    element.AppendChild(estab);

    // Recursion nests each subordinate inside its superior's element, in the unit's own order, and
    // passes over references that resolve to nothing. Without the flag the list holds this one
    // unit.
    if (withSubordinates)
        for (auto it = unit.GetSubordinateIterator(); it != unit.GetSubordinateEnd(); ++it)
            if (const ScenRealForce* subordinate = it->Get())
                WriteForceListUnit(document, element, *subordinate, true);
}

} // namespace

// Serves both directions; the save flag is the one setting that differs. The path is made absolute
// after OK, so that it still names the same file when the current directory changes later.
bool ChooseForceListFile(bool save, std::string& path)
{
    const std::string initial = (std::filesystem::path(platform::ProgramFolder()) / kForceListFolder).string();
    // Lives until the function returns, so the dialog and the absolute path below are both handled
    // during its lifetime.
    CurrentDirectoryChanger inForceLists(kForceListFolder);
    platform::FileDialogRequest request;
    request.save = save;
    request.defaultExtension = ".xml";
    request.filter = "Force List (*.xml)|*.xml|All Files (*.*)|*.*||";
    // The same flags go to both dialogs; the overwrite prompt matters for saving only.
    request.flags = platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT | platform::OFN_NOREADONLYRETURN;
    request.initialFolder = initial;
    request.hasOwner = true;
    if (!platform::ShowFileDialog(request, path))
        return false;
    // With an error code the call reports failure instead of throwing, and the path then stays as
    // the dialog gave it.
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    if (!error)
        path = whole.string();
    return true;
}

// Works from the innermost elements outwards. A root holding a side with one childless unit comes
// out as the root tag, one tab and the side, two tabs and the unit, one tab and the side's closing
// tag, then the root's closing tag. Run it once per tree, since a second run would add the
// whitespace again.
void IndentForceListNode(XmlNode node, int depth)
{
    XmlDocument& document = node.OwnerDocument();
    XmlNode parent = node.Parent();
    for (int i = 0; i < depth; ++i)
        parent.InsertBefore(document.CreateTextNode("\t"), node);
    bool hasElements = false;
    // A copy of the child list taken before the recursion inserts text nodes among the children,
    // so the loop meets just the children that were there at the start.
    std::vector<XmlNode> children = node.Children();
    for (XmlNode child : children)
        if (child.Type() == platform::XmlNodeType::Element) {
            IndentForceListNode(child, depth + 1);
            hasElements = true;
        }
    // These tabs stand before the node's closing tag. An element without element children gets
    // none and stays on one line.
    if (hasElements) {
        for (int i = 0; i < depth; ++i)
            node.AppendChild(document.CreateTextNode("\t"));
        // Goes in after the children are done, so it lands ahead of the tabs already put before
        // the first child.
        node.InsertBefore(document.CreateTextNode("\n"), node.FirstChild());
    }
    // The root's parent is the document, not an element, and text is not allowed there, so no line
    // feed follows the root.
    if (parent && parent.Type() == platform::XmlNodeType::Element)
        parent.InsertBefore(document.CreateTextNode("\n"), node.NextSibling());
}

// The returned document holds the whole tree and refers to no scenario object, as names and
// numbers were written into it as text.
std::unique_ptr<XmlDocument> BuildForceList(const ScenRealForce& unit, bool withSubordinates)
{
    std::unique_ptr<XmlDocument> document = XmlDocument::Create();
    // No encoding is declared, which makes XML readers assume UTF-8; ForceListFileText has to
    // deliver that.
    document->AppendChild(document->CreateProcessingInstruction("xml", "version='1.0'"));
    XmlNode root = document->AppendChild(document->CreateElement("ForceList"));
    XmlNode side = document->CreateElement("side");
    const ScenSide* owner = unit.GetSide();
    // A unit without a side still exports, under side id 0 and an empty name.
    side.SetAttribute("ObjectId", std::to_string(owner ? owner->GetObjectID() : 0));
    side.SetAttribute("Name", owner ? ForceListText(owner->GetName()) : "");
    root.AppendChild(side);
    WriteForceListUnit(*document, side, unit, withSubordinates);
    // Has to come last: an element added after this pass would stand without tabs or line feeds.
    IndentForceListNode(root, 0);
    return document;
}

// The document's text is taken as Windows-1252, where an accented e is the single byte E9. It
// becomes the pair C3 A9; left as it was, the lone byte would not be valid UTF-8.
std::string ForceListFileText(const XmlDocument& document) { return platform::Windows1252ToUtf8(document.Serialise()); }

void ExportForceList(platform::Window*, const ScenRealForce& unit, bool withSubordinates)
{
    std::string path;
    // Cancelling ends the export quietly, before anything is built.
    if (!ChooseForceListFile(true, path))
        return;
    const std::string text = ForceListFileText(*BuildForceList(unit, withSubordinates));
    std::string problem;
    // Success returns without a message; what follows is the failure path.
    if (platform::ReplaceFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()), &problem))
        return;
    platform::MessageBoxRequest box;
    // The reason is added after a colon only when the writer supplied one.
    box.text = "The force list could not be written to \"" + path + "\"" + (problem.empty() ? "" : ": " + problem);
    box.caption = "Export Force List";
    box.flags = platform::MB_OK | platform::MB_ICONERROR;
    box.hasOwner = true;
    platform::ShowMessageBox(box);
}
