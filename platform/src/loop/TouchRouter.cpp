/*
 * Simulates touches, text input and key presses on the running scene. A touch is delivered only if
 * check finds that a real one could reach the widget, and a Delivery tells the phase or the reason
 * for the refusal. There is one touch at a time: press opens it, move continues it, and release or
 * cancel closes it, while tap, slide, swipe and scroll are built from these. Handlers may destroy
 * widgets or change the scene, so the pressed widget is watched, not owned, and is asked for again
 * after a delivery. Key listeners are kept in a separate list that owns one count on each.
 */
#include "stage/loop/TouchRouter.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "stage/loop/Runtime.h"
#include "stage/scene/SceneRoot.h"
#include "stage/widgets/Pager.h"
#include "stage/widgets/PercentSlider.h"
#include "stage/widgets/ScrollBox.h"
#include "stage/widgets/TextInput.h"

namespace stage {

namespace {

Delivery refused(Refusal why) {
    Delivery result;
    result.refusal = why;
    return result;
}

// Child indices from the root down: a later path is drawn later, so it is in front.
std::vector<int> treePath(const Node* node) {
    // The first child of the root's third child gives [2, 0]. Compared element by element, this is
    // greater than [1, 5] and also than its parent's [2], since a child is drawn over its parent.
    std::vector<int> path;
    for (; node->parent() != nullptr; node = node->parent()) {
        path.push_back(node->parent()->indexOfChild(node));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// A rectangle in the scene's space.
struct Area {
    Vec2 origin;
    float scale = 1.0f; // of the node's own space
    Size size;

    bool holds(Vec2 p) const {
        const float w = size.width * scale;
        const float h = size.height * scale;
        // The left and bottom edges belong to the area, the right and top ones do not, so
        // neighbours never both claim a point. At x 10 with width 20 and scale 2 it reaches from
        // 10 up to, but not including, 50. An empty area holds nothing.
        return w > 0.0f && h > 0.0f && p.x >= origin.x && p.x < origin.x + w && p.y >= origin.y &&
               p.y < origin.y + h;
    }
};

// The node's area, given the origin and scale of its parent's space.
Area areaOf(const Node* node, Vec2 parentOrigin, float parentScale) {
    Area area;
    // A position is measured in the parent's space: with the parent at 100 and scale 2, a node at
    // 10 starts at 120. Its own scale affects its size and its children, not its origin.
    area.origin = Vec2{parentOrigin.x + parentScale * node->getPosition().x,
                       parentOrigin.y + parentScale * node->getPosition().y};
    area.scale = parentScale * node->getScale();
    area.size = node->getContentSize();
    return area;
}

Area sceneAreaOf(const Node* node) {
    // Gathered from the node upwards and then walked from the root down, because a node's area
    // needs the origin and scale of its parent first.
    std::vector<const Node*> chain;
    for (const Node* at = node; at != nullptr; at = at->parent()) {
        chain.push_back(at);
    }
    Vec2 origin;
    float scale = 1.0f;
    Area area;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        area = areaOf(*it, origin, scale);
        origin = area.origin;
        scale = area.scale;
    }
    return area;
}

// The node as a widget, or null. Whether a class is one never changes, so the answer is kept per class: a hit
// test asks for every visible node of the scene.
Control* asControl(Node* node) {
    struct Kind {
        const std::type_info* type;
        bool control;
    };
    static std::vector<Kind> kinds;
    const std::type_info* type = &typeid(*node);
    // Equal type pointers mean the same class, which is what makes the static_cast valid. A class
    // met for the first time goes through dynamic_cast once and is then remembered.
    for (const Kind& kind : kinds) {
        if (kind.type == type) {
            return kind.control ? static_cast<Control*>(node) : nullptr;
        }
    }
    Control* control = dynamic_cast<Control*>(node);
    kinds.push_back(Kind{type, control != nullptr});
    return control;
}

// The hit test over one subtree: the last widget in drawing order that could take a touch at the point
// wins. `target`, when given, counts as lying under the point. The tree is walked from the front (children
// last to first, each before its parent), so the walk stops at the first widget that qualifies: the one a
// walk in drawing order would have met last.
class HitTest {
public:
    HitTest(Vec2 point, const Control* target) : mPoint(point), mTarget(target) {}

    Control* run(Node* scene) { return visit(scene, Vec2{}, 1.0f, true); }

private:
    Control* visit(Node* node, Vec2 parentOrigin, float parentScale, bool enabledAbove) {
        // A hidden node takes its whole subtree out of the test.
        if (!node->isVisible()) {
            return nullptr;
        }
        const Area area = areaOf(node, parentOrigin, parentScale);
        Control* control = asControl(node);
        bool enabled = enabledAbove;
        if (control != nullptr) {
            // Being disabled is passed down, so a widget below a disabled one does not qualify.
            // Such widgets do not block the point either: the walk goes on to what lies behind
            // them.
            enabled = enabled && control->isEnabled();
        }
        // The target that takes touches itself hides what lies below it from the test.
        if (control == nullptr || control != mTarget || !control->reactsToTouch()) {
            const auto& children = node->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                // Children are visited even if the point lies outside this node's area, since a
                // parent does not clip them here.
                if (Control* front = visit(*it, area.origin, area.scale, enabled)) {
                    return front;
                }
            }
        }
        // The target skips the area test, so it is found even if it has no size.
        if (control != nullptr && enabled && control->isTouchEnabled() &&
            (control == mTarget || area.holds(mPoint))) {
            return control;
        }
        return nullptr;
    }

    Vec2 mPoint;
    const Control* mTarget;
};

} // namespace

const char* refusalName(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        return "delivered";
    case Refusal::NoWidget:
        return "no widget";
    case Refusal::NotRunning:
        return "not in the running scene";
    case Refusal::Transition:
        return "transition running";
    case Refusal::Stopped:
        return "frame loop stopped";
    case Refusal::Hidden:
        return "hidden";
    case Refusal::HiddenAncestor:
        return "hidden ancestor";
    case Refusal::Disabled:
        return "disabled";
    case Refusal::DisabledAncestor:
        return "disabled ancestor";
    case Refusal::TouchOff:
        return "touch off";
    case Refusal::NoListener:
        return "no listener";
    case Refusal::NotPressed:
        return "no touch in progress";
    case Refusal::NoKeyListener:
        return "no key listener";
    case Refusal::Covered:
        return "covered";
    }
    return "unknown";
}

