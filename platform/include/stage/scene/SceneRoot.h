#pragma once

#include "stage/scene/Node.h"

namespace stage {

class CameraNode;

// The screen container the runtime runs. Its own initialisation adds the default camera as child 0, so the
// first node added by a screen sits at position 1. Subclasses that override `init` call this one first.
class SceneRoot : public Node {
public:
    static SceneRoot* create();
    bool init() override;

    // The default camera; null when a subclass skipped this class's `init`.
    CameraNode* camera() const;

protected:
    SceneRoot() = default;
};

} // namespace stage
