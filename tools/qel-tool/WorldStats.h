#pragma once

#include <string>

namespace QelTool {

// The balance of the shipped world over whole careers: the autoplay of several seeds, and per year end the
// officers alive and active, the nations, the castles that changed hands and the player's skirmishes.
class WorldStats {
public:
    struct Options {
        long firstSeed = 1;
        long lastSeed = 1;
        int years = 0;
        int nation = 0;
        bool ageless = false;
    };

    // Prints {"runs": [{"seed": S, "years": [{"year": ..., "alive": ..., ...}, ...]}, ...]} on stdout; a run
    // that fails is reported on stderr with its seed and ends the command with its exit code.
    static int run(const Options& options);
};

} // namespace QelTool
