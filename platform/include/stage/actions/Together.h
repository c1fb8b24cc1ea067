#pragma once

#include <initializer_list>
#include <vector>

#include "stage/actions/Action.h"
#include "stage/scene/RetainVector.h"

namespace stage {

// Runs its members at the same time; done when every member is done.
class Together : public Action {
public:
    static Together* create(std::initializer_list<Action*> members);
    static Together* create(const std::vector<Action*>& members);

    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    float duration() const override;
    // That of the member that ended last (the least, of those ending in the same step).
    double leftover() const override { return mLeftover; }

protected:
    explicit Together(const std::vector<Action*>& members);

private:
    RetainVector<Action> mMembers;
    bool mRunning = false;
    double mLeftover = 0.0;
    unsigned mStarts = 0; // a restart from inside a member ends the step that was running
};

} // namespace stage
