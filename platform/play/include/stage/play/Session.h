#pragma once

#include <iosfwd>
#include <string>

#include "stage/play/Screen.h"

namespace stage::play {

// Runs the front end's commands on the stage layer: taps and the other gestures by number or path, frames,
// expectations; each command settles the game and prints the screen.
class Session {
public:
    // The values of Failed, Unmet and Bound are the exit codes of a script that stops there.
    enum class Outcome { Done = 0, Failed = 2, Unmet = 3, Bound = 4, Quit = 5 };

    struct Hooks {
        // Copies the game's last automatic save; "" on success, else why not.
        std::function<std::string(const std::string& file)> save;
        // Plays N of the player's turns (or to the end of his life for "end"); "" on success, else why not.
        std::function<std::string(const std::string& count)> autoPlay;
    };

    Session(GameSide side, Hooks hooks);

    // One command line. `why` tells why it failed or what was not met.
    Outcome execute(const std::string& line, std::string* why);
    // Frames until nothing moves (see tools/README.md); false at the bound of game time (600 s unless set),
    // or of 40 s of real time spent waiting for HTTP replies.
    bool settle();
    void setBoundSeconds(float seconds) { mBoundSeconds = seconds; }
    Screen& screen() { return mScreen; }

    // A script: each command echoed, then its print; stops at the first failure with its line. Interactive
    // (prompt true): failures are printed and the session goes on. Returns the exit code.
    int run(std::istream& in, std::ostream& out, bool interactive);

    static constexpr float kBoundSeconds = 600.0f;
    static constexpr int kNetworkBoundSeconds = 40;

    // "\xNN" and "\\" of a typed text.
    static std::string unescape(const std::string& text);

private:
    Control* widgetOf(const std::string& token, std::string* why);

    Screen mScreen;
    Hooks mHooks;
    float mBoundSeconds = kBoundSeconds;
};

} // namespace stage::play
