#pragma once
// A database with the establishment fixture for the formation tests, and
// helpers that make formations and sub-groups in it.
#include <gtest/gtest.h>

#include <initializer_list>

#include "estab/EstabRegistration.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapRegistration.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"

namespace formtest {

class FormationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(db);
        ZRRandom::SetSeed(12345);
    }

    template <class T>
    T* AddNew()
    {
        CPtr<T> object(new T());
        db.Add(object);
        return object;
    }

    // A unit in the database that belongs to no side.
    ScenRealForce* MakeUnit()
    {
        ScenRealForce* unit = AddNew<ScenRealForce>();
        unit->SetEstab(estab.alliedInfantry);
        return unit;
    }

    ScenForceFormation* MakeFormation(int type)
    {
        ScenForceFormation* formation = AddNew<ScenForceFormation>();
        formation->SetType(type);
        return formation;
    }

    // A sub-group of the formation with the role, the unit as its root (none:
    // an empty group) and the offset distance.
    ScenFormationSubGroup* AddSubGroup(ScenForceFormation* formation, int role, ScenRealForce* root = nullptr,
                                       int distance = 0)
    {
        ScenFormationSubGroup* group = AddNew<ScenFormationSubGroup>();
        group->SetRole(role);
        group->SetOffset(ZRPolarCoord<int32_t>(CPodFloat(), distance));
        if (root)
            group->SetRootForce(root);
        group->SetFormation(formation);
        formation->AddSubGroup(group);
        return group;
    }

    static std::vector<int> Roles(const ScenForceFormation& formation)
    {
        std::vector<int> roles;
        for (ScenFormationSubGroup* group : formation.LoadSubGroups())
            roles.push_back(group->GetRole());
        return roles;
    }

    static bool IsLive(CPodPersistent* object) { return object->GetDatabase() != nullptr; }

    CPodDatabase db;
    estabfixture::SmallEstab estab;
};

} // namespace formtest
