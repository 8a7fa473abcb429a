#pragma once
// A hook that rewrites every text a database archive stores, on its way into
// the file. Loading filters nothing; the object's own text is not changed.
#include <string>

class CPodTextFilter {
public:
    CPodTextFilter() = default;
    CPodTextFilter(const CPodTextFilter&) = delete;
    CPodTextFilter& operator=(const CPodTextFilter&) = delete;
    virtual ~CPodTextFilter() = default;

    // Rewrites the text (Windows-1252 bytes) in place; the base changes nothing.
    virtual void Filter(std::string& text);
};

// The filter the database archives use (null: none). The caller keeps ownership.
void SetArchiveTextFilter(CPodTextFilter* filter);
CPodTextFilter* GetArchiveTextFilter();
