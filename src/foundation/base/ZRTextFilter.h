#pragma once
// The program's archive text filter: a doubled backslash is stored as one, and
// a backslash before "CC" turns the three into "SS".
#include "foundation/pod/PodArchive.h"

class ZRTextFilter : public CPodTextFilter {
public:
    void Filter(std::string& text) override;

    // The program-wide instance that the application installs at start-up.
    static ZRTextFilter& GetInstance();
};
