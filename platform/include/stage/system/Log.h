#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace stage {

// The engine's debug log and the device's system log. Lines are kept in memory so tests can read them; they
// are echoed to stderr when echo is on (default: on when the environment variable QEL_LOG is set).
class Log {
public:
    enum class Channel { Debug, System };
    struct Line {
        Channel channel;
        std::string text;
    };

    static Log& instance();

    static void debug(const std::string& text);
    static void system(const std::string& text);

    void write(Channel channel, const std::string& text);

    std::vector<Line> lines() const;
    std::vector<std::string> debugLines() const;
    std::vector<std::string> systemLines() const;
    // True when some kept line of either channel contains the fragment.
    bool contains(const std::string& fragment) const;
    void clear();

    void setEcho(bool on);
    bool echo() const;

    // Oldest lines are dropped beyond this many, so a long run does not grow without bound.
    static constexpr size_t kMaxLines = 20000;

private:
    Log();

    mutable std::mutex mMutex;
    std::vector<Line> mLines;
    bool mEcho;
};

} // namespace stage
