#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/loop/AppHost.h"
#include "stage/loop/KeyListener.h"
#include "stage/loop/TouchRouter.h"
#include "stage/scene/Geometry.h"
#include "stage/scene/SceneRoot.h"
#include "stage/widgets/Control.h"

namespace stage {
class ADGConnectionForAndroid;
class AudioPlayer;
class HttpClient;
class Log;
class Node;
class PurchaseStore;
class Runtime;
class Settings;
class UrlSink;
} // namespace stage

namespace stage::testkit {

// What became of a touch or other input: delivered, or why not (a refusal of the router, or a path that
// leads nowhere). Usable directly in EXPECT_TRUE / ASSERT_TRUE, which then print the reason.
struct InputResult {
    bool delivered = false;
    Refusal refusal = Refusal::NoWidget;
    TouchPhase phase = TouchPhase::Began; // for a release: Ended or Cancelled
    std::string why;                      // "" when delivered

    explicit operator bool() const { return delivered; }
    operator ::testing::AssertionResult() const;
};

// A text the player can see: a text, a button title or a text field's content whose node and ancestors are
// all visible.
struct ShownText {
    std::string path;
    std::string kind; // "text", "button" or "input"
    std::string text;
    Rgba color;
};

// Drives the layer headless, the way a player would: launch, step frames, touch "Panel/Panel/Button1", read
// what is visible.
//
// Paths: names joined by "/", looked up child by child (first child of that name); "#n" is the n-th child.
// A path starts at the root resolver's node: by default the running screen's layout root (see
// LayerNode::layoutRoot), or the screen layer itself (child 1 of the active scene) when it names none. A
// leading "/" starts at the scene container; "@NAME/..." starts at a named root (see setNamedRoot), "@values"
// by default at the running screen's value sheet.
// A failed lookup says which segment was missing and what that level holds.
//
// Construction resets every service of the layer, points the data root at the given folder and the writable
// directory at a fresh temporary folder, removed by the destructor.
class Driver {
public:
    Driver() : Driver(defaultDataRoot()) {}
    explicit Driver(const std::string& dataRoot);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    const std::string& home() const { return mHome; }
    const std::string& dataRoot() const { return mDataRoot; }

    // Application start-up, as the device does it: context attributes, then launch. Returns the delegate
    // (owned by the driver); launched() tells what the launch callback returned.
    template <typename Delegate, typename... Args>
    Delegate& launch(Args&&... args) {
        mApp.reset(); // one application object at a time
        auto delegate = std::make_unique<Delegate>(std::forward<Args>(args)...);
        Delegate& ref = *delegate;
        start(std::move(delegate));
        return ref;
    }
    bool launched() const { return mLaunched; }
    AppHost* app() const { return mApp.get(); }
    void background();
    void foreground();
    // A new process on the same device: the application, scenes and in-memory state go; the writable
    // directory (settings, saves) stays. Launch again afterwards.
    void restart();

    // Fixes the calendar clock and re-seeds the C library's generator.
    void seed(int64_t seconds);

    // Frames. step() uses the runtime's frame interval.
    void step();
    void step(float dt);
    void frames(int count);
    // Steps until `seconds` of game time have passed.
    void run(float seconds);
    // Steps until nothing moves any more: no timed action or timeline plays, no transition runs, the main
    // queue is empty, no HTTP request is in flight and the visible tree has not changed for 10 frames; at
    // most `maxSeconds` of game time. While requests are in flight the frames follow real time, bounded by
    // kNetworkWaitSeconds of it. False when it had to stop at a bound.
    bool settle(float maxSeconds = 30.0f);
    // Steps until the active scene's screen layer (child 1) is of class T and its entry hook has run.
    // Null (and a test failure naming what runs) when that does not happen within `maxSeconds` of game time;
    // time spent waiting for HTTP replies counts against kNetworkWaitSeconds of real time instead.
    template <typename T>
    T* waitForScreen(float maxSeconds = 10.0f) {
        T* found = nullptr;
        waitFor([&found, this] { return (found = readyScreen<T>()) != nullptr; }, maxSeconds,
                typeid(T).name());
        return found;
    }

    // Where paths start, in place of the default.
    void setRootResolver(std::function<Node*()> resolver);
    // "@name/..." starts at what the function gives ("values" replaces the default value sheet).
    void setNamedRoot(const std::string& name, std::function<Node*()> resolver);
    Node* root() const;

