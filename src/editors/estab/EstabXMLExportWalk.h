/*
 * Walks the records of one class, or the references held by a parent, and gives each record found
 * its own element, filled by the caller's writer and then appended, so document order follows walk
 * order.
 */
#pragma once
// The element loops of every kind writer (included by the kinds' sources).
#include "editors/estab/EstabContext.h"
#include "platform/xml.h"

template <class Record, class Writer>
void EstabContext::ExportClass(platform::XmlNode root, const char* header, int32_t classNumber, const char* tag,
                               Writer&& write)
{
    AppendHeader(root, header);
    for (EstabClassWalk walk(*this, classNumber); !walk.AtEnd(); walk.Next()) {
        platform::XmlNode element = CreateElement(tag);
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
        // A reference that points at nothing is passed over without an element or a message.
        if (!child)
            continue;
        platform::XmlNode element = CreateElement(tag);
        write(element, *child);
        parentElement.AppendChild(element);
    }
}
