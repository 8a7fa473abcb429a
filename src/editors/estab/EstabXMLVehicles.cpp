// The "vehicle" and "radio" elements: the equipment block, then each kind's own fields.
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLEnum.h"
#include "editors/estab/EstabXMLExport.h"
#include "editors/estab/EstabXMLImportGuard.h"
#include "estab/EstabRadio.h"
#include "estab/EstabVehicle.h"

using platform::XmlDocument;
using platform::XmlNode;

namespace {

// Indexed by EstabMovementRateType.
const char* const kMovementRates[2] = {"max", "normal"};

// Marks the calls that pass a path of several steps, such as "fuel-consumption/@max", instead of a
// plain element name. An error then shows the whole path.
CPodFloat ReadRealAt(XmlNode element, const std::string& xpath)
{
    return ReadRealElement(element, xpath);
}

} // namespace

// ---------------------------------------------------------------- vehicles

void EstabContext::ExportVehicles(XmlNode root)
{
    // The callback only fills the element it is given; it neither creates nor attaches it.
    ExportClass<EstabVehicle>(root, "Vehicles:", PodClassNo::EstabVehicle, "vehicle",
                       [this](XmlNode element, EstabVehicle& record) { WriteVehicle(element, record); });
}

void EstabContext::WriteVehicle(XmlNode element, EstabVehicle& vehicle)
{
    // Must be set before WriteEquipment, whose warning about an armament without a record prints
    // the current kind.
    m_currentKind = "vehicle";
    m_currentId = vehicle.GetObjectID();
    WriteEquipment(element, vehicle);
    // Enumerations are written as names from a table, and ImportVehicles reads them through the
    // same table. Renaming an entry makes files written earlier unreadable for that field.
    element.AppendChild(CreateTextElement("type", EnumText(XMLEnum_EstabVehicleType, vehicle.GetType())));
    element.AppendChild(CreateRealElement("fuel-capacity", vehicle.GetFuelCapacity()));
    XmlNode speed = element.AppendChild(CreateElement("speed"));
    // The loop index serves both the name table and the vehicle's speed array, so both must keep
    // the same order. Each surface becomes one element whose two attributes hold the speeds.
    for (int s = 0; s < EstabVehicle::kSurfaces; ++s) {
        XmlNode surface = speed.AppendChild(CreateElement(XMLEnum_EstabVehSurfaceType.NameOf(s)));
        for (int n = 0; n < 2; ++n)
            surface.SetAttribute(XMLEnum_EstabNormMaxType.NameOf(n), EstabXMLRealText(vehicle.GetSpeed(s, n)));
    }
    // Here the rates are attributes of a single element: index 0 is "max" and index 1 is "normal",
    // named by the table at the top and not by the one used for speeds.
    XmlNode fuel = element.AppendChild(CreateElement("fuel-consumption"));
    for (int r = 0; r < 2; ++r)
        fuel.SetAttribute(kMovementRates[r], EstabXMLRealText(vehicle.GetFuelConsumption(r)));
    element.AppendChild(CreateRealElement("ronsonability", vehicle.GetRonsonability()));
    element.AppendChild(CreateIntElement("max-gradient", vehicle.GetMaxGradient()));
    element.AppendChild(CreateIntElement("max-fording-depth", vehicle.GetMaxFordingDepth()));
    element.AppendChild(CreateIntElement("max-trench-width", vehicle.GetMaxTrenchWidth()));
    element.AppendChild(CreateRealElement("towing-capacity", vehicle.GetTowingCapacity()));
    element.AppendChild(CreateIntElement("personnel-capacity", vehicle.GetPersonnelCapacity()));
    element.AppendChild(CreateRealElement("bulk-fuel-capacity", vehicle.GetBulkFuelCapacity()));
    element.AppendChild(CreateRealElement("payload-capacity", vehicle.GetPayloadCapacity()));
    element.AppendChild(CreateRealElement("take-cover-mod", vehicle.GetTakeCoverModifier()));
    element.AppendChild(CreateTextElement("has-turret", BoolToXML(vehicle.HasTurret())));
    element.AppendChild(CreateTextElement("has-open-top", BoolToXML(vehicle.HasOpenTop())));
    element.AppendChild(CreateRealElement("battle-weight", vehicle.GetBattleWeight()));
    XmlNode armour = element.AppendChild(CreateElement("armour"));
    // The four armour values share their index with the names in the table, and the import runs
    // the same loop.
    for (int f = 0; f < 4; ++f)
        armour.SetAttribute(XMLEnum_EstabArmourType.NameOf(f), EstabXMLRealText(vehicle.GetArmour(f)));
    // Leaves no record marked as current. A throw above skips this, so the kind and id still tell
    // which vehicle was being written.
    m_currentKind = "";
    m_currentId = -1;
}

