/*
 * Plays the event message dialog on the main screen of a new game: choices, result lines, faces,
 * queued events and the lock on the screen below. Small builders make the pages and result
 * actions; the fixture's show adds the actions as one group, prepares the event and opens the
 * dialog, and taps then lead through the pages to the close. Selections collect in one list per
 * test, so a later event in the same test appends to the earlier answers.
 */
#include "shell/MainScreenFixture.h"

#include <string>
#include <vector>

#include "dialog/EventMessageDialog.h"
#include "gameevent/GameEvent.h"
#include "stage/widgets/TextLabel.h"

namespace {

using namespace Holvaren::Qel;
using GameEvent::EVENT_MESSAGE_OBJECT;
using GameEvent::EVENT_RESULT_ACTION;
using GameEvent::EVENT_RESULT_ACTIONS;
using GameEvent::EventEffectType;
using GameEvent::EventMessageType;
using GameEvent::EventResultSelectType;
using Holvaren::Util::Utility;
using shelltest::MainScreenTest;

// The default face of -1 stands for the player's own face, and an empty name leaves the speaker
// unnamed.
EVENT_MESSAGE_OBJECT page(const char* text, int face = -1, const char* name = "") {
    EVENT_MESSAGE_OBJECT message;
    message.type = EventMessageType::MESSAGE;
    message.text = text;
    message.face = face;
    message.name = name;
    return message;
}

// Builds on a plain page and then changes its type, so a choice keeps the default face and name.
// The selectors may be empty, which one test uses on purpose.
EVENT_MESSAGE_OBJECT choice(const char* text, std::vector<std::string> selectors) {
    EVENT_MESSAGE_OBJECT message = page(text);
    message.type = EventMessageType::MESSAGE_WITH_SELECTABLE;
    message.selectors = std::move(selectors);
    return message;
}

// The template carries its own sign and a %d for the amount. The select value ties the action to
// one answer; NORMAL is for events without a choice.
EVENT_RESULT_ACTION result(EventEffectType effect, int value, const char* templ,
                           EventResultSelectType select = EventResultSelectType::NORMAL) {
    EVENT_RESULT_ACTION action;
    action.effectType = effect;
    action.value = value;
    action.resultTemplate = templ;
    action.selectType = select;
    return action;
}

class EventMessageScreenTest : public MainScreenTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the screen used below comes from it.
        MainScreenTest::SetUp();
        ASSERT_NE(startNewGame(1), nullptr);
        dialog = screen->getMessageDialog();
        ASSERT_NE(dialog, nullptr);
        driver.settle();
    }
    // Fills the event and shows it; the callback's selections go to `answers`.
    void show(GameEvent::GameEvent* event, std::vector<EVENT_RESULT_ACTION> actions = {},
              GameEvent::EventOptionParams params = {}) {
        // A group is added even when there are no actions, and it goes in before initEvent is
        // called.
        EVENT_RESULT_ACTIONS group;
        group.actions = std::move(actions);
        event->addResultAction(group);
        event->initEvent();
        dialog->initDialog(event, std::move(params), [this](EventResultSelectType select) {
            answers.push_back(static_cast<int>(select));
        });
        dialog->setVisible(true);
        driver.settle();
    }
    // Settles after the tap, so what follows sees the finished page. Tests that look at the moment
    // of closing call the driver's own tap instead.
    bool tap(const std::string& path) {
        const bool delivered = static_cast<bool>(driver.tap(path));
        driver.settle();
        return delivered;
    }
    std::string text() { return driver.text("EventMessage/Panel/MessageBox/Text"); }
    // Collects the visible lines in order and skips hidden ones, so an empty result means that no
    // line is shown. The labels are numbered from 1 to 4.
    std::vector<std::string> lines() {
        std::vector<std::string> shown;
        for (int i = 1; i <= 4; ++i) {
            const std::string path = Utility::format("EventMessage/Panel/MessageBox/BlockText%d", i);
            if (driver.isShown(path)) {
                shown.push_back(driver.text(path));
            }
        }
        return shown;
    }
    bool faceShown(int face) {
        return driver.isShown(Utility::format("EventMessage/Panel/MessageBox/FacePanel/Panel/Face%d", face));
    }

    Dialog::EventMessageDialog* dialog = nullptr;
    std::vector<int> answers;
};

