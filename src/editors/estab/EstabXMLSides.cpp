// The side tree: "side" elements at the root, their "nation" children and the
// nations' "service" children with their ranks and default icon colours.
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLEnum.h"
#include "editors/estab/EstabXMLExport.h"
#include "editors/estab/EstabXMLImportGuard.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"

#include <vector>

using platform::XmlDocument;
using platform::XmlNode;

// ---------------------------------------------------------------- export

void EstabContext::ExportSides(XmlNode root)
{
    // Each level is nested in the element the level above has just filled: nations in their side,
    // services in their nation, forces in their service. This one call therefore writes the whole
    // tree.
    ExportClass<EstabSide>(root, "Sides:", PodClassNo::EstabSide, "side", [this](XmlNode element, EstabSide& side) {
        WriteSide(element, side);
        ExportNations(element, side);
    });
}

void EstabContext::WriteSide(XmlNode element, EstabSide& side)
{
    WriteNameAndDescription(element, side);
    // The element names here are the ones ImportSides asks for, so a name changed on one side must
    // be changed on the other too.
    element.AppendChild(CreateImageElement("large-insignia", side.GetLargeInsignia()));
    element.AppendChild(CreateImageElement("small-insignia", side.GetSmallInsignia()));
    element.AppendChild(CreateRealElement("basics-consumption-rate", side.GetBasicsConsumptionRate()));
    element.AppendChild(CreateIntElement("default-enemy-aper-fp", side.GetDefaultEnemyAPerFirepower()));
    element.AppendChild(CreateIntElement("default-enemy-aarm-fp", side.GetDefaultEnemyAArmFirepower()));
}

void EstabContext::ExportNations(XmlNode sideElement, EstabSide& side)
{
    ExportChildren(sideElement, side.GetNations(), "nation", [this](XmlNode element, EstabNation& nation) {
        // The nation's own fields come first and its services follow as further children of the
        // same element. The import selects children by name, so it does not depend on this order.
        WriteNation(element, nation);
        ExportServices(element, nation);
    });
}

void EstabContext::WriteNation(XmlNode element, EstabNation& nation)
{
    WriteNameAndDescription(element, nation);
    element.AppendChild(CreateTextElement("nationality", nation.GetNationality()));
    element.AppendChild(CreateImageElement("large-insignia", nation.GetLargeInsignia()));
    element.AppendChild(CreateImageElement("small-insignia", nation.GetSmallInsignia()));
}

void EstabContext::ExportServices(XmlNode nationElement, EstabNation& nation)
{
    ExportChildren(nationElement, nation.GetServices(), "service", [this](XmlNode element, EstabService& service) {
        WriteService(element, service);
        // WriteService has already reset the current kind and id at this point, so the forces
        // start with no record marked as current.
        ExportForces(element, service);
    });
}

void EstabContext::WriteService(XmlNode element, EstabService& service)
{
    // Marks the service as the record in work. The resets at the end are not reached when a call
    // in between throws, so the kind and id then still name this service.
    m_currentKind = "service";
    m_currentId = service.GetObjectID();
    WriteNameAndDescription(element, service);
    element.AppendChild(CreateImageElement("large-insignia", service.GetLargeInsignia()));
    element.AppendChild(CreateImageElement("small-insignia", service.GetSmallInsignia()));
    XmlNode ranks = element.AppendChild(CreateElement("rank-list"));
    // Ranks are written in index order, and ImportServices adds them in the order it finds them,
    // so the position in the list carries the rank's place. A service without ranks still gets an
    // empty rank-list.
    for (unsigned i = 0; i < service.GetRankCount(); ++i) {
        XmlNode rank = ranks.AppendChild(CreateElement("rank"));
        rank.SetAttribute("short-name", service.GetRankShortName(i));
        rank.SetAttribute("full-name", service.GetRankFullName(i));
    }
    element.AppendChild(WriteServiceIcon("default-icon-colors", service.GetDefaultIcon()));
    m_currentKind = "";
    m_currentId = -1;
}

// Returns the element unattached; the caller has to append it. The name is a parameter because it
// is the caller that decides which icon this is.
XmlNode EstabContext::WriteServiceIcon(const std::string& name, const EstabServiceIcon& icon)
{
    XmlNode element = CreateElement(name);
    WriteIconColours(element, icon);
    return element;
}

// ---------------------------------------------------------------- import

