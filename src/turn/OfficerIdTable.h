#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Holvaren::Qel::Human {
class Human;
}

namespace Holvaren::Qel::Turn {

// Finds officers of a list by id without a walk of the list per query: positions by id, filed from one walk.
// Before every answer it compares the list with the one filed and the officers' id change count with the
// one seen, and files again on any difference, so it answers as a walk of the list would.
class OfficerIdTable {
public:
    // The officers of records whose id is among ids, in list order, each once; null entries left out.
    void collect(const std::vector<Human::Human*>& records, const std::vector<int32_t>& ids,
                 std::vector<Human::Human*>* out);

private:
    void file(const std::vector<Human::Human*>& records);

    bool mFiled = false;
    uint64_t mIdChanges = 0;
    std::vector<Human::Human*> mSnapshot;
    // (id, position) of every listed officer, in that order: an id several officers hold gives each.
    std::vector<std::pair<int32_t, uint32_t>> mByID;
    std::vector<int32_t> mIds;
    std::vector<uint32_t> mPositions;
};

} // namespace Holvaren::Qel::Turn
