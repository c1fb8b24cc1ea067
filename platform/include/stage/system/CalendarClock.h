#pragma once

#include <cstdint>
#include <optional>

namespace stage {

// The calendar time in seconds since the epoch, as the C library's time() gives it; tests fix it so that
// the random seed taken from it is known.
class CalendarClock {
public:
    static CalendarClock& instance();
    void reset() { mFixed.reset(); }

    int64_t seconds() const;
    void set(int64_t seconds) { mFixed = seconds; }
    void useSystemTime() { mFixed.reset(); }
    bool isFixed() const { return mFixed.has_value(); }

private:
    CalendarClock() = default;
    std::optional<int64_t> mFixed;
};

} // namespace stage
