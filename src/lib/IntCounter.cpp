#include "lib/IntCounter.h"

#include <limits>

namespace Holvaren::Lib {

IntCounter::IntCounter(int32_t max) {
    setMax(max);
}

void IntCounter::setMax(int32_t max) {
    mMax = (max == 0) ? 1 : max;
}

void IntCounter::count() {
    const int64_t next = static_cast<int64_t>(mValue) + 1;
    if (next % mMax == 0) {
        mValue = 0;
    } else if (next > std::numeric_limits<int32_t>::max()) {
        // Only a value raised by setValue gets here; keep its place in the period instead of overflowing.
        mValue = static_cast<int32_t>(next % mMax);
    } else {
        mValue = static_cast<int32_t>(next);
    }
}

bool IntCounter::isUpdateWithCount() {
    count();
    return isUpdate();
}

} // namespace Holvaren::Lib
