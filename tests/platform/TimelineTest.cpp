#include "stage/layout/Timeline.h"
#include "stage/layout/LayoutLoader.h"
#include "stage/loop/Runtime.h"
#include "stage/scene/LayerNode.h"
#include "stage/scene/Node.h"
#include "stage/scene/ReleasePool.h"
#include "stage/scene/RetainVector.h"
#include "stage/scene/SceneRoot.h"
#include "stage/scene/Watch.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stage/testkit/Driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace stage;

constexpr float kFrame = 1.0f / 30.0f; // two timeline frames at 60 fps

// The "Box" fixture: clip "in" is frames 0..12 (opacity 0 -> 255, "Panel" scale 0.5 -> 1, "Panel/Text"
// shown from frame 6), clip "out" 13..24 (opacity back to 0); one track names a node that does not exist.
class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::instance().reset();
        Files::instance().setDataRoot(QEL_TESTS_DIR "/platform/fixtures/layouts");
        LayoutLoader::instance().reset();
        root = LayoutLoader::instance().loadTree("res/Objects/Box.csb");
        ASSERT_NE(root, nullptr);
        hold.pushBack(root);
        timeline = LayoutLoader::instance().loadTimeline("res/Objects/Box.csb");
        ASSERT_NE(timeline, nullptr);
        hold.pushBack(timeline);
        timeline->start(root);
    }
    void TearDown() override {
        if (timeline != nullptr) {
            timeline->stop();
        }
        hold.clear();
        ReleasePool::instance().drain(); // what the end of a frame would free
        LayoutLoader::instance().reset();
        Files::instance().reset();
    }
    void steps(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            timeline->step(dt);
        }
    }
    Node* panel() const { return root->child("Panel"); }
    Node* text() const { return panel()->child("Text"); }

    RetainVector<Counted> hold;
    Node* root = nullptr;
    Timeline* timeline = nullptr;
};

TEST_F(TimelineTest, ClipAppliesItsKeysAndCallsBackInTheFrameItEnds) {
    int calls = 0;
    timeline->setLastFrameCallback([&] { ++calls; });
    EXPECT_FALSE(timeline->isPlaying());
    steps(3);
    EXPECT_EQ(root->getOpacity(), 255); // running alone changes nothing

    timeline->playClip("in", false);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->currentClip(), "in");
    EXPECT_EQ(root->getOpacity(), 0);
    EXPECT_FLOAT_EQ(panel()->getScale(), 0.5f);
    EXPECT_FALSE(text()->isVisible());

    steps(3); // frame 6
    EXPECT_EQ(timeline->currentFrame(), 6);
    EXPECT_EQ(root->getOpacity(), 128);
    EXPECT_FLOAT_EQ(panel()->getScale(), 0.75f);
    EXPECT_TRUE(text()->isVisible());

    steps(2);
    EXPECT_EQ(calls, 0);
    steps(1); // frame 12 reached in the 6th step, despite float frame times
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(root->getOpacity(), 255);
    EXPECT_EQ(timeline->currentFrame(), 12);
    steps(10);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timeline->isDone());
}

