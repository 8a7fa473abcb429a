// The equipment block that weapons, vehicles and radios start with, and the
// "weapon" elements with their performances.
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLEnum.h"
#include "editors/estab/EstabXMLExport.h"
#include "editors/estab/EstabXMLExceptions.h"
#include "editors/estab/EstabXMLImportGuard.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRImage.h"

using platform::XmlDocument;
using platform::XmlNode;

namespace {

// Attribute names for the rates of fire, in the order of the rof array. Writing and reading both
// index this table, so reordering it would swap rates in existing files.
const char* const kWeaponsRates[EstabWeaponPerformance::kRates] = {"slow", "normal", "rapid"};

} // namespace

// ---------------------------------------------------------------- equipment block

void EstabContext::WriteEquipment(XmlNode element, EstabEquipment& equipment)
{
    // The caller sets the current kind before this call, because the warning below prints it.
    WriteNameAndDescription(element, equipment);
    element.AppendChild(CreateImageElement("picture", equipment.GetPicture()));
    element.AppendChild(CreateTextElement("picture-filename", equipment.GetPictureFilename()));
    element.AppendChild(CreateSizeElement("size", equipment.GetSize()));
    element.AppendChild(CreateIntElement("crew", equipment.GetCrew()));
    element.AppendChild(CreateRealElement("reliability", equipment.GetReliability()));
    // Created even when there is nothing to mount; ReadEquipment then finds no armament and leaves
    // the list empty.
    XmlNode armaments = element.AppendChild(CreateElement("armaments"));
    for (const EstabSubEquipment& line : equipment.GetSubEquipment()) {
        EstabEquipment* mounted = line.GetEquipment();
        if (!mounted) {
            // a reference into nothing cannot be written as an id
            Log("Warning: object " + std::to_string(equipment.GetObjectID()) + " (" + m_currentKind +
                "): an armament refers to no record and is left out");
            continue;
        }
        XmlNode armament = armaments.AppendChild(CreateElement("armament"));
        // The id is what the import resolves. The name beside it is there for people reading the
        // file and is not read back.
        armament.SetAttribute("equipment-object-id", std::to_string(mounted->GetObjectID()));
        armament.SetAttribute("equipment-name", mounted->GetName());
        armament.SetAttribute("qty", std::to_string(line.GetQuantity()));
    }
}

void EstabContext::ReadEquipment(XmlNode element, EstabEquipment& equipment)
{
    // Shared by the weapon, vehicle and radio readers, which call it before reading their own
    // fields. Values are stored as they are read, so an exception here leaves the earlier ones
    // set.
    ReadNameAndDescription(element, equipment);
    equipment.SetPicture(ReadImageElement(element, "picture"));
    equipment.SetPictureFilename(ReadTextElement(element, "picture-filename").c_str());
    equipment.SetSize(ReadSizeElement(element, "size"));
    equipment.SetCrew(ReadIntElement(element, "crew"));
    equipment.SetReliability(ReadRealElement(element, "reliability"));
    // The file's list replaces the record's own; without this an existing record would keep
    // armaments the file no longer has. If a line below fails, the record holds only the lines
    // read before it.
    equipment.ClearSubEquipment();
    for (XmlNode armament : element.SelectNodes("armaments/armament")) {
        // Both attributes are read before the lookup, so a malformed number is reported before a
        // missing record.
        const int32_t id = ReadIntAttribute(armament, "equipment-object-id");
        const int32_t quantity = ReadIntAttribute(armament, "qty");
        // Any equipment, as the model holds it: a vehicle's radio written by the
        // export must read back. A missing or foreign record is reported against
        // the weapon, the kind the format mounts.
        const int32_t wanted =
            FindInClassTree(PodClassNo::EstabEquipment, id).IsResolved() ? PodClassNo::EstabEquipment
                                                                         : PodClassNo::EstabWeapon;
        // Both possible class numbers stand for equipment, a weapon being one kind of it, so the
        // cast holds either way.
        auto* mounted = static_cast<EstabEquipment*>(FindObject(id, wanted));
        equipment.SetSubEquipment(mounted, quantity);
    }
}

// ---------------------------------------------------------------- weapons

void EstabContext::ExportWeapons(XmlNode root)
{
    // One weapon element is filled per call; its performances are written inside it by the same
    // method.
    ExportClass<EstabWeapon>(root, "Weapons:", PodClassNo::EstabWeapon, "weapon",
                       [this](XmlNode element, EstabWeapon& record) { WriteWeapon(element, record); });
}

