// The unit types of a service: "force" elements inside their service's element,
// each with its icon, figures, times and equipment and ammunition lists.
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLEnum.h"
#include "editors/estab/EstabXMLExport.h"
#include "editors/estab/EstabXMLExceptions.h"
#include "editors/estab/EstabXMLImportGuard.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "estab/EstabService.h"

using platform::XmlNode;

namespace {

// Indexed by EstabMovementRateType: 0 max, 1 normal.
const char* const kRates[2] = {"max", "normal"};
// Durations start at state 2 of XMLEnum_FPDeploymentType; states 0 and 1 get no element. Export
// and import both run from here up to, but not including, kFirstTimedState + kDeploymentStates, so
// a changed start shifts the element names on both sides.
constexpr int kFirstTimedState = 2;

// The infantry, recon and engineering values are 16-bit words: written unsigned,
// and a text beyond 16 bits is refused instead of being cut down to another number.
int32_t Unsigned16(int value)
{
    // A value of -1 comes out as 65535, the largest number ReadUnsigned16Element accepts, so
    // whatever is written here can be read back.
    return static_cast<uint16_t>(value);
}

// Reads the full integer first and checks the range on that: 65535 passes, while 65536 and -1
// throw with the name of the element.
int32_t ReadUnsigned16Element(XmlNode element, const std::string& name)
{
    const int32_t value = ReadIntElement(element, name);
    if (value < 0 || value > 0xFFFF)
        throw RWException_AttributeWrongType(name, "16-bit unsigned int");
    return value;
}

} // namespace

// The elements go straight into the service's element with no list element around them, which is
// where ImportForces selects them.
void EstabContext::ExportForces(XmlNode serviceElement, EstabService& service)
{
    ExportChildren(serviceElement, service.GetForces(), "force",
                   [this](XmlNode element, EstabForce& force) { WriteForce(element, force); });
}

