/*
 * Plays the game frame by frame for tests and turns text paths into nodes to touch or read.
 * resolve() does the lookup for both sides: input calls check the node's class, hand it to
 * TouchRouter and let result() put a refusal into words, while readers report a wrong path or
 * class as a test failure. Waiting compares text snapshots of the tree and watches the runtime's
 * counters. The state lives in process-wide services that construction and destruction reset, so
 * two drivers alive at once would disturb each other. Launch an application before stepping or
 * reading.
 */
#include "stage/testkit/Driver.h"

#include "stage/scene/NodePath.h"

#include "stage/testkit/LayerReset.h"

#include "stage/layout/LayoutLoader.h"
#include "stage/layout/Timeline.h"
#include "stage/loop/FadeTransition.h"
#include "stage/loop/Runtime.h"
#include "stage/net/HttpClient.h"
#include "stage/scene/CameraNode.h"
#include "stage/scene/LayerNode.h"
#include "stage/scene/Node.h"
#include "stage/scene/Picture.h"
#include "stage/store/PurchaseStore.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/system/AudioPlayer.h"
#include "stage/system/CalendarClock.h"
#include "stage/system/Files.h"
#include "stage/system/Jni.h"
#include "stage/system/Log.h"
#include "stage/system/Settings.h"
#include "stage/system/UrlSink.h"
#include "stage/widgets/ImageBox.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Pager.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/PercentSlider.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/ScrollBox.h"
#include "stage/widgets/TextInput.h"
#include "stage/widgets/TextLabel.h"

#include <cxxabi.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <typeinfo>

namespace stage::testkit {

namespace {

std::string demangle(const char* name) {
    // The demangler allocates its result with malloc, so the text is copied before free(). When it
    // fails, the raw name is used and free() gets null, which is allowed.
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && readable != nullptr ? std::string(readable) : std::string(name);
    std::free(readable);
    return out;
}

std::string makeHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-driver-XXXXXX").string();
    // mkdtemp() writes the final name over the X's, so it needs the string's own writable buffer.
    // A failure gives "", which the constructor reports and the destructor checks before deleting.
    char* made = ::mkdtemp(pattern.data());
    return made != nullptr ? std::string(made) : std::string();
}

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

std::string shortened(const std::string& text, size_t limit = 40) {
    return text.size() <= limit ? text : text.substr(0, limit) + "...";
}

std::string percentText(float value) {
    char buffer[32];
    // %g drops trailing zeros: 50.0 prints as "50%" and 12.5 as "12.5%".
    std::snprintf(buffer, sizeof buffer, "%g%%", static_cast<double>(value));
    return buffer;
}

// The segment that finds `node` from its parent: its name when that name finds it, else "#index".
std::string segmentOf(const Node* node) {
    const Node* parent = node->parent();
    if (parent == nullptr) {
        return node->getName();
    }
    // A name finds the first child that bears it, so it serves only when that child is this node.
    // Of two siblings named "Item", the first gives "Item" and the second, at index 1, gives "#1".
    if (!node->getName().empty() && parent->child(node->getName()) == node) {
        return node->getName();
    }
    return "#" + std::to_string(parent->indexOfChild(node));
}

// Lists what a failed lookup could have named, for example "Close [button], #1 [node] (hidden)".
// Hidden children are included, and unnamed ones appear in the "#n" form that a path accepts.
std::string childList(const Node* node) {
    if (node->childCount() == 0) {
        return "nothing";
    }
    std::string out;
    for (int i = 0; i < node->childCount(); ++i) {
        const Node* child = node->childAt(i);
        if (!out.empty()) {
            out += ", ";
        }
        out += (child->getName().empty() ? "#" + std::to_string(i) : child->getName()) + " [" +
               Driver::kindOf(child) + "]";
        if (!child->isVisible()) {
            out += " (hidden)";
        }
    }
    return out;
}

} // namespace

InputResult::operator ::testing::AssertionResult() const {
    if (delivered) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << why;
}

