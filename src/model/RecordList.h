#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "model/KeyChanges.h"

namespace Holvaren::Qel {

// The work of RecordList that does not depend on the record type, done once for all types.
namespace RecordListShared {
// Sorts the addresses and drops repeats and nulls: each record is destroyed once, with no allocation per
// record.
void keepDistinct(std::vector<const void*>* records);
// Whether the sorted, distinct addresses hold the record.
bool holds(const std::vector<const void*>& sorted, const void* record);
// A value no earlier call gave, for the stamps of every list of every type.
uint64_t nextStamp();
} // namespace RecordListShared

// The owned list of records behind every database: a vector of record pointers that the database hands
// out through getContainer(), plus the records taken out with a removal. Callers and queued dialogs may still
// hold a removed record, so it is kept alive here until the database is cleared, given new resources or
// destroyed. No record is ever deleted twice, however the lists overlap.
//
// A list given an id (a key getter and the count of its class's id changes) also answers findByKey through an
// index: id to first position, built in one pass over a copy of the list. It is rebuilt when the copy no
// longer matches: the list is compared before the first lookup after it was handed out by container() (the
// getContainer callers may write to it) and at every lookup of an id several records hold; the size and the
// count of id changes are compared at every lookup, and the record found must be the one indexed there. What
// no check sees is an entry overwritten in place through a list held from before the last lookup, while no
// record is found at the overwritten position; no caller writes to the list that way.
template <class T>
class RecordList {
public:
    using KeyOf = int32_t (*)(const T&);

    RecordList() : RecordList(nullptr, nullptr) {}
    RecordList(KeyOf keyOf, const KeyChanges* keyChanges)
        : mList(&mOwn), mKeyOf(keyOf), mKeyChanges(keyChanges), mStamp(RecordListShared::nextStamp()) {}
    ~RecordList() {
        release(mList);
        if (mList != &mOwn) {
            delete mList;
        }
    }

    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;

    // The list itself, for callers that may change it: the index checks it before its next answer. From
    // then on the list counts as exposed (see exposed()).
    std::vector<T*>* container() const {
        mUnchecked = true;
        mExposed = true;
        return mList;
    }
    // The list's version: it moves at every change made through this class (additions, removals, clearing,
    // new resources), and no other list, even one made later at the same address, ever had it. With exposed()
    // false, the same stamp means the same entries, so a cache over a list it does not own can keep it
    // instead of a copy.
    uint64_t stamp() const { return mStamp; }
    // Whether a caller may hold the list for writing (container() handed it out, or it was adopted by
    // setResources): such a list can change with no stamp change, so a cache over it compares it in full.
    bool exposed() const { return mExposed; }
    // The list for reading only.
    const std::vector<T*>& records() const { return *mList; }

    void add(T* record) {
        auto retired = std::find(mRetired.begin(), mRetired.end(), record);
        if (retired != mRetired.end()) {
            mRetired.erase(retired);
        }
        const bool current = indexCurrent();
        changed();
        mList->push_back(record);
        if (current) {
            indexAppended(record);
        }
    }

    int count() const { return static_cast<int>(mList->size()); }

    // Room for this many records, so that adding up to them moves no list.
    void reserve(size_t count) {
        mList->reserve(count);
        if (mIndexed) {
            mSnapshot.reserve(count);
        }
    }

    // Null for a negative position and at or beyond the count.
    T* at(long long index) const {
        if (index < 0 || index >= static_cast<long long>(mList->size())) {
            return nullptr;
        }
        return (*mList)[static_cast<size_t>(index)];
    }

    // The first record in list order for which the predicate holds, null when none.
    template <class Pred>
    T* find(Pred pred) const {
        for (T* record : *mList) {
            if (record != nullptr && pred(*record)) {
                return record;
            }
        }
        return nullptr;
    }

    // find() by the list's id: the first record in list order with that id, null when none.
    T* findByKey(int32_t key) const {
        // The usual case: nothing changed since the last lookup, and one record holds the id.
        if (indexCurrent()) {
            const uint32_t entry = entryOf(key);
            if (entry == kNone) {
                return nullptr;
            }
            if ((entry & kShared) == 0) {
                T* found = (*mList)[entry];
                if (found == mSnapshot[entry] && mKeyOf(*found) == key) {
                    return found;
                }
            }
        }
        return findByKeyChecked(key);
    }

    // The largest key of all records, 0 when empty or when no key is above 0.
    template <class Key>
    int32_t maxKey(Key key) const {
        int32_t best = 0;
        for (T* record : *mList) {
            if (record != nullptr) {
                best = std::max<int32_t>(best, key(*record));
            }
        }
        return best;
    }

