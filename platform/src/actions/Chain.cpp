/*
 * Runs its members one after another on the same target. step feeds time to the current member and
 * passes what is left over to the next, so several short members can finish in one frame.
 */
#include "stage/actions/Chain.h"

namespace stage {

Chain* Chain::create(std::initializer_list<Action*> members) {
    return create(std::vector<Action*>(members));
}

Chain* Chain::create(const std::vector<Action*>& members) {
    auto* action = new Chain(members);
    action->autorelease();
    return action;
}

Chain::Chain(const std::vector<Action*>& members) {
    for (Action* member : members) {
        mMembers.pushBack(member);
    }
}

void Chain::start(Node* target) {
    Action::start(target);
    // Counts the starts so that step can notice a restart made from inside a member.
    ++mStarts;
    mCurrent = 0;
    mLeftover = 0.0;
    mRunning = true;
    if (!mMembers.empty()) {
        mMembers[0]->start(target);
    }
}

void Chain::step(float dt) {
    // With members of 0.3 and 0.5 s, a step of 0.4 ends the first and gives the second the
    // remaining 0.1.
    double left = dt;
    const unsigned starts = mStarts;
    while (mRunning && mCurrent < mMembers.size()) {
        Action* member = mMembers[mCurrent];
        member->step(static_cast<float>(left));
        if (!mRunning || starts != mStarts) {
            return; // stopped or run afresh from inside the member (a call on the chain's node)
        }
        if (!member->isDone()) {
            return;
        }
        left = member->leftover();
        member->stop();
        ++mCurrent;
        if (mCurrent < mMembers.size()) {
            mMembers[mCurrent]->start(target());
        } else {
            mLeftover = left;
        }
    }
}

// An empty chain is done as soon as it has started.
bool Chain::isDone() const {
    return mCurrent >= mMembers.size();
}

void Chain::stop() {
    // Members before the current one were stopped as they finished, and later ones haven't
    // started.
    if (mRunning && mCurrent < mMembers.size()) {
        mMembers[mCurrent]->stop();
    }
    mRunning = false;
    Action::stop();
}

float Chain::duration() const {
    float total = 0.0f;
    for (const Action* member : mMembers) {
        total += member->duration();
    }
    return total;
}

} // namespace stage