// mHome is made before the body runs, because resetLayer() points the writable directory at it.
Driver::Driver(const std::string& dataRoot) : mDataRoot(dataRoot), mHome(makeHome()) {
    if (mHome.empty()) {
        ADD_FAILURE() << "cannot make a temporary writable directory";
    }
    resetLayer();
}

Driver::~Driver() {
    // The runtime and the router are reset while the application object still exists, and only
    // then is it destroyed. restart() keeps the same order.
    Runtime::instance().reset();
    TouchRouter::instance().reset();
    mApp.reset();
    resetLayer();
    // Settings and Files let go of the temporary folder before it is removed below.
    Settings::instance().close();
    Files::instance().reset();
    std::error_code error;
    if (!mHome.empty()) {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor; the code is ignored.
        std::filesystem::remove_all(mHome, error);
    }
}

void Driver::resetLayer() {
    stage::testkit::resetLayer(mDataRoot, mHome);
}

void Driver::start(std::unique_ptr<AppHost> app) {
    // Stored before the callbacks run, so app() already gives the application during its own
    // launch.
    mApp = std::move(app);
    mApp->requestContextAttributes();
    mLaunched = mApp->onLaunchFinished();
}

// Does nothing before a launch or after restart(), as does foreground().
void Driver::background() {
    if (mApp) {
        mApp->onEnterBackground();
    }
}

void Driver::foreground() {
    if (mApp) {
        mApp->onEnterForeground();
    }
}

void Driver::restart() {
    Runtime::instance().reset();
    TouchRouter::instance().reset();
    mApp.reset();
    mLaunched = false;
    // mHome is unchanged, so the next launch finds the files the last one wrote. The root resolver
    // and the named roots stay set as well, so they must not hold on to nodes of the old scenes.
    resetLayer();
}

// The clock and the drand48() family take the same number, so a test that repeats the seed gets
// the same date and the same random sequence.
void Driver::seed(int64_t seconds) {
    CalendarClock::instance().set(seconds);
    ::srand48(static_cast<long>(seconds));
}

void Driver::step() {
    Runtime::instance().frame();
}

void Driver::step(float dt) {
    Runtime::instance().frame(dt);
}

void Driver::frames(int count) {
    for (int i = 0; i < count; ++i) {
        step();
    }
}

// Runs whole frames, so the time passed may exceed the request by part of a frame. At 1/60 s,
// run(1.0f) makes 60 frames and run(0.02f) makes 2.
void Driver::run(float seconds) {
    double elapsed = 0.0;
    const float dt = Runtime::instance().frameInterval();
    // The small tolerance stops a sum that rounding left just short of the target from costing an
    // extra frame.
    while (elapsed + 1e-4 < seconds) {
        step(dt);
        elapsed += dt;
    }
}

// Needs 10 quiet frames in a row; a single busy or changed frame starts the count again. The tree
// text holds no positions, so a node that merely moves is noticed through the action, timeline and
// task counts, not through the snapshot.
bool Driver::settle(float maxSeconds) {
    Runtime& runtime = Runtime::instance();
    const float dt = runtime.frameInterval();
    double elapsed = 0.0;
    int still = 0;
    // Taken before the first frame, so that a change made by that frame is seen.
    std::string last = snapshot();
    double waited = 0.0;
    while (elapsed < maxSeconds) {
        if (runtime.hasEnded() || !runtime.isAnimating()) {
            return true; // frames do nothing: nothing can move
        }
        // A frame uses up either game time or network time, never both. With a request in flight,
        // elapsed stands still and only waited can end the loop.
        if (!stepWaitingForReplies(dt, &waited)) {
            elapsed += dt;
        } else if (waited >= kNetworkWaitSeconds) {
            return false;
        }
        std::string now = snapshot();
        const bool busy = transitionRunning() || runtime.pendingTasks() > 0 || Timeline::playingCount() > 0 ||
                          Runtime::instance().scheduler().timedActionCount() > 0 ||
                          HttpClient::instance().inFlight() > 0;
        // Both conditions are needed: a running action may leave the text unchanged, and the text
        // may change with nothing counted as running.
        still = (!busy && now == last) ? still + 1 : 0;
        if (still >= 10) {
            return true;
        }
        last = std::move(now);
    }
    return false;
}

