#include "stage/scene/ReleasePool.h"

#include <algorithm>

#include "stage/scene/Counted.h"

namespace stage {

ReleasePool& ReleasePool::instance() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(Counted* object) {
    if (object != nullptr) {
        mObjects.push_back(object);
    }
}

void ReleasePool::drain() {
    while (!mObjects.empty()) {
        std::vector<Counted*> batch;
        batch.swap(mObjects);
        for (Counted* object : batch) {
            object->release();
        }
        // The storage serves the next frame's objects (a computer month hands over hundreds in one frame).
        if (mObjects.empty() && mObjects.capacity() < batch.capacity()) {
            batch.clear();
            mObjects.swap(batch);
        }
    }
}

bool ReleasePool::holds(const Counted* object) const {
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

} // namespace stage
