#pragma once
// The application base of the programs with map tools: it makes the program's
// tool factory at start-up, and after each message the selection's pending
// change is told, then the base's step runs.
#include "display/tools/MapTools.h"
#include "foundation/base/ZRApplication.h"

class Win32ToolApplication : public ZRApplication {
public:
    void OnEachMessage() override;

private:
    Win32ToolFactory m_toolFactory;
};