void Driver::waitFor(const std::function<bool()>& ready, float maxSeconds, const char* what) {
    const float dt = Runtime::instance().frameInterval();
    double elapsed = 0.0;
    double waited = 0.0;
    // The condition is tested before any frame, so a screen that is already up costs no step. It
    // is also tested once more after the last frame, before the bounds are looked at.
    while (!ready()) {
        if (elapsed >= maxSeconds || waited >= kNetworkWaitSeconds) {
            // The failure carries the current screen layer and the whole visible tree, so a log
            // alone shows where the game got stuck.
            ADD_FAILURE() << "waited " << maxSeconds << " s for the screen " << demangle(what)
                          << "; the screen layer is " << kindOf(screenLayer())
                          << (transitionRunning() ? " (a transition runs)" : "") << "\n"
                          << tree();
            return;
        }
        if (!stepWaitingForReplies(dt, &waited)) {
            elapsed += dt;
        }
    }
}

bool Driver::stepWaitingForReplies(float dt, double* realSeconds) {
    // Decided before the frame: a request that starts during this step still leaves the step
    // counted as game time, and real time counts from the next one.
    if (HttpClient::instance().inFlight() == 0) {
        step(dt);
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    // Without the pause, frames would race through game time while a reply is still on its way.
    // The 2 ms and the frame's own duration both go into realSeconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    step(dt);
    *realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return true;
}

// Index 1 is the second child of the active scene; waiting, default paths and the value sheet all
// depend on the screen layer being there.
Node* Driver::screenLayer() const {
    SceneRoot* scene = Runtime::instance().activeScene();
    return scene != nullptr ? scene->childAt(1) : nullptr;
}

bool Driver::transitionRunning() const {
    // A scene that is still pending counts too, so readyScreen() does not accept the outgoing
    // screen in the frames before the change.
    return Runtime::instance().isTransitioning() || Runtime::instance().pendingScene() != nullptr;
}

void Driver::setRootResolver(std::function<Node*()> resolver) {
    // An empty function brings back the default root, since root() tests for one.
    mRootResolver = std::move(resolver);
}

void Driver::setNamedRoot(const std::string& name, std::function<Node*()> resolver) {
    mNamedRoots[name] = std::move(resolver);
}

Node* Driver::root() const {
    if (mRootResolver) {
        // The resolver's answer is final: when it gives null, there is no fall-back to the screen
        // layer, and resolve() reports the resolver.
        return mRootResolver();
    }
    Node* layer = screenLayer();
    auto* screen = dynamic_cast<LayerNode*>(layer);
    Node* layout = screen != nullptr ? screen->layoutRoot() : nullptr;
    return layout != nullptr ? layout : layer;
}

Node* Driver::valueSheet() const {
    auto* screen = dynamic_cast<LayerNode*>(screenLayer());
    return screen != nullptr ? screen->valueSheet() : nullptr;
}

// Picks the starting node from the first character, then walks the rest. Either node is set and
// error is "", or node is null and error says why; callers test node alone. walked keeps the part
// already used, for the message.
Driver::Lookup Driver::resolve(const std::string& path) const {
    Node* current = nullptr;
    std::string rest = path;
    std::string walked;
    if (!path.empty() && path.front() == '/') {
        current = Runtime::instance().activeScene();
        rest = path.substr(1);
        walked = "/";
        if (current == nullptr) {
            return {nullptr, "no scene runs"};
        }
    } else if (!path.empty() && path.front() == '@') {
        const size_t slash = path.find('/');
        // For "@values/Row/Name" the slash is at 7, so the name is the 6 characters "values" and
        // the rest is "Row/Name". Without a slash the rest is empty.
        const std::string name = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        walked = "@" + name;
        auto it = mNamedRoots.find(name);
        // Registered roots are looked up first, which is how setNamedRoot("values", ...) replaces
        // the built-in sheet.
        if (it != mNamedRoots.end()) {
            current = it->second();
        } else if (name == "values") {
            current = valueSheet();
            if (current == nullptr) {
                return {nullptr, "the running screen has no value sheet (give one with setNamedRoot)"};
            }
        } else {
            return {nullptr, "no root named " + inQuotes(walked) + " (give one with setNamedRoot)"};
        }
        if (current == nullptr) {
            return {nullptr, inQuotes(walked) + " gives no node now"};
        }
    } else {
        current = root();
        if (current == nullptr) {
            return {nullptr, mRootResolver ? "the root resolver gives no node"
                                           : "no screen runs (no active scene, or it has no child 1)"};
        }
    }

    const NodePath::Step step = NodePath::walk(current, rest);
    if (step.node == nullptr) {
        std::string at = walked;
        if (!step.walked.empty()) {
            // Joins the start and the segments found without doubling the slash: "/" and "Panel"
            // give "/Panel", "@values" and "Row" give "@values/Row", and the default root gives
            // plain "Panel".
            at += (at.empty() || at == "/" ? "" : "/") + step.walked;
        }
        const std::string where = at.empty() ? "the root" : inQuotes(at);
        return {nullptr, "no " + inQuotes(step.segment) + " under " + where + " (" + kindOf(step.last) +
                             "), which holds: " + childList(step.last)};
    }
    current = step.node;
    return {current, ""};
}

Node* Driver::find(const std::string& path) const {
    return resolve(path).node;
}

Node* Driver::node(const std::string& path) const {
    Lookup found = resolve(path);
    if (found.node == nullptr) {
        // This failure is what sets node() apart from find(). Readers built on node() therefore
        // return a fallback without reporting a missing path a second time.
        ADD_FAILURE() << inQuotes(path) << ": " << found.error;
    }
    return found.node;
}

std::string Driver::whyMissing(const std::string& path) const {
    return resolve(path).error;
}

// Narrows resolve() to controls. tap() and press() rely on this check when they static_cast the
// node afterwards.
Driver::Lookup Driver::widget(const std::string& path) const {
    Lookup found = resolve(path);
    if (found.node != nullptr && dynamic_cast<Control*>(found.node) == nullptr) {
        return {nullptr, "it is a " + kindOf(found.node) + ", not a widget"};
    }
    return found;
}

// Builds a path that resolve() can take back: relative when the node lies under root(), else with
// a leading "/" from the scene. A node under neither gets "?/...", which marks it as outside the
// running scene. The root itself gives "".
std::string Driver::pathOf(const Node* node) const {
    if (node == nullptr) {
        return "";
    }
    const Node* base = root();
    const Node* scene = Runtime::instance().activeScene();
    std::vector<std::string> segments;
    for (const Node* at = node; at != nullptr; at = at->parent()) {
        // Tested before the scene, so the short relative form wins when the root is the scene
        // itself.
        if (at == base) {
            std::string out;
            for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
                out += (out.empty() ? "" : "/") + *it;
            }
            return out;
        }
        if (at == scene) {
            std::string out = "/";
            for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
                out += (out == "/" ? "" : "/") + *it;
            }
            return out;
        }
        // Segments are gathered from the node upwards, hence the reverse iteration when they are
        // joined.
        segments.push_back(segmentOf(at));
    }
    std::string out = "?";
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        out += "/" + *it;
    }
    return out;
}

