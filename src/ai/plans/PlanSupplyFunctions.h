#pragma once
// The planner's supply sums.
#include <vector>

#include "foundation/base/PodFloat.h"
#include "scenario/units/VehicleHolding.h"

// Sum of each vehicle's fuel consumption for the movement kind x factor x its
// quantity; the third argument takes no part.
CPodFloat GetVehicleFuelConsumption(std::vector<VehicleHolding> vehicles, int kind, CPodFloat unused,
                                    CPodFloat factor);
