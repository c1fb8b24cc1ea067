#include "stage/scene/SceneRoot.h"

#include "stage/loop/Runtime.h"
#include "stage/loop/View.h"
#include "stage/scene/CameraNode.h"

namespace stage {

SceneRoot* SceneRoot::create() {
    auto* scene = new SceneRoot();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool SceneRoot::init() {
    if (!Node::init()) {
        return false;
    }
    if (const View* view = Runtime::instance().view()) {
        setContentSize(view->designResolution());
    }
    CameraNode* camera = CameraNode::create();
    if (camera == nullptr) {
        return false;
    }
    attach(camera);
    return true;
}

CameraNode* SceneRoot::camera() const {
    return dynamic_cast<CameraNode*>(childAt(0));
}

} // namespace stage