// For input that never reached the router. The other fields keep their defaults, so refusal reads
// NoWidget whatever the reason; the text in why tells more.
InputResult Driver::failed(const std::string& what, const std::string& path, const std::string& why) const {
    InputResult out;
    out.why = what + " " + inQuotes(path) + ": " + why;
    return out;
}

// Copies the router's answer and, on a refusal, adds the node responsible. A hidden panel above a
// button reads like: tap "Menu/Start": not delivered: (refusal) "Menu".
InputResult Driver::result(const std::string& what, const std::string& path, const Delivery& delivery) const {
    InputResult out;
    out.delivered = delivery.delivered();
    out.refusal = delivery.refusal;
    out.phase = delivery.phase;
    if (out.delivered) {
        return out;
    }
    std::string why = refusalName(delivery.refusal);
    // Uses find(), not node(), so that wording a refusal does not itself fail the test.
    Node* target = find(path);
    if (target != nullptr &&
        (delivery.refusal == Refusal::HiddenAncestor || delivery.refusal == Refusal::DisabledAncestor)) {
        // Starts at the parent and stops at the nearest ancestor that fits. Only controls can be
        // disabled, so plain nodes are passed over in that case.
        for (Node* above = target->parent(); above != nullptr; above = above->parent()) {
            auto* control = dynamic_cast<Control*>(above);
            const bool culprit = delivery.refusal == Refusal::HiddenAncestor
                                     ? !above->isVisible()
                                     : (control != nullptr && !control->isEnabled());
            if (culprit) {
                why += " " + inQuotes(pathOf(above));
                break;
            }
        }
    }
    if (delivery.refusal == Refusal::Covered) {
        if (Control* cover = TouchRouter::instance().coverOf(dynamic_cast<Control*>(target))) {
            why += " by " + inQuotes(pathOf(cover));
        }
    }
    out.why = what + " " + inQuotes(path) + ": not delivered: " + why;
    return out;
}