void EstabContext::WriteWeapon(XmlNode element, EstabWeapon& weapon)
{
    // Stays set until the last line, so an exception on the way leaves the weapon's kind and id in
    // place.
    m_currentKind = "weapon";
    m_currentId = weapon.GetObjectID();
    WriteEquipment(element, weapon);
    element.AppendChild(CreateTextElement("type", EnumText(XMLEnum_EstabWeaponType, weapon.GetType())));
    element.AppendChild(CreateTextElement("single-shot", BoolToXML(weapon.IsSingleShot())));
    element.AppendChild(CreateTextElement("primary-role", EnumText(XMLEnum_EstabWeaponRole, weapon.GetPrimaryRole())));
    element.AppendChild(CreateRealElement("calibre", weapon.GetCalibre()));
    element.AppendChild(CreateIntElement("muzzle-velocity", weapon.GetMuzzleVelocity()));
    element.AppendChild(CreateTextElement("must-deploy-to-fire", BoolToXML(weapon.MustDeployToFire())));
    XmlNode list = element.AppendChild(CreateElement("performance-list"));
    // The index is the fire type, both in the weapon's performances and in the name table.
    for (int f = 0; f < EstabWeapon::kFireTypes; ++f) {
        const EstabWeaponPerformance& performance = weapon.GetPerformance(f);
        // Ammunition decides whether a fire type is in use. One without it is left out of the
        // file, and ImportWeapons turns a missing performance back into one with no ammunition.
        EstabAmmo* ammo = performance.ammo.Get();
        if (!ammo)
            continue;
        XmlNode node = list.AppendChild(CreateElement("performance"));
        // ImportWeapons finds the performance by this attribute, so its position in the list does
        // not matter.
        node.SetAttribute("fire-type", XMLEnum_EstabWeaponFireType.NameOf(f));
        XmlNode ammoNode = node.AppendChild(CreateElement("ammo"));
        // Only the object id and the load are read back; the name is for the reader of the file.
        ammoNode.SetAttribute("object-id", std::to_string(ammo->GetObjectID()));
        ammoNode.SetAttribute("name", ammo->GetName());
        ammoNode.SetAttribute("load", std::to_string(performance.load));
        node.AppendChild(CreateIntElement("min-range", performance.minRange));
        XmlNode rof = node.AppendChild(CreateElement("rof"));
        // the stored rates: the getter would double those of small arms
        for (int r = 0; r < EstabWeaponPerformance::kRates; ++r)
            rof.SetAttribute(kWeaponsRates[r], EstabXMLRealText(performance.rof[r]));
        node.AppendChild(CreateIntElement("burst-radius", performance.burstRadius));
        node.AppendChild(CreateRealElement("shell-weight", performance.shellWeight));
        XmlNode table = node.AppendChild(CreateElement("range-table"));
        // A range of 0 ends the table before its fixed size is used up. With ranges 100, 500, 0
        // two items are written and whatever follows the 0 is not.
        for (const EstabRangeItem& item : performance.rangeTable) {
            if (item.range == 0)
                break;
            XmlNode entry = table.AppendChild(CreateElement("range-item"));
            entry.SetAttribute("range", std::to_string(item.range));
            entry.SetAttribute("accuracy", EstabXMLRealText(item.accuracy));
            entry.SetAttribute("armour-penetration", EstabXMLRealText(item.armourPenetration));
        }
    }
    m_currentKind = "";
    m_currentId = -1;
}

