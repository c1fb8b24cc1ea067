/*
 * Changes a nation's money and its list of attack targets. Targets are looked up by castle through
 * an index of first positions, which addTarget rebuilds when it no longer matches the list.
 * Removals and handed-out pointers only set a flag, and the next addTarget does the checking.
 */
#include "model/nation/Nation.h"

#include "model/RecordList.h"

#include <algorithm>

namespace Holvaren::Qel::Nation {

void Nation::addMoney(int32_t amount) {
    // 9999990 plus 50 gives 9999999, and 100 minus 300 gives 0.
    mMoney = clampedSum(mMoney, amount, 0, MAX_MONEY);
}

void Nation::addTarget(int32_t nationID, int32_t castleID, int32_t value) {
    bool current = !mTargetsHandedOut && mIndexedCastles.size() == mTargets.size();
    if (mTargetsHandedOut && mIndexedCastles.size() == mTargets.size()) {
        current =
            std::equal(mTargets.begin(), mTargets.end(), mIndexedCastles.begin(),
                       [](const NATION_ATTACK_TARGET& t, int32_t castle) { return t.castleID == castle; });
    }
    auto found = mTargetIndex.find(castleID);
    // The position found is checked even when the index seems current, which catches an entry
    // edited through an older pointer.
    if (!current || (found != mTargetIndex.end() && mTargets[found->second].castleID != castleID)) {
        mTargetIndex.clear();
        mIndexedCastles.clear();
        for (const NATION_ATTACK_TARGET& target : mTargets) {
            // emplace keeps an existing entry, so a castle listed twice stays indexed at its first
            // position.
            mTargetIndex.emplace(target.castleID, mIndexedCastles.size());
            mIndexedCastles.push_back(target.castleID);
        }
        found = mTargetIndex.find(castleID);
    }
    mTargetsHandedOut = false;
    if (found != mTargetIndex.end()) {
        NATION_ATTACK_TARGET& target = mTargets[found->second];
        target.nationID = nationID;
        target.value = value;
        return;
    }
    // The size before the push is the new target's position: 3 when three are listed.
    mTargetIndex.emplace(castleID, mTargets.size());
    mIndexedCastles.push_back(castleID);
    mTargets.push_back({nationID, castleID, value});
}

void Nation::removeAttackTarget(int32_t castleID) {
    // Positions move: the index checks the list before its next answer.
    mTargetsHandedOut = true;
    mTargets.erase(
        std::remove_if(mTargets.begin(), mTargets.end(),
                       [castleID](const NATION_ATTACK_TARGET& t) { return t.castleID == castleID; }),
        mTargets.end());
}

std::vector<NATION_ATTACK_TARGET>* Nation::getTargetContainer() {
    mTargetsHandedOut = true;
    return &mTargets;
}

} // namespace Holvaren::Qel::Nation