InputResult Driver::tap(const std::string& path) {
    Lookup found = widget(path);
    if (found.node == nullptr) {
        return failed("tap", path, found.error);
    }
    return result("tap", path, TouchRouter::instance().tap(static_cast<Control*>(found.node)));
}

InputResult Driver::press(const std::string& path) {
    Lookup found = widget(path);
    if (found.node == nullptr) {
        return failed("press", path, found.error);
    }
    return result("press", path, TouchRouter::instance().press(static_cast<Control*>(found.node)));
}

InputResult Driver::moveTo(const std::string& path) {
    Lookup found = widget(path);
    if (found.node == nullptr) {
        return failed("move on", path, found.error);
    }
    Control* pressed = TouchRouter::instance().pressed();
    // A touch on another widget is refused here, before the router is called, and so stays in
    // progress. With no touch at all the call goes on and the router's answer is reported.
    // release() and cancel() do the same.
    if (pressed != nullptr && pressed != found.node) {
        return failed("move on", path, "the touch in progress is on " + inQuotes(pathOf(pressed)));
    }
    return result("move on", path, TouchRouter::instance().move());
}

InputResult Driver::release(const std::string& path, bool inside) {
    Lookup found = widget(path);
    if (found.node == nullptr) {
        return failed("release", path, found.error);
    }
    // Checked before release(), because the message needs the widget that is still pressed.
    Control* pressed = TouchRouter::instance().pressed();
    if (pressed != nullptr && pressed != found.node) {
        return failed("release", path, "the touch in progress is on " + inQuotes(pathOf(pressed)));
    }
    return result("release", path, TouchRouter::instance().release(inside));
}

InputResult Driver::cancel(const std::string& path) {
    Lookup found = widget(path);
    if (found.node == nullptr) {
        return failed("cancel", path, found.error);
    }
    Control* pressed = TouchRouter::instance().pressed();
    if (pressed != nullptr && pressed != found.node) {
        return failed("cancel", path, "the touch in progress is on " + inQuotes(pathOf(pressed)));
    }
    return result("cancel", path, TouchRouter::instance().cancel());
}

