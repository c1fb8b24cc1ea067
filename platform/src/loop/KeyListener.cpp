#include "stage/loop/KeyListener.h"

#include "stage/loop/TouchRouter.h"
#include "stage/scene/Node.h"

namespace stage {

KeyListener* KeyListener::bind(Node* node, Handler onReleased) {
    if (node == nullptr) {
        return nullptr;
    }
    auto* listener = new KeyListener(node, std::move(onReleased));
    TouchRouter::instance().addKeyListener(listener); // takes the new object's count
    return listener;
}

void KeyListener::unbind() {
    if (mBound) {
        mBound = false;
        TouchRouter::instance().removeKeyListener(this);
    }
}

} // namespace stage
