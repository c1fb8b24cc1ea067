/*
 * Exercises the node tree: lookups by name and index, moving and detaching, per-frame updates,
 * actions, and the enter, exit and entry hooks. Most tests attach Probe nodes to a running scene,
 * advance it with frames(), and then read the shared journal, where the position of a line shows
 * what ran before what. Nodes are autoreleased when created, so a node that must survive a frame
 * outside the tree is retained first and released once something else holds it. The second group
 * covers nodes attached from within an exit hook and nodes that live on after a runtime reset.
 */
#include "stage/scene/Node.h"

#include "StageTestSupport.h"
#include "stage/actions/Invoke.h"
#include "stage/actions/Wait.h"
#include "stage/scene/LayerNode.h"
#include "stage/scene/Watch.h"

namespace {

using namespace stage;
using stage::test::Probe;

class NodeTest : public stage::test::StageTest {};

// Two children share a name to show that the earlier one wins. The nested node is a grandchild of
// root, so a lookup by its name from root gives null, as does an index below zero or past the end.
TEST_F(NodeTest, LookupsSeeDirectChildrenOnlyInInsertionOrder) {
    Node* root = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    Node* nested = Node::create();
    first->setName("Text");
    second->setName("Text");
    nested->setName("Deep");
    root->attach(first);
    root->attach(second);
    first->attach(nested);

    EXPECT_EQ(root->child("Text"), first);
    EXPECT_EQ(root->child("Deep"), nullptr);
    EXPECT_EQ(root->child(""), nullptr);
    EXPECT_EQ(root->childAt(1), second);
    EXPECT_EQ(root->childAt(2), nullptr);
    EXPECT_EQ(root->childAt(-1), nullptr);
    EXPECT_EQ(nested->parent(), first);

    // Attaching elsewhere moves the node; removing a node that is no longer a child does nothing.
    second->attach(nested);
    EXPECT_EQ(first->childCount(), 0);
    EXPECT_EQ(nested->parent(), second);
    first->detachChild(nested);
    EXPECT_EQ(nested->parent(), second);
    // A node cannot go below itself.
    nested->attach(root);
    EXPECT_EQ(root->parent(), nullptr);

    root->clearChildren();
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(first->parent(), nullptr);
}

TEST_F(NodeTest, PlainValuesAndUserData) {
    Node* node = Node::create();
    EXPECT_FALSE(node->hasUserData());
    EXPECT_EQ(node->getUserData(), "");
    node->setUserData("");
    EXPECT_TRUE(node->hasUserData()); // present though empty
    node->setUserData("post 0,post 1");
    EXPECT_EQ(node->getUserData(), "post 0,post 1");

    // Opacity is clamped to 0..255 rather than wrapped: 300 becomes 255 and -4 becomes 0.
    node->setOpacity(300);
    EXPECT_EQ(node->getOpacity(), 255);
    node->setOpacity(-4);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_TRUE(node->isVisible()); // transparent, not hidden
}

// Update order follows the startUpdates calls, not the attach calls. A node outside the running
// scene keeps its place in that order but is passed over until it enters.
TEST_F(NodeTest, UpdatesRunOnlyInTheRunningSceneInTheOrderTheyWereStarted) {
    SceneRoot* scene = runningScene();
    Probe* early = Probe::create("early", &journal);
    Probe* late = Probe::create("late", &journal);
    Probe* loose = Probe::create("loose", &journal);
    loose->startUpdates(); // never attached: never runs
    early->startUpdates();
    late->startUpdates();
    scene->attach(late);
    early->retain(); // kept through the pool drain while outside the tree
    frames(1);
    EXPECT_EQ(late->frames, 1);
    EXPECT_EQ(early->frames, 0); // waits until it enters
    scene->attach(early);
    // The scene holds the node from here on, so the extra reference can go.
    early->release();
    journal.clear();
    frames(1);
    // Started first, so it runs first although attached later.
    EXPECT_LT(order("early:frame"), order("late:frame"));
    EXPECT_FALSE(noted("loose:frame"));

    early->retain();
    // Passing false skips the clean-up, so the node is paused instead of unscheduled. Its count
    // stays at 1 for the frame outside the tree and reaches 2 after it is attached again.
    early->detach(false);
    frames(1);
    EXPECT_EQ(early->frames, 1);
    EXPECT_TRUE(early->isUpdating()); // kept without clean-up: resumes when it enters again
    scene->attach(early);
    early->release();
    frames(1);
    EXPECT_EQ(early->frames, 2);
}

// Many stops between frames (the computer turn's commands, each created and dropped without entering the
// tree): the ones left run once each, in the order of their last start.
TEST_F(NodeTest, UpdatesStoppedInBulkKeepTheOthersInOrder) {
    SceneRoot* scene = runningScene();
    std::vector<Probe*> probes;
    for (int i = 0; i < 40; ++i) {
        Probe* probe = Probe::create("p" + std::to_string(i), &journal);
        probe->startUpdates();
        scene->attach(probe);
        probes.push_back(probe);
    }
    for (int i = 0; i < 40; ++i) {
        // Keeps p1, p5, p9 and so on up to p37, ten of the forty.
        if (i % 4 != 1) {
            probes[static_cast<size_t>(i)]->stopUpdates();
        }
    }
    probes[1]->stopUpdates();
    probes[1]->startUpdates(); // now last
    // p8 was stopped in the loop above, so this is a new start and lands behind p1. The expected
    // run is p5, p9 ... p37, then p1, then p8.
    probes[8]->startUpdates();
    journal.clear();
    frames(1);
    std::vector<std::string> ran;
    for (const std::string& line : journal) {
        // Keeps only lines that end in ":frame", which is six characters. The size check must come
        // first, because size() - 6 would wrap around on a shorter line.
        if (line.size() > 6 && line.compare(line.size() - 6, 6, ":frame") == 0) {
            ran.push_back(line);
        }
    }
    std::vector<std::string> expected;
    for (int i = 5; i < 40; i += 4) {
        expected.push_back("p" + std::to_string(i) + ":frame");
    }
    expected.push_back("p1:frame");
    expected.push_back("p8:frame");
    EXPECT_EQ(ran, expected);
}

// The updates start in the order killer, victim, after. The killer therefore changes the list
// while it is being walked: it removes the entry that comes next and adds one at the end, and the
// pass must still reach the third.
TEST_F(NodeTest, RemovalDuringTheUpdatePassIsSafe) {
    SceneRoot* scene = runningScene();
    Probe* killer = Probe::create("killer", &journal);
    Probe* victim = Probe::create("victim", &journal);
    Probe* after = Probe::create("after", &journal);
    for (Probe* probe : {killer, victim, after}) {
        probe->startUpdates();
        scene->attach(probe);
    }
    Probe* added = nullptr;
    killer->onFrameDo = [&] {
        victim->detach();
        added = Probe::create("added", &journal);
        added->startUpdates();
        scene->attach(added);
        // Runs once only, as victim is destroyed by the next frame and must not be touched again.
        // Clearing the function also destroys the lambda being executed along with its captures,
        // so this has to remain its last statement.
        killer->onFrameDo = nullptr;
    };
    frames(1);
    EXPECT_FALSE(noted("victim:frame"));
    EXPECT_TRUE(noted("victim:destroyed"));
    EXPECT_TRUE(noted("after:frame"));
    EXPECT_FALSE(noted("added:frame")); // started during the pass: next frame
    frames(1);
    EXPECT_EQ(added->frames, 1);
}

// The clean-up is asked of the parent but checked on the child, which shows that it goes down the
// tree. Leaving the scene stops the child from running in both cases; only the clean-up also drops
// its update and action.
TEST_F(NodeTest, CleanUpStopsActionsAndUpdatesOfTheWholeSubtree) {
    SceneRoot* scene = runningScene();
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with clean-up" : "without clean-up");
        Node* parent = Node::create();
        Probe* child = Probe::create("child", &journal);
        parent->attach(child);
        scene->attach(parent);
        child->startUpdates();
        // No frame runs inside the loop, so this wait cannot finish by itself and a count of 0 can
        // only come from the clean-up.
        child->run(Wait::create(5.0f));
        parent->retain();
        scene->detachChild(parent, cleanup);
        EXPECT_FALSE(child->isRunning());
        EXPECT_EQ(child->isUpdating(), !cleanup);
        EXPECT_EQ(child->actionCount(), cleanup ? 0 : 1);
        parent->release();
    }
}

