#pragma once

#include <memory>

#include "stage/scene/Counted.h"

namespace stage {

// Weak handle to a counted object: `get()` reads null once the object has been destroyed. Holds no count.
template <typename T>
class Watch {
public:
    Watch() = default;
    Watch(T* object) { reset(object); }

    void reset(T* object = nullptr) {
        mObject = object;
        mAlive = object != nullptr ? static_cast<Counted*>(object)->aliveFlag() : nullptr;
    }
    T* get() const { return mAlive && *mAlive ? mObject : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* mObject = nullptr;
    std::shared_ptr<bool> mAlive;
};

} // namespace stage
