/*
 * Steps the action classes through the Runtime with frames of a chosen length and checks in which
 * frame each callback comes and which values the node then has. A test hands actions to a node
 * with run(), then advances time with framesUntil() or the inherited frames(). Invoke members
 * report back through locals captured by reference, so such an action must not be stepped once
 * those locals are gone. The later tests change the node or its actions from inside a running
 * step, where the scheduler has to survive losing or gaining actions.
 */
#include "stage/actions/Action.h"

#include <cmath>

#include "StageTestSupport.h"
#include "stage/actions/Chain.h"
#include "stage/actions/Flash.h"
#include "stage/actions/Forever.h"
#include "stage/actions/Invoke.h"
#include "stage/actions/OpacityTo.h"
#include "stage/actions/ScaleTowards.h"
#include "stage/actions/Together.h"
#include "stage/actions/Wait.h"
#include "stage/scene/Watch.h"

namespace {

using namespace stage;
using stage::test::Probe;

// Gives each test a running scene with one attached node. The pool has already let go of that
// node, so a detach() in a test takes its count to zero unless the test retains it first.
class ActionTest : public stage::test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        scene = runningScene();
        node = Node::create();
        scene->attach(node);
        ReleasePool::instance().drain(); // the tree holds the only counts
    }
    // Frames until `done` turns true, at most `limit`; -1 when it never does.
    static int framesUntil(const bool& done, float dt, int limit = 1000) {
        // The flag is read after each frame, so the result is the 1-based number of the frame in
        // which the callback came. A flag that is already true on entry gives 1, not 0.
        for (int i = 1; i <= limit; ++i) {
            Runtime::instance().frame(dt);
            if (done) {
                return i;
            }
        }
        return -1;
    }

    SceneRoot* scene = nullptr;
    Node* node = nullptr;
};

// Durations are reached by adding up float steps. 1/30 has no exact binary form, yet thirty of
// them must end a 1 s wait in frame 30; a rounding error must not cost a 31st frame.
TEST_F(ActionTest, TimedActionCompletesInTheFirstFrameReachingItsDuration) {
    struct Case {
        float seconds;
        float dt;
        int frame;
    };
    // The last three rows need no time at all: zero, negative and NaN durations end in the first
    // frame. NaN matters because it compares false with everything, so a plain "elapsed >=
    // duration" would never end.
    const Case cases[] = {
        {1.0f, 1.0f / 30.0f, 30}, {4.0f, 1.0f / 30.0f, 120},
        {1.7f, 1.0f / 30.0f, 51}, {0.6f, 1.0f / 60.0f, 36},
        {0.3f, 0.1f, 3},          {0.0f, 1.0f / 30.0f, 1},
        {-1.0f, 1.0f / 30.0f, 1}, {std::nanf(""), 1.0f / 30.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at dt " << c.dt);
        bool done = false;
        node->run(Chain::create({Wait::create(c.seconds), Invoke::create([&] { done = true; })}));
        EXPECT_EQ(framesUntil(done, c.dt), c.frame);
    }
}

// The first call takes no time, so the wait after it counts from frame 1 and its 0.1 s are over
// two frames of 0.05 s later, in frame 3. Both calls that follow run there, and the second wait
// ends in frame 5.
TEST_F(ActionTest, ChainRunsInstantMembersInTheFrameTheirPredecessorEnds) {
    std::vector<int> calls;
    int frame = 0;
    node->run(Chain::create({Invoke::create([&] { calls.push_back(frame); }), Wait::create(0.1f),
                             Invoke::create([&] { calls.push_back(frame); }),
                             Invoke::create([&] { calls.push_back(frame); }), Wait::create(0.1f),
                             Invoke::create([&] { calls.push_back(frame); })}));
    // Counts with the outer variable, which the calls read by reference; a loop variable of its
    // own would leave them recording 0.
    for (frame = 1; frame <= 10; ++frame) {
        Runtime::instance().frame(0.05f);
    }
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 3, 5}));
}

