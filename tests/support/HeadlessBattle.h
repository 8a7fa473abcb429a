#pragma once
// The headless battle on the Valmoro ground: a column crossing the heavy
// bridge, a company digging in beyond it, a battery bombarding, an enemy base
// on its entry point, a reinforcement in the second hour and an air strike in
// the ninetieth minute, played minute by minute through the game loop's driver.
// Copies beyond the first repeat the forces elsewhere in the valley, so that
// the benchmarks can scale the battle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodDatabase.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"

class EstabForce;
class GameEventThread;
class Map;
class ScenRealForce;
class ScenSide;

namespace scentest {

class TestDocument;

struct HeadlessBattleSetup {
    std::string mapPath;
    uint32_t seed = 19440917;
    int copies = 1;
    // The scenario's length; play may stop earlier.
    int minutes = 48 * 60;
};

class HeadlessBattle {
public:
    static constexpr int kStrikeMinute = 90;
    static constexpr int kReinforcementMinute = 120;

    explicit HeadlessBattle(const HeadlessBattleSetup& setup);
    ~HeadlessBattle();
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;

    // False when the map file could not be opened.
    bool IsReady() const { return ready; }
    ScenarioBuilder& Builder() { return builder; }
    // The real units of the scenario.
    int CountUnits();

    // Plays the minutes from the current clock; with digests, the state digest
    // after each minute. Fewer when the game ends first.
    std::vector<std::string> Run(int minutes, bool digests = true);
    // Saves the game; drops it and opens the save again (the unit pointers
    // below are then gone: observing stops).
    void Save();
    void ReopenSave();

    // What the run showed; kept up only while observing.
    bool strikeScheduled = false;
    bool sighted = false;
    bool aged = false;
    bool reinforced = false;

    ZRDateTime start;
    std::vector<ScenRealForce*> column;
    std::vector<ZRPoint<int32_t>> destinations;
    std::vector<ScenRealForce*> diggers;
    std::vector<ZRPoint<int32_t>> posts;
    // Each copy's battery and the post it shells.
    std::vector<ScenRealForce*> batteries;
    std::vector<ZRPoint<int32_t>> targets;
    ScenRealForce* battery = nullptr;
    ScenRealForce* reinforcement = nullptr;
    ScenRealForce* base = nullptr;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;

private:
    EstabForce* CompanyType(const char* name);
    void Stock(ScenRealForce& unit);
    void AttachMap();
    void AddCopy(int copy, ScenRealForce& division, ScenRealForce& enemyTop);
    void Give(ScenRealForce* unit, int type, const ZRPoint<int32_t>& location, int formation);
    void CallStrike();
    void Observe();

    HeadlessBattleSetup setup;
    CPodDatabase estabDb;
    CPodDatabase mapDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<TestDocument> document;
    ScenarioBuilder builder;
    Map* map = nullptr;
    EstabForce* rifles = nullptr;
    ZRPoint<int32_t> enemyPost;
    int32_t savedSeed = 0;
    bool ready = false;
    bool observing = true;
};

} // namespace scentest
