// The symbol of every unit type of the bundled establishment, large and small,
// under each info box code and with picture symbols (the Axis ones mirrored),
// written to test-output as one sheet for a look.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "SymbolLooks.h"
#include "display/icons/IconSheets.h"
#include "estab/EstabForce.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "foundation/pod/PodDatabase.h"
#include "support/ScenarioBuilder.h"

using platform::Color;
using platform::RGB;

namespace {

constexpr int kInfoBoxCodes = 17;

bool IsAxisType(const EstabForce& type)
{
    const EstabService* service = type.GetService();
    const EstabNation* nation = service ? service->GetNation() : nullptr;
    const EstabSide* side = nation ? nation->GetSide() : nullptr;
    const char* name = side ? side->GetName() : nullptr;
    return name && std::strcmp(name, "Axis") == 0;
}

// A unit of the type as a battle leaves it: levels part spent, facing
// south-west, dug in, a recent engagement.
GameAnimForceData Worn(const EstabForce& type)
{
    GameAnimForceData data;
    data.SetIcon(type.GetIcon());
    data.SetAxis(IsAxisType(type));
    for (int code : {2, 6, 7, 8, 9, 10, 11, 12, 15})
        data.SetLevel(code, CPodFloat(0.6));
    data.SetCombatPowerRating(5);
    data.SetRoutStatus(0);
    data.SetDeployment(2);
    data.SetFacing(CPodFloat::FromRaw(9650));
    data.SetSupplyRouteState(1);
    data.SetTaskTypes(13, 13);
    data.SetRecentCombat(2);
    return data;
}

TEST(DemoUnitSymbols, EveryTypeUnderEveryInfoBoxCodeAndWithItsPicture)
{
    scentest::RegisterClasses();
    CPodDatabase database;
    const std::string path = std::string(HALBERD_PROGRAM_DIR) + "/Estabs/Corps1944.hbe";
    ASSERT_TRUE(database.Open(path.c_str(), CPodDatabase::kReadOnly)) << database.GetProblem();
    // Types that look the same (same icon codes and colours) make one row.
    std::vector<EstabForce*> types;
    std::set<std::tuple<uint32_t, uint32_t, int, int, int, int, bool, bool>> seen;
    int axisTypes = 0;
    for (CPodClassIterator<EstabForce> it(database); !it.AtEnd(); it.Next()) {
        EstabForce* type = it.Current();
        const EstabForceIcon& icon = type->GetIcon();
        const bool axis = IsAxisType(*type);
        if (seen.insert({icon.GetBackgroundColor().GetColor(), icon.GetDesignationColor().GetColor(),
                         icon.GetForceSizeIcon(), icon.GetSymbolColor(), icon.GetMilitarySymbol(),
                         icon.GetPictureSymbol(), icon.IsHQ(), axis})
                .second) {
            types.push_back(type);
            axisTypes += axis ? 1 : 0;
        }
    }
    ASSERT_GT(types.size(), 10u);
    EXPECT_GT(axisTypes, 0);
    EXPECT_LT(axisTypes, int(types.size()));

    symbollooks::Grid grid(kInfoBoxCodes + 1, int(types.size()), RGB(225, 215, 170));
    ZRMapViewOptions pictures;
    pictures.ToggleMilitarySymbols();
    pictures.SetSymbolType(14);
    for (const EstabForce* type : types) {
        const GameAnimForceData data = Worn(*type);
        for (int code = 0; code < kInfoBoxCodes; ++code) {
            ZRMapViewOptions military;
            military.SetSymbolType(code);
            grid.Add(data, military);
        }
        grid.Add(data, pictures);
    }
    EXPECT_TRUE(platform::WritePngFile(grid.GetImage(), symbollooks::OutputPath("demo-unit-symbols.png")));
}

} // namespace
