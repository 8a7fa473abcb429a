// The "formation-effects" elements: one per record, no name or description.
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLEnum.h"
#include "editors/estab/EstabXMLExport.h"
#include "editors/estab/EstabXMLImportGuard.h"
#include "estab/EstabFormationEffects.h"

using platform::XmlDocument;
using platform::XmlNode;

namespace {

// Indexed by the direction number of EstabFormationEffects and used as element names by both
// export and import, so reordering the entries would assign values to other facings. If
// kDirectionCount grew without a new name here, the extra entries would be null pointers.
const char* const kFacings[EstabFormationEffects::kDirectionCount] = {"front", "left", "right", "rear"};

} // namespace

void EstabContext::ExportFormationEffects(XmlNode root)
{
    ExportClass<EstabFormationEffects>(
        root, "Formation Effects:", PodClassNo::EstabFormationEffects, "formation-effects",
        [this](XmlNode element, EstabFormationEffects& record) { WriteFormationEffects(element, record); });
}

// This kind has no name or description, so it sets the id attribute itself instead of going
// through WriteNameAndDescription.
void EstabContext::WriteFormationEffects(XmlNode element, EstabFormationEffects& record)
{
    m_currentKind = "formation effects";
    m_currentId = record.GetObjectID();
    SetIdAttribute(element, record);
    // The formation type is an attribute, not a child element; the import therefore reads it with
    // the path "@type".
    element.SetAttribute("type", EnumText(XMLEnum_FPFormationType, record.GetFormationType()));
    element.AppendChild(CreateRealElement("moving-cohesion-level", record.GetMovingCohesionLevel()));
    element.AppendChild(CreateRealElement("frontage-per-man", record.GetFrontagePerMan()));
    element.AppendChild(CreateRealElement("depth-per-man", record.GetDepthPerMan()));
    // The three groups are attached while still empty and filled through the nodes that
    // AppendChild returns. One loop serves them all, so index f means the same facing in each.
    XmlNode firing = element.AppendChild(CreateElement("firing-percentages"));
    XmlNode target = element.AppendChild(CreateElement("target-percentages"));
    XmlNode security = element.AppendChild(CreateElement("security"));
    for (int f = 0; f < EstabFormationEffects::kDirectionCount; ++f) {
        firing.AppendChild(CreateRealElement(kFacings[f], record.GetFiringPercentage(f)));
        target.AppendChild(CreateRealElement(kFacings[f], record.GetTargetPercentage(f)));
        security.AppendChild(CreateTextElement(kFacings[f], EnumText(XMLEnum_EstabSecurityRating, record.GetSecurity(f))));
    }
    m_currentKind = "";
    m_currentId = -1;
}

void EstabContext::ImportFormationEffects(XmlDocument& document)
{
    Log("Importing formation effects");
    ImportElements(document.SelectNodes("/estab-data/formation-effects"), kXMLKindFormationEffects, "formation effects",
                   [this](XmlNode element, int32_t& id) {
                       // A record that is found rather than created is overwritten in place, field
                       // by field, as the reads succeed.
                       auto* record = static_cast<EstabFormationEffects*>(
                           FindOrCreateObjectForElement(element, PodClassNo::EstabFormationEffects));
                       id = m_currentId = record->GetObjectID();
                       record->SetFormationType(ReadEnum(element, "@type", XMLEnum_FPFormationType));
                       record->SetMovingCohesionLevel(ReadRealElement(element, "moving-cohesion-level"));
                       record->SetFrontagePerMan(ReadRealElement(element, "frontage-per-man"));
                       record->SetDepthPerMan(ReadRealElement(element, "depth-per-man"));
                       for (int f = 0; f < EstabFormationEffects::kDirectionCount; ++f) {
                           // A std::string, because two plain character pointers cannot be joined
                           // with +. For f = 0 the paths are firing-percentages/front,
                           // target-percentages/front and security/front.
                           const std::string name = kFacings[f];
                           record->SetFiringPercentage(f, ReadRealElement(element, "firing-percentages/" + name));
                           record->SetTargetPercentage(f, ReadRealElement(element, "target-percentages/" + name));
                           record->SetSecurity(f, ReadEnum(element, "security/" + name, XMLEnum_EstabSecurityRating));
                       }
                   });
    // Logged after the whole list is done, so the counts cover every element of this kind.
    LogKindCounts(GetCountLabel(kXMLKindFormationEffects), GetCounts(kXMLKindFormationEffects));
}
