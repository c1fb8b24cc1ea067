#pragma once

#include <cstdint>

namespace Holvaren::Lib {

// A counter that wraps to 0 whenever it reaches a multiple of its period.
class IntCounter {
public:
    explicit IntCounter(int32_t max = 1);

    // 0 is stored as 1; negative periods are kept as they are.
    void setMax(int32_t max);
    // Adds 1; a multiple of the period wraps to 0. Never overflows.
    void count();
    bool isUpdate() const { return mValue == 0; }
    bool isUpdateWithCount();
    // Stored unchanged, without a wrap.
    void setValue(int32_t value) { mValue = value; }
    void reset() { mValue = 0; }
    int32_t getCount() const { return mValue; }

private:
    int32_t mValue = 0;
    int32_t mMax = 1;
};

} // namespace Holvaren::Lib
