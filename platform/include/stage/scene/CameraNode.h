#pragma once

#include "stage/scene/Node.h"

namespace stage {

// The scene's default camera. It draws nothing here; it only takes position 0 of every scene.
class CameraNode : public Node {
public:
    static CameraNode* create();

protected:
    CameraNode() = default;
};

} // namespace stage
