#pragma once

#include "stage/actions/Action.h"

namespace stage {

// Scale from its value when the action starts to `scale`, linear over `seconds`.
class ScaleTowards : public TimedAction {
public:
    static ScaleTowards* create(float seconds, float scale);

    void start(Node* target) override;

protected:
    ScaleTowards(float seconds, float scale) : TimedAction(seconds), mTo(scale) {}
    void update(float progress) override;

private:
    float mFrom = 1.0f;
    float mTo;
};

} // namespace stage
