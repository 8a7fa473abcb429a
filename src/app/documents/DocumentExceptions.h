#pragma once
// Why a game document could not be opened; each carries its fixed message.
#include "foundation/base/ZRException.h"

class FPNoMapDirException : public ZRException {
public:
    FPNoMapDirException() : ZRException("Couldn't find the Map directory") {}
};

class FPNoMapDBException : public ZRException {
public:
    FPNoMapDBException() : ZRException("Map database could not be opened") {}
};

class FPNoEstabDirException : public ZRException {
public:
    FPNoEstabDirException() : ZRException("Couldn't find the Establishment directory") {}
};

class FPNoEstabDBException : public ZRException {
public:
    FPNoEstabDBException() : ZRException("Estab database could not be opened") {}
};

class FPNoScenarioDBException : public ZRException {
public:
    FPNoScenarioDBException() : ZRException("Scenario database could not be opened") {}
};

class FPNoScenarioException : public ZRException {
public:
    FPNoScenarioException() : ZRException("Scenario database does not contain a Scenario") {}
};