TouchRouter& TouchRouter::instance() {
    static TouchRouter router;
    return router;
}

// The first obstacle found is the answer, so the order decides what is reported: a widget both
// hidden and disabled counts as hidden. The state of the loop and of the fade comes before that of
// the widget, and the cover test, which walks the scene, comes last.
Refusal TouchRouter::check(const Control* widget) const {
    if (widget == nullptr) {
        return Refusal::NoWidget;
    }
    const Runtime& runtime = Runtime::instance();
    if (runtime.hasEnded() || !runtime.isAnimating()) {
        return Refusal::Stopped;
    }
    if (runtime.isTransitioning()) {
        return Refusal::Transition;
    }
    if (!widget->isRunning()) {
        return Refusal::NotRunning;
    }
    if (!widget->isVisible()) {
        return Refusal::Hidden;
    }
    for (const Node* up = widget->parent(); up != nullptr; up = up->parent()) {
        if (!up->isVisible()) {
            return Refusal::HiddenAncestor;
        }
    }
    if (!widget->isEnabled()) {
        return Refusal::Disabled;
    }
    for (const Node* up = widget->parent(); up != nullptr; up = up->parent()) {
        const auto* control = dynamic_cast<const Control*>(up);
        if (control != nullptr && !control->isEnabled()) {
            return Refusal::DisabledAncestor;
        }
    }
    if (!widget->isTouchEnabled()) {
        return Refusal::TouchOff;
    }
    // A widget without a listener still passes if it handles touches itself.
    if (!widget->hasTouchListener() && !widget->reactsToTouch()) {
        return Refusal::NoListener;
    }
    if (coverOf(widget) != nullptr) {
        return Refusal::Covered;
    }
    return Refusal::None;
}

