#include "stage/system/CalendarClock.h"

#include <ctime>

namespace stage {

CalendarClock& CalendarClock::instance() {
    static CalendarClock clock;
    return clock;
}

int64_t CalendarClock::seconds() const {
    return mFixed ? *mFixed : static_cast<int64_t>(std::time(nullptr));
}

} // namespace stage
