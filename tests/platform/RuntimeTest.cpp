/*
 * Drives the main loop frame by frame and checks what each frame does and in which order: actions,
 * updates, posted tasks, then the scene switch. Scene requests are only filed when made; they take
 * effect at the end of a frame, either at once or through a fade during which both scenes run.
 * Further tests cover the task queue under several threads, stopping and ending the loop, view and
 * URL settings, the application object, and odd time values. The tests share one Runtime, so each
 * begins and ends with a reset, made by the fixture or by the test itself.
 */
#include "stage/loop/Runtime.h"

#include <limits>
#include <thread>

#include "StageTestSupport.h"
#include "stage/actions/Invoke.h"
#include "stage/loop/AppHost.h"
#include "stage/loop/FadeTransition.h"
#include "stage/loop/TouchRouter.h"
#include "stage/loop/View.h"
#include "stage/scene/CameraNode.h"
#include "stage/scene/LayerNode.h"
#include "stage/scene/Watch.h"
#include "stage/system/Log.h"
#include "stage/system/UrlSink.h"
#include "stage/widgets/PushButton.h"

namespace {

using namespace stage;
using stage::test::kFrame30;
using stage::test::Probe;

class RuntimeTest : public stage::test::StageTest {
protected:
    // A scene whose screen (child 1) is a probe.
    SceneRoot* sceneWith(const std::string& name) {
        SceneRoot* scene = SceneRoot::create();
        scene->attach(Probe::create(name, &journal));
        return scene;
    }
    // The cast is unchecked, so it holds only for scenes made by sceneWith: the camera is child 0
    // and the probe, attached next, is child 1.
    Probe* screenOf(SceneRoot* scene) { return static_cast<Probe*>(scene->childAt(1)); }
};

class CustomRoot : public SceneRoot {
public:
    // Construction has two steps because init is virtual. The scene goes to the pool only once
    // init succeeds; until then nothing else owns it, so a failure deletes it directly.
    static CustomRoot* create() {
        auto* scene = new CustomRoot();
        if (scene->init()) {
            scene->autorelease();
            return scene;
        }
        delete scene;
        return nullptr;
    }
    bool init() override {
        // The base goes first so that the camera takes child 0. Attaching the layer earlier would
        // shift it and break lookups by index.
        if (!SceneRoot::init()) {
            return false;
        }
        attach(LayerNode::create());
        return true;
    }
};

TEST_F(RuntimeTest, EverySceneHasTheDefaultCameraAtChildZero) {
    SceneRoot* plain = SceneRoot::create();
    CustomRoot* custom = CustomRoot::create();
    for (SceneRoot* scene : {plain, static_cast<SceneRoot*>(custom)}) {
        ASSERT_NE(scene->camera(), nullptr);
        EXPECT_EQ(scene->childAt(0), scene->camera());
    }
    EXPECT_NE(dynamic_cast<LayerNode*>(custom->childAt(1)), nullptr);
}

TEST_F(RuntimeTest, FirstSceneEntersWithItsHookInTheFirstFrame) {
    SceneRoot* scene = sceneWith("story");
    Runtime::instance().runScene(scene);
    EXPECT_EQ(Runtime::instance().activeScene(), nullptr);
    frames(1);
    EXPECT_EQ(Runtime::instance().activeScene(), scene);
    EXPECT_TRUE(noted("story:enter"));
    EXPECT_TRUE(noted("story:entry"));
    EXPECT_FALSE(Runtime::instance().isTransitioning());
}

TEST_F(RuntimeTest, FadeRunsBothScenesThenRetiresTheOldOneBeforeTheNewHook) {
    SceneRoot* first = sceneWith("old");
    Runtime::instance().runScene(first);
    frames(1);
    screenOf(first)->startUpdates();
    SceneRoot* second = sceneWith("new");
    screenOf(second)->startUpdates();
    // Does not keep the scene alive, and reads as null once it has been destroyed, which is what
    // the test looks for at the end of the fade.
    Watch<SceneRoot> oldScene = first;

    Runtime::instance().replaceSceneWithFade(second, Runtime::kFadeSeconds, "Fade");
    frames(1); // the fade starts at the end of this frame
    ASSERT_TRUE(Runtime::instance().isTransitioning());
    EXPECT_EQ(Runtime::instance().transition()->getName(), "Fade");
    EXPECT_EQ(Runtime::instance().transition()->getColor(), (Rgb{0, 0, 0}));
    EXPECT_EQ(Runtime::instance().activeScene(), second);
    EXPECT_EQ(Runtime::instance().outgoingScene(), first);
    EXPECT_TRUE(second->isRunning());

    // 0.7 s at 1/30 s a frame: 21 frames of progress; both scenes update meanwhile.
    frames(20);
    EXPECT_TRUE(Runtime::instance().isTransitioning());
    EXPECT_FALSE(noted("new:entry"));
    // The frame that began the fade had already updated the old scene before the new one entered.
    // The old probe therefore counts 1 + 20 = 21, the new one 20.
    EXPECT_EQ(screenOf(second)->frames, 20);
    EXPECT_EQ(screenOf(first)->frames, 21);
    // The 21st frame of progress completes the fade. In that one frame the old scene exits and is
    // destroyed, and only then does the new scene get its entry hook, so the hook never runs
    // beside the old screen.
    frames(1);
    EXPECT_FALSE(Runtime::instance().isTransitioning());
    EXPECT_TRUE(noted("new:entry"));
    EXPECT_EQ(oldScene.get(), nullptr);
    EXPECT_LT(order("old:exit"), order("old:destroyed"));
    EXPECT_LT(order("old:destroyed"), order("new:entry"));
}

// There is room for one waiting request. Before the fade starts, "b" fills it and "c" is refused;
// once the fade has begun the room is free again, so "d" is taken and "e" refused.
TEST_F(RuntimeTest, FirstOfTwoRequestsWinsAndARequestDuringAFadeWaitsForItsEnd) {
    Runtime& runtime = Runtime::instance();
    runtime.runScene(sceneWith("a"));
    frames(1);
    EXPECT_FALSE(runtime.isTransitioning());
    SceneRoot* winner = sceneWith("b");
    Watch<SceneRoot> loser = sceneWith("c");
    EXPECT_TRUE(runtime.replaceSceneWithFade(winner, 0.7f, "Fade"));
    EXPECT_TRUE(runtime.isTransitioning()); // from the request on, before the fade starts
    Log::instance().clear();
    EXPECT_FALSE(runtime.replaceSceneWithFade(loser.get(), 0.7f, "Fade"));
    EXPECT_FALSE(runtime.replaceScene(loser.get()));
    EXPECT_TRUE(Log::instance().contains("refused")) << "the refusal leaves a debug line";
    EXPECT_EQ(runtime.pendingScene(), winner);
    frames(1);
    EXPECT_EQ(runtime.activeScene(), winner);
    // A refused scene is not kept by the runtime. The pool held the only reference, so the scene
    // is gone after one frame.
    EXPECT_EQ(loser.get(), nullptr);

    // One request is kept during the fade, and started when it ends; a third is refused.
    SceneRoot* later = sceneWith("d");
    EXPECT_TRUE(runtime.replaceSceneWithFade(later, 0.7f, "Fade"));
    EXPECT_FALSE(runtime.replaceSceneWithFade(sceneWith("e"), 0.7f, "Fade"));
    frames(10);
    EXPECT_EQ(runtime.activeScene(), winner);
    EXPECT_EQ(runtime.pendingScene(), later);
    // These 11 and the 10 before make the 21 frames of a 0.7 s fade. The kept request starts its
    // own fade in the same frame, so isTransitioning shows no gap between the two.
    frames(11); // the first fade ends; the kept request starts at once
    EXPECT_TRUE(noted("b:entry"));
    EXPECT_EQ(runtime.activeScene(), later);
    EXPECT_TRUE(runtime.isTransitioning());
    EXPECT_EQ(runtime.outgoingScene(), winner);
    frames(21);
    EXPECT_TRUE(noted("d:entry"));
    EXPECT_FALSE(runtime.isTransitioning());
    EXPECT_FALSE(noted("e:enter"));
}

// Each of the three ways to ask for a scene must refuse the one already running. Accepting it
// would make the same scene both the one that leaves and the one that enters.
TEST_F(RuntimeTest, SwitchToTheRunningSceneIsRefused) {
    Runtime& runtime = Runtime::instance();
    SceneRoot* running = sceneWith("a");
    runtime.runScene(running);
    frames(1);
    journal.clear();
    struct Case {
        const char* what;
        std::function<bool()> request;
    };
    const std::vector<Case> cases{
        {"run", [&] { return runtime.runScene(running); }},
        {"replace", [&] { return runtime.replaceScene(running); }},
        {"fade", [&] { return runtime.replaceSceneWithFade(running, 0.7f, "Fade"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.request());
        EXPECT_FALSE(runtime.isTransitioning());
        // Requests act at the end of a frame, so a wrongly accepted one would only show in the
        // journal after frames have run.
        frames(2);
        EXPECT_EQ(runtime.activeScene(), running);
        EXPECT_TRUE(journal.empty()) << journal.front(); // neither left nor entered again
    }
}

TEST_F(RuntimeTest, DirectReplaceSwitchesInOneFrame) {
    Runtime& runtime = Runtime::instance();
    runtime.runScene(sceneWith("a"));
    frames(1);
    runtime.replaceScene(sceneWith("b"));
    frames(1);
    // Without a fade the old scene is fully gone before the new one enters, so the two never exist
    // side by side as running scenes.
    EXPECT_LT(order("a:destroyed"), order("b:enter"));
    EXPECT_TRUE(noted("b:entry"));
}

TEST_F(RuntimeTest, FrameRunsActionsThenUpdatesThenTasksThenTheSwitch) {
    SceneRoot* scene = runningScene();
    Probe* probe = Probe::create("p", &journal);
    scene->attach(probe);
    journal.clear();
    // Updates are started before the action is added, yet the action is expected first: the order
    // comes from the phases of the frame, not from the calls.
    probe->startUpdates();
    probe->run(Invoke::create([&] { journal.push_back("action"); }));
    Runtime::instance().post([&] {
        journal.push_back("task");
        // Posted while the queue is being run, so it waits for the next frame. A task that keeps
        // posting itself therefore cannot hold up a frame forever.
        Runtime::instance().post([&] { journal.push_back("task posted by a task"); });
        Runtime::instance().replaceScene(sceneWith("next"));
    });
    frames(1);
    const std::vector<std::string> expected{"action", "p:frame",    "task",
                                            "p:exit", "next:enter", "next:entry"};
    // Only the first six lines are compared. The probe was created after the last pool drain, so
    // the pool still holds it during the switch and its "p:destroyed" line comes later than these.
    ASSERT_GE(journal.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 6), expected);
    EXPECT_FALSE(noted("task posted by a task"));
    frames(1);
    EXPECT_TRUE(noted("task posted by a task"));
}

TEST_F(RuntimeTest, PostIsSafeFromOtherThreadsAndKeepsEachThreadsOrder) {
    std::vector<int> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < 200; ++i) {
                // Only the posting happens on the worker threads. The tasks themselves run inside
                // frame() on the test's thread, so `seen` needs no lock. The value carries both
                // thread and position: 2003 is task 3 of thread 2.
                Runtime::instance().post([t, i, &seen] { seen.push_back(t * 1000 + i); });
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(Runtime::instance().pendingTasks(), 800u);
    frames(1);
    ASSERT_EQ(seen.size(), 800u);
    // Starts at -1 so that task 0 of each thread counts as an increase. Tasks of different threads
    // may mix freely; within one thread the numbers must rise.
    std::vector<int> last(4, -1);
    for (int value : seen) {
        EXPECT_GT(value % 1000, last[value / 1000]);
        last[value / 1000] = value % 1000;
    }
}

TEST_F(RuntimeTest, StoppedOrEndedLoopDoesNothing) {
    Runtime& runtime = Runtime::instance();
    SceneRoot* scene = runningScene();
    Probe* probe = Probe::create("p", &journal);
    scene->attach(probe);
    probe->startUpdates();
    int tasks = 0;
    runtime.post([&] { ++tasks; });

    // While stopped, a frame runs neither updates nor tasks, but the posted task stays queued and
    // is run by the first frame after the restart.
    runtime.stopAnimation();
    frames(3);
    EXPECT_EQ(probe->frames, 0);
    EXPECT_EQ(tasks, 0);
    runtime.startAnimation();
    frames(1);
    EXPECT_EQ(probe->frames, 1);
    EXPECT_EQ(tasks, 1);

    runtime.end();
    EXPECT_TRUE(runtime.hasEnded());
    frames(1);
    EXPECT_EQ(probe->frames, 1);
}

TEST_F(RuntimeTest, WindowSettingsAndUrlsAreKept) {
    Runtime& runtime = Runtime::instance();
    EXPECT_FALSE(runtime.hasView());
    View* view = View::createWindowed("Qel", Rect{0, 0, 550, 900}, 1.0f);
    view->setDesignResolution(Size{1080, 1920}, FitPolicy::ShowAll);
    runtime.setView(view);
    frames(1);
    ASSERT_TRUE(runtime.hasView());
    EXPECT_EQ(runtime.view()->title(), "Qel");
    // The width would allow 550 / 1080, about 0.51, and the height 900 / 1920, about 0.47. The
    // smaller is used so that the whole design area fits.
    EXPECT_FLOAT_EQ(runtime.view()->fitScale(), 900.0f / 1920.0f); // show all: the tighter side
    // A new layer takes its size from the design resolution, not from the 550 by 900 window.
    EXPECT_EQ(LayerNode::create()->getContentSize(), (Size{1080, 1920}));

    // The sink is shared by the whole process, so it is emptied before and after to keep this URL
    // out of other tests.
    UrlSink::instance().reset();
    runtime.openUrl("https://example.org/ranking");
    EXPECT_EQ(UrlSink::instance().last(), "https://example.org/ranking");
    UrlSink::instance().reset();
}

// The base class registers the object for as long as it lives, so the inner scope decides when
// instance() goes back to null.
TEST_F(RuntimeTest, ApplicationObjectIsTheOneAlive) {
    struct App : AppHost {
        bool onLaunchFinished() override { return true; }
    };
    EXPECT_EQ(AppHost::instance(), nullptr);
    {
        App app;
        EXPECT_EQ(AppHost::instance(), &app);
        EXPECT_TRUE(AppHost::instance()->onLaunchFinished());
    }
    EXPECT_EQ(AppHost::instance(), nullptr);
}

} // namespace

namespace {

using namespace stage;

TEST(RuntimeFrameIntervalTest, IntervalOfNoTimeIsRefused) {
    Runtime& runtime = Runtime::instance();
    runtime.reset();
    runtime.setFrameInterval(1.0f / 30.0f);
    for (float refused :
         {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // A refused value leaves the earlier interval in place. NaN needs its own care, as each
        // ordered comparison with it is false and a plain test for "zero or less" would let it
        // through.
        runtime.setFrameInterval(refused);
        EXPECT_FLOAT_EQ(runtime.frameInterval(), 1.0f / 30.0f) << refused;
    }
    runtime.reset();
}

} // namespace

namespace {

using namespace stage;

class RuntimeFadeTest : public stage::test::StageTest {};

// Even a fade with no usable length takes the normal path: one frame to start and one to end, with
// the entry hook run. In the first round there is no scene to fade from; each later round fades
// from the scene of the round before.
TEST_F(RuntimeFadeTest, FadeOfNoTimeEndsInTheFrameAfterItStarts) {
    Runtime& runtime = Runtime::instance();
    for (float seconds : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(seconds);
        runtime.replaceSceneWithFade(SceneRoot::create(), seconds, "Fade");
        frames(1);
        frames(1);
        EXPECT_FALSE(runtime.isTransitioning());
        EXPECT_TRUE(runtime.activeScene()->hasEntryFinished());
    }
}

} // namespace

namespace {

using namespace stage;

// What a dropped task holds may post as it goes (a reply holder telling the main thread it is gone).
TEST(RuntimeQueueTest, ResetDropsTasksWhoseHeldObjectsPostAgain) {
    struct PostsWhenGone {
        ~PostsWhenGone() {
            Runtime::instance().post([] {});
        }
    };
    auto holder = std::make_shared<PostsWhenGone>();
    Runtime::instance().post([holder] {});
    // Leaves the queued task as the only owner, so the destructor runs inside the reset below and
    // posts from there.
    holder.reset();
    Runtime::instance().reset(); // must not wait on its own queue lock
    // The task posted by the destructor arrives after the old ones were taken out, so it is still
    // queued. It holds nothing that posts again, and the last reset drops it for good.
    EXPECT_EQ(Runtime::instance().pendingTasks(), 1u);
    Runtime::instance().reset();
}

} // namespace
