#pragma once
// One vehicle holding of a unit as the supply code lists it: the vehicle and how
// many the unit holds.
#include <cstdint>

class EstabVehicle;

struct VehicleHolding {
    EstabVehicle* vehicle = nullptr;
    int32_t quantity = 0;
};
