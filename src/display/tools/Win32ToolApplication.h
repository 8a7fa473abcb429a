#pragma once
// The application base of the programs with map tools: after each message the
// selection's pending change is told, then the base's step runs.
#include "foundation/base/ZRApplication.h"

class Win32ToolApplication : public ZRApplication {
public:
    void OnEachMessage() override;
};
