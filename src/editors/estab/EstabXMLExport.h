/*
 * Turns records into XML elements, either for a whole class under the root or for the references a
 * parent record holds, and writes the colours that icons share. Both loops create an element, let
 * the caller's writer fill it and attach it only then, so a writer that throws leaves no
 * half-filled element in the parent. The colour part works on any icon type that has the five
 * getters it calls.
 */
#pragma once
// The pieces that several kind writers share (included by the kinds' sources).
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXMLEnum.h"
#include "platform/xml.h"

template <class Record, class Writer>
void EstabContext::ExportClass(platform::XmlNode root, const char* header, int32_t classNumber, const char* tag,
                               Writer&& write)
{
    AppendHeader(root, header);
    for (EstabClassWalk walk(*this, classNumber); !walk.AtEnd(); walk.Next()) {
        platform::XmlNode element = CreateElement(tag);
        // The cast is unchecked: Record has to be the class that classNumber stands for.
        write(element, *static_cast<Record*>(walk.Current()));
        root.AppendChild(element);
    }
}

template <class RefList, class Writer>
void EstabContext::ExportChildren(platform::XmlNode parentElement, const RefList& refs, const char* tag,
                                  Writer&& write)
{
    for (const auto& ref : refs) {
        auto* child = ref.Get();
        if (!child)
            continue;
        platform::XmlNode element = CreateElement(tag);
        write(element, *child);
        parentElement.AppendChild(element);
    }
}

template <class Icon>
void EstabContext::WriteIconColours(platform::XmlNode element, const Icon& icon)
{
    element.AppendChild(CreateColourElement("background-color", icon.GetBackgroundColor()));
    element.AppendChild(CreateColourElement("background-dark-color", icon.GetBackgroundDarkColor()));
    element.AppendChild(CreateColourElement("background-light-color", icon.GetBackgroundLightColor()));
    element.AppendChild(CreateColourElement("designation-color", icon.GetDesignationColor()));
    element.AppendChild(CreateTextElement("symbol-color", EnumText(XMLEnum_EstabSymColType, icon.GetSymbolColor())));
}
