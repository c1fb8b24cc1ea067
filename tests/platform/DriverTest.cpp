/*
 * Tests the Driver, which runs an application without a player: it launches the app, finds nodes
 * by path, performs gestures and steps frames until the screen settles. Most tests share a fixture
 * that launches FixtureApp and waits for its screen; the ones at the end build their own Driver.
 * Paths start at the current screen or at the layout root it names, at the scene with a leading
 * slash, or at a named root with "@". A lookup or gesture that fails must say why, so the wording
 * of the reasons is tested as well.
 */
#include "stage/testkit/Driver.h"
#include "stage/actions/Chain.h"
#include "stage/actions/Invoke.h"
#include "stage/actions/Wait.h"
#include "stage/layout/LayoutLoader.h"
#include "stage/layout/Timeline.h"
#include "stage/loop/Runtime.h"
#include "stage/scene/LayerNode.h"
#include "stage/scene/Node.h"
#include "stage/scene/SceneRoot.h"
#include "stage/system/CalendarClock.h"
#include "stage/system/Log.h"
#include "stage/system/Settings.h"
#include "stage/widgets/Pager.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/PercentSlider.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/ScrollBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace stage;
using stage::testkit::Driver;
using stage::testkit::ShownText;

const char* kFixtures = QEL_TESTS_DIR "/platform/fixtures/layouts";

// A screen layer holding the "Screen" fixture layout: "Panel" with "First" and "Second" (instances of "Box"),
// "Name" (text field), "Tax" (slider), "Life" (bar), "List", "Pages", "Map" (scroll), "Face", "Digits".
class FixtureScreen : public LayerNode {
public:
    // Gives null when the layout cannot be loaded. The screen joins the pool only after init() has
    // succeeded, so on failure it is deleted directly.
    static FixtureScreen* create() {
        auto* screen = new FixtureScreen();
        if (screen->init()) {
            screen->autorelease();
            return screen;
        }
        delete screen;
        return nullptr;
    }
    bool init() override {
        if (!LayerNode::init()) {
            return false;
        }
        Node* layout = LayoutLoader::instance().loadTree("res/Scene/Screen.csb");
        if (layout == nullptr) {
            return false;
        }
        attach(layout);
        return true;
    }
};

class OtherScreen : public LayerNode {
public:
    static OtherScreen* create() {
        auto* screen = new OtherScreen();
        screen->init();
        screen->autorelease();
        return screen;
    }
};

// A screen that names its layout root and value sheet, as the game's screens do: child 0 the sheet, child 1
// the "Screen" fixture layout.
class SheetScreen : public LayerNode {
public:
    static SheetScreen* create() {
        auto* screen = new SheetScreen();
        screen->init();
        screen->autorelease();
        return screen;
    }
    // The order of the two attach() calls fixes the child indices: the sheet first, then the
    // layout.
    bool init() override {
        LayerNode::init();
        mSheet = Node::create();
        Node* post = Node::create();
        post->setName("HumanPost");
        mSheet->attach(post);
        attach(mSheet);
        mLayout = LayoutLoader::instance().loadTree("res/Scene/Screen.csb");
        attach(mLayout);
        return true;
    }
    // The two overrides move the driver's starting points: relative paths begin at the layout
    // instead of the screen, and "@values" works without setNamedRoot().
    Node* layoutRoot() const override { return mLayout; }
    Node* valueSheet() const override { return mSheet; }

private:
    Node* mSheet = nullptr;
    Node* mLayout = nullptr;
};

template <typename Screen>
SceneRoot* sceneWith() {
    SceneRoot* scene = SceneRoot::create();
    scene->attach(Screen::create());
    return scene;
}

// The smallest application the driver can launch. It notes that the context attributes were asked
// for and then sets the frame rate and puts its screen on, so the screen can be waited for as soon
// as the launch is done.
class FixtureApp : public AppHost {
public:
    void requestContextAttributes() override { asked = true; }
    bool onLaunchFinished() override {
        Runtime::instance().setFrameInterval(1.0f / 30.0f);
        Runtime::instance().runScene(sceneWith<FixtureScreen>());
        return true;
    }
    bool asked = false;
};

class DriverTest : public ::testing::Test {
protected:
    DriverTest() : driver(kFixtures) {}
    // A failed ASSERT here keeps the test body from running, so the tests may use screen without
    // checking it.
    void SetUp() override {
        FixtureApp& app = driver.launch<FixtureApp>();
        ASSERT_TRUE(app.asked);
        ASSERT_TRUE(driver.launched());
        screen = driver.waitForScreen<FixtureScreen>();
        ASSERT_NE(screen, nullptr);
    }
    Driver driver;
    FixtureScreen* screen = nullptr;
};