    // Takes the record out of the list (first occurrence) without destroying it.
    void remove(T* record) {
        if (record == nullptr) {
            return;
        }
        auto found = std::find(mList->begin(), mList->end(), record);
        if (found == mList->end()) {
            return;
        }
        mList->erase(found);
        changed();
        mIndexed = false;
        if (std::find(mList->begin(), mList->end(), record) == mList->end()) {
            mRetired.push_back(record);
        }
    }

    template <class Pred>
    void removeFirst(Pred pred) {
        remove(find(pred));
    }

    // Destroys every record of the list (null entries skipped) and every removed record, then empties the
    // list. Records of a foreign list that this database also holds are dropped from it first.
    void release(std::vector<T*>* list) {
        mIndexed = false;
        changed();
        std::vector<const void*> doomed;
        doomed.reserve(mRetired.size() + (list != nullptr ? list->size() : 0));
        doomed.insert(doomed.end(), mRetired.begin(), mRetired.end());
        if (list != nullptr) {
            doomed.insert(doomed.end(), list->begin(), list->end());
        }
        RecordListShared::keepDistinct(&doomed);
        if (list != mList) {
            mList->erase(
                std::remove_if(mList->begin(), mList->end(),
                               [&doomed](T* record) { return RecordListShared::holds(doomed, record); }),
                mList->end());
        }
        mRetired.clear();
        if (list != nullptr) {
            list->clear();
        }
        destroy(doomed);
    }

    void clear() { release(mList); }

    // Destroys the held records and the held list, then adopts the given heap list. Given the list already
    // held, does nothing; records present in both lists survive. A null list adopts an empty one.
    void setResources(std::vector<T*>* list) {
        if (list == mList) {
            return;
        }
        mIndexed = false;
        changed();
        // The caller made the list and may keep it.
        mExposed = list != nullptr;
        std::vector<const void*> doomed;
        doomed.reserve(mRetired.size() + mList->size());
        doomed.insert(doomed.end(), mRetired.begin(), mRetired.end());
        doomed.insert(doomed.end(), mList->begin(), mList->end());
        RecordListShared::keepDistinct(&doomed);
        if (list != nullptr) {
            std::vector<const void*> kept(list->begin(), list->end());
            RecordListShared::keepDistinct(&kept);
            std::vector<const void*> left;
            left.reserve(doomed.size());
            std::set_difference(doomed.begin(), doomed.end(), kept.begin(), kept.end(),
                                std::back_inserter(left), std::less<const void*>());
            doomed.swap(left);
        }
        if (mList == &mOwn) {
            mOwn.clear();
        } else {
            delete mList;
        }
        mList = list != nullptr ? list : &mOwn;
        mRetired.clear();
        destroy(doomed);
    }

    // Destroys every distinct non-null record of the list and empties it.
    static void destroyAll(std::vector<T*>* list) {
        if (list == nullptr) {
            return;
        }
        std::vector<const void*> doomed(list->begin(), list->end());
        RecordListShared::keepDistinct(&doomed);
        list->clear();
        destroy(doomed);
    }

private:
    void changed() { mStamp = RecordListShared::nextStamp(); }

    // Destroys the records at the addresses (distinct, each a T).
    static void destroy(const std::vector<const void*>& doomed) {
        for (const void* record : doomed) {
            delete static_cast<T*>(const_cast<void*>(record));
        }
    }

    // An index entry is the first position of the id, with kShared set when later records hold it too.
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    static constexpr uint32_t kShared = uint32_t{1} << 31;

    // One id of the open-addressed table; kNone marks a free slot.
    struct Slot {
        int32_t key = 0;
        uint32_t entry = kNone;
    };

    // findByKey past the checks of the usual case: checks the list in full where needed, rebuilds if stale.
    T* findByKeyChecked(int32_t key) const {
        if (mKeyOf == nullptr || mKeyChanges == nullptr || mList->size() >= kShared) {
            return find([this, key](const T& record) { return mKeyOf(record) == key; });
        }
        if (!indexCurrent()) {
            refreshIndex();
        }
        uint32_t entry = entryOf(key);
        if (entry == kNone) {
            return nullptr;
        }
        // An id several records hold can find an earlier one after a reorder: such a lookup compares the
        // list.
        if ((entry & kShared) != 0 && *mList != mSnapshot) {
            rebuildIndex();
            entry = entryOf(key);
            if (entry == kNone) {
                return nullptr;
            }
        }
        const uint32_t position = entry & ~kShared;
        T* found = (*mList)[position];
        if (found == mSnapshot[position] && found != nullptr && mKeyOf(*found) == key) {
            return found;
        }
        // The list was changed in place through a pointer held from before the last lookup.
        rebuildIndex();
        entry = entryOf(key);
        return entry == kNone ? nullptr : (*mList)[entry & ~kShared];
    }

