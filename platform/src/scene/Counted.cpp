#include "stage/scene/Counted.h"

#include <vector>

#include "stage/scene/ReleasePool.h"
#include "stage/system/Log.h"

namespace stage {

namespace {

int gDispatchDepth = 0;
// Objects whose count reached 0 while a dispatch ran, in the order it happened.
std::vector<Counted*>& doomed() {
    static std::vector<Counted*> list;
    return list;
}

} // namespace

Counted::~Counted() {
    if (mAlive) {
        *mAlive = false;
    }
}

void Counted::retain() {
    ++mCount;
}

void Counted::release() {
    if (mCount <= 0) {
        // Over-release: destroying again would corrupt memory; the fault is the caller's.
        Log::debug("stage: release of an object whose count is already 0");
        return;
    }
    if (--mCount > 0) {
        return;
    }
    if (DispatchScope::active()) {
        DispatchScope::defer(this);
        return;
    }
    delete this;
}

Counted* Counted::autorelease() {
    ReleasePool::instance().add(this);
    return this;
}

const std::shared_ptr<bool>& Counted::aliveFlag() {
    if (!mAlive) {
        mAlive = std::make_shared<bool>(true);
    }
    return mAlive;
}

DispatchScope::DispatchScope(Counted* target) : mTarget(target) {
    ++gDispatchDepth;
    if (mTarget != nullptr) {
        mTarget->retain();
    }
}

DispatchScope::~DispatchScope() {
    if (mTarget != nullptr) {
        mTarget->release();
    }
    if (--gDispatchDepth > 0) {
        return;
    }
    // Destructors run here may release further objects; with no dispatch open those go at once.
    std::vector<Counted*>& list = doomed();
    while (!list.empty()) {
        std::vector<Counted*> batch;
        batch.swap(list);
        for (Counted* object : batch) {
            object->mDoomed = false;
            if (object->mCount == 0) {
                delete object;
            }
        }
    }
}

bool DispatchScope::active() {
    return gDispatchDepth > 0;
}

void DispatchScope::defer(Counted* object) {
    if (!object->mDoomed) {
        object->mDoomed = true;
        doomed().push_back(object);
    }
}

} // namespace stage
