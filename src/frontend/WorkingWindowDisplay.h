#pragma once
// A working window for the length of a scope, on top of the program's stack of
// working windows: its title and text, and the status line that SetStatus and
// SetStatusProgress change.
#include <string>

#include "foundation/base/ZRWorkingWindow.h"

class WorkingWindowDisplay : public ZRWorkingWindowDisplay {
public:
    WorkingWindowDisplay(const std::string& title, const std::string& text) : ZRWorkingWindowDisplay(title, text) {}
};
