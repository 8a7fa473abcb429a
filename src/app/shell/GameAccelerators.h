#pragma once
// The game program's accelerator table 1005, in its order: the first entry
// that matches a key is the one used.
#include "platform/message.h"

constexpr int kGameAcceleratorTable = 1005;
const platform::AcceleratorTable& GameAcceleratorTable();
// Registers it with the platform once.
void RegisterGameAccelerators();
