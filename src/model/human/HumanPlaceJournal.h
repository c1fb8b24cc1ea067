#pragma once

#include <cstdint>
#include <vector>

namespace Holvaren::Qel::Human {

class Human;

// The officers whose castle or nation changed, and the officers made, in order, for the indexes that file
// officers by castle and by nation: an index replays the entries noted since it last looked instead of
// walking every officer. Entries are only compared, never followed, unless the index holds the officer. Only
// the latest entries are kept; an index that fell further behind rebuilds.
class HumanPlaceJournal {
public:
    HumanPlaceJournal() = delete;

    static void note(const Human* human);
    // The sequence number the next entry gets; it only grows. Inline: every officer query by place reads it.
    static uint64_t end() { return sNoted; }
    // Replaces the list with the entries from the sequence number on and gives the end they reach; false,
    // with the list empty, when some of them are no longer kept.
    static bool since(uint64_t from, std::vector<const Human*>* entries, uint64_t* reached);

private:
    // Entries noted so far: the first kept one's number plus those kept.
    static inline uint64_t sNoted = 0;
};

} // namespace Holvaren::Qel::Human
