/*
 * Checks that wiring a touch handler with a sound type plays that type's effect and then runs the
 * handler, whether the wiring goes through the screen or through an object attached to it. The
 * fixture shows a screen with one button; each test wires that button, sends touches through the
 * shared touch router and reads the effects back from the shared audio player. Recorded effects
 * pile up in that player until it is reset, so a test that taps repeatedly has to clear it between
 * taps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "stage/widgets/PushButton.h"
#include "ui/Object.h"
#include "util/ResourceConstants.h"

using Holvaren::Qel::Object;
using Holvaren::Qel::SEType;

namespace {

class TestObject : public Object {
public:
    // A failed init deletes the object and gives null; after a successful one the object is
    // autoreleased, so the fixture attaches it to the screen at once and never deletes it.
    static TestObject* create() {
        auto* object = new TestObject();
        if (object->init()) {
            object->autorelease();
            return object;
        }
        delete object;
        return nullptr;
    }
};

class TouchSound : public uitest::UiTest {
protected:
    void SetUp() override {
        // The base set-up resets the shared services, so it has to run before a screen is built on
        // them.
        UiTest::SetUp();
        screen = showScreen("res/Scene/NoBox.csb");
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the three
        // pointers without checking them.
        ASSERT_NE(screen, nullptr);
        button = stage::PushButton::create("b");
        screen->getUIObject()->attach(button);
        object = TestObject::create();
        screen->attach(object);
    }
    // Wires the button through the object or through the screen.
    void wire(bool throughScreen, Object::TouchHandler handler, SEType type) {
        if (throughScreen) {
            screen->touch(button, std::move(handler), type);
        } else {
            object->touch(button, std::move(handler), type);
        }
    }

    uitest::TestScreen* screen = nullptr;
    stage::PushButton* button = nullptr;
    TestObject* object = nullptr;
};

TEST_F(TouchSound, EachTypePlaysItsEffectOnceBeforeTheHandler) {
    struct Case {
        // A plain int lets the table hold values such as -1; the cast to SEType happens at the
        // wiring.
        int type;
        const char* sound; // null: none
    };
    const std::vector<Case> cases = {
        {0, nullptr},
        {1, Holvaren::SE_CURSOR1},
        {2, Holvaren::SE_CANCEL5},
        {3, Holvaren::SE_DECISION26},
        {4, Holvaren::SE_DECISION9},
        {5, Holvaren::SE_SWORD_SLASH1},
        {6, Holvaren::SE_MAGIC_GRAVITY1},
        {7, Holvaren::SE_MAGIC_ATTACK_HOLY1},
        {8, nullptr},
        {-1, nullptr},
    };
    for (bool throughScreen : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.type) + (throughScreen ? " screen" : " object"));
            // Without this reset the second sounding type would see a count of 2 instead of 1.
            stage::AudioPlayer::instance().reset();
            std::vector<std::string> seen;
            wire(
                throughScreen,
                [&seen](stage::Node* sender, stage::TouchPhase phase) {
                    // Each entry is phase/effects so far/sender name. For type 2 the tap gives
                    // "0/1/b2" and "2/1/b2": the count is already 1 in the first call, so the
                    // sound came before the handler, and it is still 1 at the end, so the release
                    // added none.
                    seen.push_back(std::to_string(static_cast<int>(phase)) + "/" +
                                   std::to_string(stage::AudioPlayer::instance().effectsPlayed().size()) +
                                   "/" + sender->getName());
                },
                static_cast<SEType>(c.type));
            // Renamed after the wiring, so the recorded name has to be read from the sender at
            // touch time.
            button->setName("b" + std::to_string(c.type));
            ASSERT_TRUE(stage::TouchRouter::instance().tap(button));
            const std::string played = c.sound ? "1" : "0";
            EXPECT_EQ(seen, (std::vector<std::string>{"0/" + played + "/" + button->getName(),
                                                      "2/" + played + "/" + button->getName()}));
            const std::vector<std::string> expected =
                c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{};
            EXPECT_EQ(effects(), expected);
            // back() needs an entry, so the loop flag is read just for types that play something.
            if (c.sound) {
                EXPECT_FALSE(stage::AudioPlayer::instance().calls().back().loop);
            }
        }
    }
}

TEST_F(TouchSound, CancelledAndMovedTouchesReachTheHandler) {
    std::vector<int> phases;
    object->touch(
        button,
        [&phases](stage::Node*, stage::TouchPhase phase) { phases.push_back(static_cast<int>(phase)); },
        SEType::CURSOR);
    stage::TouchRouter& router = stage::TouchRouter::instance();
    ASSERT_TRUE(router.press(button));
    router.move();
    // Passing false ends the touch with phase 3, where a completed tap ends with phase 2. The
    // effect still counts once over press, move and cancel.
    router.release(false);
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(effects(), (std::vector<std::string>{Holvaren::SE_CURSOR1}));
}

TEST_F(TouchSound, EmptyHandlerStillPlaysAndMissingWidgetsAreSafe) {
    // A null handler must still enable touch and play the sound.
    object->touch(button, nullptr, SEType::DECISION9);
    EXPECT_TRUE(button->isTouchEnabled());
    ASSERT_TRUE(stage::TouchRouter::instance().tap(button));
    EXPECT_EQ(effects(), (std::vector<std::string>{Holvaren::SE_DECISION9}));

    // No expectation follows these two calls; returning from them is the check. The first has no
    // widget at all, the second a bare Node instead of a button.
    object->touch(
        nullptr, [](stage::Node*, stage::TouchPhase) {}, SEType::CURSOR);
    screen->touch(
        stage::Node::create(), [](stage::Node*, stage::TouchPhase) {}, SEType::CURSOR);
}

TEST_F(TouchSound, WiringAgainReplacesTheHandler) {
    int first = 0, second = 0;
    object->touch(
        button, [&first](stage::Node*, stage::TouchPhase) { ++first; }, SEType::NONE);
    object->touch(
        button, [&second](stage::Node*, stage::TouchPhase) { ++second; }, SEType::NONE);
    // One tap delivers two phases, hence 2 for the second handler; a first handler still in place
    // would have counted as well.
    stage::TouchRouter::instance().tap(button);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

} // namespace
