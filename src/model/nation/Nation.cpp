#include "model/nation/Nation.h"

#include "model/RecordList.h"

#include <algorithm>

namespace Holvaren::Qel::Nation {

void Nation::addMoney(int32_t amount) {
    mMoney = clampedSum(mMoney, amount, 0, MAX_MONEY);
}

void Nation::addTarget(int32_t nationID, int32_t castleID, int32_t value) {
    auto found = std::find_if(mTargets.begin(), mTargets.end(),
                              [castleID](const NATION_ATTACK_TARGET& t) { return t.castleID == castleID; });
    if (found != mTargets.end()) {
        found->nationID = nationID;
        found->value = value;
        return;
    }
    mTargets.push_back({nationID, castleID, value});
}

void Nation::removeAttackTarget(int32_t castleID) {
    mTargets.erase(
        std::remove_if(mTargets.begin(), mTargets.end(),
                       [castleID](const NATION_ATTACK_TARGET& t) { return t.castleID == castleID; }),
        mTargets.end());
}

} // namespace Holvaren::Qel::Nation
