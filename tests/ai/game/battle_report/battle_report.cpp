// The bundled demo with the computer commanding both sides, opened as the
// game opens it and played minute by minute for a seed, with the battle tally
// read after every minute. Writes the tally's hour-by-hour table, with
// "trace" every attack plan's life and the causes that ended them, and the
// verdict on each property of a fought battle.
//
//   battle_report SEED [HOURS [trace]]
//
// Exit codes: 0 every property met; 1 one or more not met; 2 bad arguments or
// the demo could not be opened.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/documents/GameEventThread.h"
#include "support/BattleTally.h"
#include "support/GameOpening.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: battle_report SEED [HOURS [trace]]\n");
        return 2;
    }
    char* end = nullptr;
    const long seed = std::strtol(argv[1], &end, 10);
    if (*end != '\0') {
        std::fprintf(stderr, "battle_report: the seed \"%s\" is no whole number\n", argv[1]);
        return 2;
    }
    long hours = 48;
    if (argc > 2) {
        hours = std::strtol(argv[2], &end, 10);
        if (*end != '\0' || hours < 1 || hours > 48) {
            std::fprintf(stderr, "battle_report: the hours \"%s\" are no whole number from 1 to 48\n", argv[2]);
            return 2;
        }
    }
    const bool trace = argc > 3 && std::string(argv[3]) == "trace";
    try {
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.seed = static_cast<int32_t>(seed);
        scentest::OpenedGame game(std::string(HALBERD_PROGRAM_DIR) + "/Scenarios/Valmoro.hbs", options);
        scentest::BattleTally tally(game.Root());
        GameEventThread driver;
        driver.Start();
        for (long minute = 0; minute < hours * 60; ++minute) {
            const bool running = driver.RunMinute();
            tally.ObserveMinute();
            if (!running)
                break;
        }
        // The step beyond the last minute ends the game and settles its result.
        if (hours == 48)
            driver.RunMinute();
        std::printf("seed %ld, %ld hours\n%s", seed, hours, tally.Table().c_str());
        if (trace) {
            std::printf("\nattack plans\n%s", tally.TraceText().c_str());
            for (int side = 0; side < scentest::BattleTally::kSides; ++side)
                std::printf("\nthe ends of side %d's attack plans\n%s", side + 1, tally.CauseTable(side).c_str());
            for (int side = 0; side < scentest::BattleTally::kSides; ++side)
                std::printf("\n%s", tally.FiredText(side).c_str());
        }
        const auto properties = tally.Judge();
        std::printf("\nverdict for seed %ld\n%s", seed, scentest::BattleTally::VerdictText(properties).c_str());
        return scentest::BattleTally::AllMet(properties) ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "battle_report: %s\n", failure.what());
        return 2;
    }
}
