#include "model/RecordList.h"

namespace Holvaren::Qel::RecordListShared {

void keepDistinct(std::vector<const void*>* records) {
    records->erase(std::remove(records->begin(), records->end(), nullptr), records->end());
    std::sort(records->begin(), records->end(), std::less<const void*>());
    records->erase(std::unique(records->begin(), records->end()), records->end());
}

bool holds(const std::vector<const void*>& sorted, const void* record) {
    return std::binary_search(sorted.begin(), sorted.end(), record, std::less<const void*>());
}

} // namespace Holvaren::Qel::RecordListShared
