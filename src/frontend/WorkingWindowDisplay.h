#pragma once
// A working window for the length of a scope: its title and text, and a status
// line below them, on top of the program's stack of working windows.
#include <string>

#include "foundation/base/ZRWorkingWindow.h"

class WorkingWindowDisplay {
public:
    WorkingWindowDisplay(const std::string& title, const std::string& text, const std::string& status)
        : m_display(title, text)
    {
        ZRWorkingWindowDisplay::SetStatus(status);
    }
    WorkingWindowDisplay(const WorkingWindowDisplay&) = delete;
    WorkingWindowDisplay& operator=(const WorkingWindowDisplay&) = delete;

private:
    ZRWorkingWindowDisplay m_display;
};