// The element names have to match the ones ImportForces reads. m_currentKind and m_currentId
// identify this force while the helpers run and are reset at the end.
void EstabContext::WriteForce(XmlNode element, EstabForce& force)
{
    m_currentKind = "force";
    m_currentId = force.GetObjectID();
    WriteNameAndDescription(element, force);
    element.AppendChild(WriteForceIcon("icon", force.GetIcon()));
    element.AppendChild(CreateTextElement("type", EnumText(XMLEnum_EstabForceType, force.GetType())));
    element.AppendChild(CreateTextElement("sub-type", EnumText(XMLEnum_EstabSubForceType, force.GetSubType())));
    element.AppendChild(CreateTextElement("size", EnumText(XMLEnum_EstabForceSizeType, force.GetSize())));
    element.AppendChild(CreateTextElement("combat-class", EnumText(XMLEnum_CombatClassType, force.GetCombatClass())));
    element.AppendChild(CreateTextElement("target-class", EnumText(XMLEnum_TargetClassType, force.GetTargetClass())));
    element.AppendChild(CreateIntElement("infantry-value", Unsigned16(force.GetInfantryValue())));
    element.AppendChild(CreateIntElement("recon-value", Unsigned16(force.GetReconValue())));
    element.AppendChild(CreateIntElement("engineering-value", Unsigned16(force.GetEngineeringValue())));
    element.AppendChild(CreateTextElement("move-type", EnumText(XMLEnum_MapMovEffType, force.GetMoveType())));
    element.AppendChild(CreateIntElement("pers-qty", force.GetPersonnel()));
    element.AppendChild(CreateIntElement("staff-capacity", force.GetStaffCapacity()));
    // ImportForces reads neither this element nor fuel-qty, so editing them in the file changes
    // nothing; it takes the consumption modifier and fuel-load instead.
    element.AppendChild(CreateRealElement("basics-qty", force.GetBasicsQuantity()));
    element.AppendChild(CreateRealElement("basics-consumption-rate-modifier", force.GetBasicsConsumptionRateModifier()));
    // An index into the ranks of the owning service, not a rank name, so the number has a meaning
    // only together with that service.
    element.AppendChild(CreateIntElement("commander-rank", static_cast<int32_t>(force.GetCommanderRank())));
    element.AppendChild(CreateRealElement("fuel-qty", force.GetFuelQuantity()));
    element.AppendChild(CreateRealElement("fuel-load", force.GetFuelLoad()));
    XmlNode speed = element.AppendChild(CreateElement("speed"));
    // the stored speeds: the getter caps motorised ones and would change the data
    for (int rate = 0; rate < 2; ++rate)
        speed.AppendChild(CreateRealElement(kRates[rate], force.GetStoredSpeed(rate)));
    XmlNode deployment = element.AppendChild(CreateElement("deployment-duration"));
    // The name of the state serves as the element name, and the import builds its path from the
    // same NameOf call. Renaming an enum entry therefore changes the file format.
    for (int state = kFirstTimedState; state < kFirstTimedState + EstabForce::kDeploymentStates; ++state)
        deployment.AppendChild(CreateDurationElement(XMLEnum_FPDeploymentType.NameOf(state),
                                                     force.GetDeploymentDuration(state)));
    element.AppendChild(CreateDurationElement("ready-to-fire-duration", force.GetReadyToFireDuration()));
    element.AppendChild(CreateDurationElement("ready-to-bombard-duration", force.GetReadyToBombardDuration()));
    XmlNode equipmentList = element.AppendChild(CreateElement("equipment-list"));
    for (CPodVectorIterator<EstabForce::EquipmentList> it = force.GetUnitEquipmentIterator(); !it.AtEnd(); it.Next()) {
        const EstabUnitEquipment& line = it.Current();
        EstabEquipment* equipment = line.GetEquipment();
        // The id and name attributes come from the record, so a line without one cannot be
        // written; the other lines of the list still are.
        if (!equipment) {
            Log("Warning: object " + std::to_string(force.GetObjectID()) +
                " (force): an equipment line refers to no record and is left out");
            continue;
        }
        XmlNode entry = equipmentList.AppendChild(CreateElement("equipment"));
        entry.SetAttribute("equipment-object-id", std::to_string(equipment->GetObjectID()));
        // Informative only: the import finds the equipment by its id and does not read the name,
        // so a renamed record still matches.
        entry.SetAttribute("name", equipment->GetName());
        entry.SetAttribute("qty", std::to_string(line.GetQuantity()));
    }
    XmlNode ammoList = element.AppendChild(CreateElement("ammo-list"));
    for (CPodVectorIterator<EstabForce::AmmoList> it = force.GetUnitAmmoIterator(); !it.AtEnd(); it.Next()) {
        const EstabUnitAmmo& line = it.Current();
        EstabAmmo* ammo = line.GetAmmo();
        // Handled like an equipment line without a record: logged and skipped, with the export
        // going on.
        if (!ammo) {
            Log("Warning: object " + std::to_string(force.GetObjectID()) +
                " (force): an ammunition line refers to no record and is left out");
            continue;
        }
        XmlNode entry = ammoList.AppendChild(CreateElement("ammo"));
        entry.SetAttribute("ammo-object-id", std::to_string(ammo->GetObjectID()));
        entry.SetAttribute("name", ammo->GetName());
        entry.SetAttribute("qty", std::to_string(line.GetQuantity()));
    }
    element.AppendChild(CreateTextElement("can-bombard", BoolToXML(force.CanBombard())));
    m_currentKind = "";
    m_currentId = -1;
}

