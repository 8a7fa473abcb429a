#include "editors/scenario/ReinforcementWindow.h"

namespace {

int& ReinforcementsWindowOpenCount()
{
    static int count = 0;
    return count;
}

} // namespace

ReinforcementWindow::ReinforcementWindow() { ++ReinforcementsWindowOpenCount(); }

ReinforcementWindow::~ReinforcementWindow() { --ReinforcementsWindowOpenCount(); }

int ReinforcementWindow::GetReinforcementsWindowOpenCount() { return ReinforcementsWindowOpenCount(); }
