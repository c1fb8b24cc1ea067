/*
 * Keeps the two sides of a siege and notes every change to them in a counter shared by all wars. A
 * new method that alters a side has to note it too, or the index of officers at war would go
 * stale.
 */
#include "model/war/War.h"

#include <algorithm>
#include <utility>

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

War::~War() {
    // A war made later at the same address must not pass for this one.
    sMemberChanges.note();
}

void War::addAttacker(int32_t humanID) {
    mAttacker.ids.push_back(humanID);
    sMemberChanges.note();
}

void War::addDefender(int32_t humanID) {
    mDefender.ids.push_back(humanID);
    sMemberChanges.note();
}

void War::setAttacker(std::vector<int32_t> humanIDs) {
    mAttacker.ids = std::move(humanIDs);
    sMemberChanges.note();
}

void War::setDefender(std::vector<int32_t> humanIDs) {
    mDefender.ids = std::move(humanIDs);
    sMemberChanges.note();
}

bool War::remove(int32_t humanID) {
    // Stops at the first hit: with attackers 7, 9, 7 and defender 7, removing 7 leaves 9, 7 and
    // the defender. A miss leaves the counter alone.
    const bool removed = eraseFirst(mAttacker.ids, humanID) || eraseFirst(mDefender.ids, humanID);
    if (removed) {
        sMemberChanges.note();
    }
    return removed;
}

} // namespace Holvaren::Qel::War
