#pragma once
// The bundled demo played with nobody at the controls: the game opens the
// Valmoro scenario with the 78th Division's command in the local player's
// hands, the player's orders go in through the scenario builder (a battalion
// in road column over the heavy bridge, a company digging in beyond it, a
// battery bombarding the enemy post behind it, the division's supply company
// drawing on the southern entry point, a company arriving in the second hour
// and an air strike called in the ninetieth minute), and the minute driver
// plays on. Observes what the run shows, minute by minute.
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"

class CPodDatabase;
class ScenRealForce;
class ScenResupplyRequest;
class ScenSide;

namespace scentest {

class OpenedGame;

class HeadlessDemo {
public:
    static constexpr int kStrikeMinute = 90;
    static constexpr int kReinforcementMinute = 120;
    static const char* const kPlayerCommandHQ;
    static const char* const kReinforcementName;

    // A new game of the program folder's demo with the seed, the orders given.
    HeadlessDemo(const std::string& programFolder, int32_t seed);
    // A saved game of it, resumed with the generator's state at the save.
    HeadlessDemo(const std::string& programFolder, const std::string& savedGame, int32_t seed);
    ~HeadlessDemo();
    HeadlessDemo(const HeadlessDemo&) = delete;
    HeadlessDemo& operator=(const HeadlessDemo&) = delete;

    OpenedGame& Game() { return *game; }
    // Plays the minutes from the current clock and answers the state digest
    // after each; fewer when the game ends first.
    std::vector<std::string> Run(int minutes);
    // What Run does around each minute, for a game loop that plays the minutes
    // itself: the air strike when its minute has come; the digest of the
    // minute just played, with what it showed observed.
    void BeforeMinute();
    std::string AfterMinute();
    // Saves the game under the path (".hbg"); false when it cannot be written.
    bool SaveAs(const std::string& path);
    // The generator's state, which the session keeps beside a saved game.
    static int32_t CurrentSeed();

    ZRDateTime start;
    // The battalion's units in their order of march and where each is bound.
    std::vector<CPtr<ScenRealForce>> column;
    std::vector<ZRPoint<int32_t>> destinations;
    CPtr<ScenRealForce> digger;
    ZRPoint<int32_t> post;
    CPtr<ScenRealForce> battery;
    ZRPoint<int32_t> target;
    CPtr<ScenRealForce> base;
    // The enemy companies that hold the road beyond the bridge.
    std::vector<CPtr<ScenRealForce>> defenders;
    CPtr<ScenRealForce> reinforcement;
    ScenSide* allies = nullptr;

    // What the run showed (new games only observe the orders' units).
    bool strikeScheduled = false;
    bool sighted = false;
    bool aged = false;
    int consignmentsReceived = 0;
    bool delivered = false;
    bool returned = false;
    bool reinforcementArrived = false;
    ZRDateTime reinforcementArrivalTime{0};
    bool reinforcementReported = false;
    // Each column unit: whether it reported its Move abandoned as too risky
    // (the exposure check ends a march that would run into the enemy).
    std::vector<bool> columnMoveTooRisky;
    // Contacts ever sighted, and those of them seen on the map at least once.
    int contactsSighted = 0;
    int contactsSwitchedOn = 0;
    // The requests not yet home after each supply round.
    std::vector<int> openRequestsAfterRounds;
    // A unit's requests after a supply round: those still waiting for their
    // delivery, and those whose convoy is on the road (going, unloading or
    // coming back). A morning round may find last evening's convoy still out
    // beside the new request, so a unit can hold two open requests, yet never
    // two of either kind.
    struct RequestTally {
        int waiting = 0;
        int mostWaitingForOneUnit = 0;
        // Convoys of the supply rounds, and of emergency requests.
        int mostOnTheRoadForOneUnit = 0;
        int mostEmergencyOnTheRoadForOneUnit = 0;
    };
    std::vector<RequestTally> requestsAfterRounds;

    // The resupply requests in the game not yet home (Returned).
    static int CountOpenRequests(CPodDatabase& database);
    static RequestTally TallyRequests(CPodDatabase& database);

private:
    void FindUnits();
    void GiveOrders();
    void GivePlayerOrder(ScenRealForce* unit, int type, const ZRPoint<int32_t>& location, int formation);
    void ScheduleReinforcement();
    void CallStrike();
    void Observe();

    std::unique_ptr<OpenedGame> game;
    // Requests of the base seen delivered and not yet home.
    std::vector<CPtr<ScenResupplyRequest>> deliveries;
    ZRDateTime lastArrival{0};
    struct Sighting {
        ZRDateTime seen{0};
        CPodFloat confidence;
    };
    // Each contact's last sighting and confidence, by contact id.
    std::map<int32_t, Sighting> sightings;
    std::set<int32_t> switchedOn;
};

} // namespace scentest