TEST_F(EventMessageScreenTest, ChoicePagesWaitForAButtonAndTheResultPageMayBeEmpty) {
    GameEvent::GameEvent event;
    event.addEventMessageObject(page("A stranger at the gate."));
    event.addEventMessageObject(choice("Let him in?", {"Yes", "No"}));
    // The money belongs to the second answer. The test takes the first, which leaves the result
    // page with nothing to show.
    show(&event, {result(EventEffectType::MONEY, 10, "Gold +%d", EventResultSelectType::SELECT2)});

    ASSERT_TRUE(tap("EventMessage/Panel"));
    EXPECT_EQ(text(), "Let him in?");
    EXPECT_TRUE(driver.isShown("EventMessage/Panel/Selector2"));
    EXPECT_FALSE(driver.isShown("EventMessage/Panel/Selector3"));
    EXPECT_EQ(driver.text("EventMessage/Panel/Selector1"), "Yes");
    tap("EventMessage/Panel"); // deaf while a choice is offered
    EXPECT_EQ(text(), "Let him in?");

    ASSERT_TRUE(tap("EventMessage/Panel/Selector1"));
    // The empty result page: no name, no text, no lines; the next tap closes.
    EXPECT_TRUE(driver.isShown("EventMessage"));
    EXPECT_FALSE(driver.isShown("EventMessage/Panel/MessageBox/Text"));
    EXPECT_FALSE(driver.isShown("EventMessage/Panel/MessageBox/NameText"));
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(driver.isShown("EventMessage/Panel/Selector1"));
    ASSERT_TRUE(tap("EventMessage/Panel"));
    // The answer is the number of the button counted from 1; an event without a choice answers 0.
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_FALSE(driver.isShown("EventMessage"));
}

// The buttons of a choice are put away before the page turns: a choice that follows a choice keeps its own.
TEST_F(EventMessageScreenTest, AChoiceRightAfterAChoiceStillWaitsForItsButton) {
    GameEvent::GameEvent event;
    event.addEventMessageObject(choice("Open the gate?", {"Yes", "No"}));
    event.addEventMessageObject(choice("Feed him?", {"Bread", "Meat", "Nothing"}));
    event.addEventMessageObject(page("He leaves at dawn."));
    show(&event);

    ASSERT_TRUE(tap("EventMessage/Panel/Selector1"));
    EXPECT_EQ(text(), "Feed him?");
    EXPECT_TRUE(driver.isShown("EventMessage/Panel/Selector3"));
    EXPECT_EQ(driver.text("EventMessage/Panel/Selector3"), "Nothing");
    // Were the buttons put away after the page turned, those of the second choice would be gone
    // and this tap would skip it.
    tap("EventMessage/Panel");
    EXPECT_EQ(text(), "Feed him?");

    ASSERT_TRUE(tap("EventMessage/Panel/Selector3"));
    EXPECT_EQ(text(), "He leaves at dawn.");
    EXPECT_FALSE(driver.isShown("EventMessage/Panel/Selector1"));
    // Taps until the dialog is gone, at most four times, so the test does not depend on whether a
    // result page follows the last text.
    for (int taps = 0; taps < 4 && driver.isShown("EventMessage"); ++taps) {
        tap("EventMessage/Panel");
    }
    // With two choices in one event the later one counts: 3 for "Nothing", not the 1 given at the
    // gate.
    EXPECT_EQ(answers, std::vector<int>{3});
}