InputResult Driver::type(const std::string& path, const std::string& text) {
    Lookup found = resolve(path);
    // The cast gives null for a missing node as well as for a wrong class; found.node tells the
    // two apart in the message. slide(), swipe() and scroll() follow the same pattern.
    auto* field = dynamic_cast<TextInput*>(found.node);
    if (field == nullptr) {
        return failed("type into", path,
                      found.node ? "it is a " + kindOf(found.node) + ", not a text field" : found.error);
    }
    return result("type into", path, TouchRouter::instance().type(field, text));
}

InputResult Driver::slide(const std::string& path, int percent) {
    Lookup found = resolve(path);
    auto* slider = dynamic_cast<PercentSlider*>(found.node);
    if (slider == nullptr) {
        return failed("slide", path,
                      found.node ? "it is a " + kindOf(found.node) + ", not a slider" : found.error);
    }
    // The router gets the percent as given; PercentSlider::setPercent() is what limits a value to
    // 0 to 100.
    return result("slide", path, TouchRouter::instance().slide(slider, percent));
}

InputResult Driver::swipe(const std::string& path, int direction) {
    Lookup found = resolve(path);
    auto* pager = dynamic_cast<Pager*>(found.node);
    if (pager == nullptr) {
        return failed("swipe", path,
                      found.node ? "it is a " + kindOf(found.node) + ", not a page view" : found.error);
    }
    return result("swipe", path, TouchRouter::instance().swipe(pager, direction));
}

InputResult Driver::scroll(const std::string& path, float horizontalPercent, float verticalPercent) {
    Lookup found = resolve(path);
    auto* box = dynamic_cast<ScrollBox*>(found.node);
    if (box == nullptr) {
        return failed("scroll", path,
                      found.node ? "it is a " + kindOf(found.node) + ", not a scroll view" : found.error);
    }
    return result("scroll", path, TouchRouter::instance().scroll(box, horizontalPercent, verticalPercent));
}

InputResult Driver::key(KeyCode code) {
    // There is no path here, so the key code's number takes its place in the message.
    return result("key", std::to_string(static_cast<int>(code)), TouchRouter::instance().key(code));
}

std::string Driver::text(const std::string& path) const {
    Node* found = node(path);
    // Casting null gives null, so a missing path falls through all three tests to the empty string
    // at the end. "" can also be the real content.
    if (auto* label = dynamic_cast<TextLabel*>(found)) {
        return label->getText();
    }
    if (auto* button = dynamic_cast<PushButton*>(found)) {
        return button->getTitle();
    }
    if (auto* field = dynamic_cast<TextInput*>(found)) {
        return field->getText();
    }
    if (found != nullptr) {
        ADD_FAILURE() << inQuotes(path) << " is a " << kindOf(found) << ", which has no text";
    }
    return "";
}

// Walks the whole active scene, not just root(), so text in layers beside the screen is found too.
// Parents come before their children. Opacity plays no part: a visible node at opacity 0 is still
// listed.
std::vector<ShownText> Driver::visibleTexts() const {
    std::vector<ShownText> out;
    std::function<void(const Node*)> walk = [&](const Node* node) {
        if (!node->isVisible()) {
            // Leaving here skips the whole subtree, which is why a listed node has no hidden
            // ancestor.
            return;
        }
        if (auto* label = dynamic_cast<const TextLabel*>(node)) {
            out.push_back({pathOf(node), "text", label->getText(), label->getTextColor()});
        } else if (auto* button = dynamic_cast<const PushButton*>(node)) {
            const Rgb c = button->getTitleColor();
            // A title colour has no alpha, so it is reported as fully opaque.
            out.push_back({pathOf(node), "button", button->getTitle(), Rgba{c.r, c.g, c.b, 255}});
        } else if (auto* field = dynamic_cast<const TextInput*>(node)) {
            out.push_back({pathOf(node), "input", field->getText(), field->getTextColor()});
        }
        for (const Node* child : node->children()) {
            walk(child);
        }
    };
    if (const Node* scene = Runtime::instance().activeScene()) {
        walk(scene);
    }
    return out;
}

