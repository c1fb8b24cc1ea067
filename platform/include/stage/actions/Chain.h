#pragma once

#include <initializer_list>
#include <vector>

#include "stage/actions/Action.h"
#include "stage/scene/RetainVector.h"

namespace stage {

// Runs its members one after the other. A member starts in the step its predecessor completes, and is given
// at once the time of that step its predecessor left over, so an instant member (a call) runs in the same
// frame as the end of the wait before it, and a run of waits keeps the time of the whole.
class Chain : public Action {
public:
    static Chain* create(std::initializer_list<Action*> members);
    static Chain* create(const std::vector<Action*>& members);

    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    float duration() const override;
    double leftover() const override { return mLeftover; }

protected:
    explicit Chain(const std::vector<Action*>& members);

private:
    RetainVector<Action> mMembers;
    size_t mCurrent = 0;
    double mLeftover = 0.0;
    bool mRunning = false;
    unsigned mStarts = 0; // a restart from inside a member ends the step that was running
};

} // namespace stage