TEST_F(NodeTest, EntryHookReachesChildrenAndLateChildrenAtOnce) {
    SceneRoot* scene = SceneRoot::create();
    Probe* screen = Probe::create("screen", &journal);
    Probe* inner = Probe::create("inner", &journal);
    screen->attach(inner);
    scene->attach(screen);
    Runtime::instance().runScene(scene);
    // runScene only files the request; nothing enters until the next frame.
    EXPECT_FALSE(screen->isRunning());
    frames(1);
    ASSERT_TRUE(inner->hasEntryFinished());
    // Parents enter before their children; the override's own line follows the base, which passed it on.
    EXPECT_LT(order("screen:enter"), order("inner:enter"));
    EXPECT_LT(order("inner:entry"), order("screen:entry"));

    Probe* late = Probe::create("late", &journal);
    // The parent is already running and past its entry hook, so the new child gets both hooks
    // inside attach, without a frame in between.
    screen->attach(late);
    EXPECT_TRUE(noted("late:enter"));
    EXPECT_TRUE(noted("late:entry"));

    late->detach();
    EXPECT_TRUE(noted("late:exit"));
    Probe* loose = Probe::create("loose", &journal);
    Node::create()->attach(loose); // not running: no hooks
    EXPECT_FALSE(noted("loose:enter"));
}

