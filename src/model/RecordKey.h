#pragma once

#include <cstdint>

#include "model/KeyChanges.h"

namespace Holvaren::Qel {

// The id field of a record class (the tag): every change of its value, through the setter or a copy
// assignment of the record, is noted in the class's count, which the id indexes of its lists watch.
template <class Tag>
class RecordKey {
public:
    RecordKey() = default;
    RecordKey(const RecordKey&) = default;
    RecordKey& operator=(const RecordKey& other) {
        set(other.mValue);
        return *this;
    }
    ~RecordKey() = default;

    int32_t get() const { return mValue; }
    void set(int32_t value) {
        if (value != mValue) {
            mValue = value;
            sChanges.note();
        }
    }
    static const KeyChanges& changes() { return sChanges; }

private:
    int32_t mValue = 0;
    inline static KeyChanges sChanges;
};

} // namespace Holvaren::Qel
