#pragma once

#include <string>

namespace QelTool {

// The stage layer as a command-line run needs it: the game data found through a "res" folder, and a
// private writable directory that is removed again, so a run leaves nothing behind but its output.
class ToolSession {
public:
    ToolSession() = default;
    ~ToolSession();
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    // `resFolder` is the folder the game reads as "res" (none when empty); false with a message when it is
    // not usable.
    bool open(const std::string& resFolder, std::string& error);

private:
    std::string mWritable;
};

} // namespace QelTool
