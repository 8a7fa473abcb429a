#include "editors/estab/EstabContext.h"

#include "editors/estab/EstabXMLExceptions.h"
#include "foundation/pod/PodPersistent.h"

using platform::XmlDocument;
using platform::XmlNode;

EstabContext::EstabContext() = default;
EstabContext::~EstabContext() = default;

void EstabContext::CreateDocument()
{
    m_document.reset();
    std::unique_ptr<XmlDocument> document;
    try {
        document = XmlDocument::Create();
    } catch (const platform::XmlError&) {
        throw RWException_CantCreateXMLDocument();
    }
    document->AppendChild(document->CreateProcessingInstruction("xml", "version='1.0'"));
    XmlNode root = document->AppendChild(document->CreateElement("estab-data"));
    root.SetAttribute("version", "3");
    m_document = std::move(document);
}

void EstabContext::ReleaseDocument()
{
    m_document.reset();
}

XmlDocument& EstabContext::Document()
{
    if (!m_document)
        throw platform::XmlError("No XML document is open");
    return *m_document;
}

XmlNode EstabContext::CreateElement(const std::string& name)
{
    return Document().CreateElement(name);
}

XmlNode EstabContext::CreateTextElement(const std::string& name, const std::string& text)
{
    XmlNode element = CreateElement(name);
    element.SetText(text);
    return element;
}

XmlNode EstabContext::CreateIntElement(const std::string& name, int32_t value)
{
    return CreateTextElement(name, std::to_string(value));
}

void EstabContext::SetIdAttribute(XmlNode element, const CPodPersistent& object)
{
    element.SetAttribute("id", std::to_string(object.GetObjectID()));
}
