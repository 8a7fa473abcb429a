#pragma once
// The large battle several benchmarks share: two opposing sides of the
// establishment fixture on the generated 100 x 100 km map, each with a
// headquarters over the rest of its units, spread by the benchmark's own draws.
#include <cstdint>
#include <memory>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

namespace benchbattle {

using P = ZRPoint<int32_t>;
// Placement draws of the benchmarks' own, the same on every machine.
using scentest::FixedDraw;

constexpr int32_t kMapSize = 100000;
constexpr int kUnitsASide = 1000;

struct TwoSides {
    // prepare names the scenario and sets its times before the map and the
    // sides are made.
    template <typename Prepare>
    explicit TwoSides(Prepare&& prepare)
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        document = std::make_unique<scentest::TestDocument>(&estabDb);
        builder = std::make_unique<scentest::ScenarioBuilder>();
        prepare(*builder);
        map = &scentest::GeneratedMap(kMapSize);
        scentest::AttachMap(builder->Root(), *map);
        CPodDatabase& db = builder->Database();
        west = scentest::AddSide(db, estab.allies);
        east = scentest::AddSide(db, estab.axis);
        scentest::SetOpponents(*west, *east);
    }
    TwoSides() : TwoSides([](scentest::ScenarioBuilder&) {}) {}

    // A headquarters of the first type and count - 1 units of the second type
    // under it, each where place() puts it, in that order.
    template <typename Place>
    static ScenRealForce* Spread(ScenSide& side, EstabForce* hqType, EstabForce* type, int count, Place&& place)
    {
        ScenRealForce* top = scentest::AddTopUnit(side, hqType, place());
        for (int i = 1; i < count; ++i)
            scentest::AddUnitUnder(*top, type, place());
        return top;
    }

    // A point of the half of the map that starts at x0, west or east.
    static P InHalf(FixedDraw& draw, int32_t x0) { return P(x0 + draw.Below(kMapSize / 2), draw.Below(kMapSize)); }

    // The first `shown` contacts of the side's list stand on the map where
    // their units are; the others are off it.
    static void ShowContacts(ScenSide& side, int shown)
    {
        int listed = 0;
        for (const CPodIDPtr<ScenIntelEnemyForce>& reference : side.GetIntelForces()) {
            ScenIntelEnemyForce* contact = reference.Get();
            contact->SetStatus(listed < shown ? 0 : 4);
            contact->SetKnownLocation(contact->GetRealForce()->GetLocation());
            ++listed;
        }
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document;
    std::unique_ptr<scentest::ScenarioBuilder> builder;
    sightfixture::SightMap* map = nullptr;
    ScenSide* west = nullptr;
    ScenSide* east = nullptr;
};

} // namespace benchbattle
