#pragma once

#include <cstdint>

#include "model/KeyChanges.h"

namespace Holvaren::Qel {

// A field that caches over records read: every change of its value, through the setter or a copy assignment
// of the record, is noted in the count of its tag, which such a cache compares with the count it was built
// at. Fields of one tag share the count; a record class may also note its destruction there, so that a record
// taking a destroyed one's place in a list is never mistaken for it.
template <class Tag, class T = int32_t>
class CountedField {
public:
    CountedField() = default;
    CountedField(const CountedField&) = default;
    CountedField& operator=(const CountedField& other) {
        set(other.mValue);
        return *this;
    }
    ~CountedField() = default;

    T get() const { return mValue; }
    void set(T value) {
        if (value != mValue) {
            mValue = value;
            sChanges.note();
        }
    }
    static const KeyChanges& changes() { return sChanges; }
    static void note() { sChanges.note(); }

private:
    T mValue{};
    inline static KeyChanges sChanges;
};

} // namespace Holvaren::Qel
