#pragma once
// The lists of a unit's equipment that the loss and supply code build: one
// vehicle holding, one vehicle item, one crew slot of an item.
#include <cstdint>

class EstabEquipment;
class EstabVehicle;

struct VehicleHolding {
    EstabVehicle* vehicle = nullptr;
    int32_t quantity = 0;
};

struct VehicleItem {
    EstabVehicle* vehicle = nullptr;
    bool built = false;
};

// Slot 0 is the first slot of an item.
struct CrewSlot {
    EstabEquipment* equipment = nullptr;
    int32_t slot = 0;
    bool drawn = false;
};
