#pragma once

#include <atomic>
#include <cstdint>

namespace Holvaren::Qel {

// Counts the changes of one record class's id: its id setter notes each one. An id index over records of that
// class compares the count with the one it was built at, so a record whose id changed while listed is never
// found under its old id nor missed under its new one. The count only grows.
class KeyChanges {
public:
    void note() { mCount.fetch_add(1, std::memory_order_relaxed); }
    uint64_t count() const { return mCount.load(std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> mCount{0};
};

} // namespace Holvaren::Qel