TEST_F(DriverTest, PathsResolveByNameIndexAndFromTheScene) {
    // "#0" is the child at index 0, so names and indices may lead to the same node and can be
    // mixed in one path.
    EXPECT_EQ(driver.find("Panel/First/OKButton"), driver.find("Panel/#0/#0"));
    EXPECT_NE(driver.find("Panel/First/OKButton"), nullptr);
    EXPECT_EQ(driver.find("/#1/Panel"), driver.find("Panel"));
    // The screen is at index 1 although sceneWith() attaches nothing else, so the scene already
    // has a child before it.
    EXPECT_EQ(driver.find("/#1"), screen);
    EXPECT_EQ(driver.find(""), screen);
    EXPECT_EQ(driver.text("Panel/List/#1"), "second");
    EXPECT_EQ(driver.find("Panel/First/Nope"), nullptr);
    EXPECT_EQ(driver.find("Panel/#99"), nullptr);
    // Only an index in range: none wraps round to an existing child.
    for (const char* index : {"Panel/#-1", "Panel/#4294967296", "Panel/#99999999999999999999", "Panel/#1x"}) {
        EXPECT_EQ(driver.find(index), nullptr) << index;
    }
}

TEST_F(DriverTest, FailedLookupNamesTheMissingSegmentAndWhatIsThere) {
    // The reason stops at the first segment that fails, so it speaks of "Nope" and not of
    // "Deeper", and it lists the nodes that do exist.
    const std::string why = driver.whyMissing("Panel/First/Nope/Deeper");
    EXPECT_NE(why.find("no \"Nope\" under \"Panel/First\""), std::string::npos) << why;
    EXPECT_NE(why.find("OKButton [button]"), std::string::npos) << why;
    EXPECT_NE(why.find("Panel [panel]"), std::string::npos) << why;
    // An empty reason means that the path resolves.
    EXPECT_EQ(driver.whyMissing("Panel/First/OKButton"), "");

    const std::string hidden = driver.whyMissing("Panel/Nothing");
    EXPECT_NE(hidden.find("Second [node] (hidden)"), std::string::npos) << hidden;

    // This screen names no value sheet, so the root is unknown until the test sets one, and the
    // message points to the call that does so.
    EXPECT_NE(driver.whyMissing("@values/HumanPost").find("setNamedRoot"), std::string::npos);
    driver.setNamedRoot("values", [this] { return driver.find("Panel/First"); });
    EXPECT_EQ(driver.find("@values/OKButton"), driver.find("Panel/First/OKButton"));
    EXPECT_EQ(driver.find("@values"), driver.find("Panel/First"));
}

TEST_F(DriverTest, TapDeliversToTheWidgetOrSaysWhyNot) {
    std::vector<TouchPhase> phases;
    auto* ok = driver.get<PushButton>("Panel/First/OKButton");
    ASSERT_NE(ok, nullptr);
    ok->setTouchListener([&](Node* sender, TouchPhase phase) {
        EXPECT_EQ(sender, ok);
        phases.push_back(phase);
    });
    EXPECT_TRUE(driver.tap("Panel/First/OKButton"));
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));

    phases.clear();
    EXPECT_TRUE(driver.press("Panel/First/OKButton"));
    // The refused release must leave the touch where it is, as the next call still ends it on the
    // button.
    EXPECT_FALSE(driver.release("Panel/Name")); // the touch is on another widget
    // With false as the second argument the touch ends as Cancelled and not as Ended, yet it
    // counts as delivered.
    auto released = driver.release("Panel/First/OKButton", false);
    EXPECT_TRUE(released);
    EXPECT_EQ(released.phase, TouchPhase::Cancelled);
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Cancelled}));

    auto hidden = driver.tap("Panel/Second/OKButton");
    EXPECT_FALSE(hidden);
    // The button itself is not hidden. The refusal names the ancestor that is, which is what a
    // reader of a failed test has to look for.
    EXPECT_EQ(hidden.refusal, Refusal::HiddenAncestor);
    EXPECT_NE(hidden.why.find("\"Panel/Second\""), std::string::npos) << hidden.why;

    auto missing = driver.tap("Panel/First/Cancel");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.why.find("no \"Cancel\" under \"Panel/First\""), std::string::npos) << missing.why;
    // The path is found but leads to a plain node, so the reason has to differ from that of a
    // missing one.
    auto notWidget = driver.tap("Panel/First");
    EXPECT_NE(notWidget.why.find("not a widget"), std::string::npos) << notWidget.why;

    // What a player could not tap, a test cannot either.
    Panel* overlay = Panel::create();
    overlay->setName("Overlay");
    overlay->setTouchEnabled(true);
    overlay->setContentSize(Size{1080, 1920});
    driver.find("Panel")->attach(overlay);
    phases.clear();
    auto covered = driver.tap("Panel/First/OKButton");
    EXPECT_EQ(covered.refusal, Refusal::Covered);
    EXPECT_NE(covered.why.find("covered by \"Panel/Overlay\""), std::string::npos) << covered.why;
    // A refused tap sends nothing, not even a Began that would leave the button pressed.
    EXPECT_TRUE(phases.empty());
    overlay->setVisible(false);
    EXPECT_TRUE(driver.tap("Panel/First/OKButton"));

    Runtime::instance().replaceSceneWithFade(sceneWith<OtherScreen>(), Runtime::kFadeSeconds, "Fade");
    driver.step();
    auto during = driver.tap("/Panel/First/OKButton");
    EXPECT_FALSE(during);
    EXPECT_NE(driver.waitForScreen<OtherScreen>(), nullptr);
}