Vec2 TouchRouter::touchPoint(const Control* widget) {
    const Area area = sceneAreaOf(widget);
    // The middle of the scaled area: an origin at 100 with width 50 and scale 2 gives 150.
    return Vec2{area.origin.x + area.size.width * area.scale / 2.0f,
                area.origin.y + area.size.height * area.scale / 2.0f};
}

Control* TouchRouter::widgetAt(Vec2 point) const {
    SceneRoot* scene = Runtime::instance().activeScene();
    return scene != nullptr ? HitTest(point, nullptr).run(scene) : nullptr;
}

Control* TouchRouter::coverOf(const Control* widget) const {
    SceneRoot* scene = Runtime::instance().activeScene();
    if (widget == nullptr || scene == nullptr) {
        return nullptr;
    }
    // A hit on the widget itself, or no hit at all, means that nothing covers it. A child of the
    // widget can be the cover, unless the widget reacts to touch itself.
    Control* front = HitTest(touchPoint(widget), widget).run(scene);
    return front != widget ? front : nullptr;
}

Delivery TouchRouter::deliver(Control* widget, TouchPhase phase) {
    DispatchScope scope(widget);
    widget->deliverTouch(phase);
    Delivery result;
    result.phase = phase;
    return result;
}

Delivery TouchRouter::press(Control* widget) {
    if (mTouching) {
        // The cancelled widget's handler may destroy the one about to be pressed.
        const Watch<Control> next(widget);
        cancel();
        if (widget != nullptr && next.get() == nullptr) {
            return refused(Refusal::NoWidget);
        }
    }
    const Refusal why = check(widget);
    if (why != Refusal::None) {
        return refused(why);
    }
    // Set before the delivery, so a handler of the first phase already finds the touch open and
    // may cancel it.
    mPressed.reset(widget);
    mTouching = true;
    return deliver(widget, TouchPhase::Began);
}

Delivery TouchRouter::move() {
    if (!mTouching) {
        return refused(Refusal::NotPressed);
    }
    Control* widget = mPressed.get();
    // A refusal here leaves the touch open; it still has to be closed by release or cancel.
    if (widget == nullptr) {
        return refused(Refusal::NoWidget);
    }
    if (!widget->isRunning()) {
        return refused(Refusal::NotRunning);
    }
    return deliver(widget, TouchPhase::Moved);
}

Delivery TouchRouter::release(bool inside) {
    if (!mTouching) {
        return refused(Refusal::NotPressed);
    }
    Control* widget = mPressed.get();
    // The touch is closed before its last phase is delivered, so the handler may press again at
    // once.
    mPressed.reset();
    mTouching = false;
    if (widget == nullptr) {
        return refused(Refusal::NoWidget);
    }
    // A widget taken out of the tree meanwhile can no longer take the touch, so it hears it cancelled.
    const bool ends = inside && check(widget) == Refusal::None;
    return deliver(widget, ends ? TouchPhase::Ended : TouchPhase::Cancelled);
}

Delivery TouchRouter::cancel() {
    return release(false);
}

Delivery TouchRouter::tap(Control* widget) {
    const Delivery began = press(widget);
    if (!began) {
        return began;
    }
    // If the first handler destroyed the widget, this returns the NoWidget refusal, and the touch
    // is closed all the same.
    return release(true);
}

Delivery TouchRouter::tapAt(Vec2 point) {
    Control* widget = widgetAt(point);
    if (widget == nullptr) {
        return refused(Refusal::NoWidget);
    }
    return tap(widget);
}

Delivery TouchRouter::slide(PercentSlider* slider, int percent) {
    const Delivery began = press(slider);
    if (!began) {
        return began;
    }
    // The handlers of the touch may destroy the widget: act only on the one still pressed.
    if (move() && pressed() == slider) {
        DispatchScope scope(slider);
        slider->dragTo(percent);
    }
    // Also reached when the move was refused, so that the touch does not stay open.
    return release(true);
}

