#include "model/human/HumanPlaceJournal.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Holvaren::Qel::Human {

namespace {

// A month notes some hundreds of moves; when the journal is full, its older half goes.
constexpr size_t kKept = size_t{1} << 14;

struct Journal {
    std::mutex lock;
    std::vector<const Human*> entries;
    uint64_t first = 0;
    std::atomic<uint64_t> end{0};
};

Journal& journal() {
    static Journal instance;
    return instance;
}

} // namespace

void HumanPlaceJournal::note(const Human* human) {
    Journal& j = journal();
    const std::lock_guard<std::mutex> guard(j.lock);
    if (j.entries.size() >= kKept) {
        const size_t dropped = kKept / 2;
        j.entries.erase(j.entries.begin(), j.entries.begin() + static_cast<std::ptrdiff_t>(dropped));
        j.first += dropped;
    }
    j.entries.push_back(human);
    j.end.store(j.first + j.entries.size(), std::memory_order_release);
}

uint64_t HumanPlaceJournal::end() {
    return journal().end.load(std::memory_order_acquire);
}

bool HumanPlaceJournal::since(uint64_t from, std::vector<const Human*>* entries, uint64_t* reached) {
    Journal& j = journal();
    const std::lock_guard<std::mutex> guard(j.lock);
    entries->clear();
    *reached = j.first + j.entries.size();
    if (from < j.first) {
        return false;
    }
    if (from < *reached) {
        entries->assign(j.entries.begin() + static_cast<std::ptrdiff_t>(from - j.first), j.entries.end());
    }
    return true;
}

} // namespace Holvaren::Qel::Human
