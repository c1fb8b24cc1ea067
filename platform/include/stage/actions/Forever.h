#pragma once

#include "stage/actions/Action.h"

namespace stage {

// Restarts its member each time it completes; never done. A member that completes at once is restarted at
// most once a frame.
class Forever : public Action {
public:
    static Forever* create(Action* member);
    ~Forever() override;

    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

protected:
    explicit Forever(Action* member);

private:
    Action* mMember;
    bool mRunning = false;
    unsigned mStarts = 0; // a restart from inside the member ends the step that was running
};

} // namespace stage
