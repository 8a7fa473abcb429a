// Import and export runs over the whole document.
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLExceptions.h"
#include "estab/EstabDatabase.h"
#include "platform/system.h"

using platform::XmlDocument;
using platform::XmlNode;

namespace {

const char kStyleSheetName[] = "Rosterwright.xsl";

// Clears the context's document however the run ends.
struct DocumentRelease {
    EstabContext& context;
    ~DocumentRelease() { context.ReleaseDocument(); }
};

// Detaches the caller's image map however the run ends.
struct ImageMapAttach {
    EstabImageMap*& slot;
    ImageMapAttach(EstabImageMap*& s, EstabImageMap* map) : slot(s) { slot = map; }
    ~ImageMapAttach() { slot = nullptr; }
};

} // namespace

void EstabContext::BuildExportDocument(const ExportOptions& options)
{
    CreateDocument();
    XmlNode root = m_document->DocumentElement();
    ExportImages(root);
    if (options.forces)
        ExportSides(root);
    if (options.vehicles)
        ExportVehicles(root);
    if (options.weapons)
        ExportWeapons(root);
    if (options.radios)
        ExportRadios(root);
    if (options.ammunition)
        ExportAmmo(root);
    if (options.formationEffects)
        ExportFormationEffects(root);
}

void EstabContext::ExportXML(const ExportOptions& options, std::string& text, EstabImageMap* imageMap)
{
    ImageMapAttach attach(m_imageMap, imageMap);
    DocumentRelease release{*this};
    BuildExportDocument(options);
    IndentXML(m_document->DocumentElement());
    text = XMLDocumentText(*m_document);
}

void EstabContext::ExportHTML(const ExportOptions& options, std::string& text)
{
    ExportHTML(options, text, platform::ProgramFolder());
}

void EstabContext::ExportHTML(const ExportOptions& options, std::string& text, const std::string& styleSheetFolder)
{
    // Never the working directory: a style sheet planted there would shape the output.
    const auto path = platform::FindCaseInsensitive(styleSheetFolder, kStyleSheetName);
    if (!path)
        throw RWException_MissingStyleSheet(kStyleSheetName);
    ImageMapAttach attach(m_imageMap, nullptr);
    DocumentRelease release{*this};
    BuildExportDocument(options);
    std::unique_ptr<XmlDocument> styleSheet = LoadXMLFile(*path);
    std::string output;
    try {
        output = m_document->Transform(*styleSheet);
    } catch (const platform::XmlParseError& e) {
        throw RWException_CantParseXML(e.Reason(), e.Line());
    } catch (const platform::XmlError& e) {
        throw RWException_CantParseXML(e.what(), 0);
    }
    std::unique_ptr<XmlDocument> html = LoadXMLText(output);
    text = XMLDocumentText(*html);
}

void EstabContext::ScanIds(XmlDocument& document)
{
    m_nextNewId = 0;
    for (XmlNode id : document.SelectNodes("//@id")) {
        int32_t value = 0;
        if (!EstabXMLParseInt(id.Text(), value))
            throw RWException_AttributeWrongType("id", "integer");
        // An id the database cannot hold fails its own record later; here it
        // must not push the next new id past the top, where it would wrap.
        if (value >= m_nextNewId && value >= 0 && value <= kMaxObjectID)
            m_nextNewId = value + 1;
    }
}

void EstabContext::ImportXML(const std::string& text, EstabImageMap& imageMap)
{
    Log("Parsing XML");
    m_document = LoadEstabXMLText(text);
    DocumentRelease release{*this};
    XmlNode root = m_document->DocumentElement();
    // Under any other root every kind would find nothing, and the run would
    // report an empty import as a success.
    if (!root || root.Name() != "estab-data" || !root.NamespaceUri().empty())
        throw RWException_BadRootElement(root ? root.Name() : std::string(), root ? root.NamespaceUri() : std::string());
    const auto version = root.Attribute("version");
    if (!version || *version != "3")
        throw RWException_BadFileVersion("3");
    ScanIds(*m_document);
    {
        ImageMapAttach attach(m_imageMap, &imageMap);
        ImportImages(*m_document);
        ImportFormationEffects(*m_document);
        ImportAmmo(*m_document);
        ImportWeapons(*m_document);
        ImportVehicles(*m_document);
        ImportRadios(*m_document);
        ImportSides(*m_document);
    }
    ReleaseDocument();
    const int removed = RemoveUnusedImages(*this);
    if (removed > 0)
        Log("Removed " + std::to_string(removed) + " images that have either been replaced or are no longer used");
    Log("Import complete");
    if (AllCountsZero())
        Log("Warning: No items at all were found to import");
}
