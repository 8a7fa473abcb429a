#pragma once
// Objects that hold each other through counted direct pointers (CPodPtr) keep each
// other alive when nothing else holds them. A database owns its objects: when it
// closes, the objects that only its own objects (and those they point at) still
// hold drop their direct pointers, so that the cycles among them are freed.
#include <vector>

class CPodDatabase;
class CPodPersistent;

// objects: those the database holds, each with one count of the database's own.
// Their references are found through their storing Serialise; an object whose walk
// fails counts as held from outside, and so do the objects it points at, so that
// nothing still reachable loses a pointer.
void PodBreakUnreachableCycles(CPodDatabase& database, const std::vector<CPodPersistent*>& objects);
