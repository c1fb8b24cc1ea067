/*
 * Checks when counted objects are destroyed. A new object starts with one count that belongs to
 * the release pool; trees and RetainVector add their own, and the pool gives its count up when
 * drained, which also happens at the end of a frame. While a dispatch is running, a count that
 * reaches zero only marks the object, and the destruction waits until the dispatch is over. Watch
 * pointers observe all this without adding a count.
 */
#include "stage/scene/Counted.h"

#include "stage/system/Log.h"

#include "StageTestSupport.h"
#include "stage/loop/TouchRouter.h"
#include "stage/scene/ReleasePool.h"
#include "stage/scene/RetainVector.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/PushButton.h"

namespace {

using namespace stage;
using stage::test::Probe;

class CountedTest : public stage::test::StageTest {};

TEST_F(CountedTest, PoolFreesUnattachedObjectsAtTheEndOfTheFrameAndAttachedOnesLive) {
    SceneRoot* scene = runningScene();
    Watch<Probe> loose = Probe::create("loose", &journal);
    Watch<Probe> kept = Probe::create("kept", &journal);
    scene->attach(kept.get());
    // One count is the pool's; the attached probe has a second one from the tree, which is what
    // keeps it past the frame.
    EXPECT_EQ(loose->useCount(), 1);
    EXPECT_EQ(kept->useCount(), 2);

    frames(1);
    EXPECT_EQ(loose.get(), nullptr);
    ASSERT_NE(kept.get(), nullptr);
    EXPECT_EQ(kept->useCount(), 1);
    EXPECT_TRUE(noted("loose:destroyed"));

    // Made during a frame (in a task): still freed at the end of that same frame.
    Watch<Node> inTask;
    Runtime::instance().post([&] { inTask = Node::create(); });
    frames(1);
    EXPECT_EQ(inTask.get(), nullptr);
    EXPECT_NE(kept.get(), nullptr);
}

TEST_F(CountedTest, RetainVectorHoldsACountOnEachItem) {
    Node* a = Node::create();
    Node* b = Node::create();
    Watch<Node> watchA = a;
    Watch<Node> watchB = b;
    {
        // The null entry is left out, so b is at index 1 and the size is 2.
        RetainVector<Node> list{a, nullptr, b};
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0], a);
        EXPECT_EQ(list.at(5), nullptr);
        RetainVector<Node> copy = list;
        // One count each from the pool, list and copy. The drain, the erase from copy and the
        // erase from list then take them away one by one, and the last destroys the node.
        EXPECT_EQ(a->useCount(), 3);

        ReleasePool::instance().drain();
        EXPECT_EQ(a->useCount(), 2);
        copy.erase(0);
        EXPECT_EQ(a->useCount(), 1);
        copy.erase(7); // out of range: nothing
        EXPECT_EQ(copy.size(), 1u);
        EXPECT_TRUE(list.eraseObject(a));
        EXPECT_EQ(watchA.get(), nullptr);
        // Held by list and copy; both vectors give their counts back at the closing brace, which
        // destroys b.
        EXPECT_EQ(b->useCount(), 2);
    }
    EXPECT_EQ(watchB.get(), nullptr);
}

TEST_F(CountedTest, ReleaseToZeroInsideACallbackWaitsUntilTheCallbackReturns) {
    SceneRoot* scene = runningScene();
    Panel* dialog = Panel::create();
    dialog->setName("Dialog");
    PushButton* button = PushButton::create("Close");
    dialog->attach(button);
    scene->attach(dialog);
    frames(1); // the pool lets go: the tree holds the only counts

    Watch<Panel> watchDialog = dialog;
    Watch<PushButton> watchButton = button;
    std::string seenAfterRemoval;
    button->setTouchListener([&](Node* sender, TouchPhase phase) {
        if (phase != TouchPhase::Ended) {
            return;
        }
        dialog->detach(); // drops the last count of the dialog and, through it, of the button
        // Both are still whole while the handler runs.
        seenAfterRemoval = sender->getName() + dialog->getName() + std::to_string(dialog->childCount());
        EXPECT_NE(watchDialog.get(), nullptr);
    });
    button->setName("Button");
    EXPECT_TRUE(TouchRouter::instance().tap(button).delivered());
    EXPECT_EQ(seenAfterRemoval, "ButtonDialog1");
    EXPECT_EQ(watchDialog.get(), nullptr);
    EXPECT_EQ(watchButton.get(), nullptr);
}

TEST_F(CountedTest, ObjectRetainedAgainDuringTheDispatchSurvives) {
    SceneRoot* scene = runningScene();
    Node* mover = Node::create();
    scene->attach(mover);
    frames(1);
    Watch<Node> watch = mover;
    // Posted so that it runs inside a frame's dispatch. Outside one, the detach would destroy the
    // node before it could be attached again.
    Runtime::instance().post([&] {
        mover->detach(); // count 0, destruction deferred
        scene->attach(mover);
    });
    frames(1);
    ASSERT_NE(watch.get(), nullptr);
    EXPECT_EQ(mover->useCount(), 1);
    EXPECT_EQ(mover->parent(), scene);
}

TEST_F(CountedTest, SecondReleaseOfAnObjectWaitingForDestructionIsRefused) {
    Node* node = Node::create();
    node->retain();
    // Leaves the single count from retain(), so the first release below reaches zero.
    ReleasePool::instance().drain();
    Watch<Node> watch = node;
    Log::instance().clear();
    {
        // Destruction is put off until this scope closes, which is why the node still exists after
        // both releases.
        DispatchScope scope;
        node->release();
        node->release(); // one too many: refused with a line, not a second destruction
        EXPECT_NE(watch.get(), nullptr);
    }
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_TRUE(Log::instance().contains("already 0"));
}

} // namespace
