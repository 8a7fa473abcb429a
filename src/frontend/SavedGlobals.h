#pragma once
// A table of named program-wide pointers. A document keeps the program's
// current objects (scenario, map, documents) in one while another document is
// active, and puts them back when it becomes active again.
//
// Header only: the model libraries store their current objects in it, and they
// do not link the front end.
#include <map>
#include <string>

class SavedGlobals {
public:
    // Sets the entry of the name, adding it when missing.
    void Store(const char* name, void* object) { m_entries[name ? name : ""] = object; }

    // True and the entry when the name is present; false and the out value
    // untouched otherwise.
    bool Fetch(const char* name, void*& object) const
    {
        const auto it = m_entries.find(name ? name : "");
        if (it == m_entries.end()) {
            return false;
        }
        object = it->second;
        return true;
    }

private:
    std::map<std::string, void*> m_entries;
};
