#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/human/HumanPlaceJournal.h"

namespace Holvaren::Qel::Human {

class Human;

// The officers of a database's list filed by castle and by nation, so a query for one castle or nation visits
// its officers only. It answers as a walk of the list would. Before every answer it checks the list: by the
// list's version, which every change made through the database counts, and, while some caller may hold the
// list for writing (exposed), by comparing it in full with the one filed. Then it refiles the officers whose
// castle or nation was noted in the journal since: every change of either goes through the officer's
// setters or assignment, and a newly made officer is noted, so a record at a reused address is refiled too.
class HumanPlaceIndex {
public:
    // The officers filed under one id, in list order, null entries left out. Valid until the next answer of
    // the index or a change of the list: a loop over it must not query the database's officers by place.
    class Range {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Human*;
            using difference_type = std::ptrdiff_t;
            using pointer = Human* const*;
            using reference = Human*;

            iterator(const uint32_t* at, const std::vector<Human*>* list) : mAt(at), mList(list) {}
            Human* operator*() const { return (*mList)[*mAt]; }
            iterator& operator++() {
                ++mAt;
                return *this;
            }
            bool operator!=(const iterator& other) const { return mAt != other.mAt; }
            bool operator==(const iterator& other) const { return mAt == other.mAt; }

        private:
            const uint32_t* mAt;
            const std::vector<Human*>* mList;
        };

        Range(const std::vector<uint32_t>& positions, const std::vector<Human*>& list)
            : mPositions(&positions), mList(&list) {}
        iterator begin() const { return iterator(mPositions->data(), mList); }
        iterator end() const { return iterator(mPositions->data() + mPositions->size(), mList); }
        bool empty() const { return mPositions->empty(); }
        size_t size() const { return mPositions->size(); }

    private:
        const std::vector<uint32_t>* mPositions;
        const std::vector<Human*>* mList;
    };

    // Brings the index up to the list and the journal; every answer below needs one call before it, with
    // no change of the list or of an officer's castle or nation in between.
    void sync(const std::vector<Human*>& list, uint64_t version, bool exposed) {
        // The usual case, inline: the list unchanged and hidden, nothing noted since the last answer.
        if (mBuilt && version == mVersion && !exposed && HumanPlaceJournal::end() == mSeen) {
            return;
        }
        syncChanged(list, version, exposed);
    }
    // The officers of the list at the castle, and serving the nation (0: masterless).
    Range atCastle(int32_t castleID) const { return Range(mCastles.get(castleID), mSnapshot); }
    Range ofNation(int32_t nationID) const { return Range(mNations.get(nationID), mSnapshot); }

private:
    // Positions in the list by id: a table for the small ids every world uses, a map for the others.
    class Buckets {
    public:
        const std::vector<uint32_t>& get(int32_t id) const {
            if (id >= 0 && static_cast<size_t>(id) < mSmall.size()) {
                return mSmall[static_cast<size_t>(id)];
            }
            return getOther(id);
        }
        // Inline for the ids of the table already sized: filing every officer asks it twice.
        std::vector<uint32_t>& slot(int32_t id) {
            if (id >= 0 && static_cast<size_t>(id) < mSmall.size()) {
                return mSmall[static_cast<size_t>(id)];
            }
            return grownSlot(id);
        }
        // Sizes the table to the counts by id and reserves each bucket for its count.
        void reserveFor(const std::vector<uint32_t>& counts);
        void clear();

    private:
        const std::vector<uint32_t>& getOther(int32_t id) const;
        std::vector<uint32_t>& grownSlot(int32_t id);

        std::vector<std::vector<uint32_t>> mSmall;
        std::unordered_map<int32_t, std::vector<uint32_t>> mOther;
    };

    void syncChanged(const std::vector<Human*>& list, uint64_t version, bool exposed);
    void rebuild(const std::vector<Human*>& list);
    void fileFrom(size_t first);
    void refile(uint32_t position);
    size_t addressSlot(const Human* human) const;
    void reserveAddresses(size_t entries);
    void addAddress(const Human* human, uint32_t position);
    // addAddress in a table already sized for the entry.
    void placeAddress(const Human* human, uint32_t position);
    static void move(Buckets& buckets, int32_t from, int32_t to, uint32_t position);

    bool mBuilt = false;
    uint64_t mVersion = 0;
    uint64_t mSeen = 0;
    std::vector<Human*> mSnapshot;
    // The castle and nation each position is filed under.
    std::vector<int32_t> mCastleOf;
    std::vector<int32_t> mNationOf;
    // Every listed officer with his position (one entry per position), hashed by address with linear
    // probing, for the journal's entries; a null officer marks a free slot.
    std::vector<std::pair<const Human*, uint32_t>> mByAddress;
    size_t mAddressed = 0;
    unsigned mAddressShift = 64;
    Buckets mCastles;
    Buckets mNations;
    std::vector<const Human*> mPending;
    // Officers by castle and by nation id, counted by the last rebuild; kept to reuse their room.
    std::vector<uint32_t> mCastleCounts;
    std::vector<uint32_t> mNationCounts;
};

} // namespace Holvaren::Qel::Human