TEST_F(NodeTest, ActionsFoundByTagAndStopped) {
    SceneRoot* scene = runningScene();
    Node* node = Node::create();
    scene->attach(node);
    Action* tagged = node->run(Wait::create(1.0f));
    tagged->setTag(0);
    node->run(Wait::create(1.0f));
    EXPECT_EQ(node->actionByTag(0), tagged);
    EXPECT_EQ(node->actionByTag(3), nullptr);
    // The second action was given no tag and is still there, so the null below also shows that an
    // untagged action does not answer to tag 0.
    node->stopActionByTag(0);
    EXPECT_EQ(node->actionByTag(0), nullptr);
    EXPECT_EQ(node->actionCount(), 1);
    node->stopActions();
    EXPECT_EQ(node->actionCount(), 0);
}

TEST_F(NodeTest, NodeDestroyedWithActionsAndUpdatesLeavesTheSchedulerClean) {
    SceneRoot* scene = runningScene();
    int calls = 0;
    {
        Node* node = Node::create();
        scene->attach(node);
        node->startUpdates();
        node->run(Invoke::create([&] { ++calls; }));
        node->detach(false); // kept scheduled; the pool destroys it at the end of the frame
    }
    frames(2); // nothing left to tick on a destroyed node
    // The node left the scene before any frame ran, so the action never got its turn, neither in
    // the frame that destroyed the node nor in the one after.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Runtime::instance().scheduler().runningActionCount(), 0);
}

} // namespace

namespace {

using namespace stage;
using stage::test::Probe;

class NodeHooksTest : public stage::test::StageTest {};

// An exit hook that attaches a node to the parent being left.
class Leaving : public Node {
public:
    static Leaving* create() {
        auto* node = new Leaving();
        node->autorelease();
        return node;
    }
    // Runs while the parent is itself on its way out, so the child list grows during the walk that
    // tells the children to leave. The new node has its updates started before it is attached.
    void onStageExit() override {
        if (parent() != nullptr) {
            left = Probe::create("left", journal);
            left->startUpdates();
            parent()->attach(left);
        }
    }
    // Not owned here: the parent it was attached to keeps it alive.
    Probe* left = nullptr;
    std::vector<std::string>* journal = nullptr;
};

TEST_F(NodeHooksTest, NodeAttachedByAnExitHookLeavesWithItsParent) {
    SceneRoot* scene = runningScene();
    Node* holder = Node::create();
    scene->attach(holder);
    Leaving* leaving = Leaving::create();
    leaving->journal = &journal;
    holder->attach(leaving);
    // Keeps holder, and through it both nodes below, alive across the frame spent outside the
    // scene.
    holder->retain();
    holder->detach(false);
    ASSERT_NE(leaving->left, nullptr);
    // The new node enters because its parent still counts as running, and must then be told to
    // exit like its siblings. Otherwise it would go on running below a detached parent.
    EXPECT_TRUE(noted("left:enter"));
    EXPECT_TRUE(noted("left:exit"));
    EXPECT_FALSE(leaving->left->isRunning());
    frames(1);
    EXPECT_EQ(leaving->left->frames, 0); // its update waits until it enters again
    scene->attach(holder);
    holder->release();
    frames(1);
    EXPECT_EQ(leaving->left->frames, 1);
}

// The retained node survives the reset while its scheduling does not. Its own flag has to follow,
// so that the second startUpdates registers it again instead of being taken for a repeat.
TEST_F(NodeHooksTest, NodeThatOutlivesAResetStartsItsUpdatesAgain) {
    Probe* kept = Probe::create("kept", &journal);
    kept->retain(); // a shared helper the game never releases
    kept->startUpdates();
    Runtime::instance().reset();
    EXPECT_FALSE(kept->isUpdating());

    SceneRoot* scene = runningScene();
    scene->attach(kept);
    kept->startUpdates();
    frames(1);
    EXPECT_EQ(kept->frames, 1);
    kept->detach();
    kept->release();
}

} // namespace
