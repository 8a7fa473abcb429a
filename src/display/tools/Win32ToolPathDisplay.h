#pragma once
// The route of the route tool on the map: a green line with a black edge
// through its points, and a red pixel on every cell that its own search
// reached (the copy it holds).
#include <vector>

#include "display/tools/selection/ToolSelections.h"

class Win32GameAnimRefreshContext;

class Win32ToolPathDisplay : public ToolPathDisplay {
public:
    using ToolPathDisplay::ToolPathDisplay;
    // Only the cells inside the context's clip box are visited.
    void Draw(Win32GameAnimRefreshContext& context) const;
};