TEST_F(EventMessageScreenTest, ResultLinesShowAmountsWithoutSignAndTheLifeTheEffectTakes) {
    // With this skill a life cost of 30 is shown as 28, while the gain of 30 in the same event
    // stays 30.
    player()->setSkill(3); // lessens life costs
    GameEvent::GameEvent event;
    event.addEventMessageObject(page("The storm passes."));
    EVENT_RESULT_ACTION titled = result(EventEffectType::GRANT_POST, 2, "Now %d");
    titled.valueText = "GUARDIAN";
    EVENT_RESULT_ACTION red = result(EventEffectType::MONEY, -30, "Gold -%d");
    red.color = {211, 88, 113};
    show(&event, {result(EventEffectType::HP, -30, "Life -%d"), result(EventEffectType::HP, 30, "Life +%d"),
                  red, titled, result(EventEffectType::LUCK, 1, "past the fourth line")});
    ASSERT_TRUE(tap("EventMessage/Panel"));
    // The amount goes in without its sign: -30 in "Gold -%d" gives "Gold -30", not two minus
    // signs. The action with a valueText shows its template as written, and the fifth action finds
    // no line left.
    EXPECT_EQ(lines(), (std::vector<std::string>{"Life -28", "Life +30", "Gold -30", "Now %d"}));
    EXPECT_EQ(driver.get<stage::TextLabel>("EventMessage/Panel/MessageBox/BlockText3")->getTextColor(),
              (stage::Rgba{211, 88, 113, 255}));
    ASSERT_TRUE(tap("EventMessage/Panel"));
    EXPECT_EQ(answers, std::vector<int>{0});
}

TEST_F(EventMessageScreenTest, TextsAndFacesFollowThePlayersOfficer) {
    player()->setFace(3); // a woman's face
    Human::Human* other = screen->getPipe()->getHumanDatabase()->getHuman(0);
    GameEvent::GameEvent event;
    EVENT_MESSAGE_OBJECT both = page("He rides out.", -1, "Herald");
    both.femaleText = "She rides out.";
    // This page has a text for each case and the player's face picks the female one. The next page
    // has no femaleText and falls back to its plain text.
    event.addEventMessageObject(both);
    event.addEventMessageObject(page("Plain text for all.", -3));
    event.addEventMessageObject(page("Nobody there.", -2));
    GameEvent::EventOptionParams params;
    // Faces below -1 pick an officer from this list at position -face - 2: -2 looks at 0, which is
    // null here, and -3 at 1. A null entry ends in face 0.
    params.humans = {nullptr, other};
    show(&event, {}, params);

    EXPECT_EQ(text(), "She rides out.");
    EXPECT_EQ(driver.text("EventMessage/Panel/MessageBox/NameText"), "Herald");
    EXPECT_TRUE(faceShown(3)); // -1: the player's face, whoever speaks
    ASSERT_TRUE(tap("EventMessage/Panel"));
    EXPECT_EQ(text(), "Plain text for all.");
    EXPECT_TRUE(faceShown(other->getFace())); // -3: the officer at position 1 of the list
    ASSERT_TRUE(tap("EventMessage/Panel"));
    EXPECT_TRUE(faceShown(0)); // -2 with no officer at position 0
}

TEST_F(EventMessageScreenTest, EventDataTheDialogCannotShowAsWritten) {
    // A choice page with one text shows one button; one without texts is a plain page.
    GameEvent::GameEvent single;
    single.addEventMessageObject(choice("Only one way.", {"Onward"}));
    single.addEventMessageObject(choice("No ways at all.", {}));
    show(&single);
    EXPECT_TRUE(driver.isShown("EventMessage/Panel/Selector1"));
    EXPECT_FALSE(driver.isShown("EventMessage/Panel/Selector2"));
    ASSERT_TRUE(tap("EventMessage/Panel/Selector1"));
    EXPECT_EQ(text(), "No ways at all.");
    EXPECT_FALSE(driver.isShown("EventMessage/Panel/Selector1"));
    ASSERT_TRUE(tap("EventMessage/Panel"));
    // The plain page after the choice does not reset the answer: the 1 from its single button is
    // still handed over at the close.
    EXPECT_EQ(answers, std::vector<int>{1});

    // Without pages: the empty default page, then the close. A background number without its picture shows
    // none.
    GameEvent::GameEvent empty;
    // No page was added, yet one is shown with an empty text over background 0. One tap closes it,
    // and the plain answer 0 joins the 1 from before.
    show(&empty);
    EXPECT_TRUE(driver.isShown("EventMessage"));
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(driver.isShown("EventMessage/Panel/ImagePanel/EventImageLayer/EventBg0"));
    ASSERT_TRUE(tap("EventMessage/Panel"));
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));

    GameEvent::GameEvent odd;
    EVENT_MESSAGE_OBJECT far = page("Somewhere else.");
    // An unknown number must not fall back to picture 0, which the event without pages does show.
    far.back = 77;
    odd.addEventMessageObject(far);
    show(&odd);
    EXPECT_FALSE(driver.isShown("EventMessage/Panel/ImagePanel/EventImageLayer/EventBg0"));
    ASSERT_TRUE(tap("EventMessage/Panel"));
}

