#pragma once

#include <string>

#include "stage/scene/Node.h"

namespace stage {

class SceneRoot;

// The fade between two scenes through a colour (black by default). The runtime owns it while it runs.
// Rules of this layer: the incoming scene runs from the start of the fade; the outgoing one keeps running
// until its end, then exits, is cleaned up and released; then the incoming one gets its entry hook.
class FadeTransition : public Node {
public:
    static FadeTransition* create(float seconds, SceneRoot* from, SceneRoot* to, Rgb color = Rgb{0, 0, 0});
    ~FadeTransition() override;

    float seconds() const { return mSeconds; }
    double elapsed() const { return mElapsed; }
    // 0..1.
    float progress() const;
    bool isFinished() const;
    SceneRoot* from() const { return mFrom; }
    SceneRoot* to() const { return mTo; }
    void advance(float dt);

private:
    FadeTransition() = default;

    float mSeconds = 0.0f;
    double mElapsed = 0.0;
    SceneRoot* mFrom = nullptr; // each holds one count
    SceneRoot* mTo = nullptr;
};

} // namespace stage
