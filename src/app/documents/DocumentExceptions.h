#pragma once
// Why a game document could not be opened; each carries its fixed message, and
// those of databases that would not open say why when that is known.
#include <string>

#include "foundation/base/ZRException.h"

// The fixed message, then the reason when there is one.
inline std::string WithReason(const char* message, const std::string& reason)
{
    return reason.empty() ? std::string(message) : std::string(message) + ": " + reason;
}

class FPNoMapDirException : public ZRException {
public:
    FPNoMapDirException() : ZRException("Couldn't find the Map directory") {}
};

class FPNoMapDBException : public ZRException {
public:
    explicit FPNoMapDBException(const std::string& reason = {}) : ZRException(WithReason("Map database could not be opened", reason)) {}
};

class FPNoEstabDirException : public ZRException {
public:
    FPNoEstabDirException() : ZRException("Couldn't find the Establishment directory") {}
};

class FPNoEstabDBException : public ZRException {
public:
    explicit FPNoEstabDBException(const std::string& reason = {}) : ZRException(WithReason("Estab database could not be opened", reason)) {}
};

class FPNoScenarioDBException : public ZRException {
public:
    explicit FPNoScenarioDBException(const std::string& reason = {}) : ZRException(WithReason("Scenario database could not be opened", reason)) {}
};

class FPNoScenarioException : public ZRException {
public:
    FPNoScenarioException() : ZRException("Scenario database does not contain a Scenario") {}
};
