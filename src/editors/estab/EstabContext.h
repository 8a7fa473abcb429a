#pragma once
// The establishment tool's working state. So far: the XML document of a run and
// the writers that build its elements.
#include "platform/xml.h"

#include <cstdint>
#include <memory>
#include <string>

class CPodFloat;
class CPodPersistent;
class ZRColor;
class ZRDuration;

class EstabContext {
public:
    EstabContext();
    ~EstabContext();
    EstabContext(const EstabContext&) = delete;
    EstabContext& operator=(const EstabContext&) = delete;

    // A new document with its frame: the "xml" instruction and the root
    // "estab-data" with version "3". RWException_CantCreateXMLDocument when the
    // document cannot be made, and the context is then left without one.
    void CreateDocument();
    platform::XmlDocument* GetDocument() const { return m_document.get(); }
    void ReleaseDocument();

    // Each creates an element of the document for the caller to append.
    platform::XmlNode CreateElement(const std::string& name);
    platform::XmlNode CreateTextElement(const std::string& name, const std::string& text);
    platform::XmlNode CreateIntElement(const std::string& name, int32_t value);
    platform::XmlNode CreateRealElement(const std::string& name, CPodFloat value);
    platform::XmlNode CreateDurationElement(const std::string& name, const ZRDuration& value);
    platform::XmlNode CreateColourElement(const std::string& name, const ZRColor& value);
    platform::XmlNode CreateSizeElement(const std::string& name, CPodFloat width, CPodFloat height, CPodFloat length,
                                        CPodFloat weight);

    // "id" = the object's Pod object id.
    void SetIdAttribute(platform::XmlNode element, const CPodPersistent& object);

private:
    platform::XmlDocument& Document();

    std::unique_ptr<platform::XmlDocument> m_document;
};