TEST_F(TimelineTest, LoopingCallsBackAtEveryPass) {
    int calls = 0;
    timeline->setLastFrameCallback([&] { ++calls; });
    timeline->playClip("out", true); // 11 frames: 11 steps of 1/60 s a pass
    steps(32, 1.0f / 60.0f);
    EXPECT_EQ(calls, 2);
    steps(1, 1.0f / 60.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, PlayFromFrameRunsToTheTimelinesEnd) {
    int calls = 0;
    timeline->setLastFrameCallback([&] { ++calls; });
    timeline->playFromFrame(0, false);
    EXPECT_EQ(timeline->currentClip(), "");
    steps(11);
    EXPECT_EQ(calls, 0);
    steps(1); // frame 24
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(root->getOpacity(), 0);
}

TEST_F(TimelineTest, SpeedScalesTheHeadsAdvance) {
    int calls = 0;
    timeline->setLastFrameCallback([&] { ++calls; });
    timeline->setSpeed(2.0f);
    timeline->playClip("in", false);
    steps(1, -kFrame);
    steps(1, std::nanf(""));
    EXPECT_EQ(timeline->currentFrame(), 0); // steps of no time leave the head where it is
    steps(2);
    EXPECT_EQ(calls, 0);
    steps(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimelineTest, CallbackMayReplayReplaceOrClearItself) {
    std::vector<std::string> seen;
    // "in" ends -> replaces itself and plays "out"; "out" ends -> clears itself.
    timeline->setLastFrameCallback([&] {
        seen.push_back("in done");
        timeline->setLastFrameCallback([&] {
            seen.push_back("out done");
            timeline->clearLastFrameCallback();
        });
        timeline->playClip("out", true);
    });
    timeline->playClip("in", false);
    steps(6);
    EXPECT_EQ(seen, (std::vector<std::string>{"in done"}));
    EXPECT_EQ(timeline->currentClip(), "out");
    EXPECT_TRUE(timeline->isPlaying()); // the replay is not stopped by the end of "in"
    EXPECT_EQ(root->getOpacity(), 255);
    steps(6);
    EXPECT_EQ(seen, (std::vector<std::string>{"in done", "out done"}));
    steps(24);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(timeline->isPlaying()); // still looping, silently
}

TEST_F(TimelineTest, UnknownClipPlaysNothingAndStopsThePlayingOne) {
    timeline->playClip("in", false);
    Log::instance().clear();
    timeline->playClip("nope", false);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_TRUE(Log::instance().contains("nope"));
    steps(6);
    EXPECT_EQ(root->getOpacity(), 0);
}

TEST_F(TimelineTest, RunsOnAnotherTreeAnimatingOnlyTheNodesItFinds) {
    Node* other = Node::create();
    hold.pushBack(other);
    Node* otherPanel = Node::create();
    otherPanel->setName("Panel");
    other->attach(otherPanel);

    Timeline* borrowed = LayoutLoader::instance().loadTimeline("res/Objects/Box.csb");
    hold.pushBack(borrowed);
    borrowed->start(other);
    borrowed->playClip("in", false);
    EXPECT_FLOAT_EQ(otherPanel->getScale(), 0.5f);
    borrowed->step(12.0f / 60.0f);
    EXPECT_FLOAT_EQ(otherPanel->getScale(), 1.0f);
    EXPECT_EQ(other->getOpacity(), 255);
    borrowed->stop();
}

TEST_F(TimelineTest, NodeRemovedMidPlayIsLeftAlone) {
    timeline->playClip("in", false);
    Node* removed = panel();
    removed->retain();
    root->detachChild(removed);
    removed->release(); // destroyed; the track's handle reads null
    steps(6);
    EXPECT_EQ(root->getOpacity(), 255);
}

TEST_F(TimelineTest, ClipLeavesWhatOnlyOtherClipsAnimate) {
    timeline->playClip("in", false);
    steps(6);
    ASSERT_TRUE(text()->isVisible());
    // The code changes nodes that only "in" keys; "out" (frames 13..24) must leave them as the code set them.
    text()->setVisible(false);
    panel()->setScale(2.0f);
    timeline->playClip("out", false);
    steps(6);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_FALSE(text()->isVisible());
    EXPECT_FLOAT_EQ(panel()->getScale(), 2.0f);
    EXPECT_EQ(root->getOpacity(), 0); // what "out" keys, it plays
}

TEST_F(TimelineTest, PlayThatEndedWhileItsNodeWasCleanedUpIsOver) {
    int calls = 0;
    timeline->setLastFrameCallback([&] {
        ++calls;
        timeline->stop(); // what the clean-up of its node does
    });
    timeline->playClip("in", false);
    steps(6);
    ASSERT_EQ(calls, 1);
    timeline->start(root); // run again later
    steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timeline->isPlaying());
}

// A node whose setVisible plays a clip of the timeline that is animating it (as a dialog's show does).
class Replaying : public Node {
public:
    static Replaying* create() {
        auto* node = new Replaying();
        node->autorelease();
        return node;
    }
    void setVisible(bool visible) override {
        Node::setVisible(visible);
        if (visible && timeline != nullptr) {
            timeline->playClip("second", false);
        }
    }
    Timeline* timeline = nullptr;
};

TEST(TimelineBoundaryTest, ClipsEndAndTracksApplyOnTheirBoundaryFrames) {
    struct Case {
        const char* what;
        float fps;
        TimelineClip clip;
        std::vector<std::pair<float, float>> keys; // of an "x" track on the node itself
        float dt;
        int callbackStep;
        float xAtStart;
        float xAtEnd;
    };
    const std::vector<Case> cases{
        // 0.7f is a little under 0.7: two steps reach frame 13.9999998, which is frame 14.
        {"a clip ends, and calls back, in the step reaching its last key",
         10.0f,
         {0, 14},
         {{0, 0}, {14, 140}},
         0.7f,
         2,
         0.0f,
         140.0f},
        {"a track whose last key lies on the clip's first frame is applied",
         60.0f,
         {5, 10},
         {{0, 0}, {5, 100}},
         1.0f / 60.0f,
         5,
         100.0f,
         100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = std::make_shared<TimelineData>();
        data->fps = c.fps;
        data->length = c.clip.end;
        data->clips["clip"] = c.clip;
        data->tracks.push_back(TimelineTrack{"", TimelineTrack::Property::X, c.keys});
        RetainVector<Counted> hold;
        Node* node = Node::create();
        node->setPosition(Vec2{-1, -1});
        Timeline* timeline = Timeline::create(data);
        hold.pushBack(node);
        hold.pushBack(timeline);
        timeline->start(node);
        int calledInStep = 0;
        int step = 0;
        timeline->setLastFrameCallback([&] { calledInStep = step; });
        timeline->playClip("clip", false);
        EXPECT_FLOAT_EQ(node->getPosition().x, c.xAtStart);
        for (step = 1; step <= c.callbackStep + 2 && calledInStep == 0; ++step) {
            timeline->step(c.dt);
        }
        EXPECT_EQ(calledInStep, c.callbackStep);
        EXPECT_FLOAT_EQ(node->getPosition().x, c.xAtEnd);
        timeline->stop();
    }
    ReleasePool::instance().drain();
}

// A dialog keeps a plain pointer to the timeline it ran on its root: stopping the root's actions must not
// free it under the dialog. It lives as long as the node.
TEST(TimelineLifetimeTest, TheNodeKeepsItsTimelineAliveUntilTheNodeDies) {
    Files::instance().reset();
    Files::instance().setDataRoot(QEL_TESTS_DIR "/platform/fixtures/layouts");
    Runtime::instance().reset();
    SceneRoot* scene = SceneRoot::create();
    Runtime::instance().runScene(scene);
    Runtime::instance().frame();
    Node* root = LayoutLoader::instance().loadTree("res/Objects/Box.csb");
    scene->attach(root);
    Timeline* timeline = LayoutLoader::instance().loadTimeline("res/Objects/Box.csb");
    root->run(timeline);
    ASSERT_NE(timeline, nullptr);
    root->run(timeline); // run again: still one count kept
    Watch<Timeline> watch(timeline);
    Runtime::instance().frame(); // the pool lets go of its count

    root->stopActions();
    Runtime::instance().frame();
    ASSERT_NE(watch.get(), nullptr);
    EXPECT_TRUE(timeline->hasClip("in"));
    root->run(timeline);
    timeline->playClip("in", false);
    for (int i = 0; i < 13; ++i) {
        Runtime::instance().frame(); // 1/60 s: one timeline frame each
    }
    EXPECT_EQ(root->getOpacity(), 255);

    root->detach(); // the node's last count
    EXPECT_EQ(watch.get(), nullptr);
    Runtime::instance().reset();
    Files::instance().reset();
}

TEST(TimelineReplayTest, PlayStartedWhileKeysAreAppliedIsNotOverwritten) {
    auto data = std::make_shared<TimelineData>();
    data->length = 20;
    data->clips["first"] = TimelineClip{0, 10};
    data->clips["second"] = TimelineClip{11, 20};
    TimelineTrack show;
    show.node = "Dialog";
    show.property = TimelineTrack::Property::Visible;
    show.keys = {{0, 1}, {20, 1}};
    data->tracks.push_back(show);
    for (int i = 0; i < 8; ++i) { // the tracks after the one that replays
        TimelineTrack move;
        move.property = TimelineTrack::Property::X;
        move.keys = {{0, 0}, {20, 20}};
        data->tracks.push_back(move);
    }
    RetainVector<Counted> hold;
    Node* root = Node::create();
    hold.pushBack(root);
    Replaying* dialog = Replaying::create();
    dialog->setName("Dialog");
    dialog->Node::setVisible(false);
    root->attach(dialog);
    Timeline* timeline = Timeline::create(data);
    hold.pushBack(timeline);
    dialog->timeline = timeline;
    timeline->start(root);

    timeline->playClip("first", false); // frame 0 shows the dialog, which plays "second"
    EXPECT_EQ(timeline->currentClip(), "second");
    EXPECT_FLOAT_EQ(root->getPosition().x, 11.0f); // not frame 0 of the play it replaced
    timeline->stop();
    hold.clear();
    ReleasePool::instance().drain();
}

TEST(TimelineReplayTest, PlayStartedByTheEndKeysReplacesTheOneThatEnded) {
    auto data = std::make_shared<TimelineData>();
    data->length = 20;
    data->clips["first"] = TimelineClip{0, 10};
    data->clips["second"] = TimelineClip{11, 20};
    TimelineTrack show;
    show.node = "Dialog";
    show.property = TimelineTrack::Property::Visible;
    show.keys = {{0, 0}, {10, 1}, {20, 1}}; // shown by the last frame of "first"
    data->tracks.push_back(show);
    RetainVector<Counted> hold;
    Node* root = Node::create();
    hold.pushBack(root);
    Replaying* dialog = Replaying::create();
    dialog->setName("Dialog");
    dialog->Node::setVisible(false);
    root->attach(dialog);
    Timeline* timeline = Timeline::create(data);
    hold.pushBack(timeline);
    dialog->timeline = timeline;
    timeline->start(root);
    int calls = 0;
    timeline->setLastFrameCallback([&] { ++calls; });

    timeline->playClip("first", false);
    timeline->step(10.0f / 60.0f);
    EXPECT_EQ(timeline->currentClip(), "second");
    EXPECT_TRUE(timeline->isPlaying()); // the end of "first" does not stop it
    EXPECT_EQ(calls, 0);                // nor calls back for a range that is no longer played
    timeline->step(10.0f / 60.0f);
    EXPECT_EQ(calls, 1);
    timeline->stop();
    hold.clear();
    ReleasePool::instance().drain();
}

// In the running tree: found again by its tag while it stays, and free to remove its own node at the end.
TEST(TimelineInSceneTest, CallbackMayRemoveTheNodeItRunsOn) {
    stage::testkit::Driver driver(QEL_TESTS_DIR "/platform/fixtures/layouts");
    SceneRoot* scene = SceneRoot::create();
    Node* layer = LayerNode::create();
    scene->attach(layer);
    Runtime::instance().runScene(scene);
    driver.step();

    Node* box = LayoutLoader::instance().loadTree("res/Objects/Box.csb");
    ASSERT_NE(box, nullptr);
    layer->attach(box);
    Timeline* timeline = LayoutLoader::instance().loadTimeline("res/Objects/Box.csb");
    timeline->setTag(0);
    box->run(timeline);
    Watch<Node> watched(box);
    Watch<Timeline> watchedTimeline(timeline);
    int calls = 0;
    timeline->setLastFrameCallback([&] {
        ++calls;
        box->detach();                     // the last count of the node and of its timeline
        EXPECT_NE(watched.get(), nullptr); // destruction waits for the step to return
    });
    timeline->playClip("in", false);
    Runtime::instance().setFrameInterval(kFrame);
    driver.frames(3);
    EXPECT_EQ(box->actionByTag(0), timeline);
    driver.frames(2);
    EXPECT_EQ(calls, 0);
    driver.step(); // frame 12
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(watched.get(), nullptr);
    EXPECT_EQ(watchedTimeline.get(), nullptr);
    driver.frames(10);
    EXPECT_EQ(calls, 1);
}

// What a front end waits for before it reads the screen: a clip or part played once, not a loop nor a whole
// timeline played from frame 0 (a screen's long show), and only until it ends.
TEST(TimelineInSceneTest, PlayingOnceCountsOnlyClipsAndPartsPlayedOnce) {
    stage::testkit::Driver driver(QEL_TESTS_DIR "/platform/fixtures/layouts");
    SceneRoot* scene = SceneRoot::create();
    Node* layer = LayerNode::create();
    scene->attach(layer);
    Runtime::instance().runScene(scene);
    driver.step();
    Node* box = LayoutLoader::instance().loadTree("res/Objects/Box.csb");
    ASSERT_NE(box, nullptr);
    layer->attach(box);
    Timeline* timeline = LayoutLoader::instance().loadTimeline("res/Objects/Box.csb");
    box->run(timeline);
    Runtime::instance().setFrameInterval(kFrame);

    const struct {
        std::function<void()> play;
        int counted;
    } cases[] = {
        {[&] { timeline->playClip("in", false); }, 1},
        {[&] { timeline->playFromFrame(5, false); }, 1},
        {[&] { timeline->playClip("in", true); }, 0},
        {[&] { timeline->playFromFrame(0, false); }, 0},
    };
    for (const auto& c : cases) {
        c.play();
        EXPECT_EQ(Timeline::playingOnceCount(), c.counted);
        EXPECT_TRUE(timeline->isPlaying());
    }
    timeline->playClip("in", false);
    driver.frames(7); // past frame 12
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(Timeline::playingOnceCount(), 0);
}

} // namespace
