#pragma once
// The per-record guard of every kind reader (included by the kinds' sources).
#include "editors/estab/EstabContext.h"
#include "platform/xml.h"

#include <exception>
#include <new>
#include <type_traits>

template <class Reader>
void EstabContext::ImportElements(const std::vector<platform::XmlNode>& elements, EstabXMLKind kind,
                                  const char* errorKind, Reader&& reader)
{
    for (platform::XmlNode element : elements) {
        if (element.Type() != platform::XmlNodeType::Element)
            break;
        int32_t id = -1;
        m_currentKind = errorKind;
        m_currentId = -1;
        try {
            // a reader that answers false has set the element aside uncounted
            if constexpr (std::is_same_v<decltype(reader(element, id)), bool>) {
                if (reader(element, id))
                    CountImported(kind);
            } else {
                reader(element, id);
                CountImported(kind);
            }
        } catch (const platform::XmlError&) {
            // the document object itself failed: the run cannot go on
            throw;
        } catch (const std::bad_alloc&) {
            // nor can it without memory: the next record would only fail the same way
            throw;
        } catch (const std::exception& e) {
            LogObjectError(errorKind, id, e.what());
            CountFailed(kind);
        }
    }
    m_currentKind = "";
    m_currentId = -1;
}
