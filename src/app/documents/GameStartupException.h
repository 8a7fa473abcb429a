#pragma once
// Stops a game from starting; the caller that starts the game catches it by type
// and shows its text.
#include <string>

#include "foundation/base/ZRException.h"

class GameStartupException : public ZRException {
public:
    explicit GameStartupException(std::string message) : ZRException(std::move(message)) {}
};