    // The node at the path, or null.
    Node* find(const std::string& path) const;
    // The node at the path, or null with a test failure saying why.
    Node* node(const std::string& path) const;
    template <typename T>
    T* get(const std::string& path) const {
        Node* found = node(path);
        T* typed = dynamic_cast<T*>(found);
        if (found != nullptr && typed == nullptr) {
            ADD_FAILURE() << "\"" << path << "\" is a " << kindOf(found) << ", not a " << typeid(T).name();
        }
        return typed;
    }
    bool exists(const std::string& path) const { return find(path) != nullptr; }
    // Why the path leads nowhere ("" when it leads somewhere).
    std::string whyMissing(const std::string& path) const;

    // Touch: began then ended. Every touch goes through the router's hit test, so a widget covered by
    // another (a touch panel, an overlay) is refused as `Covered`, naming what covers it.
    InputResult tap(const std::string& path);
    InputResult press(const std::string& path);
    // These act on the touch in progress, which must be on the path's widget. Released inside gives ended,
    // outside cancelled.
    InputResult moveTo(const std::string& path);
    InputResult release(const std::string& path, bool inside = true);
    InputResult cancel(const std::string& path);
    // Sets a text field's content, when it would take a touch.
    InputResult type(const std::string& path, const std::string& text);
    // The player's drag of a slider to a percent.
    InputResult slide(const std::string& path, int percent);
    // +1 next page, -1 previous.
    InputResult swipe(const std::string& path, int direction);
    // The player's drag of a scroll view to the percents.
    InputResult scroll(const std::string& path, float horizontalPercent, float verticalPercent);
    InputResult key(KeyCode code);

    // Text of a text, title of a button, content of a text field.
    std::string text(const std::string& path) const;
    std::vector<ShownText> visibleTexts() const;
    // Just the strings of visibleTexts().
    std::vector<std::string> visibleStrings() const;
    // The node and every node above it are visible.
    bool isShown(const std::string& path) const;
    // A slider's or loading bar's percent.
    float percent(const std::string& path) const;
    int page(const std::string& path) const;
    int opacity(const std::string& path) const;
    bool enabled(const std::string& path) const;
    // The scene tree, indented, with kinds, texts and states, for failure messages.
    std::string tree(bool includeHidden = false) const;

    AudioPlayer& audio() const;
    UrlSink& urls() const;
    Log& log() const;
    ADGConnectionForAndroid& ads() const;
    Settings& settings() const;
    Runtime& runtime() const;
    HttpClient& http() const;
    PurchaseStore& store() const;

    // Real time that settle() and waitForScreen() wait at most for HTTP replies; above the client's own
    // 30 s time-out, so every request in flight is answered within it.
    static constexpr double kNetworkWaitSeconds = 40.0;

    // "button", "text", ... or "node", with the class name when it is a subclass.
    static std::string kindOf(const Node* node);

private:
    static std::string defaultDataRoot() {
#ifdef QEL_SOURCE_DIR
        return QEL_SOURCE_DIR;
#else
        return ".";
#endif
    }

    struct Lookup {
        Node* node = nullptr;
        std::string error;
    };
    Lookup resolve(const std::string& path) const;
    Lookup widget(const std::string& path) const;
    InputResult result(const std::string& what, const std::string& path, const Delivery& delivery) const;
    InputResult failed(const std::string& what, const std::string& path, const std::string& why) const;
    std::string pathOf(const Node* node) const;
    std::string snapshot() const;

    void resetLayer();
    void start(std::unique_ptr<AppHost> app);
    void waitFor(const std::function<bool()>& ready, float maxSeconds, const char* what);
    Node* screenLayer() const;
    Node* valueSheet() const;
    template <typename T>
    T* readyScreen() const {
        Node* layer = screenLayer();
        T* screen = dynamic_cast<T*>(layer);
        return screen != nullptr && screen->hasEntryFinished() && !transitionRunning() ? screen : nullptr;
    }
    bool transitionRunning() const;
    // One frame of dt; while HTTP requests are in flight it first sleeps briefly in real time. Returns false
    // when the game time of the frame counts towards a bound (nothing was in flight).
    bool stepWaitingForReplies(float dt, double* realSeconds);

    std::string mDataRoot;
    std::string mHome;
    std::unique_ptr<AppHost> mApp;
    bool mLaunched = false;
    std::function<Node*()> mRootResolver;
    std::map<std::string, std::function<Node*()>> mNamedRoots;
};

} // namespace stage::testkit
