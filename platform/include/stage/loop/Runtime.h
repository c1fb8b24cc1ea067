#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "stage/loop/ContextAttributes.h"
#include "stage/loop/Scheduler.h"

namespace stage {

class FadeTransition;
class SceneRoot;
class View;

// The director and frame loop. Everything runs on the thread that calls `frame`, except `post`.
//
// Order of work in one frame (rule of this layer):
//   1. actions and timelines advance by dt, in the order they were started;
//   2. per-frame updates, in the order they were started;
//   3. main-thread tasks, in posting order (tasks posted meanwhile wait for the next frame);
//   4. scene switch and transition progress;
//   5. the frame hook (a front end's print), when set;
//   6. release pool drain.
// Touches and key presses are injected between frames. Actions started during a frame tick from the next.
// While the animation is stopped, or after `end`, a frame does nothing.
//
// Scene switching: the first scene (`runScene`) enters, and gets its entry hook, at step 4 of the next frame.
// A request is kept until step 4 (until the end of the fade, when one runs); while one is kept, the first
// wins and later ones are refused with a debug line, as is a switch to the scene already running.
// `isTransitioning` is true from the request to the end of its fade, so the game can guard a second trigger.
class Runtime {
public:
    static Runtime& instance();

    void frame(float dt);
    // One frame of the frame interval.
    void frame() { frame(mFrameInterval); }

    // Each is false, and the scene is not taken, when the request is refused.
    // The first scene, without transition. With a scene already running it acts as `replaceScene`.
    bool runScene(SceneRoot* scene);
    bool replaceScene(SceneRoot* scene);
    // The fade node gets the given name.
    bool replaceSceneWithFade(SceneRoot* scene, float seconds, const std::string& fadeName);
    static constexpr float kFadeSeconds = 0.7f;

    // A switch is requested or a fade runs.
    bool isTransitioning() const { return mTransition != nullptr || mPending.scene != nullptr; }
    FadeTransition* transition() const { return mTransition; }
    // The scene the director shows: during a fade the incoming one. Null before the first switch.
    SceneRoot* activeScene() const { return mScene; }
    // The scene a fade is leaving, null when no fade runs.
    SceneRoot* outgoingScene() const;
    // A requested scene not yet started, null when none.
    SceneRoot* pendingScene() const { return mPending.scene; }

    void end() { mEnded = true; }
    bool hasEnded() const { return mEnded; }
    void stopAnimation() { mAnimating = false; }
    void startAnimation() { mAnimating = true; }
    bool isAnimating() const { return mAnimating; }
    // A zero, negative or non-finite interval is refused (the previous one stays): frames of no time would
    // never bring a timed wait to its end.
    void setFrameInterval(float seconds);
    float frameInterval() const { return mFrameInterval; }
    unsigned long frameCount() const { return mFrameCount; }

    // Thread-safe: the task runs on the main thread in step 3 of a later frame.
    void post(std::function<void()> task);
    size_t pendingTasks() const;

    void openUrl(const std::string& url);

    // The view (retained); null when none was made.
    void setView(View* view);
    View* view() const { return mView; }
    bool hasView() const { return mView != nullptr; }
    void setContextAttributes(const ContextAttributes& attributes) { mContextAttributes = attributes; }
    const ContextAttributes& contextAttributes() const { return mContextAttributes; }

    void setFrameHook(std::function<void()> hook) { mFrameHook = std::move(hook); }

    Scheduler& scheduler() { return mScheduler; }

    // Back to the start-up state: scenes and transition exited and released, scheduler, queue and pool
    // emptied, view dropped, flags reset (test set-up).
    void reset();

private:
    struct Request {
        SceneRoot* scene = nullptr; // holds one count
        bool fade = false;
        float seconds = 0.0f;
        std::string fadeName;
    };

    Runtime() = default;
    bool request(SceneRoot* scene, bool fade, float seconds, const std::string& fadeName);
    void runTasks();
    void switchScenes(float dt);
    void startPending();
    void finishTransition();
    // Takes a scene out of the running tree and stops everything in it.
    static void leaveTree(SceneRoot* scene);
    void retire(SceneRoot* scene);

    Scheduler mScheduler;
    SceneRoot* mScene = nullptr; // holds one count
    FadeTransition* mTransition = nullptr;
    Request mPending;
    bool mEnded = false;
    bool mAnimating = true;
    float mFrameInterval = 1.0f / 60.0f;
    unsigned long mFrameCount = 0;
    mutable std::mutex mQueueMutex;
    std::vector<std::function<void()>> mQueue;
    View* mView = nullptr;
    ContextAttributes mContextAttributes;
    std::function<void()> mFrameHook;
};

} // namespace stage