TEST_F(EventMessageScreenTest, AnEventGivenByACallbackQueuesBehindTheWaitingOnes) {
    // The three events are declared up front because the dialog takes pointers to them, and one of
    // them is shown after the callback that hands it over has returned.
    GameEvent::GameEvent first, second, fromCallback;
    first.addEventMessageObject(page("first"));
    first.addResultAction({});
    second.addEventMessageObject(page("second"));
    second.addResultAction({});
    fromCallback.addEventMessageObject(page("from the callback"));
    fromCallback.addResultAction({});
    std::vector<std::string> order;
    dialog->initDialog(&first, {}, [&](EventResultSelectType) {
        order.push_back("first closed");
        EXPECT_TRUE(screen->getScene() != nullptr);
        // The second event is already waiting when this call comes, so this one goes behind it.
        // The setVisible that follows must not bring it forward.
        dialog->initDialog(&fromCallback, {},
                           [&](EventResultSelectType) { order.push_back("callback's closed"); });
        dialog->setVisible(true);
    });
    dialog->setVisible(true);
    // No setVisible follows for this event: a waiting event opens by itself when the one before it
    // has closed.
    dialog->initDialog(&second, {}, [&](EventResultSelectType) { order.push_back("second closed"); });
    driver.settle();
    for (const char* expected : {"first", "second", "from the callback"}) {
        EXPECT_EQ(text(), expected);
        EXPECT_FALSE(driver.isShown("Main/Header"));
        // The driver's own tap does not settle, which leaves the header visible for the check
        // below before the next event hides it again.
        ASSERT_TRUE(driver.tap("EventMessage/Panel"));
        // Header and footer are back at once, hidden again when the next event follows.
        EXPECT_TRUE(driver.isShown("Main/Header"));
        driver.settle();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first closed", "second closed", "callback's closed"}));
    EXPECT_TRUE(driver.isShown("Main/Header"));
}

TEST_F(EventMessageScreenTest, WhileOutPlaysTheScreenBelowWaitsForTheCallback) {
    GameEvent::GameEvent event;
    event.addEventMessageObject(page("Done."));
    show(&event);
    // The button is enabled beforehand, so the refused tap further down comes from the closing
    // dialog and not from the menu itself.
    ASSERT_TRUE(driver.enabled("Main/Menu/MenuButton1"));
    ASSERT_TRUE(driver.tap("EventMessage/Panel"));
    // Nothing settles between the tap and the checks below, so they run while the dialog is still
    // closing and the callback has not yet come.
    ASSERT_TRUE(dialog->isClosing());
    EXPECT_TRUE(driver.isShown("Main/Menu"));
    // A command started now would pass its cost check before the closing event has charged its costs.
    EXPECT_FALSE(driver.tap("Main/Menu/MenuButton1"));
    EXPECT_FALSE(driver.tap("Main/Config"));
    driver.tap("EventMessage/Panel"); // turns no page and closes nothing twice
    EXPECT_TRUE(answers.empty());
    driver.settle();
    EXPECT_EQ(answers, std::vector<int>{0});
    // The same button takes a tap again once the callback has run, so the lock ends with the
    // closing.
    EXPECT_TRUE(driver.tap("Main/Menu/MenuButton1"));
}

} // namespace
