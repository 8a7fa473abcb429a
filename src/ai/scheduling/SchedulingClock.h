#pragma once
// The game clock as the planners read it; both answer the zero date-time
// while no scenario is current.
#include "foundation/base/ZRDateTime.h"

namespace scheduling {

ZRDateTime GameNow();
ZRDateTime ScenarioEnd();

} // namespace scheduling