// Returns the element unattached, so the caller has to append it. The shared colours come first,
// then the fields particular to a force icon; ReadForceIcon is the counterpart and needs the same
// child names.
XmlNode EstabContext::WriteForceIcon(const std::string& name, const EstabForceIcon& icon)
{
    XmlNode element = CreateElement(name);
    WriteIconColours(element, icon);
    element.AppendChild(CreateTextElement("military-symbol", EnumText(XMLEnum_EstabMilSymType, icon.GetMilitarySymbol())));
    element.AppendChild(CreateTextElement("picture-symbol", EnumText(XMLEnum_EstabPicSymType, icon.GetPictureSymbol())));
    element.AppendChild(CreateTextElement("force-size-icon", EnumText(XMLEnum_EstabIconSizeType, icon.GetForceSizeIcon())));
    element.AppendChild(CreateTextElement("is-hq", BoolToXML(icon.IsHQ())));
    return element;
}

// Reads every part into a local before building the icon, so when a read throws, no partly filled
// icon reaches the force.
EstabForceIcon EstabContext::ReadForceIcon(XmlNode parent, const std::string& name)
{
    XmlNode element = SelectRequiredNode(parent, name);
    const ZRColor background = ReadColourElement(element, "background-color");
    const ZRColor dark = ReadColourElement(element, "background-dark-color");
    const ZRColor light = ReadColourElement(element, "background-light-color");
    const ZRColor designation = ReadColourElement(element, "designation-color");
    const int symbolColor = ReadEnum(element, "symbol-color", XMLEnum_EstabSymColType);
    const int militarySymbol = ReadEnum(element, "military-symbol", XMLEnum_EstabMilSymType);
    const int pictureSymbol = ReadEnum(element, "picture-symbol", XMLEnum_EstabPicSymType);
    const int sizeIcon = ReadEnum(element, "force-size-icon", XMLEnum_EstabIconSizeType);
    const bool isHQ = ReadBool(element, "is-hq");
    // The arguments are not in reading order: light goes before dark, and the size icon before the
    // symbol colour. The four colours share one type and the four enum values are all int, so the
    // compiler would not notice a swap.
    return EstabForceIcon(background, light, dark, designation, sizeIcon, symbolColor, militarySymbol, pictureSymbol,
                          isHQ);
}