std::vector<std::string> Driver::visibleStrings() const {
    std::vector<std::string> out;
    for (const ShownText& shown : visibleTexts()) {
        // Empty texts appear in visibleTexts() but are dropped here, so the two lists can differ
        // in length and their indexes need not match.
        if (!shown.text.empty()) {
            out.push_back(shown.text);
        }
    }
    return out;
}

bool Driver::isShown(const std::string& path) const {
    Node* found = node(path);
    if (found == nullptr) {
        return false;
    }
    // Starts at the node itself and goes up past the screen to the topmost parent.
    for (const Node* at = found; at != nullptr; at = at->parent()) {
        if (!at->isVisible()) {
            return false;
        }
    }
    return true;
}

float Driver::percent(const std::string& path) const {
    Node* found = node(path);
    if (auto* slider = dynamic_cast<PercentSlider*>(found)) {
        return static_cast<float>(slider->getPercent());
    }
    if (auto* bar = dynamic_cast<ProgressBar*>(found)) {
        return bar->getPercent();
    }
    if (found != nullptr) {
        ADD_FAILURE() << inQuotes(path) << " is a " << kindOf(found) << ", which has no percent";
    }
    // Lies outside the 0 to 100 that both widgets store, so it cannot be mistaken for a reading.
    return -1.0f;
}

int Driver::page(const std::string& path) const {
    Node* found = node(path);
    if (auto* pager = dynamic_cast<Pager*>(found)) {
        return pager->currentPage();
    }
    if (found != nullptr) {
        ADD_FAILURE() << inQuotes(path) << " is a " << kindOf(found) << ", not a page view";
    }
    // A pager without pages also gives -1, but without a test failure.
    return -1;
}

int Driver::opacity(const std::string& path) const {
    Node* found = node(path);
    return found != nullptr ? found->getOpacity() : -1;
}

// Tells the control's own flag only. A control under a disabled ancestor can be enabled here and
// still have its touch refused with DisabledAncestor.
bool Driver::enabled(const std::string& path) const {
    Node* found = node(path);
    if (auto* control = dynamic_cast<Control*>(found)) {
        return control->isEnabled();
    }
    if (found != nullptr) {
        ADD_FAILURE() << inQuotes(path) << " is a " << kindOf(found) << ", not a widget";
    }
    return false;
}

// Writes one line per node, such as "Start [button] "Play" touch", indented by two spaces a level.
// settle() compares this text through snapshot(), so any state added here also counts as movement
// there, and a value that changes on every frame would keep it from settling.
std::string Driver::tree(bool includeHidden) const {
    std::ostringstream out;
    const Runtime& runtime = Runtime::instance();
    const Node* scene = runtime.activeScene();
    if (scene == nullptr) {
        return "(no scene)\n";
    }
    if (runtime.isTransitioning()) {
        out << "(a transition runs)\n";
    }
    std::function<void(const Node*, int)> walk = [&](const Node* node, int depth) {
        if (!includeHidden && !node->isVisible()) {
            // Ends the branch, so a visible child of a hidden node is left out too.
            return;
        }
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << (depth == 0 ? "/" : segmentOf(node))
            << " [" << kindOf(node) << "]";
        if (auto* label = dynamic_cast<const TextLabel*>(node)) {
            out << " " << inQuotes(label->getText());
        } else if (auto* button = dynamic_cast<const PushButton*>(node)) {
            out << " " << inQuotes(button->getTitle());
        } else if (auto* field = dynamic_cast<const TextInput*>(node)) {
            out << " " << inQuotes(field->getText());
            if (!field->getPlaceholder().empty()) {
                out << " placeholder " << inQuotes(field->getPlaceholder());
            }
        } else if (auto* slider = dynamic_cast<const PercentSlider*>(node)) {
            out << " " << slider->getPercent();
        } else if (auto* bar = dynamic_cast<const ProgressBar*>(node)) {
            out << " " << percentText(bar->getPercent());
        } else if (auto* pager = dynamic_cast<const Pager*>(node)) {
            out << " page " << pager->currentPage() << " of " << pager->pageCount();
        } else if (auto* box = dynamic_cast<const ScrollBox*>(node)) {
            out << " at " << percentText(box->horizontalPercent()) << ", "
                << percentText(box->verticalPercent());
        }
        if (!node->isVisible()) {
            out << " hidden";
        }
        if (auto* control = dynamic_cast<const Control*>(node)) {
            if (!control->isEnabled()) {
                out << " disabled";
            }
            if (control->isTouchEnabled()) {
                out << " touch";
            }
        }
        // Only departures from the usual state are printed, which keeps the lines short.
        if (node->getOpacity() != 255) {
            out << " opacity " << node->getOpacity();
        }
        if (node->hasUserData()) {
            out << " data " << inQuotes(shortened(node->getUserData()));
        }
        out << "\n";
        for (const Node* child : node->children()) {
            walk(child, depth + 1);
        }
    };
    walk(scene, 0);
    return out.str();
}

