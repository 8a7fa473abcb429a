// The same scenario from the same seed runs to the same state, minute by minute:
// twice in this process and once in another, compared by the state digest.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/ScenarioTestDoubles.h"
#include "support/StateDigest.h"

// Checks that a run depends on nothing but its seed and its setup. World builds a complete
// scenario and queues WanderEvents, whose random draws feed back into unit positions and later
// event times, so one differing draw spreads through the minutes that follow. Run turns the digest
// of each minute into a line of text. The first test compares the lines of two worlds built one
// after the other, then starts this same program again as a child, which hands its lines back
// through a file. The second test checks that the digest itself notices a small change.
extern char** environ;

namespace {

using P = ZRPoint<int32_t>;

// Moves its unit by a drawn step and queues its successor a drawn one or two
// minutes on, so that the state follows the generator's sequence.
class WanderEvent : public ScenEvent {
    POD_DECLARE_CLASS_NUMBER(WanderEvent, 198)

public:
    int GetTypeCode() const override { return kEventMove; }
    // The unit follows the base class's fields, so a stored event also records whom it will move.
    void Serialise(CPodArchive& archive) override
    {
        ScenEvent::Serialise(archive);
        archive.TransferObject(unit);
    }
    void Process() override
    {
        // Without a unit the event queues no successor, which ends its chain.
        ScenRealForce* force = unit.Get();
        if (!force)
            return;
        const P at = force->GetLocation();
        // The draw includes its upper bound, so each coordinate moves by -400 to 400.
        force->SetLocation(P(at.GetX() + ZRRandom::DrawInt(800) - 400, at.GetY() + ZRRandom::DrawInt(800) - 400));
        // Counted from the event's own time: one due at 05:00 that draws 1 is followed by one at
        // 05:02.
        Queue(force, GetTime() + ZRDuration(1 + uint32_t(ZRRandom::DrawInt(1))));
    }
    // Used for both the first event of a unit and each successor. The event joins the unit's own
    // database before it is scheduled, and the local pointer holds it meanwhile.
    static void Queue(ScenRealForce* force, const ZRDateTime& at)
    {
        CPtr<WanderEvent> next(new WanderEvent());
        force->GetDatabase()->Add(next.Get());
        next->unit.Set(force);
        next->SetTime(at);
        ScenScenario::Get()->ScheduleEvent(next.Get());
    }

    CPodIDPtr<ScenRealForce> unit;
};

const CPodClass& WanderEvent::StaticClass()
{
    // Built on the first call and kept for the rest of the process; World's constructor makes that
    // call before it creates events.
    static CPodClassImp<WanderEvent, CPodFactoryImp<WanderEvent>> record(ScenEvent::StaticClassNumber(),
                                                                         CPodClassRegistry::Get());
    return record;
}

constexpr int kMinutes = 240;

// Two sides on a generated map, with weather, entry points, schedules, air
// strikes about to lapse and units that wander.
class World {
public:
    World()
    {
        scentest::RegisterClasses();
        WanderEvent::StaticClass();
        estab = estabfixture::BuildSmallEstab(estabDb);
        // Set anew for each world, before the scenario is built, so that draws made by an earlier
        // run in this process do not carry over.
        ZRRandom::SetSeed(20241217);
        const ZRDateTime start = scentest::At(1944, 6, 6, 5, 0);
        // The end lies 300 minutes after the start, so the 240 minutes of a run finish before the
        // game's time is up.
        builder.Settings("Determinism", start, start + ZRDuration(kMinutes + 60));
        ScenScenario& root = builder.Root();
        builder.AddWeatherRegion("Coast");
        scentest::AttachMap(root, scentest::GeneratedMap(20000, 7));
        allies = scentest::AddSide(builder.Database(), estab.allies);
        axis = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*allies, *axis);

        ScenRealForce* hq = scentest::AddTopUnit(*allies, estab.alliedDivisionHQ, P(3000, 3000));
        // The order matters, since the indices are used below: 0 and 1 are the allied infantry and
        // armour, 2 and 3 the axis infantry and armour.
        std::vector<ScenRealForce*> wanderers{
            scentest::AddUnitUnder(*hq, estab.alliedInfantry, P(4000, 5000)),
            scentest::AddUnitUnder(*hq, estab.alliedArmour, P(6000, 4000)),
        };
        scentest::AddUnitUnder(*hq, estab.alliedAntiTank, P(5000, 7000), 2);
        ScenRealForce* enemyHq = scentest::AddTopUnit(*axis, estab.axisDivisionHQ, P(15000, 15000));
        wanderers.push_back(scentest::AddUnitUnder(*enemyHq, estab.axisInfantry, P(12000, 13000)));
        wanderers.push_back(scentest::AddUnitUnder(*enemyHq, estab.axisArmour, P(13000, 11000)));
        scentest::PlaceContact(*wanderers[2], 0, P(12100, 12900), 60, start);
        scentest::PlaceContact(*wanderers[0], 0, P(4100, 5100), 80, start);