// Handles the forces of one service. For each element the force is found or created, moved to this
// service, filled from the file and finally given its derived values. Fields are set as they are
// read, so a read that throws leaves the earlier ones already changed.
void EstabContext::ImportForces(XmlNode serviceElement, EstabService& service)
{
    ImportElements(serviceElement.SelectNodes("force"), kXMLKindForce, "force", [&](XmlNode element, int32_t& id) {
        auto* force = static_cast<EstabForce*>(FindOrCreateObjectForElement(element, PodClassNo::EstabForce));
        // Handed back before the first read that can throw, so the id is known for the rest of
        // this element's import.
        id = force->GetObjectID();
        m_currentId = id;
        // A force found by its id may already belong to a service, this one or another. It leaves
        // that one before it joins the service whose element holds it, so moving an element in the
        // file moves the force.
        if (EstabService* owner = force->GetService())
            owner->RemoveForce(force);
        service.AddForce(force);
        // A stored rank the new service does not have is pulled into its list;
        // a service without ranks has no valid index at all, and -1 would only
        // wrap to the largest one, so the rank then stays 0 until one is read.
        const unsigned rankCount = service.GetRankCount();
        // With 5 ranks a stored 7 becomes 4. This comes before the other fields because the rank
        // in the file is read much further down, and a read in between can throw; the force must
        // not be left with a rank its new service lacks.
        if (force->GetCommanderRank() >= rankCount)
            force->SetCommanderRank(rankCount > 0 ? rankCount - 1 : 0);
        ReadNameAndDescription(element, *force);
        force->SetIcon(ReadForceIcon(element, "icon"));
        force->SetType(ReadEnum(element, "type", XMLEnum_EstabForceType));
        // The one optional element here: without it the force keeps the sub-type it already has.
        if (!element.SelectNodes("sub-type").empty())
            force->SetSubType(ReadEnum(element, "sub-type", XMLEnum_EstabSubForceType));
        force->SetSize(ReadEnum(element, "size", XMLEnum_EstabForceSizeType));
        force->SetCombatClass(ReadEnum(element, "combat-class", XMLEnum_CombatClassType));
        force->SetTargetClass(ReadEnum(element, "target-class", XMLEnum_TargetClassType));
        force->SetInfantryValue(ReadUnsigned16Element(element, "infantry-value"));
        force->SetReconValue(ReadUnsigned16Element(element, "recon-value"));
        force->SetEngineeringValue(ReadUnsigned16Element(element, "engineering-value"));
        force->SetMoveType(ReadEnum(element, "move-type", XMLEnum_MapMovEffType));
        force->SetPersonnel(ReadIntElement(element, "pers-qty"));
        force->SetStaffCapacity(ReadIntElement(element, "staff-capacity"));
        force->SetBasicsConsumptionRateModifier(ReadRealElement(element, "basics-consumption-rate-modifier"));
        force->SetFuelLoad(ReadRealElement(element, "fuel-load"));
        // Valid ranks are 0 to rankCount - 1: with 5 ranks, 4 passes and 5 throws. In a service
        // without ranks every value throws, so the service's ranks have to be in place before its
        // forces are read.
        const int32_t rank = ReadIntElement(element, "commander-rank");
        if (rank < 0 || static_cast<unsigned>(rank) >= rankCount)
            throw RWException_CommanderRankOutOfRange(rank, force->GetName(), service.GetName());
        force->SetCommanderRank(static_cast<uint32_t>(rank));
        // The paths are speed/max and speed/normal, with the index into kRates also being the rate
        // passed to SetSpeed.
        for (int rate = 0; rate < 2; ++rate)
            force->SetSpeed(rate, ReadRealElement(element, std::string("speed/") + kRates[rate]));
        for (int state = kFirstTimedState; state < kFirstTimedState + EstabForce::kDeploymentStates; ++state)
            force->SetDeploymentDuration(
                state, ReadDurationElement(element, std::string("deployment-duration/") +
                                                        XMLEnum_FPDeploymentType.NameOf(state)));
        force->SetReadyToFireDuration(ReadDurationElement(element, "ready-to-fire-duration"));
        force->SetReadyToBombardDuration(ReadDurationElement(element, "ready-to-bombard-duration"));
        // Emptied first so that the list in the file replaces the old one instead of adding to it.
        // If the file has no entries, the force ends up without equipment.
        force->ClearUnitEquipment();
        for (XmlNode entry : element.SelectNodes("equipment-list/equipment")) {
            // Only the id selects the record, so the equipment has to be in the database before
            // the forces are imported.
            const int32_t equipmentId = ReadIntAttribute(entry, "equipment-object-id");
            const int32_t quantity = ReadIntAttribute(entry, "qty");
            force->SetUnitEquipment(
                static_cast<EstabEquipment*>(FindObject(equipmentId, PodClassNo::EstabEquipment)), quantity);
        }
        force->ClearUnitAmmo();
        for (XmlNode entry : element.SelectNodes("ammo-list/ammo")) {
            const int32_t ammoId = ReadIntAttribute(entry, "ammo-object-id");
            const int32_t quantity = ReadIntAttribute(entry, "qty");
            force->SetUnitAmmo(static_cast<EstabAmmo*>(FindObject(ammoId, PodClassNo::EstabAmmo)), quantity);
        }
        force->SetCanBombard(ReadBool(element, "can-bombard"));
        // Has to stay between the two steps around it: both lists are filled by now, and the
        // ammunition list is still the one from the file until ComputeSupplies replaces it.
        force->CheckHoldingTotals();
        // what follows from the fields read: holdings (the ammunition list read
        // above is replaced), firepower, then the capabilities by task type
        force->ComputeSupplies();
        force->ComputeFigures();
        force->SetCapabilitiesFromClass();
    });
}
