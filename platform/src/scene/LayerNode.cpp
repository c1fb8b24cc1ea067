/*
 * Creates layers that take their content size from the view's design resolution at init(); without
 * a view the size is left alone.
 */
#include "stage/scene/LayerNode.h"

#include "stage/loop/Runtime.h"
#include "stage/loop/View.h"

namespace stage {

LayerNode* LayerNode::create() {
    auto* layer = new LayerNode();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerNode::init() {
    if (!Node::init()) {
        return false;
    }
    if (const View* view = Runtime::instance().view()) {
        setContentSize(view->designResolution());
    }
    return true;
}

} // namespace stage
