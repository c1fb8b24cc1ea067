#pragma once

#include <cstdint>
#include <vector>

namespace Holvaren::Qel {

// The positions of a short list of record ids, for a walk that adds up or groups records by one of their ids
// in a single pass instead of one pass per id. Small ids are found through a table, others by a search.
class IdSlots {
public:
    explicit IdSlots(std::vector<int32_t> ids);

    // The position of the id's first entry in the list; -1 when it is not listed. Inline: walks of every
    // officer ask it once per officer.
    int find(int32_t id) const {
        if (!mSearch) {
            return static_cast<uint32_t>(id) < mTable.size() ? mTable[static_cast<uint32_t>(id)] - 1 : -1;
        }
        return search(id);
    }
    const std::vector<int32_t>& ids() const { return mIds; }
    int size() const { return static_cast<int>(mIds.size()); }

private:
    int search(int32_t id) const;

    std::vector<int32_t> mIds;
    // Position + 1 by id, 0 for an id not listed; unused when some id is too large for a table.
    std::vector<int32_t> mTable;
    bool mSearch = false;
};

} // namespace Holvaren::Qel
