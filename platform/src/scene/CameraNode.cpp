/*
 * Creates autoreleased camera nodes, giving null when init() fails.
 */
#include "stage/scene/CameraNode.h"

namespace stage {

CameraNode* CameraNode::create() {
    auto* node = new CameraNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

} // namespace stage
