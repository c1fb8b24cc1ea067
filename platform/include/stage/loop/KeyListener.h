#pragma once

#include <functional>

#include "stage/scene/Counted.h"
#include "stage/scene/Watch.h"

namespace stage {

class Node;

// The device keys the game listens to. The back key and escape share one code.
enum class KeyCode : int { None = 0, Back = 6, Escape = 6, Menu = 15 };

// Key-release handler bound to a node: it hears keys while the node is running, front-most node first. The
// router holds the listener; it goes away with its node.
class KeyListener : public Counted {
public:
    using Handler = std::function<void(KeyCode code)>;

    // What `bind` hands out: safe to keep and to use after the node, and so the listener, is gone.
    class Handle {
    public:
        Handle() = default;
        // The listener while it exists; null once it is gone.
        KeyListener* get() const { return mListener.get(); }
        // The listener still exists, is registered and its node is alive.
        bool isBound() const;
        // Unregisters the listener; nothing once it is gone.
        void unbind() const;

    private:
        friend class KeyListener;
        explicit Handle(KeyListener* listener) : mListener(listener) {}
        Watch<KeyListener> mListener;
    };

    // Creates the listener and registers it with the router for `node`; an empty handle for a null node.
    static Handle bind(Node* node, Handler onReleased);

    Node* node() const { return mNode.get(); }
    // Unregisters the listener.
    void unbind();

private:
    friend class TouchRouter;
    KeyListener(Node* node, Handler handler) : mNode(node), mHandler(std::move(handler)) {}

    Watch<Node> mNode;
    Handler mHandler;
    bool mBound = true;
};

} // namespace stage
