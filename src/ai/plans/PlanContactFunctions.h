#pragma once
// Sums over a set of enemy contacts and over the units of a force group: the
// centre, the mean and the slowest speed of the contacts, and how far a
// group's sub-units stand from a point on average.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"

class ScenForceGroup;
class ScenIntelEnemyForce;

using ContactList = std::vector<ScenIntelEnemyForce*>;

// The mean over the contacts of the larger of each one's current speed and
// its type's stored speed for kind 1; at least 1.0, and 1.0 for none.
CPodFloat GetContactsMeanSpeed(const ContactList& contacts);

// The first contact whose type's capped speed for the movement kind is the
// lowest; null when none is below 300000.
ScenIntelEnemyForce* FindSlowestContact(const ContactList& contacts, int kind);

// The men-weighted centre of the contacts (the plain mean when none has men,
// the from point when there are none), moved back along the line towards the
// from point onto ground the contacts' movement class can enter.
ZRPoint<int32_t> GetContactsCentroid(const ContactList& contacts, const ZRPoint<int32_t>& from);

// The mean distance from the point of the root units of the group's
// sub-forces; of the group's root without any; 0 for an empty group.
int32_t GetMeanDistanceOfGroupUnits(ScenForceGroup& group, const ZRPoint<int32_t>& point);