std::string Driver::snapshot() const {
    // Hidden nodes are left out, so changes inside them do not delay settle().
    return tree(false);
}

// Like the accessors below, hands out the shared instance that game code uses, so a test sees the
// effects of the game's own calls.
AudioPlayer& Driver::audio() const {
    return AudioPlayer::instance();
}

UrlSink& Driver::urls() const {
    return UrlSink::instance();
}

Log& Driver::log() const {
    return Log::instance();
}

ADGConnectionForAndroid& Driver::ads() const {
    return ADGConnectionForAndroid::instance();
}

Settings& Driver::settings() const {
    return Settings::instance();
}

HttpClient& Driver::http() const {
    return HttpClient::instance();
}

PurchaseStore& Driver::store() const {
    return PurchaseStore::instance();
}

Runtime& Driver::runtime() const {
    return Runtime::instance();
}

// Names the first class that matches, so broad ones such as Control must stay below the specific
// ones; a new widget class goes above Control.
std::string Driver::kindOf(const Node* node) {
    if (node == nullptr) {
        return "nothing";
    }
    const char* kind = "node";
    if (dynamic_cast<const PushButton*>(node)) {
        kind = "button";
    } else if (dynamic_cast<const TextLabel*>(node)) {
        kind = "text";
    } else if (dynamic_cast<const TextInput*>(node)) {
        kind = "input";
    } else if (dynamic_cast<const ImageBox*>(node)) {
        kind = "image";
    } else if (dynamic_cast<const PercentSlider*>(node)) {
        kind = "slider";
    } else if (dynamic_cast<const ProgressBar*>(node)) {
        kind = "bar";
    } else if (dynamic_cast<const ListBox*>(node)) {
        kind = "list";
    } else if (dynamic_cast<const Pager*>(node)) {
        kind = "pager";
    } else if (dynamic_cast<const ScrollBox*>(node)) {
        kind = "scroll";
    } else if (dynamic_cast<const Panel*>(node)) {
        kind = "panel";
    } else if (dynamic_cast<const Control*>(node)) {
        kind = "widget";
    } else if (dynamic_cast<const Picture*>(node)) {
        kind = "picture";
    } else if (dynamic_cast<const CameraNode*>(node)) {
        kind = "camera";
    } else if (dynamic_cast<const SceneRoot*>(node)) {
        kind = "scene";
    } else if (dynamic_cast<const LayerNode*>(node)) {
        kind = "layer";
    } else if (dynamic_cast<const FadeTransition*>(node)) {
        kind = "fade";
    }
    // typeid on the dereferenced pointer gives the object's real class, not Node.
    const std::string type = demangle(typeid(*node).name());
    // Searching backwards from position 0 tests the prefix alone. Classes in stage:: give just the
    // kind; others add their name, as in "button game::StartButton".
    if (type.rfind("stage::", 0) == 0) {
        return kind;
    }
    return std::string(kind) + " " + type;
}

} // namespace stage::testkit