Delivery TouchRouter::swipe(Pager* pager, int direction) {
    const Delivery began = press(pager);
    if (!began) {
        return began;
    }
    if (move() && pressed() == pager) {
        pager->swipe(direction);
    }
    return release(true);
}

Delivery TouchRouter::scroll(ScrollBox* box, float horizontalPercent, float verticalPercent) {
    const Delivery began = press(box);
    if (!began) {
        return began;
    }
    if (move() && pressed() == box) {
        box->jumpToHorizontalPercent(horizontalPercent);
        box->jumpToVerticalPercent(verticalPercent);
    }
    return release(true);
}

Delivery TouchRouter::type(TextInput* field, const std::string& text) {
    // Text needs the same conditions as a touch but opens none, so a touch in progress goes on
    // undisturbed.
    const Refusal why = check(field);
    if (why != Refusal::None) {
        return refused(why);
    }
    field->setText(text);
    Delivery result;
    result.phase = TouchPhase::Ended;
    return result;
}

Delivery TouchRouter::key(KeyCode code) {
    const Runtime& runtime = Runtime::instance();
    if (runtime.hasEnded() || !runtime.isAnimating()) {
        return refused(Refusal::Stopped);
    }
    if (runtime.isTransitioning()) {
        return refused(Refusal::Transition);
    }
    // Listeners of destroyed nodes go now.
    std::vector<KeyListener*> alive;
    for (KeyListener* listener : mKeyListeners) {
        if (listener->node() == nullptr) {
            listener->mBound = false;
            listener->release();
        } else {
            alive.push_back(listener);
        }
    }
    mKeyListeners = alive;

    RetainVector<KeyListener> hearing;
    std::vector<std::pair<std::vector<int>, KeyListener*>> ordered;
    for (KeyListener* listener : mKeyListeners) {
        // Listeners on nodes outside the running tree stay bound but do not hear this key.
        if (listener->node()->isRunning()) {
            ordered.emplace_back(treePath(listener->node()), listener);
        }
    }
    if (ordered.empty()) {
        return refused(Refusal::NoKeyListener);
    }
    // The greatest path comes first, so the front node hears the key before those behind it.
    // Listeners on the same node have equal paths, and the stable sort leaves them in the order of
    // binding.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : ordered) {
        // Holds a count on each listener for the whole round, so that a handler may unbind itself
        // or others without destroying an entry still to come.
        hearing.pushBack(entry.second);
    }
    for (KeyListener* listener : hearing) {
        Node* node = listener->node();
        // Asked again for each listener, because an earlier handler may have unbound it, destroyed
        // its node or taken that node out of the tree.
        if (!listener->mBound || node == nullptr || !node->isRunning()) {
            continue;
        }
        DispatchScope scope(node);
        // Copied, so the function being called outlives anything that happens to the listener
        // meanwhile. No handler can use the key up: the loop goes on to the next one.
        const KeyListener::Handler handler = listener->mHandler;
        if (handler) {
            handler(code);
        }
    }
    Delivery result;
    result.phase = TouchPhase::Ended;
    return result;
}

void TouchRouter::reset() {
    mPressed.reset();
    mTouching = false;
    std::vector<KeyListener*> listeners;
    // Swapped out first, so that releasing a listener cannot change the list being walked.
    listeners.swap(mKeyListeners);
    for (KeyListener* listener : listeners) {
        // A handle still kept by a caller then reports itself unbound, and its unbind does
        // nothing.
        listener->mBound = false;
        listener->release();
    }
}

void TouchRouter::addKeyListener(KeyListener* listener) {
    // Takes over the count the listener was created with and must not retain it;
    // removeKeyListener, key or reset gives that count back.
    mKeyListeners.push_back(listener);
}

void TouchRouter::removeKeyListener(KeyListener* listener) {
    auto found = std::find(mKeyListeners.begin(), mKeyListeners.end(), listener);
    // The count is given back only if the listener was still listed, so it cannot be released
    // twice.
    if (found != mKeyListeners.end()) {
        mKeyListeners.erase(found);
        listener->release();
    }
}

} // namespace stage
