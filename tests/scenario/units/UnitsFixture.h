#pragma once
// A small scenario for the unit tests: the establishment fixture and the scenario
// in one database, two opposing sides, a document whose kind a test chooses, and
// helpers that make units the way the scenario editor does.
#include <gtest/gtest.h>

#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "estab/EstabService.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "estab/EstabRegistration.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapRegistration.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioTestDoubles.h"
#include "support/ScenarioBuilder.h"

namespace unitstest {

using scentest::Recorder;
using scentest::TestDocument;

class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(db);
        document.estab = &db;
        scenario = new ScenScenario();
        db.Add(scenario);
        for (int n = 0; n < 13; ++n)
            if (estab.formations[n])
                scenario->SetFormationEffects(n, estab.formations[n]);
        allies = AddNew<ScenSide>();
        axis = AddNew<ScenSide>();
        allies->SetEstabSide(estab.allies);
        axis->SetEstabSide(estab.axis);
        allies->SetOpposingSide(axis);
        axis->SetOpposingSide(allies);
        ZRRandom::SetSeed(12345);
    }

    template <class T>
    T* AddNew()
    {
        CPtr<T> object(new T());
        db.Add(object);
        return object;
    }

    // The side's top unit.
    ScenRealForce* MakeTop(ScenSide* side, EstabForce* type)
    {
        CPtr<ScenRealForce> unit(new ScenRealForce());
        unit->SetEstab(type);
        unit->InitialiseAtTop(side);
        return unit;
    }

    ScenRealForce* MakeUnder(ScenRealForce* superior, EstabForce* type)
    {
        CPtr<ScenRealForce> unit(new ScenRealForce());
        unit->SetEstab(type);
        unit->InitialiseUnder(superior);
        return unit;
    }

    // A unit in the database that belongs to no side (no commander, plans or copy).
    ScenRealForce* MakeBare(EstabForce* type)
    {
        ScenRealForce* unit = AddNew<ScenRealForce>();
        unit->SetEstab(type);
        return unit;
    }

    bool IsLive(CPodPersistent* object) { return object->GetDatabase() != nullptr; }

    CPodDatabase db;
    estabfixture::SmallEstab estab;
    TestDocument document;
    CPtr<ScenScenario> scenario;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
};

} // namespace unitstest