TEST_F(DriverTest, GesturesOnFieldsSlidersPagesAndScrollViews) {
    EXPECT_TRUE(driver.type("Panel/Name", "Aldric"));
    EXPECT_EQ(driver.text("Panel/Name"), "Aldric");

    std::vector<SliderEvent> events;
    // Sliding has to reach the listener as a player's gesture does; setting the value alone would
    // satisfy the percent check below but leave events empty.
    driver.get<PercentSlider>("Panel/Tax")->setSliderListener([&](Node*, SliderEvent e) {
        events.push_back(e);
    });
    EXPECT_EQ(driver.percent("Panel/Tax"), 30.0f);
    EXPECT_TRUE(driver.slide("Panel/Tax", 70));
    EXPECT_EQ(driver.percent("Panel/Tax"), 70.0f);
    EXPECT_NE(std::find(events.begin(), events.end(), SliderEvent::PercentChanged), events.end());
    EXPECT_FLOAT_EQ(driver.percent("Panel/Life"), 42.5f);

    EXPECT_EQ(driver.page("Panel/Pages"), 1);
    // The second argument is a step relative to the current page: from page 1, -1 leads to page 0.
    EXPECT_TRUE(driver.swipe("Panel/Pages", -1));
    EXPECT_EQ(driver.page("Panel/Pages"), 0);

    EXPECT_TRUE(driver.scroll("Panel/Map", 50, 25));
    EXPECT_FLOAT_EQ(driver.get<ScrollBox>("Panel/Map")->horizontalPercent(), 50.0f);

    auto wrong = driver.slide("Panel/Name", 10);
    EXPECT_NE(wrong.why.find("not a slider"), std::string::npos) << wrong.why;
    EXPECT_EQ(driver.opacity("Panel/First/Panel"), 200);
    EXPECT_FALSE(driver.enabled("Panel/Face"));
}

TEST_F(DriverTest, VisibleTextsLeaveOutHiddenSubtrees) {
    std::vector<std::string> shown = driver.visibleStrings();
    // Both boxes contain "Hello", but Second is hidden, so one is counted. Showing Second below
    // brings in its "Hello" and the "added" text that only it has.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Hello"), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "added"), 0);
    EXPECT_TRUE(driver.isShown("Panel/First/Panel/Text"));
    EXPECT_FALSE(driver.isShown("Panel/Second/Extra"));

    driver.find("Panel/Second")->setVisible(true);
    shown = driver.visibleStrings();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Hello"), 2);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "added"), 1);

    // The expectations inside the loop are skipped when no path matches, so the flag is needed to
    // make a missing text fail.
    bool found = false;
    for (const auto& text : driver.visibleTexts()) {
        if (text.path == "Panel/First/Panel/Text") {
            found = true;
            EXPECT_EQ(text.kind, "text");
            EXPECT_EQ(text.color, (Rgba{255, 0, 255, 128}));
        }
    }
    EXPECT_TRUE(found);
    const std::string tree = driver.tree();
    EXPECT_NE(tree.find("OKButton [button] \"OK\" touch"), std::string::npos) << tree;
    EXPECT_NE(tree.find("Tax [slider] 30"), std::string::npos) << tree;
}