void EstabContext::ImportSides(XmlDocument& document)
{
    Log("Importing sides");
    // The reader counts the side itself and answers false, so the guard only has to deal with
    // failures. Until the record is found, id stays -1 and an error is logged without an object
    // number.
    ImportElements(document.SelectNodes("/estab-data/side"), kXMLKindSide, "side", [&](XmlNode element, int32_t& id) {
        auto* side = static_cast<EstabSide*>(FindOrCreateObjectForElement(element, PodClassNo::EstabSide));
        id = side->GetObjectID();
        m_currentId = id;
        // The values go straight into the record. When a later element is bad, the ones set before
        // it stay, the side counts as failed and its nations are not read.
        ReadNameAndDescription(element, *side);
        side->SetLargeInsignia(ReadImageElement(element, "large-insignia"));
        side->SetSmallInsignia(ReadImageElement(element, "small-insignia"));
        side->SetBasicsConsumptionRate(ReadRealElement(element, "basics-consumption-rate"));
        side->SetDefaultEnemyAPerFirepower(ReadIntElement(element, "default-enemy-aper-fp"));
        side->SetDefaultEnemyAArmFirepower(ReadIntElement(element, "default-enemy-aarm-fp"));
        // the side counts before its nations: their failures are their own
        CountImported(kXMLKindSide);
        // Runs a nested guard: a bad nation is logged and counted there and the side stays
        // imported, while an XML or memory failure passes through both guards. With three nations,
        // one of them bad, the counts rise by one side, two nations and one failed nation. The
        // nested run also clears the current kind and id, so nothing after it may rely on them.
        ImportNations(element, *side);
        // The side was counted above; answering true would count it twice.
        return false;
    });
    // All four levels are logged here, after the last side. ImportNations and ImportServices run
    // once per parent and would report running totals again and again.
    LogKindCounts(GetCountLabel(kXMLKindSide), m_counts[kXMLKindSide]);
    LogKindCounts(GetCountLabel(kXMLKindNation), m_counts[kXMLKindNation]);
    LogKindCounts(GetCountLabel(kXMLKindService), m_counts[kXMLKindService]);
    LogKindCounts(GetCountLabel(kXMLKindForce), m_counts[kXMLKindForce]);
}

void EstabContext::ImportNations(XmlNode sideElement, EstabSide& side)
{
    // The path is relative, so only nations directly below this side are matched.
    ImportElements(sideElement.SelectNodes("nation"), kXMLKindNation, "nation", [&](XmlNode element, int32_t& id) {
        auto* nation = static_cast<EstabNation*>(FindOrCreateObjectForElement(element, PodClassNo::EstabNation));
        id = nation->GetObjectID();
        m_currentId = id;
        // A nation found in the database may already belong to a side, this one or another, and is
        // detached before it is added to the side the file puts it under. This comes before its
        // fields are read, so a nation that then fails on a bad field has already moved.
        if (EstabSide* owner = nation->GetSide())
            owner->RemoveNation(nation);
        side.AddNation(nation);
        ReadNameAndDescription(element, *nation);
        // The text is a temporary, so this pointer is good only until the call returns.
        nation->SetNationality(ReadTextElement(element, "nationality").c_str());
        nation->SetLargeInsignia(ReadImageElement(element, "large-insignia"));
        nation->SetSmallInsignia(ReadImageElement(element, "small-insignia"));
        CountImported(kXMLKindNation);
        ImportServices(element, *nation);
        return false;
    });
}

void EstabContext::ImportServices(XmlNode nationElement, EstabNation& nation)
{
    ImportElements(nationElement.SelectNodes("service"), kXMLKindService, "service",
                   [&](XmlNode element, int32_t& id) {
        auto* service = static_cast<EstabService*>(FindOrCreateObjectForElement(element, PodClassNo::EstabService));
        id = service->GetObjectID();
        m_currentId = id;
        // Same move as for a nation: an existing service leaves its old nation before it joins
        // this one.
        if (EstabNation* owner = service->GetNation())
            owner->RemoveService(service);
        nation.AddService(service);
        ReadNameAndDescription(element, *service);
        service->SetLargeInsignia(ReadImageElement(element, "large-insignia"));
        service->SetSmallInsignia(ReadImageElement(element, "small-insignia"));
        // All ranks are read before the list changes: a bad rank leaves the
        // service's ranks as they were instead of a part of the new list.
        std::vector<EstabRank> ranks;
        for (XmlNode rank : element.SelectNodes("rank-list/rank")) {
            // The name is used as a path, so the leading "@" reads an attribute of the rank, not a
            // child element.
            const std::string shortName = ReadTextElement(rank, "@short-name");
            const std::string fullName = ReadTextElement(rank, "@full-name");
            // The constructor takes the full name first, the reverse of the order in which the two
            // are read.
            ranks.emplace_back(fullName.c_str(), shortName.c_str());
        }
        // A missing or empty rank-list is no error: the vector is then empty and the service ends
        // up without ranks.
        service->ClearRanks();
        for (const EstabRank& rank : ranks)
            service->AddRank(rank);
        // A bad icon throws after the ranks have been replaced: the service keeps the new ranks
        // and its old icon, counts as failed, and its forces are not read.
        service->SetDefaultIcon(ReadServiceIcon(element, "default-icon-colors"));
        CountImported(kXMLKindService);
        ImportForces(element, *service);
        return false;
    });
}

EstabServiceIcon EstabContext::ReadServiceIcon(XmlNode parent, const std::string& name)
{
    XmlNode element = SelectRequiredNode(parent, name);
    // All five values are read into locals first, so the caller gets a complete icon or an
    // exception. The constructor wants dark before light, as they are read here.
    const ZRColor background = ReadColourElement(element, "background-color");
    const ZRColor dark = ReadColourElement(element, "background-dark-color");
    const ZRColor light = ReadColourElement(element, "background-light-color");
    const ZRColor designation = ReadColourElement(element, "designation-color");
    const int symbol = ReadEnum(element, "symbol-color", XMLEnum_EstabSymColType);
    return EstabServiceIcon(background, dark, light, designation, symbol);
}
