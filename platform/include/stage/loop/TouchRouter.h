#pragma once

#include <string>
#include <vector>

#include "stage/loop/KeyListener.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Control.h"

namespace stage {

class PercentSlider;
class Pager;
class ScrollBox;
class TextInput;

// Why a touch or key press was not delivered.
enum class Refusal {
    None = 0,
    NoWidget,         // null widget, or the widget was destroyed during the touch
    NotRunning,       // not in the running scene's tree
    Transition,       // a scene transition runs
    Stopped,          // the frame loop is stopped (background)
    Hidden,           // the widget is hidden
    HiddenAncestor,   // a node above it is hidden
    Disabled,         // the widget is disabled
    DisabledAncestor, // a widget above it is disabled
    TouchOff,         // the widget's touch is off
    NoListener,       // nothing would hear the touch
    NotPressed,       // a move or release without a touch in progress
    NoKeyListener,    // no running node listens for keys
    Covered,          // a widget in front of it takes the touch at its point
};

const char* refusalName(Refusal refusal);

struct Delivery {
    Refusal refusal = Refusal::None;
    // The phase the widget got for a release (ended, or cancelled when released outside or no longer able to
    // take touches).
    TouchPhase phase = TouchPhase::Began;

    bool delivered() const { return refusal == Refusal::None; }
    explicit operator bool() const { return delivered(); }
};

// Delivers the player's touches and key presses, between frames, on the main thread.
//
// A touch goes to exactly the widget touched: panels around it hear nothing. A widget takes no touch while a
// transition runs, when it or a node above it is hidden, when it or a widget above it is disabled, or when
// its touch is off; opacity does not matter.
//
// Hit test: a touch at a point goes to the front-most widget there that could take it (shown, enabled and
// touch on, with every node above it shown and every widget above it enabled), listener or not; the front
// is what is drawn last, children after their parent, later children after earlier ones. So a full-screen
// touch panel, a loading overlay or a dialog's back panel stops every touch beneath it. A node's rectangle
// is its position (its lower-left corner, in its parent's space) and its content size, both scaled by the
// scales above it; an empty rectangle holds no point. A touch given to a widget lands at the centre of its
// rectangle (its position when empty), and is refused as `Covered` when another widget is in front there.
// A widget that reacts to touches by itself (a list, page or scroll view) is not covered by its own
// children: a drag on it passes through its items. A touch that began on a widget ends on that widget:
// released inside it gives `Ended`, outside `Cancelled`; a widget that can no longer take touches by then
// gets `Cancelled`. The widget is kept alive while its listener runs.
class TouchRouter {
public:
    static TouchRouter& instance();

    // Whether the widget would take a touch now, and why not.
    Refusal check(const Control* widget) const;

    // The front-most widget of the running scene that could take a touch at the point; null when none.
    Control* widgetAt(Vec2 point) const;
    // The widget in front of this one that takes its touches; null when none.
    Control* coverOf(const Control* widget) const;
    // Where a touch given to the widget lands, in the scene's space.
    static Vec2 touchPoint(const Control* widget);

    Delivery press(Control* widget);
    // The finger moves during the touch in progress.
    Delivery move();
    Delivery release(bool inside = true);
    Delivery cancel();
    // Press then release inside.
    Delivery tap(Control* widget);
    // A tap at a point of the scene, on the widget the hit test finds there.
    Delivery tapAt(Vec2 point);
    Control* pressed() const { return mPressed.get(); }

    // The player's gestures on widgets that move: press, move (the change), release.
    Delivery slide(PercentSlider* slider, int percent);
    Delivery swipe(Pager* pager, int direction);
    Delivery scroll(ScrollBox* box, float horizontalPercent, float verticalPercent);
    // Replaces the field's content when it would take a touch.
    Delivery type(TextInput* field, const std::string& text);

    // Key release to every running listener, front-most node first.
    Delivery key(KeyCode code);

    // Drops the touch in progress and every key listener (test set-up).
    void reset();

private:
    friend class KeyListener;
    TouchRouter() = default;
    void addKeyListener(KeyListener* listener);
    void removeKeyListener(KeyListener* listener);
    Delivery deliver(Control* widget, TouchPhase phase);

    Watch<Control> mPressed;
    bool mTouching = false; // a touch began and has not ended, even if its widget is gone since
    std::vector<KeyListener*> mKeyListeners; // each holds one count
};

} // namespace stage
