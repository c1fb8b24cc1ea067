/*
 * Drives a screen's message box the way a player does: push a message, tap a button, let frames
 * pass, then read the labels, the recorded answers and the sounds. MessageQueue works on a layout
 * that already has its box, and its tests check the order of messages and the closing animation
 * "out". EarlyMessages pushes before the box has been made, or on a screen that gets none.
 * MessageBoxAlone builds a box straight on a loaded node, with no queue behind it, to test the
 * box's own rules.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/TextLabel.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxQueue.h"
#include "util/ResourceConstants.h"

using Holvaren::Qel::Dialog::MessageBox;
using Holvaren::Qel::Dialog::MessageBoxResult;
using Holvaren::Qel::Dialog::MessageBoxType;
using Holvaren::Qel::Scene::SceneBase;
using Holvaren::Util::Utility;
using Holvaren::Util::WidgetUtility;

namespace {

// "out" of the fixture box lasts 11 frames at 60 fps; 8 frames at 30 fps pass its end.
constexpr int kOutFrames = 8;

// Holds one screen and its box for the whole test. The raw pointers are fetched once in SetUp,
// which works because no test here changes to another scene.
class MessageQueue : public uitest::UiTest {
protected:
    // A failed ASSERT in SetUp makes googletest skip the test body, which is why the tests use
    // screen and box without checking them for null.
    void SetUp() override {
        UiTest::SetUp();
        screen = showScreen("res/Scene/BothBoxes.csb");
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->getMessageBox(), nullptr);
        box = screen->getMessageBox()->getRoot();
    }
    std::string text(const std::string& path) const {
        auto* label = WidgetUtility::findAs<stage::TextLabel>(box, path);
        return label == nullptr ? "<none>" : label->getText();
    }
    // "OK" or "YES_NO" from the buttons shown.
    std::string buttons() const {
        // The three buttons are direct children of the box and must exist in the layout, since
        // child() is dereferenced unchecked. Any other combination, such as all three visible,
        // gives "mixed" and fails either expected value.
        const bool ok = box->child("OKButton")->isVisible();
        const bool yes = box->child("YesButton")->isVisible();
        const bool no = box->child("NoButton")->isVisible();
        if (ok && !yes && !no) {
            return "OK";
        }
        if (!ok && yes && no) {
            return "YES_NO";
        }
        return "mixed";
    }
    // Builds a callback that logs its name and the numeric result, for example "first:1". In these
    // tests OK gives 0, Yes gives 1 and No gives 2. The lambda captures the fixture, so it must
    // not run after the test has ended.
    MessageBox::ClosedCallback record(const std::string& name) {
        return [this, name](MessageBoxResult result) {
            calls.push_back(name + ":" + std::to_string(static_cast<int>(result)));
        };
    }

    uitest::TestScreen* screen = nullptr;
    stage::Node* box = nullptr;
    // Answers in the order they arrived. Comparing the whole list catches a wrong order and a
    // repeated callback as well as a wrong result.
    std::vector<std::string> calls;
};

TEST_F(MessageQueue, MessagesShowOneAfterAnotherWithTheirCallbacks) {
    EXPECT_FALSE(box->isVisible());
    screen->pushMessageBox("Connect Error", "first", MessageBoxType::YES_NO, record("first"));
    screen->pushMessageBox("Notice", "second", MessageBoxType::OK, record("second"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(text("Panel/TitleText"), "Connect Error");
    EXPECT_EQ(text("Panel/Text"), "first");
    EXPECT_EQ(buttons(), "YES_NO");

    // One tap does three things before any frame passes: it runs the callback of "first", plays
    // the sound and puts "second" into the same box.
    ASSERT_TRUE(tap(box, "YesButton"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first:1"}));
    EXPECT_EQ(effects(), (std::vector<std::string>{Holvaren::SE_DECISION9}));
    EXPECT_EQ(text("Panel/Text"), "second"); // at once, no animation in between
    EXPECT_EQ(buttons(), "OK");
    EXPECT_FALSE(screen->getMessageBox()->isClosing());
    // Waiting longer than "out" lasts shows that the first answer left no pending close that would
    // hide the second message.
    frames(kOutFrames);
    EXPECT_TRUE(box->isVisible());

    // Nothing is waiting now, so this answer starts "out". The callback runs at the tap, while the
    // box stays visible until the animation has ended.
    ASSERT_TRUE(tap(box, "OKButton"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first:1", "second:0"}));
    EXPECT_TRUE(box->isVisible()); // "out" plays
    EXPECT_TRUE(screen->getMessageBox()->isClosing());
    frames(kOutFrames);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(screen->getMessageBoxQueue()->isShowing());
}

TEST_F(MessageQueue, CallbackThatPushesWaitsBehindOlderMessages) {
    // The callback pushes "C" while "B" is still waiting. If that push went straight to the box,
    // "c" would appear ahead of "b".
    screen->pushMessageBox("A", "a", MessageBoxType::YES_NO, [this](MessageBoxResult result) {
        calls.push_back("a:" + std::to_string(static_cast<int>(result)));
        screen->pushMessageBox("C", "c", MessageBoxType::OK, record("c"));
    });
    screen->pushMessageBox("B", "b", MessageBoxType::OK, nullptr);
    ASSERT_TRUE(tap(box, "NoButton"));
    EXPECT_EQ(text("Panel/Text"), "b");
    ASSERT_TRUE(tap(box, "OKButton")); // an empty callback just moves on
    EXPECT_EQ(text("Panel/Text"), "c");
    ASSERT_TRUE(tap(box, "OKButton"));
    // "b" has no callback and leaves no entry, but its tap still sounds: three taps give three
    // effects and only two calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "c:0"}));
    EXPECT_EQ(effects(), (std::vector<std::string>{Holvaren::SE_CANCEL5, Holvaren::SE_DECISION9,
                                                   Holvaren::SE_DECISION9}));
}

TEST_F(MessageQueue, CancelledTouchPlaysTheSoundOnly) {
    screen->pushMessageBox("T", "x", MessageBoxType::OK, record("x"));
    stage::TouchRouter& router = stage::TouchRouter::instance();
    // The touch goes down on the button and is released as cancelled. One effect and no callback
    // show that the sound does not depend on a completed tap, whereas the answer does.
    ASSERT_TRUE(router.press(control(box, "OKButton")));
    EXPECT_EQ(router.release(false).phase, stage::TouchPhase::Cancelled);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(screen->getMessageBox()->isClosing());
}

TEST_F(MessageQueue, PushDuringOutIsShownAndAnswered) {
    screen->pushMessageBox("T", "old", MessageBoxType::OK, record("old"));
    ASSERT_TRUE(tap(box, "OKButton"));
    // Two frames at 30 fps equal four of the animation's 11 frames at 60 fps, so the box is still
    // partly faded when the new message arrives.
    frames(2); // "out" is under way
    ASSERT_TRUE(box->isVisible());
    screen->pushMessageBox("T", "new", MessageBoxType::YES_NO, record("new"));
    EXPECT_EQ(text("Panel/Text"), "new");
    EXPECT_FALSE(screen->getMessageBox()->isClosing());
    EXPECT_EQ(box->getOpacity(), 0); // "in" starts again from its first frame, not from the middle of "out"
    // 16 frames are well past the point where the old "out" would have ended. A close that was
    // still pending would have hidden the new message by now.
    frames(kOutFrames * 2);
    EXPECT_TRUE(box->isVisible()); // the cancelled close does not hide it
    ASSERT_TRUE(tap(box, "YesButton"));
    EXPECT_EQ(calls, (std::vector<std::string>{"old:0", "new:1"}));
    frames(kOutFrames);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(MessageQueue, SecondTapDuringOutRunsNoCallbackTwice) {
    screen->pushMessageBox("T", "once", MessageBoxType::OK, record("once"));
    ASSERT_TRUE(tap(box, "OKButton"));
    frames(1);
    // The results of these two taps are left unchecked on purpose: whether the button still takes
    // a touch does not matter, only that the callback is not run again.
    tap(box, "OKButton");
    tap(box, "OKButton");
    frames(kOutFrames);
    EXPECT_EQ(calls, (std::vector<std::string>{"once:0"}));
    EXPECT_FALSE(box->isVisible());
    // The next message still works normally.
    screen->pushMessageBox("T", "next", MessageBoxType::OK, record("next"));
    ASSERT_TRUE(tap(box, "OKButton"));
    EXPECT_EQ(calls, (std::vector<std::string>{"once:0", "next:0"}));
}

using EarlyMessages = uitest::UiTest;

// Both messages are pushed after the scene change but before its first frame, when getMessageBox()
// is still null. They have to be kept in order until the box is made.
TEST_F(EarlyMessages, PushedBeforeTheBoxExistsShowWhenItIsMade) {
    CustomScene* scene = SceneBase::createSceneFrom<uitest::TestScreen>("res/Scene/RootBox.csb");
    SceneBase* screen = scene->getBaseLayer();
    std::vector<int> results;
    Utility::changeScene(scene, false);
    screen->pushMessageBox("Connect Error", "early", MessageBoxType::OK,
                           [&results](MessageBoxResult r) { results.push_back(static_cast<int>(r)); });
    screen->pushMessageBox("Later", "second", MessageBoxType::OK, nullptr);
    EXPECT_EQ(screen->getMessageBox(), nullptr);
    // This frame finishes the screen's entry, which makes the box and shows the oldest waiting
    // message without a further push.
    frames(1);
    ASSERT_NE(screen->getMessageBox(), nullptr);
    stage::Node* box = screen->getMessageBox()->getRoot();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(WidgetUtility::findAs<stage::TextLabel>(box, "Panel/Text")->getText(), "early");
    ASSERT_TRUE(tap(box, "OKButton"));
    EXPECT_EQ(results, (std::vector<int>{0}));
    EXPECT_EQ(WidgetUtility::findAs<stage::TextLabel>(box, "Panel/Text")->getText(), "second");
}

// "Early" is pushed before the entry has finished and "Late" after it, covering both moments at
// which a missing box can be noticed. The log is searched for the titles, and neither callback may
// run.
TEST_F(EarlyMessages, ScreenWithoutBoxDropsThemWithADebugLine) {
    CustomScene* scene = SceneBase::createSceneFrom<uitest::TestScreen>("res/Scene/NoBox.csb");
    SceneBase* screen = scene->getBaseLayer();
    Utility::changeScene(scene, false);
    bool called = false;
    screen->pushMessageBox("Early", "x", MessageBoxType::OK, [&called](MessageBoxResult) { called = true; });
    frames(1);
    screen->pushMessageBox("Late", "y", MessageBoxType::OK, [&called](MessageBoxResult) { called = true; });
    frames(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(stage::Log::instance().contains("Early"));
    EXPECT_TRUE(stage::Log::instance().contains("Late"));
}

using MessageBoxAlone = uitest::UiTest;

TEST_F(MessageBoxAlone, CreateShowsTheGivenTextWithOK) {
    stage::Node* node = WidgetUtility::loadUI(Holvaren::CSB_MESSAGE_BOX);
    ASSERT_NE(node, nullptr);
    MessageBox* box = MessageBox::create(node, "hello");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WidgetUtility::findAs<stage::TextLabel>(node, "Panel/Text")->getText(), "hello");
    EXPECT_EQ(WidgetUtility::findAs<stage::TextLabel>(node, "Panel/TitleText")->getText(), "");
    EXPECT_TRUE(node->child("OKButton")->isVisible());
    EXPECT_FALSE(node->child("YesButton")->isVisible());
    // Without a node or a box to work on, both factories return null instead of a half-made
    // object.
    EXPECT_EQ(MessageBox::create(nullptr, ""), nullptr);
    EXPECT_EQ(Holvaren::Qel::Dialog::MessageBoxQueue::create(nullptr), nullptr);
    // Any type other than OK shows Yes and No.
    box->setDialogInfo("t", "x", static_cast<MessageBoxType>(5));
    EXPECT_TRUE(node->child("YesButton")->isVisible());
    EXPECT_FALSE(node->child("OKButton")->isVisible());
}

// Here the test itself attaches the node to the layout and the box object to the screen, because
// no queue does it. Closing is forbidden before the first tap, so the box stays open and can be
// tapped again.
TEST_F(MessageBoxAlone, ForbiddenCloseKeepsTheBoxButNeverRepeatsTheCallback) {
    SceneBase* screen = showScreen("res/Scene/NoBox.csb");
    stage::Node* node = WidgetUtility::loadUI(Holvaren::CSB_MESSAGE_BOX);
    screen->getUIObject()->attach(node);
    MessageBox* box = MessageBox::create(node, "");
    screen->attach(box);
    int calls = 0;
    box->setVisible(true);
    box->setClosedCallback([&calls](MessageBoxResult) { ++calls; });
    box->forbidClose();
    ASSERT_TRUE(tap(node, "OKButton"));
    // The second tap reaches the button but must not count: the callback is used up by the first
    // answer even though the box never closed.
    ASSERT_TRUE(tap(node, "OKButton"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(box->isClosing());
    // Despite its name, canClose() is no query here: it lifts the ban, and the next tap starts
    // closing.
    box->canClose();
    ASSERT_TRUE(tap(node, "OKButton"));
    EXPECT_TRUE(box->isClosing());
}

} // namespace