void EstabContext::ImportVehicles(XmlDocument& document)
{
    Log("Importing vehicles");
    // This reader returns nothing, so the guard counts the vehicle once the last field has been
    // set. A throw anywhere before that counts it as failed instead.
    ImportElements(document.SelectNodes("/estab-data/vehicle"), kXMLKindVehicle, "vehicle", [&](XmlNode element, int32_t& id) {
        auto* vehicle = static_cast<EstabVehicle*>(FindOrCreateObjectForElement(element, PodClassNo::EstabVehicle));
        // Known only from here on; a failure while finding or creating the record is logged with
        // id -1.
        id = vehicle->GetObjectID();
        m_currentId = id;
        // Replaces the armaments too, and looks up the records they refer to. ImportXML reads
        // weapons before vehicles so that a weapon from the same file can be found here.
        ReadEquipment(element, *vehicle);
        // From here on each value is stored as soon as it is read. A vehicle that fails halfway
        // keeps the new values read so far and the old ones for the rest.
        vehicle->SetType(ReadEnum(element, "type", XMLEnum_EstabVehicleType));
        vehicle->SetFuelCapacity(ReadRealElement(element, "fuel-capacity"));
        // Rebuilds the nesting written by WriteVehicle: the surface is an element below "speed"
        // and the rate an attribute of it. Every combination is asked for, so a file has to give
        // both speeds for each surface.
        for (int s = 0; s < EstabVehicle::kSurfaces; ++s)
            for (int n = 0; n < 2; ++n)
                vehicle->SetSpeed(s, n,
                                  ReadRealAt(element, std::string("speed/") + XMLEnum_EstabVehSurfaceType.NameOf(s) +
                                                          "/@" + XMLEnum_EstabNormMaxType.NameOf(n)));
        // For r = 0 the path is "fuel-consumption/@max", for r = 1 "fuel-consumption/@normal".
        for (int r = 0; r < 2; ++r)
            vehicle->SetFuelConsumption(r, ReadRealAt(element, std::string("fuel-consumption/@") + kMovementRates[r]));
        vehicle->SetRonsonability(ReadRealElement(element, "ronsonability"));
        vehicle->SetMaxGradient(ReadIntElement(element, "max-gradient"));
        vehicle->SetMaxFordingDepth(ReadIntElement(element, "max-fording-depth"));
        vehicle->SetMaxTrenchWidth(ReadIntElement(element, "max-trench-width"));
        vehicle->SetTowingCapacity(ReadRealElement(element, "towing-capacity"));
        vehicle->SetPersonnelCapacity(ReadIntElement(element, "personnel-capacity"));
        vehicle->SetBulkFuelCapacity(ReadRealElement(element, "bulk-fuel-capacity"));
        vehicle->SetPayloadCapacity(ReadRealElement(element, "payload-capacity"));
        vehicle->SetTakeCoverModifier(ReadRealElement(element, "take-cover-mod"));
        vehicle->SetHasTurret(ReadBool(element, "has-turret"));
        vehicle->SetHasOpenTop(ReadBool(element, "has-open-top"));
        vehicle->SetBattleWeight(ReadRealElement(element, "battle-weight"));
        // The path ends in an attribute, so all four values come from the one armour element.
        for (int f = 0; f < 4; ++f)
            vehicle->SetArmour(f, ReadRealAt(element, std::string("armour/@") + XMLEnum_EstabArmourType.NameOf(f)));
    });
    // Logged after the loop, when the failed vehicles have been counted as well.
    LogKindCounts(GetCountLabel(kXMLKindVehicle), m_counts[kXMLKindVehicle]);
}

// ---------------------------------------------------------------- radios

void EstabContext::ExportRadios(XmlNode root)
{
    // Same arrangement as for vehicles: the callback fills the element for one radio.
    ExportClass<EstabRadio>(root, "Radios:", PodClassNo::EstabRadio, "radio",
                       [this](XmlNode element, EstabRadio& record) { WriteRadio(element, record); });
}

void EstabContext::WriteRadio(XmlNode element, EstabRadio& radio)
{
    // Set first for the same reason as in WriteVehicle: WriteEquipment names this kind in its
    // warning.
    m_currentKind = "radio";
    m_currentId = radio.GetObjectID();
    WriteEquipment(element, radio);
    // Both types are stored as table names, not numbers, so the order of the enumeration can
    // change without changing the file.
    element.AppendChild(CreateTextElement("net-type", EnumText(XMLEnum_EstabRadioNetType, radio.GetNetType())));
    element.AppendChild(CreateTextElement("freq-type", EnumText(XMLEnum_EstabRadioFreqType, radio.GetFreqType())));
    element.AppendChild(CreateIntElement("max-range", radio.GetMaxRange()));
    element.AppendChild(CreateRealElement("gain", radio.GetGain()));
    m_currentKind = "";
    m_currentId = -1;
}

void EstabContext::ImportRadios(XmlDocument& document)
{
    Log("Importing radios");
    // As with vehicles, the guard does the counting when the reader comes to its end.
    ImportElements(document.SelectNodes("/estab-data/radio"), kXMLKindRadio, "radio", [&](XmlNode element, int32_t& id) {
        auto* radio = static_cast<EstabRadio*>(FindOrCreateObjectForElement(element, PodClassNo::EstabRadio));
        id = radio->GetObjectID();
        m_currentId = id;
        // The shared block comes first; if it throws, none of the radio's own fields below are
        // touched.
        ReadEquipment(element, *radio);
        radio->SetNetType(ReadEnum(element, "net-type", XMLEnum_EstabRadioNetType));
        radio->SetFreqType(ReadEnum(element, "freq-type", XMLEnum_EstabRadioFreqType));
        // The range is a whole number while the gain is a real, matching the two writers used in
        // WriteRadio.
        radio->SetMaxRange(ReadIntElement(element, "max-range"));
        radio->SetGain(ReadRealElement(element, "gain"));
    });
    LogKindCounts(GetCountLabel(kXMLKindRadio), m_counts[kXMLKindRadio]);
}
