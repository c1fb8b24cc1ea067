/*
 * Drives the frame loop and owns the running scene, the fade, the requested switch, the view and
 * the task queue. A switch is only noted by request and carried out later by switchScenes, so the
 * code asking for it never loses its scene in the middle of a call. Counts on scenes pass from
 * mPending to mScene, and a fade holds its own.
 */
#include "stage/loop/Runtime.h"

#include "stage/loop/FadeTransition.h"
#include "stage/loop/TouchRouter.h"
#include "stage/loop/View.h"
#include "stage/scene/Counted.h"
#include "stage/scene/ReleasePool.h"
#include "stage/scene/SceneRoot.h"
#include "stage/system/Log.h"
#include "stage/system/UrlSink.h"

#include <cmath>

namespace stage {

Runtime& Runtime::instance() {
    static Runtime runtime;
    return runtime;
}

void Runtime::frame(float dt) {
    // A stopped loop does nothing at all: queued tasks and a requested switch wait too.
    if (mEnded || !mAnimating) {
        return;
    }
    ++mFrameCount;
    // The order matters: a switch requested by an action, an update or a task is taken up in this
    // same frame, while one requested by the hook waits for the next. The pool is drained last, so
    // autoreleased objects last through the frame.
    mScheduler.tickActions(dt);
    mScheduler.tickUpdates(dt);
    runTasks();
    switchScenes(dt);
    if (mFrameHook) {
        // Called through a copy, because the hook may replace or clear mFrameHook while it runs.
        const std::function<void()> hook = mFrameHook;
        DispatchScope scope;
        hook();
    }
    ReleasePool::instance().drain();
}

bool Runtime::runScene(SceneRoot* scene) {
    return request(scene, false, 0.0f, std::string());
}

bool Runtime::replaceScene(SceneRoot* scene) {
    return request(scene, false, 0.0f, std::string());
}

bool Runtime::replaceSceneWithFade(SceneRoot* scene, float seconds, const std::string& fadeName) {
    return request(scene, true, seconds, fadeName);
}

SceneRoot* Runtime::outgoingScene() const {
    return mTransition != nullptr ? mTransition->from() : nullptr;
}

bool Runtime::request(SceneRoot* scene, bool fade, float seconds, const std::string& fadeName) {
    if (scene == nullptr) {
        Log::debug("stage: scene switch to a null scene ignored");
        return false;
    }
    // During a fade mScene is already the incoming scene, so asking for that one again is refused
    // too.
    if (scene == mScene) {
        Log::debug("stage: switch to the running scene refused");
        return false;
    }
    if (mPending.scene != nullptr) {
        // A second trigger of the same frame (or fade) must not undo the first.
        Log::debug("stage: scene switch refused: another is already requested");
        return false;
    }
    // This count keeps the scene alive while it waits; startPending hands it to mScene and reset
    // gives it back.
    scene->retain();
    mPending = Request{scene, fade, seconds, fadeName};
    return true;
}

void Runtime::setFrameInterval(float seconds) {
    // Written as a negation so that a NaN is refused along with zero and negative values.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::debug("stage: frame interval " + std::to_string(seconds) + " refused");
        return;
    }
    mFrameInterval = seconds;
}

void Runtime::post(std::function<void()> task) {
    if (!task) {
        return;
    }
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mQueue.push_back(std::move(task));
}

size_t Runtime::pendingTasks() const {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    return mQueue.size();
}

void Runtime::runTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        // The queue is taken whole and run without the lock, so a task may call post without a
        // deadlock. What it posts runs in the next frame.
        tasks.swap(mQueue);
    }
    for (const std::function<void()>& task : tasks) {
        DispatchScope scope;
        task();
    }
}

void Runtime::switchScenes(float dt) {
    if (mTransition != nullptr) {
        mTransition->advance(dt);
        if (mTransition->isFinished()) {
            finishTransition();
        }
    }
    // Not an else: a switch requested during a fade starts in the very frame in which the fade
    // ends.
    if (mTransition == nullptr && mPending.scene != nullptr) {
        startPending();
    }
}

void Runtime::startPending() {
    Request next = mPending;
    // Cleared before scene code runs below, so that a scene may request the next switch while it
    // enters.
    mPending = Request{};
    SceneRoot* incoming = next.scene; // its count moves to mScene
    SceneRoot* outgoing = mScene;
    if (incoming == outgoing) {
        Log::debug("stage: the running scene cannot replace itself");
        incoming->release();
        return;
    }
    mScene = incoming;
    if (!next.fade) {
        // Without a fade the old scene has left before the new one enters; with a fade both are
        // present until finishTransition.
        if (outgoing != nullptr) {
            retire(outgoing);
        }
        DispatchScope scope(incoming);
        incoming->enterTree();
        incoming->finishEntryTree();
        return;
    }
    mTransition = FadeTransition::create(next.seconds, outgoing, incoming);
    // create returns an autoreleased object, which the drain at the end of the frame would
    // otherwise destroy.
    mTransition->retain();
    mTransition->setName(next.fadeName);
    if (outgoing != nullptr) {
        outgoing->release(); // the transition holds it until the end
    }
    DispatchScope scope(incoming);
    incoming->enterTree();
}

void Runtime::finishTransition() {
    FadeTransition* fade = mTransition;
    // Cleared first, so scene code run from here on sees no fade in progress.
    mTransition = nullptr;
    if (SceneRoot* outgoing = fade->from()) {
        leaveTree(outgoing);
    }
    // The outgoing scene is destroyed here, before the incoming one hears that its entry has finished.
    fade->release();
    if (mScene != nullptr) {
        DispatchScope scope(mScene);
        mScene->finishEntryTree();
    }
}

void Runtime::leaveTree(SceneRoot* scene) {
    DispatchScope scope(scene);
    scene->exitTree();
    scene->cleanUp();
}

void Runtime::retire(SceneRoot* scene) {
    leaveTree(scene);
    scene->release();
}

void Runtime::openUrl(const std::string& url) {
    UrlSink::instance().open(url);
}

void Runtime::setView(View* view) {
    // Retaining before releasing lets the same view be set again without being destroyed in
    // between.
    if (view != nullptr) {
        view->retain();
    }
    if (mView != nullptr) {
        mView->release();
    }
    mView = view;
}

void Runtime::reset() {
    // A scene that was only requested has never entered, so it is released without leaving.
    if (mPending.scene != nullptr) {
        mPending.scene->release();
        mPending = Request{};
    }
    if (mTransition != nullptr) {
        FadeTransition* fade = mTransition;
        mTransition = nullptr;
        if (SceneRoot* outgoing = fade->from()) {
            leaveTree(outgoing);
        }
        fade->release();
    }
    // Scenes leave before the router and the scheduler are cleared, so their exit code still finds
    // both working, and whatever it posts is dropped below.
    if (mScene != nullptr) {
        SceneRoot* scene = mScene;
        mScene = nullptr;
        retire(scene);
    }
    TouchRouter::instance().reset();
    mScheduler.clear();
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        dropped.swap(mQueue);
    }
    // Destroyed outside the lock: what a task holds may post again as it goes.
    dropped.clear();
    ReleasePool::instance().drain();
    setView(nullptr);
    mEnded = false;
    mAnimating = true;
    mFrameInterval = 1.0f / 60.0f;
    mFrameCount = 0;
    mContextAttributes = ContextAttributes{};
    mFrameHook = nullptr;
}

} // namespace stage
