#pragma once
// A joining player's session of a network game: see GNMultiPlayerNetwork.h.
#include "session/game/GNMultiPlayerNetwork.h"
