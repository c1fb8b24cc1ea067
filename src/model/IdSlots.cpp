#include "model/IdSlots.h"

#include <algorithm>
#include <utility>

namespace Holvaren::Qel {

namespace {

// Castle, nation and officer ids of the shipped world stay far below this; a table of this size is cheap.
constexpr int32_t kTableLimit = 4096;

} // namespace

IdSlots::IdSlots(std::vector<int32_t> ids) : mIds(std::move(ids)) {
    int32_t largest = -1;
    for (int32_t id : mIds) {
        if (id < 0 || id >= kTableLimit) {
            mSearch = true;
            return;
        }
        largest = std::max(largest, id);
    }
    mTable.assign(static_cast<size_t>(largest + 1), 0);
    for (size_t i = mIds.size(); i-- > 0;) {
        mTable[static_cast<size_t>(mIds[i])] = static_cast<int32_t>(i) + 1;
    }
}

int IdSlots::search(int32_t id) const {
    auto at = std::find(mIds.begin(), mIds.end(), id);
    return at != mIds.end() ? static_cast<int>(at - mIds.begin()) : -1;
}

} // namespace Holvaren::Qel