        for (ScenSide* side : {allies, axis}) {
            side->BuildWholeSideForceGroup(false);
            side->BuildOnMapForceGroup();
            side->ResizeControlGrid(*root.GetMap());
            side->InitialiseIntelGrids();
            scentest::AddReinforcementSchedule(*side, "First", ScenSide::kStandardReinforcements);
            scentest::AddReinforcementSchedule(*side, "Second", ScenSide::kStandardReinforcements);
            scentest::AddEntryPoint(*side, "Road", P(100, 100));
            scentest::SizeToScenarioDays(*side);
            side->ChooseReinforcementOption(ScenSide::kStandardReinforcements);
            // Due at 05:30 and 06:30, both well inside the run, which ends at 09:00.
            side->GetPlayerAirStrikes().push_back(start + ZRDuration(30));
            side->GetPlayerAirStrikes().push_back(start + ZRDuration(90));
        }
        // A separate pass, so that both sides have their force groups and grids before either
        // computes its control.
        for (ScenSide* side : {allies, axis})
            side->ComputeInitialControl(*root.GetMap());
        root.ScheduleWeatherEvents();
        // The first moves are staggered by a minute each, from 05:00 for unit 0 to 05:03 for unit
        // 3.
        for (size_t i = 0; i < wanderers.size(); ++i)
            WanderEvent::Queue(wanderers[i], start + ZRDuration(uint32_t(i)));
        for (ScenSide* side : {allies, axis})
            side->UpdateMinute();
    }

    // Moves the scenario on by 240 minutes, so a second call would not start from the same state;
    // each comparison needs a new World.
    std::vector<std::string> Run()
    {
        std::vector<std::string> lines;
        for (const scentest::StateDigest& digest : scentest::RunMinutes(kMinutes))
            lines.push_back(digest.ToString());
        return lines;
    }

    // Declared before the document, which keeps its address, and so destroyed after it.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document = std::make_unique<scentest::TestDocument>(&estabDb);
    scentest::ScenarioBuilder builder;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
};

std::vector<std::string> RunWorld()
{
    // A local, so one world is torn down before the next call builds another.
    World world;
    return world.Run();
}

// Serves as both switch and argument: when set, it makes the test act as the child and names the
// file to write.
const char* kChildOutput = "HALBERD_DIGEST_OUTPUT";

TEST(MinuteDeterminism, TheSameSeedGivesTheSameDigestEveryMinute)
{
    // Run as the other process: write the digests and stop.
    if (const char* output = std::getenv(kChildOutput)) {
        std::ofstream file(output);
        for (const std::string& line : RunWorld())
            file << line << '\n';
        // Leaving here keeps the child from starting a child of its own.
        return;
    }
    const std::vector<std::string> first = RunWorld();
    ASSERT_EQ(first.size(), size_t(kMinutes));
    // Guards against a digest that stays the same, which would make the comparisons pass without
    // meaning.
    EXPECT_NE(first.front(), first.back());
    EXPECT_EQ(RunWorld(), first);

    const std::string output = ::testing::TempDir() + "digests-" + std::to_string(getpid()) + ".txt";
    const std::string envEntry = std::string(kChildOutput) + "=" + output;
    // Must match the name of this test, or the child would not run it and would write no digests.
    const std::string filter = "--gtest_filter=MinuteDeterminism.TheSameSeedGivesTheSameDigestEveryMinute";
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    // Only the pointer is stored, so envEntry has to live until the spawn call has returned.
    env.push_back(const_cast<char*>(envEntry.c_str()));
    env.push_back(nullptr);
    // On Linux this path leads to the running program, so the child is the same build whatever the
    // working directory.
    char self[] = "/proc/self/exe";
    char* argv[] = {self, const_cast<char*>(filter.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self, nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    // Waiting first ensures that the child has finished its file before it is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream file(output);
    std::vector<std::string> other;
    for (std::string line; std::getline(file, line);)
        other.push_back(line);
    // Removed before the comparison, so a mismatch leaves no file behind.
    std::remove(output.c_str());
    EXPECT_EQ(other, first);
}

// Storing is free of side effects, and a changed stored field changes the hash.
TEST(MinuteDeterminism, OneChangedFieldChangesTheDigest)
{
    World world;
    ScenScenario& root = world.builder.Root();
    const scentest::StateDigest before = scentest::ComputeStateDigest(root);
    EXPECT_EQ(scentest::ComputeStateDigest(root), before);
    // The text after the last space, the hash, must be 16 characters long.
    EXPECT_EQ(before.ToString().size() - before.ToString().rfind(' ') - 1, 16u);

    ScenSupplyEntryPoint* point = world.allies->GetEntryPoints()[0].Get();
    // One raw unit is the smallest step the type can hold, 1/4096, so even the least change has to
    // show.
    point->SetSupplyShare(CPodFloat::FromRaw(point->GetSupplyShare().GetRaw() + 1));
    const scentest::StateDigest changed = scentest::ComputeStateDigest(root);
    EXPECT_NE(changed.hash, before.hash);
    // The count stays the same because a field changed and no object was added.
    EXPECT_EQ(changed.objectCount, before.objectCount);
    point->SetSupplyShare(CPodFloat::FromRaw(point->GetSupplyShare().GetRaw() - 1));
    // With the old value back the digest returns too, so it follows the state and not the path to
    // it.
    EXPECT_EQ(scentest::ComputeStateDigest(root), before);
}

} // namespace
