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
// list's stamp, which every change made through the database moves, and, while some caller may hold the
// list for writing (exposed), by comparing it in full with the one filed. Then it refiles the officers whose
// castle or nation was noted in the journal since: every change of either goes through the officer's
// setters or assignment, and a newly made officer is noted, so a record at a reused address is refiled too.
//
// The positions filed under one id are chained in list order (each position holds the next one), so filing
// every officer allocates nothing per castle or nation.
class HumanPlaceIndex {
public:
    // Ends a chain of positions.
    static constexpr uint32_t kEnd = UINT32_MAX;
    // A filed position's successor in its chain and the id it is filed under.
    struct Link {
        uint32_t next = kEnd;
        int32_t id = 0;
    };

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

            iterator(uint32_t at, const Link* links, Human* const* list)
                : mAt(at), mLinks(links), mList(list) {}
            Human* operator*() const { return mList[mAt]; }
            iterator& operator++() {
                mAt = mLinks[mAt].next;
                return *this;
            }
            bool operator!=(const iterator& other) const { return mAt != other.mAt; }
            bool operator==(const iterator& other) const { return mAt == other.mAt; }

        private:
            uint32_t mAt;
            const Link* mLinks;
            Human* const* mList;
        };

        // No officer.
        Range() = default;
        Range(uint32_t first, uint32_t count, const Link* links, const std::vector<Human*>& list)
            : mFirst(first), mCount(count), mLinks(links), mList(list.data()) {}
        iterator begin() const { return iterator(mFirst, mLinks, mList); }
        iterator end() const { return iterator(kEnd, mLinks, mList); }
        bool empty() const { return mCount == 0; }
        size_t size() const { return mCount; }

    private:
        uint32_t mFirst = kEnd;
        uint32_t mCount = 0;
        const Link* mLinks = nullptr;
        Human* const* mList = nullptr;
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
    Range atCastle(int32_t castleID) const { return mCastles.range(castleID, mSnapshot); }
    Range ofNation(int32_t nationID) const { return mNations.range(nationID, mSnapshot); }

private:
    // The first and last position filed under one id, and how many.
    struct Chain {
        uint32_t first = kEnd;
        uint32_t last = kEnd;
        uint32_t count = 0;
    };

    // The positions of the list by one id (castle or nation): a chain per id, in a table for the small ids
    // every world uses and a map for the others, and each filed position's id and successor.
    class Filing {
    public:
        Range range(int32_t id, const std::vector<Human*>& list) const {
            const Chain& chain = get(id);
            return Range(chain.first, chain.count, mLinks.data(), list);
        }
        int32_t idAt(uint32_t position) const { return mLinks[position].id; }
        // Empties the filing and makes room for the positions of a list of that size.
        void reset(size_t positions);
        // Room for positions up to the size; the new ones file nothing yet.
        void grow(size_t positions);
        // Files a position after every position filed so far.
        void append(int32_t id, uint32_t position) {
            Chain& chain = slot(id);
            mLinks[position] = Link{kEnd, id};
            if (chain.count == 0) {
                chain.first = position;
            } else {
                mLinks[chain.last].next = position;
            }
            chain.last = position;
            ++chain.count;
        }
        // Refiles a filed position under another id, in its place by list order.
        void move(uint32_t position, int32_t to);

    private:
        const Chain& get(int32_t id) const {
            if (id >= 0 && static_cast<size_t>(id) < mSmall.size()) {
                return mSmall[static_cast<size_t>(id)];
            }
            return getOther(id);
        }
        Chain& slot(int32_t id) {
            if (id >= 0 && static_cast<size_t>(id) < mSmall.size()) {
                return mSmall[static_cast<size_t>(id)];
            }
            return grownSlot(id);
        }
        const Chain& getOther(int32_t id) const;
        Chain& grownSlot(int32_t id);

        std::vector<Chain> mSmall;
        std::unordered_map<int32_t, Chain> mOther;
        std::vector<Link> mLinks;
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

    bool mBuilt = false;
    uint64_t mVersion = 0;
    uint64_t mSeen = 0;
    std::vector<Human*> mSnapshot;
    // Every listed officer with his position (one entry per position), hashed by address with linear
    // probing, for the journal's entries; a null officer marks a free slot.
    std::vector<std::pair<const Human*, uint32_t>> mByAddress;
    size_t mAddressed = 0;
    unsigned mAddressShift = 64;
    Filing mCastles;
    Filing mNations;
    std::vector<const Human*> mPending;
};

} // namespace Holvaren::Qel::Human