// The clip is played once, without looping, so it comes to an end that settle() can wait for. The
// callback count shows that the last frame was reached exactly once.
TEST_F(DriverTest, SettleWaitsForAPlayingTimeline) {
    Timeline* timeline = LayoutLoader::instance().loadTimeline("res/Objects/Box.csb");
    ASSERT_NE(timeline, nullptr);
    Node* first = driver.find("Panel/First");
    first->run(timeline);
    int ended = 0;
    timeline->setLastFrameCallback([&] { ++ended; });
    timeline->playClip("out", false);
    // Taken after the clip is started and before settle(), so the difference covers just the
    // frames that settle() ran.
    const unsigned long before = Runtime::instance().frameCount();
    EXPECT_TRUE(driver.settle(5.0f));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(driver.opacity("Panel/First"), 0);
    EXPECT_GE(Runtime::instance().frameCount() - before, 6u + 10u);
}

// Nothing on the screen changes during the 2 s wait, so settle() cannot go by a still picture; it
// has to know that an action is pending. The bound of 5 s leaves room for the wait to finish.
TEST_F(DriverTest, SettleWaitsForATimedActionThatChangesNothingMeanwhile) {
    bool called = false;
    screen->run(Chain::create({Wait::create(2.0f), Invoke::create([&] { called = true; })}));
    EXPECT_TRUE(driver.settle(5.0f));
    EXPECT_TRUE(called);
}

TEST_F(DriverTest, SettleGivesUpAtItsBound) {
    Timeline* timeline = LayoutLoader::instance().loadTimeline("res/Objects/Box.csb");
    driver.find("Panel/First")->run(timeline);
    // A looping clip never ends, so settle() must give up after its 1 s and report false instead
    // of stepping on forever.
    timeline->playClip("in", true);
    EXPECT_FALSE(driver.settle(1.0f));
}

TEST_F(DriverTest, RestartKeepsTheWritableDirectoryOnly) {
    // Stores false and later reads with a default of true, so a false result can only come from
    // the stored value.
    driver.settings().setBool("Tutorial1", false);
    // Fixes the clock, which gives the check after the restart something to find undone.
    driver.seed(1234567);
    // The scene is gone after this and the fixture's screen pointer with it; the new screen comes
    // from launching and waiting again.
    driver.restart();
    EXPECT_EQ(Runtime::instance().activeScene(), nullptr);
    EXPECT_FALSE(CalendarClock::instance().isFixed());
    EXPECT_TRUE(driver.settings().has("Tutorial1"));
    EXPECT_FALSE(driver.settings().getBool("Tutorial1", true));
    driver.launch<FixtureApp>();
    EXPECT_NE(driver.waitForScreen<FixtureScreen>(), nullptr);
}

TEST(DriverRootTest, PathsStartAtTheScreensLayoutRootAndValuesAtItsSheet) {
    Driver driver(kFixtures);
    // No application: a scene run straight away is driven the same way.
    Runtime::instance().runScene(sceneWith<SheetScreen>());
    SheetScreen* screen = driver.waitForScreen<SheetScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(driver.root(), screen->layoutRoot());
    // For FixtureScreen, which names no layout root, the same button is "Panel/First/OKButton".
    // Here the path starts inside "Panel", while a leading slash still starts at the scene.
    EXPECT_EQ(driver.find("First/OKButton"), screen->layoutRoot()->child("First")->child("OKButton"));
    EXPECT_EQ(driver.find("/#1"), screen);
    EXPECT_EQ(driver.find("@values/HumanPost"), screen->valueSheet()->child("HumanPost"));

    bool tapped = false;
    driver.get<PushButton>("First/OKButton")->setTouchListener([&](Node*, TouchPhase phase) {
        // Keeps an earlier true, so a phase arriving after Ended could not clear it.
        tapped = tapped || phase == TouchPhase::Ended;
    });
    EXPECT_TRUE(driver.tap("First/OKButton"));
    EXPECT_TRUE(tapped);
    // Paths read back the way they are written.
    const std::vector<ShownText> texts = driver.visibleTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const ShownText& t) { return t.path == "First/Panel/Text"; }));

    // A root given by the test replaces the default.
    driver.setNamedRoot("values", [&] { return driver.find("First"); });
    EXPECT_EQ(driver.find("@values/OKButton"), driver.find("First/OKButton"));
}

TEST(DriverSeedTest, SeedFixesTheClockAndTheGenerator) {
    Driver driver(kFixtures);
    driver.seed(42);
    EXPECT_EQ(CalendarClock::instance().seconds(), 42);
    // The first draw after seed(). Seeding again with 42 restarts the sequence, so the draws match
    // only if seed() gave the generator that same value and took no number from it.
    const long first = ::lrand48();
    ::srand48(42);
    EXPECT_EQ(::lrand48(), first);
}

} // namespace
