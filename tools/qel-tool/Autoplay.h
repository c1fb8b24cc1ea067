#pragma once

#include <functional>
#include <string>

namespace Holvaren::Qel {
class DatabasePipe;
} // namespace Holvaren::Qel

namespace QelTool {

// Plays a new game headless through the real main screen and turn manager, the player's officer deciding
// by fixed rules through taps, and reports what became of the world as JSON.
class Autoplay {
public:
    struct Options {
        long seed = 0;
        int years = 0;
        int nation = 0;
        int choice = 1; // the "Selector" tapped on a choice page (the last shown when fewer)
        bool ageless = false;
        bool check = false;
        std::string out;     // copy of the last automatic save
        std::string history; // copy of the play history of the game over
        std::string trace;   // a line per month end

        // What a year end shows: the year that ended, the world as it stands, and the run's totals so far.
        struct YearEnd {
            int year = 0;
            Holvaren::Qel::DatabasePipe* world = nullptr;
            int castlesTaken = 0;
            int fightsWon = 0;
            int fightsLost = 0; // skirmishes that ended the player's officer's life
        };
        std::function<void(const YearEnd&)> onYearEnd; // called at every year end when set
    };

    // Exit codes beyond 0 and 1 (a usage or data error).
    static constexpr int EXIT_STUCK = 2;     // a month took more frames than any month may
    static constexpr int EXIT_INVARIANT = 3; // a broken invariant under --check
    static constexpr int MAX_FRAMES_PER_MONTH = 20000;

    // Runs the game; prints the report on stdout and any failure on stderr. The stage layer must already
    // read the data folder (ToolSession).
    static int run(const Options& options);
};

} // namespace QelTool
