/*
 * Repeats one member action until it is stopped. start hands the target to the member, and step
 * restarts the member whenever it is done.
 */
#include "stage/Forever.h"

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
    // The member is kept alive here until the destructor releases it; create has already turned
    // null away.
    mMember->retain();
}

Forever::~Forever() {
    mMember->release();
}

void Forever::start(Node* target) {
    Action::start(target);
    mRunning = true;
    mMember->start(target);
}

void Forever::step(float dt) {
    if (!mRunning) {
        return;
    }
    mMember->step(dt);
    // The member's step may have stopped this action, and then it must not be started again.
    if (!mRunning || !mMember->isDone()) {
        return;
    }
    mMember->stop();
    mMember->start(target());
    // A step of no time applies the new pass's opening state in this same frame.
    mMember->step(0.0f);
}

void Forever::stop() {
    if (mRunning) {
        mMember->stop();
    }
    mRunning = false;
    Action::stop();
}

} // namespace stage
