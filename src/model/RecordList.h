#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

namespace Holvaren::Qel {

// The owned list of records behind every database: a heap vector of record pointers that the database hands
// out through getContainer(), plus the records taken out with a removal. Callers and queued dialogs may still
// hold a removed record, so it is kept alive here until the database is cleared, given new resources or
// destroyed. No record is ever deleted twice, however the lists overlap.
template <class T>
class RecordList {
public:
    RecordList() : mList(new std::vector<T*>()) {}
    ~RecordList() {
        release(mList);
        delete mList;
    }

    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;

    std::vector<T*>* container() const { return mList; }

    void add(T* record) {
        auto retired = std::find(mRetired.begin(), mRetired.end(), record);
        if (retired != mRetired.end()) {
            mRetired.erase(retired);
        }
        mList->push_back(record);
    }

    int count() const { return static_cast<int>(mList->size()); }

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
        std::unordered_set<T*> doomed(mRetired.begin(), mRetired.end());
        if (list != nullptr) {
            doomed.insert(list->begin(), list->end());
        }
        doomed.erase(nullptr);
        if (list != mList) {
            mList->erase(std::remove_if(mList->begin(), mList->end(),
                                        [&doomed](T* record) { return doomed.count(record) != 0; }),
                         mList->end());
        }
        mRetired.clear();
        if (list != nullptr) {
            list->clear();
        }
        for (T* record : doomed) {
            delete record;
        }
    }

    void clear() { release(mList); }

    // Destroys the held records and the held list, then adopts the given heap list. Given the list already
    // held, does nothing; records present in both lists survive. A null list adopts an empty one.
    void setResources(std::vector<T*>* list) {
        if (list == mList) {
            return;
        }
        std::unordered_set<T*> doomed(mRetired.begin(), mRetired.end());
        doomed.insert(mList->begin(), mList->end());
        if (list != nullptr) {
            for (T* record : *list) {
                doomed.erase(record);
            }
        }
        doomed.erase(nullptr);
        delete mList;
        mList = list != nullptr ? list : new std::vector<T*>();
        mRetired.clear();
        for (T* record : doomed) {
            delete record;
        }
    }

    // Destroys every distinct non-null record of the list and empties it.
    static void destroyAll(std::vector<T*>* list) {
        if (list == nullptr) {
            return;
        }
        std::unordered_set<T*> doomed(list->begin(), list->end());
        doomed.erase(nullptr);
        list->clear();
        for (T* record : doomed) {
            delete record;
        }
    }

private:
    std::vector<T*>* mList;
    std::vector<T*> mRetired;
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
