/*
 * Binds a key handler to a node through a counted listener that the router owns, while the caller
 * gets a handle that may outlive it. Unbinding twice does nothing more.
 */
#include "stage/loop/KeyListener.h"

#include "stage/loop/TouchRouter.h"
#include "stage/scene/Node.h"

namespace stage {

KeyListener::Handle KeyListener::bind(Node* node, Handler onReleased) {
    if (node == nullptr) {
        return Handle();
    }
    auto* listener = new KeyListener(node, std::move(onReleased));
    TouchRouter::instance().addKeyListener(listener); // takes the new object's count
    return Handle(listener);
}

bool KeyListener::Handle::isBound() const {
    const KeyListener* listener = mListener.get();
    return listener != nullptr && listener->mBound && listener->node() != nullptr;
}

void KeyListener::Handle::unbind() const {
    if (KeyListener* listener = mListener.get()) {
        listener->unbind();
    }
}

void KeyListener::unbind() {
    if (mBound) {
        // Cleared first: the removal releases the router's count, which may destroy this object.
        mBound = false;
        TouchRouter::instance().removeKeyListener(this);
    }
}

} // namespace stage