    bool indexCurrent() const {
        return mIndexed && !mUnchecked && mList->size() == mSnapshot.size() &&
               mKeyChanges->count() == mIndexedChanges;
    }

    // After a hand-out, a list equal to the one indexed keeps the index.
    void refreshIndex() const {
        if (mIndexed && mKeyChanges->count() == mIndexedChanges && *mList == mSnapshot) {
            mUnchecked = false;
            return;
        }
        rebuildIndex();
    }

    size_t slotOf(int32_t key) const {
        // Fibonacci hashing: consecutive ids land far apart.
        return static_cast<size_t>((static_cast<uint32_t>(key) * 2654435769U) >> mShift);
    }

    // Notes the record at the position under its id: the first one keeps the slot, later ones mark it shared.
    void insert(int32_t key, uint32_t position) const {
        for (size_t at = slotOf(key);; at = (at + 1) & (mSlots.size() - 1)) {
            Slot& slot = mSlots[at];
            if (slot.entry == kNone) {
                slot = {key, position};
                ++mUsed;
                return;
            }
            if (slot.key == key) {
                slot.entry |= kShared;
                return;
            }
        }
    }

    // An empty table of at least twice as many slots as ids, and never fewer than 8.
    void resize(size_t ids) const {
        unsigned bits = 3;
        while ((size_t{1} << bits) < 2 * ids) {
            ++bits;
        }
        mShift = 32 - bits;
        mSlots.assign(size_t{1} << bits, Slot{});
        mUsed = 0;
    }

    void rebuildIndex() const {
        mIndexedChanges = mKeyChanges->count();
        mSnapshot = *mList;
        resize(mSnapshot.size());
        for (size_t i = 0; i < mSnapshot.size(); ++i) {
            if (mSnapshot[i] != nullptr) {
                insert(mKeyOf(*mSnapshot[i]), static_cast<uint32_t>(i));
            }
        }
        mIndexed = true;
        mUnchecked = false;
    }

    // Keeps a current index current over a record just appended.
    void indexAppended(T* record) {
        const auto position = static_cast<uint32_t>(mSnapshot.size());
        mSnapshot.push_back(record);
        if (record == nullptr) {
            return;
        }
        if (2 * (mUsed + 1) > mSlots.size()) {
            const std::vector<Slot> old = std::move(mSlots);
            resize(mUsed + 1);
            for (const Slot& slot : old) {
                if (slot.entry != kNone) {
                    *slotFor(slot.key) = slot;
                    ++mUsed;
                }
            }
        }
        insert(mKeyOf(*record), position);
    }

    // The slot of the id, or the free slot where it would go.
    Slot* slotFor(int32_t key) const {
        for (size_t at = slotOf(key);; at = (at + 1) & (mSlots.size() - 1)) {
            Slot& slot = mSlots[at];
            if (slot.entry == kNone || slot.key == key) {
                return &slot;
            }
        }
    }

    // The index entry of the id, kNone when the index has none.
    uint32_t entryOf(int32_t key) const { return slotFor(key)->entry; }

    // The list held until setResources adopts a heap list: a new database allocates nothing for it.
    std::vector<T*> mOwn;
    std::vector<T*>* mList;
    std::vector<T*> mRetired;

    KeyOf mKeyOf;
    const KeyChanges* mKeyChanges;
    mutable bool mIndexed = false;
    mutable bool mUnchecked = false;
    mutable bool mExposed = false;
    uint64_t mStamp;
    mutable uint64_t mIndexedChanges = 0;
    mutable std::vector<T*> mSnapshot;
    // Sized by the first build of the index (no lookup reads it before): a list never looked up by id, as
    // most of a new game's are, allocates none.
    mutable std::vector<Slot> mSlots;
    mutable unsigned mShift = 29;
    mutable size_t mUsed = 0;
};

// Sums and clamps in 64 bits, so no adder can overflow.
inline int64_t clampTo(int64_t value, int64_t low, int64_t high) {
    return value < low ? low : (value > high ? high : value);
}

inline int32_t clampedSum(int64_t value, int64_t amount, int64_t low, int64_t high) {
    return static_cast<int32_t>(clampTo(value + amount, low, high));
}

inline int32_t saturateInt32(int64_t value) {
    return static_cast<int32_t>(
        clampTo(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace Holvaren::Qel
