// The model keeps a few settings for the whole process (the grid cell sizes, the
// random draw's seed, the current scenario and map). Each test must leave them as
// it found them, or a later test in the same process sees another world: this
// listener fails a test that does not, and puts them back for the next one. The
// suite is also run as one process in a shuffled order (tests.cmake).
#include <gtest/gtest.h>

#include "ai/intel/ControlGridLoc.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"

namespace {

struct ProcessState {
    int gridCellSize;
    int controlCellSize;
    int seed;
    bool flag;
    ScenScenario* scenario;
    Map* map;

    static ProcessState Now()
    {
        return {GridLoc::GetCellSize(), ControlGridLoc::GetCellSize(), ZRRandom::GetSeed(), ZRRandom::GetFlag(),
                ScenScenario::Get(), Map::GetCurrent()};
    }
    void Restore() const
    {
        GridLoc::SetCellSize(gridCellSize);
        ControlGridLoc::SetCellSize(controlCellSize);
        ZRRandom::SetSeed(seed);
        ZRRandom::SetFlag(flag);
    }
};

class ProcessStateCheck : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { m_before = ProcessState::Now(); }
    // Runs before the result is printed, so a failure here fails the test.
    void OnTestEnd(const testing::TestInfo&) override
    {
        const ProcessState after = ProcessState::Now();
        EXPECT_EQ(after.gridCellSize, m_before.gridCellSize) << "the test left the grid cell size changed";
        EXPECT_EQ(after.controlCellSize, m_before.controlCellSize) << "the test left the control cell size changed";
        EXPECT_EQ(after.scenario, m_before.scenario) << "the test left another current scenario";
        EXPECT_EQ(after.map, m_before.map) << "the test left another current map";
        // Draws move the seed by design; the next test starts from the same one.
        m_before.Restore();
    }

    ProcessState m_before{};
};

const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateCheck);
    return true;
}();

} // namespace