namespace {

// Fills the caller's working copy, never the weapon itself, so it may throw at any point without
// leaving a half-read performance on the record. The weapon and fire type are passed only to word
// the range table errors.
void ReadPerformance(EstabContext& context, XmlNode node, const EstabWeapon& weapon, const char* fireType,
                     EstabWeaponPerformance& performance)
{
    // The ammunition is resolved by id among the records already present. ImportXML reads
    // ammunition before weapons so that rounds from the same file are found.
    const int32_t ammoId = ReadIntElement(node, "ammo/@object-id");
    performance.ammo = static_cast<EstabAmmo*>(context.FindObject(ammoId, PodClassNo::EstabAmmo));
    performance.load = ReadIntElement(node, "ammo/@load");
    performance.minRange = ReadIntElement(node, "min-range");
    // For the first rate the path is "rof/@slow". The values go into the stored rates directly,
    // the same ones WriteWeapon takes.
    for (int r = 0; r < EstabWeaponPerformance::kRates; ++r)
        performance.rof[r] = ReadRealElement(node, std::string("rof/@") + kWeaponsRates[r]);
    performance.burstRadius = ReadIntElement(node, "burst-radius");
    performance.shellWeight = ReadRealElement(node, "shell-weight");
    // Always throws, so the code after a call to it runs only when the check has passed.
    auto fail = [&](const char* detail) {
        throw RWException_WeaponPerformanceBadRangeTable(weapon.GetName(), fireType, detail);
    };
    int count = 0;
    for (XmlNode item : node.SelectNodes("range-table/range-item")) {
        // Tested before the entry is touched: with room for six, the seventh item stops here and
        // nothing is written beyond the array.
        if (count == EstabWeaponPerformance::kRangeItems)
            fail("Too many entries in the range-table!");
        EstabRangeItem& entry = performance.rangeTable[count];
        entry.range = ReadIntElement(item, "@range");
        entry.accuracy = ReadRealElement(item, "@accuracy");
        entry.armourPenetration = ReadRealElement(item, "@armour-penetration");
        // A 0 would act as the end mark and hide the entries after it. The entry is already filled
        // at this point, but only in the working copy.
        if (entry.range == 0)
            fail("Entry in range table found with 0 range!");
        // Counts accepted entries only, so it is both the next free index and, after the loop, the
        // start of the part to clear.
        ++count;
    }
    // Also reached when the range-table element itself is missing, since the path then matches
    // nothing.
    if (count == 0)
        fail("Range table has no entries at all!");
    // The model reads all six entries, not only those before the first 0 range:
    // clear every entry after the file's, or a shorter table read over a longer
    // one would keep the old tail alive.
    for (int i = count; i < EstabWeaponPerformance::kRangeItems; ++i)
        performance.rangeTable[i] = EstabRangeItem();
}

} // namespace

void EstabContext::ImportWeapons(XmlDocument& document)
{
    Log("Importing weapons");
    // Returns nothing, so the guard counts the weapon when the reader ends, after the performances
    // have been stored.
    ImportElements(document.SelectNodes("/estab-data/weapon"), kXMLKindWeapon, "weapon",
                   [this](XmlNode element, int32_t& id) {
                       auto* weapon = static_cast<EstabWeapon*>(
                           FindOrCreateObjectForElement(element, PodClassNo::EstabWeapon));
                       // Sets the id for the guard's error line and the context's current id in
                       // one step.
                       id = m_currentId = weapon->GetObjectID();
                       // This block and the fields below are stored at once; only the performances
                       // are held back until all have been read.
                       ReadEquipment(element, *weapon);
                       weapon->SetType(ReadEnum(element, "type", XMLEnum_EstabWeaponType));
                       weapon->SetSingleShot(ReadBool(element, "single-shot"));
                       weapon->SetPrimaryRole(ReadEnum(element, "primary-role", XMLEnum_EstabWeaponRole));
                       weapon->SetCalibre(ReadRealElement(element, "calibre"));
                       weapon->SetMuzzleVelocity(ReadIntElement(element, "muzzle-velocity"));
                       weapon->SetMustDeployToFire(ReadBool(element, "must-deploy-to-fire"));

                       // all five or none: a failure leaves the weapon's performances as they were
                       EstabWeaponPerformance working[EstabWeapon::kFireTypes];
                       // Starts from the present performances, so whatever is not overwritten
                       // below keeps its value when the array is stored back.
                       weapon->GetPerformances(working);
                       // Goes through the known fire types and looks each one up in the file, not
                       // the other way round. A performance with an unknown fire type is therefore
                       // never looked at.
                       for (int f = 0; f < EstabWeapon::kFireTypes; ++f) {
                           const char* fireType = XMLEnum_EstabWeaponFireType.NameOf(f);
                           // The name becomes part of a path condition within single quotes, so a
                           // table name must not contain one. A single node is asked for, so a
                           // second performance of the same fire type is not read.
                           XmlNode node = element.SelectSingleNode(
                               std::string("performance-list/performance[@fire-type='") + fireType + "']");
                           EstabWeaponPerformance& performance = working[f];
                           // A fire type missing from the file is an unused one, not an error.
                           // Clearing the ammunition makes WriteWeapon leave it out again, and the
                           // rates, burst radius and shell weight keep their old values.
                           if (!node) {
                               performance.ammo.SetNull();
                               performance.load = 0;
                               performance.minRange = 0;
                               performance.rangeTable[0].range = 0;
                               continue;
                           }
                           // A throw here leaves the loop and the reader, so SetPerformances is
                           // not reached even if earlier fire types were read well.
                           ReadPerformance(*this, node, *weapon, fireType, performance);
                       }
                       // The only place where the performances reach the weapon, all in one call.
                       weapon->SetPerformances(working);
                   });
    // The totals cover the whole run over the weapons, failures included.
    LogKindCounts(GetCountLabel(kXMLKindWeapon), GetCounts(kXMLKindWeapon));
}
