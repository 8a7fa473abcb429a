#pragma once
// Unit types and holdings made to order for the loss, fitting and supply tests.
#include <initializer_list>
#include <utility>

#include "UnitsFixture.h"
#include "estab/EstabForce.h"
#include "scenario/units/ScenUnitHoldings.h"

namespace unitstest {

class LossesTest : public UnitsTest {
protected:
    using Line = std::pair<EstabEquipment*, int>;

    // A unit type of the allied army with these men and equipment lines and the
    // supplies the establishment tool would give it.
    EstabForce* MakeType(int personnel, std::initializer_list<Line> lines, int moveType = 0, int combatClass = 0)
    {
        EstabForce* type = AddNew<EstabForce>();
        type->SetPersonnel(personnel);
        type->SetMoveType(moveType);
        type->SetCombatClass(combatClass);
        for (const Line& line : lines)
            type->SetUnitEquipment(line.first, line.second);
        estab.alliedArmy->AddForce(type);
        type->ComputeSupplies();
        type->ComputeFigures();
        return type;
    }

    // An allied unit of the type with these men, holding exactly the lines given.
    ScenRealForce* MakeHolding(EstabForce* type, int personnel, std::initializer_list<Line> lines)
    {
        ScenRealForce* unit = MakeBare(type);
        unit->SetSide(allies);
        unit->SetPersonnel(personnel);
        unit->ClearEquipmentHoldings();
        for (const Line& line : lines)
            unit->AddEquipmentHolding(ScenUnitEquipment(line.first, line.second));
        unit->ClearAmmoHoldings();
        unit->RecountHoldings();
        return unit;
    }

    template <class T>
    T* MakeEquipment(int type, int crew)
    {
        T* item = AddNew<T>();
        item->SetType(type);
        item->SetCrew(crew);
        return item;
    }

    // The seed after n draws from the present one; the present seed is kept.
    static int SeedAfterDraws(int n)
    {
        const int seed = ZRRandom::GetSeed();
        for (int i = 0; i < n; ++i)
            ZRRandom::Draw();
        const int after = ZRRandom::GetSeed();
        ZRRandom::SetSeed(seed);
        return after;
    }
};

} // namespace unitstest