TEST_F(ActionTest, ChainHandsAMembersOvershootToTheNextMember) {
    // At 0.1 s a frame, the member then a 0.25 s wait: ending at 0.5 s is frame 5. Dropping the overshoot of
    // 0.05 s would give frame 6.
    struct Case {
        const char* what;
        // A factory instead of a finished action, so that each member is made just before the
        // chain that takes it and not while the frames of earlier cases run.
        std::function<Action*()> first;
        int frame;
    };
    const std::vector<Case> cases{
        {"a wait", [] { return Wait::create(0.25f); }, 5},
        {"a chain of waits",
         [] {
             return Chain::create({Wait::create(0.1f), Wait::create(0.15f)});
         },
         5},
        {"together, by its longest member",
         [] {
             // Ends in frame 3, at 0.3 s, with 0.05 s left over from the longer member. Taking the
             // overshoot from the 0.15 s member would pass on 0.15 s and end the case in frame 4.
             return Together::create({Wait::create(0.15f), Wait::create(0.25f)});
         },
         5},
        // A call happens at its frame's time and the wait after it counts from there (frame 1): two waits of
        // 0.25 s end at 0.6 s, frame 6 (7 without the overshoot).
        {"a call, then a wait",
         [] {
             return Chain::create({Invoke::create([] {}), Wait::create(0.25f)});
         },
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool done = false;
        node->run(Chain::create({c.first(), Wait::create(0.25f), Invoke::create([&] { done = true; })}));
        EXPECT_EQ(framesUntil(done, 0.1f), c.frame);
    }
}

TEST_F(ActionTest, ActionsOfNodesOutsideTheRunningSceneWait) {
    bool done = false;
    Node* loose = Node::create();
    // Nothing else keeps the node yet: the pool drops its count at the end of the first frame,
    // before the node is attached.
    loose->retain();
    loose->run(Invoke::create([&] { done = true; }));
    frames(3);
    EXPECT_FALSE(done);
    scene->attach(loose);
    // Has to follow attach(), which gives the tree its own count; released earlier, the node would
    // lose its last one.
    loose->release();
    frames(1);
    EXPECT_TRUE(done);
}

// The outer call runs in frame 1 and adds the inner action in the middle of that step. If the new
// action joined the same frame the result would be 1, and an instant action that keeps starting
// another could hold the frame for good.
TEST_F(ActionTest, ActionStartedDuringAFrameTicksFromTheNext) {
    int frameOfInner = 0;
    int frame = 0;
    node->run(Invoke::create([&] { node->run(Invoke::create([&] { frameOfInner = frame; })); }));
    for (frame = 1; frame <= 3; ++frame) {
        Runtime::instance().frame(stage::test::kFrame30);
    }
    EXPECT_EQ(frameOfInner, 2);
}

TEST_F(ActionTest, TogetherEndsWithItsLongestMemberAndForeverNever) {
    bool done = false;
    node->run(Chain::create({Together::create({Wait::create(0.2f), ScaleTowards::create(0.5f, 1.5f)}),
                             Invoke::create([&] { done = true; })}));
    EXPECT_EQ(framesUntil(done, 0.1f), 5);
    EXPECT_FLOAT_EQ(node->getScale(), 1.5f);

    // A pass lasts two frames, so the calls come in frames 2, 4, 6, 8 and 10. Losing one frame
    // between passes would leave only 3.
    int passes = 0;
    Node* other = Node::create();
    scene->attach(other);
    Action* loop =
        other->run(Forever::create(Chain::create({Wait::create(0.2f), Invoke::create([&] { ++passes; })})));
    frames(10, 0.1f);
    EXPECT_EQ(passes, 5);
    EXPECT_FALSE(loop->isDone());
}

// Running the same action object again takes the node's present scale as the new start and keeps
// the target of 2 and the full second. The node must go on listing it once.
TEST_F(ActionTest, AnActionRunAgainOnItsNodeRestartsInsteadOfRunningTwice) {
    Action* grow = node->run(ScaleTowards::create(1.0f, 2.0f));
    frames(5, 0.1f);
    ASSERT_FLOAT_EQ(node->getScale(), 1.5f);
    node->run(grow); // again: from 1.5 to 2 over a whole second, stepped once a frame
    EXPECT_EQ(node->actionCount(), 1);
    // A tenth of the remaining 0.5 gives 1.55; an action scheduled twice would take two steps and
    // reach 1.6.
    frames(1, 0.1f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.55f);
    // Nine of ten frames are over, so the action must still be listed. The tenth brings it to its
    // target and removes it from the node.
    frames(8, 0.1f);
    EXPECT_EQ(node->actionCount(), 1);
    frames(1, 0.1f);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(node->actionCount(), 0);
}

// Half of the way from 55 to 255 is 55 + 100 = 155. In the second part, one of three frames takes
// a third off 255, leaving 170, while the scale has gone a quarter of the way from 1 to 2. The
// fade ends a frame before the scaling, so its final value must also hold afterwards.
TEST_F(ActionTest, OpacityAndScaleMoveLinearlyFromTheirStartValues) {
    node->setOpacity(55);
    node->run(OpacityTo::fadeIn(1.0f));
    frames(5, 0.1f);
    EXPECT_EQ(node->getOpacity(), 155);
    frames(5, 0.1f);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->actionCount(), 0);

    node->run(OpacityTo::fadeOut(0.3f));
    node->run(ScaleTowards::create(0.4f, 2.0f));
    frames(1, 0.1f);
    EXPECT_EQ(node->getOpacity(), 170);
    EXPECT_FLOAT_EQ(node->getScale(), 1.25f);
    frames(3, 0.1f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
}

TEST_F(ActionTest, FlashTogglesTheGivenNumberOfTimesAndRestoresVisibility) {
    struct Counting : Node {
        static Counting* create() {
            auto* n = new Counting();
            n->autorelease();
            return n;
        }
        // Sees every change made through the virtual call, so the test can count how often the
        // blink writes and not only what it leaves behind.
        void setVisible(bool visible) override {
            ++calls;
            Node::setVisible(visible);
        }
        int calls = 0;
    };
    for (bool original : {true, false}) {
        SCOPED_TRACE(original ? "shown" : "hidden");
        Counting* holder = Counting::create();
        // The qualified call goes past the override, so setting up the starting state is not
        // counted.
        holder->Node::setVisible(original);
        scene->attach(holder);
        holder->run(Flash::create(1.0f, 3));
        int hiddenRuns = 0;
        bool last = original;
        for (int i = 0; i < 40; ++i) {
            frames(1);
            // Counts the step away from the original state, so a stretch of several frames counts
            // once. For a node that starts hidden, these are the stretches in which it is shown.
            if (holder->isVisible() != original && last == original) {
                ++hiddenRuns;
            }
            last = holder->isVisible();
        }
        EXPECT_EQ(hiddenRuns, 3);
        EXPECT_EQ(holder->isVisible(), original);
        // Three blinks of two changes each. The last change already restores the original state; a
        // separate restoring call at the end would make it 7.
        EXPECT_EQ(holder->calls, 6);
    }

    // Stopped half-way: the visibility is put back too.
    node->run(Flash::create(1.0f, 3));
    frames(1);
    ASSERT_FALSE(node->isVisible());
    node->stopActions();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, FlashLeavesAloneAVisibilityChangedDuringTheBlink) {
    struct Case {
        const char* what;
        int framesBefore; // 1/30 s each; the 1 s blink of 3 shows the node hidden in frames 1-5, 11-15, 21-25
        bool set;         // what the game sets then
        bool stopEarly;
        bool expected;
    };
    // The last row sets the value the blink has just set itself. Comparing visibility cannot
    // reveal that, so the call has to count by itself, and the node ends hidden although it was
    // shown before the blink.
    const Case cases[] = {
        {"hidden while shown by the blink", 8, false, false, false},
        {"hidden while shown, then stopped", 8, false, true, false},
        {"shown while hidden by the blink", 2, true, false, true},
        {"hidden while the blink hides it", 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* member = Node::create();
        scene->attach(member);
        member->run(Flash::create(1.0f, 3));
        frames(c.framesBefore);
        member->setVisible(c.set);
        // Two frames stay within one phase of the blink (8 to 10 shown, 2 to 4 hidden), so a blink
        // that wrote its state in every frame would overwrite a differing value here. The 40
        // frames below cover its later toggles.
        frames(2);
        EXPECT_EQ(member->isVisible(), c.set) << "the blink toggled it again";
        if (c.stopEarly) {
            member->stopActions();
        } else {
            frames(40);
        }
        EXPECT_EQ(member->isVisible(), c.expected);
        member->detach();
    }
}

TEST_F(ActionTest, CallMayDestroyItsOwnNodeAndStopTheRestOfItsChain) {
    // A Watch adds no count and turns null once its object is destroyed, so it can observe the end
    // of the node without delaying it.
    Watch<Node> watch = node;
    bool after = false;
    node->run(Chain::create({Invoke::create([&] {
                                 node->detach(); // the last count goes; the node lives until the step returns
                                 EXPECT_NE(watch.get(), nullptr);
                             }),
                             Invoke::create([&] { after = true; })}));
    frames(3);
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_FALSE(after);
}

// A restart made inside a step begins in the next frame, so the calls come one a frame. The third
// does not restart the action, which then ends and leaves the node.
TEST_F(ActionTest, CallMayReplaceItsOwnActionOnItsNode) {
    int calls = 0;
    // Declared before the action exists because the lambda captures the variable by reference and
    // reads it only when called, after the assignment.
    Invoke* again = nullptr;
    again = Invoke::create([&] {
        ++calls;
        if (calls < 3) {
            node->run(again); // restarts the running action
        }
    });
    node->run(again);
    frames(5);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->actionCount(), 0);
}

} // namespace

