/*
 * Answers queries for officers by id with a binary search over sorted pairs of id and list
 * position, then sorts the positions found so that the answer keeps list order. The pairs are
 * rebuilt only when the list or the count of id changes differs from what was last filed. The
 * working vectors are members, so their memory is reused between calls.
 */
#include "turn/OfficerIdTable.h"

#include <algorithm>

#include "model/human/Human.h"

namespace Holvaren::Qel::Turn {

void OfficerIdTable::file(const std::vector<Human::Human*>& records) {
    mFiled = true;
    mSnapshot = records;
    mIdChanges = Human::Human::idChanges().count();
    mByID.clear();
    mByID.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        // The id read without the virtual call, as the list's own walks read it.
        if (records[i] != nullptr) {
            mByID.emplace_back(records[i]->Human::getHumanID(), static_cast<uint32_t>(i));
        }
    }
    // Lists usually come in id order: then the table already is.
    if (!std::is_sorted(mByID.begin(), mByID.end())) {
        std::sort(mByID.begin(), mByID.end());
    }
}

void OfficerIdTable::collect(const std::vector<Human::Human*>& records, const std::vector<int32_t>& ids,
                             std::vector<Human::Human*>* out) {
    if (out == nullptr) {
        return;
    }
    out->clear();
    // An id changed in place leaves the same pointers in the list, so comparing the lists alone
    // would miss it; the change count catches it.
    if (!mFiled || mIdChanges != Human::Human::idChanges().count() || records != mSnapshot) {
        file(records);
    }
    mIds.assign(ids.begin(), ids.end());
    std::sort(mIds.begin(), mIds.end());
    mIds.erase(std::unique(mIds.begin(), mIds.end()), mIds.end());
    mPositions.clear();
    for (const int32_t id : mIds) {
        // Position 0 is the lowest possible, so the search stops at the first pair of this id:
        // with (7,2) and (7,5) filed, id 7 starts at (7,2) and the loop takes both.
        auto at = std::lower_bound(mByID.begin(), mByID.end(), std::make_pair(id, uint32_t{0}));
        for (; at != mByID.end() && at->first == id; ++at) {
            mPositions.push_back(at->second);
        }
    }
    std::sort(mPositions.begin(), mPositions.end());
    for (const uint32_t position : mPositions) {
        out->push_back(records[position]);
    }
}

} // namespace Holvaren::Qel::Turn
