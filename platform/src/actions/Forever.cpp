#include "stage/actions/Forever.h"

namespace stage {

Forever* Forever::create(Action* member) {
    if (member == nullptr) {
        return nullptr;
    }
    auto* action = new Forever(member);
    action->autorelease();
    return action;
}

Forever::Forever(Action* member) : mMember(member) {
    mMember->retain();
}

Forever::~Forever() {
    mMember->release();
}

void Forever::start(Node* target) {
    Action::start(target);
    ++mStarts;
    mRunning = true;
    mMember->start(target);
}

void Forever::step(float dt) {
    if (!mRunning) {
        return;
    }
    const unsigned starts = mStarts;
    mMember->step(dt);
    if (!mRunning || starts != mStarts || !mMember->isDone()) {
        return;
    }
    mMember->stop();
    mMember->start(target());
    // A member that takes time begins its next pass in this frame, so a pass lasts exactly its duration.
    // An instant member is not stepped again: it runs once a frame, not twice in the first.
    if (mMember->duration() > kTimeEpsilon) {
        mMember->step(0.0f);
    }
}

void Forever::stop() {
    if (mRunning) {
        mMember->stop();
    }
    mRunning = false;
    Action::stop();
}

} // namespace stage
