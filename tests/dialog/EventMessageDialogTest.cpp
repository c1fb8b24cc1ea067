/*
 * Plays the event message dialog on a small hand-built screen and checks when its callbacks come
 * and what happens to the parts around it. The fixture assembles the node tree, makes it the
 * running scene and waits for the screen. The tests then hand local events to the dialog and tap
 * through them, settling in between so that the opening and closing movements are over before the
 * next look.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dialog/EventMessageDialog.h"
#include "gameevent/GameEvent.h"
#include "shell/MainScene.h"
#include "stage/loop/Runtime.h"
#include "stage/scene/Node.h"
#include "stage/testkit/Driver.h"
#include "ui/CustomScene.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace {

using namespace Holvaren::Qel;
using GameEvent::EventResultSelectType;
using Holvaren::Util::Utility;
using Holvaren::Util::WidgetUtility;

// A main screen on a small tree: "Main" with the parts the dialog hides, and the shipped event layout.
class EventHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Runtime::instance().setFrameInterval(1.0f / 30.0f);
        stage::Node* root = stage::Node::create();
        root->setName("Root");
        stage::Node* main = stage::Node::create();
        main->setName("Main");
        // Plain nodes are enough for these parts, but their names have to match the paths the
        // tests read, such as "Main/Header".
        for (const char* name : {"Header", "Notification", "Menu", "SubMenu", "Config", "MessageBar"}) {
            stage::Node* part = stage::Node::create();
            part->setName(name);
            main->attach(part);
        }
        root->attach(main);
        stage::Node* dialog = WidgetUtility::loadUI("res/Objects/18_EventMessage.csb");
        ASSERT_NE(dialog, nullptr);
        // The loaded layout is named here because the paths of the dialog start with
        // "EventMessage".
        dialog->setName("EventMessage");
        root->attach(dialog);
        // The scene has to be changed before the screen is fetched, and the screen must be there
        // before its dialog can be asked for.
        Utility::changeScene(CustomScene::createWith(Scene::MainScene::create(root), root), false);
        screen = driver.waitForScreen<Scene::MainScene>();
        ASSERT_NE(screen, nullptr);
        driver.setRootResolver([] { return Utility::runningSceneBase()->getScene(); });
        ASSERT_NE(screen->getMessageDialog(), nullptr);
    }

    static GameEvent::EVENT_MESSAGE_OBJECT page(const char* text) {
        GameEvent::EVENT_MESSAGE_OBJECT message;
        message.type = GameEvent::EventMessageType::MESSAGE;
        message.text = text;
        return message;
    }
    // A recorded number joins the tag and the selection: tag 2 with selection 0 gives 20. The
    // callback keeps the pointer to calls, so that vector has to outlive the closing of the event.
    void show(GameEvent::GameEvent* event, std::vector<int>* calls, int tag) {
        screen->getMessageDialog()->initDialog(event, {}, [calls, tag](EventResultSelectType select) {
            calls->push_back(tag * 10 + static_cast<int>(select));
        });
        screen->getMessageDialog()->setVisible(true);
    }

    stage::testkit::Driver driver;
    Scene::MainScene* screen = nullptr;
};

TEST_F(EventHostTest, PlainEventClosesOnOneTapAndCallsBackAfterOut) {
    GameEvent::GameEvent event;
    event.addEventMessageObject(page("The harvest is in."));
    event.addResultAction({});
    std::vector<int> calls;
    show(&event, &calls, 1);
    driver.settle();
    EXPECT_EQ(driver.text("EventMessage/Panel/MessageBox/Text"), "The harvest is in.");
    EXPECT_FALSE(driver.isShown("Main/Header"));
    EXPECT_FALSE(driver.isShown("Main/MessageBar"));

    // One page and no result to show: this single tap already ends the event.
    ASSERT_TRUE(driver.tap("EventMessage/Panel"));
    // Header and footer come back at the last tap; the callback waits for the end of "out".
    EXPECT_TRUE(driver.isShown("Main/Header"));
    EXPECT_TRUE(calls.empty());
    driver.settle();
    EXPECT_EQ(calls, std::vector<int>{10});
    EXPECT_FALSE(driver.isShown("EventMessage"));
}

TEST_F(EventHostTest, EventsGivenWhileOneShowsFollowInArrivalOrder) {
    GameEvent::GameEvent first;
    first.addEventMessageObject(page("first"));
    first.addResultAction({});
    GameEvent::GameEvent second;
    second.addEventMessageObject(page("second"));
    second.addResultAction({});
    GameEvent::GameEvent third;
    third.addEventMessageObject(page("third"));
    third.addResultAction({});
    std::vector<int> calls;
    // The three calls follow each other without settling, so the second and third events arrive
    // while the first is still up and must neither replace it nor get lost.
    show(&first, &calls, 1);
    show(&second, &calls, 2);
    show(&third, &calls, 3);
    for (const char* text : {"first", "second", "third"}) {
        // After the first round this settles both the closing of the last event and the opening of
        // the next, so the header is hidden again by the time it is checked.
        driver.settle();
        EXPECT_EQ(driver.text("EventMessage/Panel/MessageBox/Text"), text);
        EXPECT_FALSE(driver.isShown("Main/Header")) << text;
        ASSERT_TRUE(driver.tap("EventMessage/Panel"));
    }
    driver.settle();
    EXPECT_EQ(calls, (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(driver.isShown("Main/Header"));
}

} // namespace
