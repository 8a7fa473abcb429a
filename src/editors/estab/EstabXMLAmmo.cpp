// The "ammo" elements.
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLExport.h"
#include "editors/estab/EstabXMLImportGuard.h"
#include "estab/EstabAmmo.h"

using platform::XmlDocument;
using platform::XmlNode;

// The lambda fills one "ammo" element from one record; ExportClass is given the element name that
// ImportAmmo selects under "estab-data".
void EstabContext::ExportAmmo(XmlNode root)
{
    ExportClass<EstabAmmo>(root, "Ammo:", PodClassNo::EstabAmmo, "ammo",
                       [this](XmlNode element, EstabAmmo& record) { WriteAmmo(element, record); });
}

void EstabContext::WriteAmmo(XmlNode element, EstabAmmo& ammo)
{
    WriteNameAndDescription(element, ammo);
    // The child names written here must stay the same as those ImportAmmo reads, where a missing
    // child raises RWException_RequiredNodeMissing.
    element.AppendChild(CreateIntElement("min-order-qty", ammo.GetMinOrderQty()));
    element.AppendChild(CreateRealElement("min-order-weight", ammo.GetMinOrderWeight()));
}

void EstabContext::ImportAmmo(XmlDocument& document)
{
    Log("Importing ammo");
    ImportElements(document.SelectNodes("/estab-data/ammo"), kXMLKindAmmo, "ammo", [this](XmlNode element, int32_t& id) {
        auto* ammo = static_cast<EstabAmmo*>(FindOrCreateObjectForElement(element, PodClassNo::EstabAmmo));
        // Set before any field is read, so the object's id is already known if one of the readers
        // below throws.
        id = m_currentId = ammo->GetObjectID();
        ReadNameAndDescription(element, *ammo);
        ammo->SetMinOrderQty(ReadIntElement(element, "min-order-qty"));
        ammo->SetMinOrderWeight(ReadRealElement(element, "min-order-weight"));
    });
    // Logged after ImportElements has returned, so the counts cover the whole kind.
    LogKindCounts(GetCountLabel(kXMLKindAmmo), GetCounts(kXMLKindAmmo));
}
