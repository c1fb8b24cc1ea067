#pragma once

#include <functional>

#include "stage/actions/Action.h"

namespace stage {

// Calls a function once, in the step it is reached. The function may remove or destroy nodes (its own
// included), change scenes and start actions: it is copied before the call.
class Invoke : public Action {
public:
    static Invoke* create(std::function<void()> function);

    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return mDone; }

protected:
    explicit Invoke(std::function<void()> function) : mFunction(std::move(function)) {}

private:
    std::function<void()> mFunction;
    bool mDone = false;
};

} // namespace stage