namespace {

using namespace stage;

// In frame 1 the wait ends, the call adds "a" and restarts the chain, and the old step must stop
// before "b". In frame 2 the new run waits its 0.1 s, and as no restart follows, both calls add
// their letter: "aab".
TEST_F(ActionTest, CallThatRunsItsOwnChainAfreshEndsTheStepThatWasRunning) {
    std::string seen;
    int runs = 0;
    Chain* chain = Chain::create({Wait::create(0.1f), Invoke::create([&] {
                                      seen += "a";
                                      if (++runs == 1) {
                                          node->run(chain); // from the start, next frame
                                      }
                                  }),
                                  Invoke::create([&] { seen += "b"; })});
    node->run(chain);
    frames(1, 0.1f);
    EXPECT_EQ(seen, "a"); // the members after the call belong to the run that was replaced
    frames(1, 0.1f);
    EXPECT_EQ(seen, "aab"); // the new run waits again first
    EXPECT_EQ(node->actionCount(), 0);
}

// An instant member uses up no time, so a loop that repeated it while time was left in the frame
// would never return. One pass a frame is the limit.
TEST_F(ActionTest, ForeverRunsAnInstantMemberOnceAFrame) {
    int calls = 0;
    node->run(Forever::create(Invoke::create([&] { ++calls; })));
    for (int frame = 1; frame <= 3; ++frame) {
        frames(1);
        EXPECT_EQ(calls, frame);
    }
}

// A node whose visibility change starts actions of its own, as the game's dialogs do.
class Busy : public Node {
public:
    static Busy* create() {
        auto* node = new Busy();
        node->autorelease();
        return node;
    }
    void setVisible(bool visible) override {
        Node::setVisible(visible);
        // Adds to the node's action list in the middle of whatever changed the visibility, so code
        // walking that list must cope with it growing.
        for (int i = 0; i < 16; ++i) {
            run(Wait::create(1.0f));
        }
    }
};

TEST_F(ActionTest, StopThatStartsActionsLeavesTheSchedulerWhole) {
    Busy* busy = Busy::create();
    scene->attach(busy);
    // The final count of 16 also shows that just one of these blinks writes the visibility back,
    // since a second restore would start 16 more waits, and that the waits started by the hiding
    // are gone.
    for (int i = 0; i < 3; ++i) {
        busy->run(Flash::create(1.0f, 3));
    }
    frames(1); // the blinks have hidden the node, which started waits
    ASSERT_FALSE(busy->isVisible());
    busy->stopActions(); // the first blink's stop shows the node again, which starts 16 more
    EXPECT_TRUE(busy->isVisible());
    // What the restore started came after the stop, and stays.
    EXPECT_EQ(busy->actionCount(), 16);
}

} // namespace
