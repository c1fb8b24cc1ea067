/*
 * Runs all its members side by side on one target and is done when the last of them is. Each
 * member gets the full time of a step and is stopped as soon as it finishes.
 */
#include "stage/actions/Together.h"

#include <algorithm>

namespace stage {

Together* Together::create(std::initializer_list<Action*> members) {
    return create(std::vector<Action*>(members));
}

Together* Together::create(const std::vector<Action*>& members) {
    auto* action = new Together(members);
    action->autorelease();
    return action;
}

Together::Together(const std::vector<Action*>& members) {
    for (Action* member : members) {
        mMembers.pushBack(member);
    }
}

void Together::start(Node* target) {
    Action::start(target);
    ++mStarts;
    mRunning = true;
    mLeftover = 0.0;
    for (Action* member : mMembers) {
        member->start(target);
    }
}

void Together::step(float dt) {
    const unsigned starts = mStarts;
    bool ended = false;
    for (size_t i = 0; mRunning && i < mMembers.size(); ++i) {
        Action* member = mMembers[i];
        if (member->isDone()) {
            // A finished member has already been stopped and must not be stepped again.
            continue;
        }
        member->step(dt);
        if (!mRunning || starts != mStarts) {
            return; // stopped or run afresh from inside the member
        }
        if (member->isDone()) {
            // The smallest leftover belongs to the member that ended last. For 0.2 and 0.3 s, a
            // step of 0.4 leaves 0.2 and 0.1, so 0.1 is kept. A later step that ends another
            // member replaces the value.
            mLeftover = ended ? std::min(mLeftover, member->leftover()) : member->leftover();
            ended = true;
            member->stop();
        }
    }
}

bool Together::isDone() const {
    return std::all_of(mMembers.begin(), mMembers.end(),
                       [](const Action* member) { return member->isDone(); });
}

void Together::stop() {
    if (mRunning) {
        for (Action* member : mMembers) {
            // Finished members were stopped in step, so only the others still need it.
            if (!member->isDone()) {
                member->stop();
            }
        }
    }
    mRunning = false;
    Action::stop();
}

float Together::duration() const {
    float longest = 0.0f;
    for (const Action* member : mMembers) {
        longest = std::max(longest, member->duration());
    }
    return longest;
}

} // namespace stage
