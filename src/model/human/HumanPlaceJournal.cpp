#include "model/human/HumanPlaceJournal.h"

#include <cstddef>
#include <vector>

namespace Holvaren::Qel::Human {

namespace {

// A month notes some hundreds of moves; when the journal is full, its older half goes.
constexpr size_t kKept = size_t{1} << 14;

// No lock: the model is used from the game's thread only (network replies are posted to it).
struct Journal {
    std::vector<const Human*> entries;
    uint64_t first = 0;
};

// At namespace scope, so the hot path pays no guard of a function-local static.
Journal gJournal;

} // namespace

void HumanPlaceJournal::note(const Human* human) {
    Journal& j = gJournal;
    if (j.entries.size() >= kKept) {
        const size_t dropped = kKept / 2;
        j.entries.erase(j.entries.begin(), j.entries.begin() + static_cast<std::ptrdiff_t>(dropped));
        j.first += dropped;
    }
    j.entries.push_back(human);
    ++sNoted;
}

bool HumanPlaceJournal::since(uint64_t from, std::vector<const Human*>* entries, uint64_t* reached) {
    const Journal& j = gJournal;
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
