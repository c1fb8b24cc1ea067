/*
 * Holds the address sorting, lookup and stamp counter that the record list template shares across
 * types.
 */
#include "model/RecordList.h"

#include <atomic>

namespace Holvaren::Qel::RecordListShared {

void keepDistinct(std::vector<const void*>* records) {
    records->erase(std::remove(records->begin(), records->end(), nullptr), records->end());
    // Sorting must come before unique, which drops only neighbouring repeats. The std::less
    // comparison orders unrelated pointers consistently, and holds must search with the same one.
    std::sort(records->begin(), records->end(), std::less<const void*>());
    records->erase(std::unique(records->begin(), records->end()), records->end());
}

bool holds(const std::vector<const void*>& sorted, const void* record) {
    return std::binary_search(sorted.begin(), sorted.end(), record, std::less<const void*>());
}

uint64_t nextStamp() {
    static std::atomic<uint64_t> last{0};
    // The addition returns the old value, so the first stamp is 1 and no list gets 0.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace Holvaren::Qel::RecordListShared
