#include "model/war/War.h"

#include <algorithm>

namespace Holvaren::Qel::War {

namespace {

bool eraseFirst(std::vector<int32_t>& ids, int32_t humanID) {
    auto found = std::find(ids.begin(), ids.end(), humanID);
    if (found == ids.end()) {
        return false;
    }
    ids.erase(found);
    return true;
}

} // namespace

bool War::remove(int32_t humanID) {
    return eraseFirst(mAttacker, humanID) || eraseFirst(mDefender, humanID);
}

} // namespace Holvaren::Qel::War
