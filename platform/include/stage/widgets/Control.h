#pragma once

#include <functional>

#include "stage/scene/Node.h"

namespace stage {

enum class TouchPhase { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

enum class Align { Left = 0, Centre = 1, Right = 2 };

// Base of the widgets: touch switch and listener, enabled state, horizontal mirroring. Touches reach a widget
// only through the `TouchRouter`, which decides whether it may take one.
class Control : public Node {
public:
    using TouchListener = std::function<void(Node* sender, TouchPhase phase)>;

    static Control* create();

    void setTouchEnabled(bool enabled) { mTouchEnabled = enabled; }
    bool isTouchEnabled() const { return mTouchEnabled; }
    // Replaces the previous listener; an empty function removes it.
    void setTouchListener(TouchListener listener) { mTouchListener = std::move(listener); }
    bool hasTouchListener() const { return static_cast<bool>(mTouchListener); }

    virtual void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }

    void setFlippedX(bool flipped) { mFlippedX = flipped; }
    bool isFlippedX() const { return mFlippedX; }

    // True for widgets that react to a touch by themselves (slider, text field, lists, pages, scroll views),
    // so a touch means something even without a listener.
    virtual bool reactsToTouch() const { return false; }

protected:
    Control() = default;
    // The widget's own reaction, run before the listener.
    virtual void onTouch(TouchPhase) {}

private:
    friend class TouchRouter;
    // Own reaction, then a copy of the listener.
    void deliverTouch(TouchPhase phase);

    bool mTouchEnabled = false;
    bool mEnabled = true;
    bool mFlippedX = false;
    TouchListener mTouchListener;
};

} // namespace stage
