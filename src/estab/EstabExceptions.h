#pragma once
// Failures of the establishment model.
#include "foundation/base/ZRException.h"

#include <string>

// An item of equipment is armed, directly or through other items, with itself: a
// damaged or imported database. Walks through armaments stop with this.
class EstabArmamentCycleException : public ZRException {
public:
    EstabArmamentCycleException() : ZRException("Equipment is mounted on itself") {}
};

// A unit type whose quantities or crews add up beyond what the figures can hold
// in 32 bits; names the unit type and the item at which a total passed the limit.
class EstabHoldingsTooLargeException : public ZRException {
public:
    EstabHoldingsTooLargeException(const std::string& force, const std::string& item)
        : ZRException("The holdings of unit type '" + force + "' cannot be added up: with '" + item +
                      "' their quantities or crews come to more than 2147483647")
    {
    }
};
