#pragma once
// Failures of the establishment model.
#include "foundation/base/ZRException.h"

// An item of equipment is armed, directly or through other items, with itself: a
// damaged or imported database. Walks through armaments stop with this.
class EstabArmamentCycleException : public ZRException {
public:
    EstabArmamentCycleException() : ZRException("Equipment is mounted on itself") {}
};
