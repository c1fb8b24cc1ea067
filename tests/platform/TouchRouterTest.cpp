/*
 * Checks how touches, gestures and key presses travel from the shared TouchRouter to widgets in a
 * live scene, and which Refusal comes back when one cannot. The fixtures put a button in a panel,
 * and for the covering tests an overlay in front, with listeners that record the phases they hear.
 * Tests drive the router and compare the returned Delivery with those records. The router
 * remembers the pressed widget between press, move and release. Tests that destroy a widget midway
 * first run a frame or drain the release pool, so that the tree's count is the last one.
 */
#include "stage/loop/TouchRouter.h"

#include "StageTestSupport.h"
#include "stage/loop/KeyListener.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Pager.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/PercentSlider.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/ScrollBox.h"
#include "stage/widgets/TextInput.h"
#include "stage/widgets/TextLabel.h"

namespace {

using namespace stage;

class TouchRouterTest : public stage::test::StageTest {
protected:
    // Builds scene > panel > button. It does not empty heard or panelHeard, so a test that runs it
    // again for a new case has to allow for phases recorded earlier.
    void SetUp() override {
        StageTest::SetUp();
        scene = runningScene();
        panel = Panel::create();
        panel->setTouchEnabled(true);
        // The panel accepts touches and has a listener of its own, so a touch passed on from the
        // button to its parent would show up in panelHeard.
        panel->setTouchListener([this](Node*, TouchPhase phase) { panelHeard.push_back(phase); });
        button = PushButton::create("OK");
        button->setName("Button1");
        button->setTouchListener([this](Node* sender, TouchPhase phase) {
            heard.push_back(phase);
            senderName = sender->getName();
        });
        panel->attach(button);
        scene->attach(panel);
    }

    TouchRouter& router() { return TouchRouter::instance(); }

public:
    // Public because the case tables' lambdas reach these through a reference to the fixture
    // class; from the class TEST_F derives, protected members would not be accessible that way.
    SceneRoot* scene = nullptr;
    Panel* panel = nullptr;
    PushButton* button = nullptr;
    std::vector<TouchPhase> heard;
    std::vector<TouchPhase> panelHeard;
    std::string senderName;
};

TEST_F(TouchRouterTest, TapReachesOnlyTheTouchedWidget) {
    const Delivery result = router().tap(button);
    EXPECT_TRUE(result.delivered());
    // The Delivery of a tap carries its last phase. A tap has no Moved between Began and Ended.
    EXPECT_EQ(result.phase, TouchPhase::Ended);
    EXPECT_EQ(heard, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(senderName, "Button1");
    EXPECT_TRUE(panelHeard.empty());
}

TEST_F(TouchRouterTest, RefusalsSayWhy) {
    struct Case {
        const char* what;
        std::function<void(TouchRouterTest&)> arrange;
        Refusal expected;
    };
    const std::vector<Case> cases{
        {"hidden", [](TouchRouterTest& t) { t.button->setVisible(false); }, Refusal::Hidden},
        {"hidden ancestor", [](TouchRouterTest& t) { t.panel->setVisible(false); }, Refusal::HiddenAncestor},
        {"disabled", [](TouchRouterTest& t) { t.button->setEnabled(false); }, Refusal::Disabled},
        {"disabled ancestor", [](TouchRouterTest& t) { t.panel->setEnabled(false); },
         Refusal::DisabledAncestor},
        {"touch off", [](TouchRouterTest& t) { t.button->setTouchEnabled(false); }, Refusal::TouchOff},
        {"no listener", [](TouchRouterTest& t) { t.button->setTouchListener(nullptr); }, Refusal::NoListener},
        {"hidden node two levels up",
         [](TouchRouterTest& t) {
             // Attaching the panel to outer moves it from the scene, which makes outer the
             // button's grandparent: the check has to walk past the direct parent, which is still
             // visible.
             Node* outer = Node::create();
             t.scene->attach(outer);
             outer->attach(t.panel);
             outer->setVisible(false);
         },
         Refusal::HiddenAncestor},
        {"disabled widget two levels up",
         [](TouchRouterTest& t) {
             // The same walk for the enabled state: the button and its panel stay enabled, and
             // only the grandparent is not.
             Panel* outer = Panel::create();
             t.scene->attach(outer);
             outer->attach(t.panel);
             outer->setEnabled(false);
         },
         Refusal::DisabledAncestor},
        {"not in the scene", [](TouchRouterTest& t) { t.panel->detach(false); }, Refusal::NotRunning},
        {"background", [](TouchRouterTest&) { Runtime::instance().stopAnimation(); }, Refusal::Stopped},
        {"transparent still takes it", [](TouchRouterTest& t) { t.button->setOpacity(0); }, Refusal::None},
    };
    // The one case that delivers stands last. heard is not cleared between the cases, so a case
    // expecting a refusal placed after it would find the old phases and fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest wraps the whole test in one SetUp and one TearDown. Undoing the current tree
        // before building the next keeps the pairs balanced and gives each case fresh widgets.
        TearDown();
        SetUp();
        c.arrange(*this);
        const Delivery result = router().tap(button);
        EXPECT_EQ(result.refusal, c.expected) << refusalName(result.refusal);
        EXPECT_EQ(heard.empty(), c.expected != Refusal::None);
        EXPECT_TRUE(panelHeard.empty());
    }
}

TEST_F(TouchRouterTest, NoTouchesWhileATransitionRuns) {
    Runtime::instance().replaceSceneWithFade(SceneRoot::create(), 0.7f, "Fade");
    // One frame gets the transition going and leaves most of the 0.7 s fade to run; the assertion
    // below makes sure the tap really falls inside it.
    frames(1);
    ASSERT_TRUE(Runtime::instance().isTransitioning());
    // The outgoing scene still runs, but takes no touch.
    EXPECT_EQ(router().tap(button).refusal, Refusal::Transition);
    EXPECT_TRUE(heard.empty());
}

TEST_F(TouchRouterTest, ReleaseOutsideOrOnAWidgetThatCanNoLongerTakeItCancels) {
    // The argument of release tells whether the finger is still on the widget: false cancels even
    // though the button could still take the touch.
    router().press(button);
    router().move();
    EXPECT_EQ(router().release(false).phase, TouchPhase::Cancelled);
    EXPECT_EQ(heard, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Cancelled}));

    heard.clear();
    router().press(button);
    button->setEnabled(false); // e.g. disabled by a handler between began and ended
    // The finger is inside this time, so Cancelled comes from the button's state, which release
    // checks again instead of relying on the check made by press.
    EXPECT_EQ(router().release(true).phase, TouchPhase::Cancelled);

    heard.clear();
    // Needed before the next press, which would otherwise be refused as Disabled.
    button->setEnabled(true);
    router().press(button);
    // No frame has run since SetUp, so the release pool still holds the panel, and the panel its
    // button: the widget is out of the tree but alive, and can hear Cancelled.
    panel->detach(false); // taken out of the tree during the touch
    const Delivery outOfTree = router().release(true);
    EXPECT_TRUE(outOfTree.delivered());
    EXPECT_EQ(outOfTree.phase, TouchPhase::Cancelled);
    EXPECT_EQ(heard, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Cancelled}));
    // The release before this one ended the touch, even though it was cancelled, so nothing is
    // pressed any more.
    EXPECT_EQ(router().release(true).refusal, Refusal::NotPressed);

    // The widget destroyed during the touch: the rest of the touch goes nowhere.
    PushButton* doomed = PushButton::create("Gone");
    // An empty listener is enough to make the widget touchable; with none, press would be refused
    // as NoListener.
    doomed->setTouchListener([](Node*, TouchPhase) {});
    scene->attach(doomed);
    // Lets the pool drop its count, so that the detach below destroys the widget at once.
    frames(1);
    router().press(doomed);
    doomed->detach();
    // A move that finds the widget gone leaves the touch open. The first release also reports
    // NoWidget but closes it, which is why the second one reports NotPressed.
    EXPECT_EQ(router().move().refusal, Refusal::NoWidget);
    EXPECT_EQ(router().release(true).refusal, Refusal::NoWidget);
    EXPECT_EQ(router().release(true).refusal, Refusal::NotPressed);
}

TEST_F(TouchRouterTest, ListenerMayReplaceItselfWhileItRuns) {
    int first = 0;
    int second = 0;
    // Began runs this listener, which swaps in the other; Ended then goes to the new one. The
    // counts 1 and 1 show that the listener is looked up again for each phase, and that replacing
    // it does not break the call in progress.
    button->setTouchListener([&](Node*, TouchPhase phase) {
        ++first;
        if (phase == TouchPhase::Began) {
            button->setTouchListener([&](Node*, TouchPhase) { ++second; });
        }
    });
    router().tap(button);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(TouchRouterTest, SliderFiresOnlyForTheDrag) {
    PercentSlider* slider = PercentSlider::create();
    std::vector<std::pair<SliderEvent, int>> events;
    slider->setSliderListener([&](Node* sender, SliderEvent event) {
        // Stores the percent as the listener sees it at that moment, which shows whether the value
        // changes before or after an event is sent.
        events.emplace_back(event, static_cast<PercentSlider*>(sender)->getPercent());
    });
    scene->attach(slider);
    // Values set from code are clamped (140 becomes 100) and send no event, so the list is still
    // empty when the drag starts.
    slider->setPercent(30);
    slider->setPercent(140);
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_TRUE(events.empty());

    EXPECT_TRUE(router().slide(slider, 45).delivered());
    // Pressed still sees the old 100; the new 45 is in place by the time PercentChanged is sent.
    const std::vector<std::pair<SliderEvent, int>> expected{
        {SliderEvent::Pressed, 100}, {SliderEvent::PercentChanged, 45}, {SliderEvent::Released, 45}};
    EXPECT_EQ(events, expected);
    // Pins the numeric value, so reordering the enumerators of SliderEvent fails here.
    EXPECT_EQ(static_cast<int>(SliderEvent::PercentChanged), 0);

    slider->setEnabled(false);
    EXPECT_EQ(router().slide(slider, 10).refusal, Refusal::Disabled);
    // A refused drag leaves the percent of the previous one.
    EXPECT_EQ(slider->getPercent(), 45);
}

TEST_F(TouchRouterTest, GesturesOnPagesScrollsAndFields) {
    Pager* pager = Pager::create();
    ScrollBox* box = ScrollBox::create();
    TextInput* field = TextInput::create("Name");
    // The casts give the braced list one element type; three different pointer types would not
    // deduce.
    for (Node* node : {static_cast<Node*>(pager), static_cast<Node*>(box), static_cast<Node*>(field)}) {
        scene->attach(node);
    }
    pager->addPage(Panel::create());
    pager->addPage(Panel::create());
    EXPECT_TRUE(router().swipe(pager, +1).delivered());
    EXPECT_EQ(pager->currentPage(), 1);
    // Page 1 is the last of two, so another swipe forward stays there instead of wrapping to 0 or
    // running past the end.
    router().swipe(pager, +1);
    EXPECT_EQ(pager->currentPage(), 1);

    // 50 is kept and 120 is clamped to 100.
    EXPECT_TRUE(router().scroll(box, 50.0f, 120.0f).delivered());
    EXPECT_FLOAT_EQ(box->horizontalPercent(), 50.0f);
    EXPECT_FLOAT_EQ(box->verticalPercent(), 100.0f);

    EXPECT_TRUE(router().type(field, "Arto").delivered());
    EXPECT_EQ(field->getText(), "Arto");
    field->setVisible(false);
    EXPECT_EQ(router().type(field, "Other").refusal, Refusal::Hidden);
    EXPECT_EQ(field->getText(), "Arto");
}

// The button at (100, 100) sized 200 x 80, so its touches land at (200, 140); an overlay panel, touch on and
// without a listener (as a loading overlay or a dialog's back panel), in front of it unless a case moves it.
class CoveringTest : public TouchRouterTest {
protected:
    void SetUp() override {
        TouchRouterTest::SetUp();
        button->setPosition(Vec2{100, 100});
        button->setContentSize(Size{200, 80});
        overlay = Panel::create();
        overlay->setName("Overlay");
        overlay->setTouchEnabled(true);
        overlay->setContentSize(Size{1080, 1920});
        // Attached after the panel, so it is the later sibling and lies in front of the panel and
        // the button inside it.
        scene->attach(overlay);
    }

public:
    Panel* overlay = nullptr;
};

TEST_F(CoveringTest, AWidgetInFrontAtTheTouchPointTakesTheTouch) {
    struct Case {
        const char* what;
        std::function<void(CoveringTest&)> arrange;
        Refusal expected;
    };
    const std::vector<Case> cases{
        {"full-screen touch panel", [](CoveringTest&) {}, Refusal::Covered},
        {"overlay hidden", [](CoveringTest& t) { t.overlay->setVisible(false); }, Refusal::None},
        {"overlay's touch off", [](CoveringTest& t) { t.overlay->setTouchEnabled(false); }, Refusal::None},
        {"overlay disabled", [](CoveringTest& t) { t.overlay->setEnabled(false); }, Refusal::None},
        {"overlay under a hidden node",
         [](CoveringTest& t) {
             Node* holder = Node::create();
             t.scene->attach(holder);
             holder->attach(t.overlay);
             holder->setVisible(false);
         },
         Refusal::None},
        {"overlay under a disabled panel",
         [](CoveringTest& t) {
             Panel* holder = Panel::create();
             t.scene->attach(holder);
             holder->attach(t.overlay);
             holder->setEnabled(false);
         },
         Refusal::None},
        {"overlay transparent", [](CoveringTest& t) { t.overlay->setOpacity(0); }, Refusal::Covered},
        {"overlay behind",
         [](CoveringTest& t) {
             // Attaching the panel again makes it the scene's last child, in front of the overlay.
             // The extra count keeps it alive while it has no parent.
             t.panel->retain();
             t.panel->detach(false);
             t.scene->attach(t.panel);
             t.panel->release();
         },
         Refusal::None},
        {"overlay empty", [](CoveringTest& t) { t.overlay->setContentSize(Size{}); }, Refusal::None},
        {"overlay elsewhere",
         [](CoveringTest& t) {
             t.overlay->setPosition(Vec2{0, 1000});
         },
         Refusal::None},
        {"overlay ends just at the point",
         [](CoveringTest& t) {
             // The overlay spans 0..200 by 0..140 and the touch is at (200, 140), on both far
             // edges: these do not belong to a widget's area.
             t.overlay->setContentSize(Size{200, 140});
         },
         Refusal::None},
        {"overlay reaches the point only by its scale",
         [](CoveringTest& t) {
             // Unscaled, 150 x 150 stops short of x = 200; doubled it spans 300 x 300 and contains
             // (200, 140).
             t.overlay->setContentSize(Size{150, 150});
             t.overlay->setScale(2.0f);
         },
         Refusal::Covered},
        {"overlay moved and scaled by its parent",
         [](CoveringTest& t) {
             Node* holder = Node::create();
             holder->setPosition(Vec2{50, 50});
             holder->setScale(2.0f);
             t.scene->attach(holder);
             holder->attach(t.overlay);
             // The parent's scale applies to the child's offset as well as its size: 50 + 2 * 25 =
             // 100 and 50 + 2 * 20 = 90. The area 100..300 by 90..210 contains the touch point.
             t.overlay->setPosition(Vec2{25, 20}); // now at (100, 90), 200 x 120
             t.overlay->setContentSize(Size{100, 60});
         },
         Refusal::Covered},
        {"the button's own touch child",
         [](CoveringTest& t) {
             // A child lies in front of its parent, so a touchable child filling the button takes
             // the button's touches.
             t.button->attach(t.overlay);
             t.overlay->setContentSize(Size{200, 80});
         },
         Refusal::Covered},
        {"the button's earlier state wins over a covered check",
         [](CoveringTest& t) { t.button->setEnabled(false); }, Refusal::Disabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Delivering and refused cases are mixed in this table, so the phases of the previous case
        // must go first.
        heard.clear();
        c.arrange(*this);
        const Delivery result = router().tap(button);
        EXPECT_EQ(result.refusal, c.expected) << refusalName(result.refusal);
        EXPECT_EQ(heard.empty(), c.expected != Refusal::None);
        // In the Disabled case the overlay still lies over the button, but the refusal names the
        // earlier reason, so it cannot tell what coverOf should return.
        if (c.expected != Refusal::Disabled) {
            EXPECT_EQ(router().coverOf(button), c.expected == Refusal::Covered ? overlay : nullptr);
        }
    }
}

TEST_F(CoveringTest, ATouchAtAPointGoesToTheFrontMostWidgetThere) {
    std::vector<TouchPhase> overlayHeard;
    overlay->setTouchListener([&](Node*, TouchPhase phase) { overlayHeard.push_back(phase); });
    EXPECT_EQ(router().widgetAt(Vec2{200, 140}), overlay);
    EXPECT_TRUE(router().tapAt(Vec2{200, 140}));
    // Began and Ended of the one tap.
    EXPECT_EQ(overlayHeard.size(), 2u);
    EXPECT_TRUE(heard.empty());

    overlay->setVisible(false);
    EXPECT_EQ(router().widgetAt(Vec2{200, 140}), button);
    // Any point of the button will do, not just its centre: (150, 110) lies within 100..300 by
    // 100..180.
    EXPECT_TRUE(router().tapAt(Vec2{150, 110}));
    EXPECT_EQ(heard, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    // One unit left of the button's edge at x = 100.
    EXPECT_EQ(router().widgetAt(Vec2{99, 140}), nullptr); // the panel around it is empty
    EXPECT_EQ(router().tapAt(Vec2{99, 140}).refusal, Refusal::NoWidget);
}

TEST_F(CoveringTest, AnOverlayShownDuringATouchCancelsIt) {
    // The press must succeed first, so the overlay is out of the way until the touch has begun.
    overlay->setVisible(false);
    ASSERT_TRUE(router().press(button));
    overlay->setVisible(true);
    // release looks for a cover again, so an overlay that appeared after Began turns Ended into
    // Cancelled.
    EXPECT_EQ(router().release(true).phase, TouchPhase::Cancelled);
    EXPECT_EQ(heard, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Cancelled}));
}

TEST_F(CoveringTest, ADragOnAListOrScrollViewPassesThroughItsItems) {
    overlay->setVisible(false);
    ScrollBox* box = ScrollBox::create();
    box->setContentSize(Size{400, 400});
    PushButton* item = PushButton::create("Castle");
    item->setContentSize(Size{400, 400});
    item->setTouchListener([](Node*, TouchPhase) {});
    box->attach(item);
    scene->attach(box);
    // The item fills the box and lies in front of it, yet does not count as a cover for the drag,
    // while a tap at the same place belongs to the item. The box needs no touch listener to be
    // scrolled.
    EXPECT_TRUE(router().scroll(box, 50.0f, 50.0f));
    EXPECT_TRUE(router().tap(item));
    EXPECT_EQ(router().widgetAt(Vec2{200, 200}), item);

    // Unlike the item, this panel is not inside the box, so it blocks the drag and the scroll
    // position stays at 50.
    Panel* front = Panel::create();
    front->setTouchEnabled(true);
    front->setContentSize(Size{1080, 1920});
    scene->attach(front);
    EXPECT_EQ(router().scroll(box, 0.0f, 0.0f).refusal, Refusal::Covered);
    EXPECT_FLOAT_EQ(box->verticalPercent(), 50.0f);
}

TEST_F(TouchRouterTest, BackKeyReachesRunningListenersFrontMostFirst) {
    std::vector<std::string> order;
    EXPECT_EQ(router().key(KeyCode::Back).refusal, Refusal::NoKeyListener);
    KeyListener::bind(panel, [&](KeyCode code) { order.push_back("panel " + std::to_string(int(code))); });
    KeyListener::bind(button, [&](KeyCode) { order.push_back("button"); });
    // Never attached, so its node is not running and its listener is passed over.
    Node* loose = Node::create();
    KeyListener::bind(loose, [&](KeyCode) { order.push_back("loose"); });
    EXPECT_TRUE(router().key(KeyCode::Back).delivered());
    // The child comes before its parent, and hearing the key does not use it up: both listeners
    // get it. The 6 is the numeric value of KeyCode::Back.
    EXPECT_EQ(order, (std::vector<std::string>{"button", "panel 6"}));

    frames(1); // the loose node dies with the pool; its listener goes with it
    order.clear();
    router().key(KeyCode::Escape);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(TouchRouterTest, KeyHandleStaysSafeAfterItsNodeDies) {
    int heardKeys = 0;
    Node* loose = Node::create();
    scene->attach(loose);
    ReleasePool::instance().drain(); // the tree holds the node's only count
    Watch<Node> looseWatch(loose);
    KeyListener::Handle handle = KeyListener::bind(loose, [&](KeyCode) { ++heardKeys; });
    EXPECT_TRUE(handle.isBound());
    loose->detach(); // its last count: the node dies, the router still holds the listener
    ASSERT_EQ(looseWatch.get(), nullptr);
    // The handle can still reach the listener although its node is gone, so a non-null get() does
    // not mean bound; isBound also needs the node.
    ASSERT_NE(handle.get(), nullptr);
    EXPECT_FALSE(handle.isBound());
    // Unbinding must work in each state of the handle: here with the node dead, and below with the
    // listener gone as well.
    handle.unbind();
    EXPECT_EQ(router().key(KeyCode::Back).refusal, Refusal::NoKeyListener);
    EXPECT_EQ(handle.get(), nullptr); // the listener is gone too
    handle.unbind();
    EXPECT_FALSE(handle.isBound());
    EXPECT_EQ(heardKeys, 0);

    KeyListener::Handle live = KeyListener::bind(button, [&](KeyCode) { ++heardKeys; });
    EXPECT_TRUE(router().key(KeyCode::Back));
    live.unbind();
    EXPECT_EQ(router().key(KeyCode::Back).refusal, Refusal::NoKeyListener);
    // One key arrived while the listener was bound, and the one after unbind added nothing.
    EXPECT_EQ(heardKeys, 1);
    // Binding to a null node is allowed and gives a handle that is not bound.
    EXPECT_FALSE(KeyListener::bind(nullptr, [](KeyCode) {}).isBound());
}

} // namespace

namespace {

using namespace stage;

class TouchGestureTest : public stage::test::StageTest {};

// The finger's move reaches the widget's listener, which removes the widget (its last count): the gesture
// stops there instead of working on a destroyed widget.
TEST_F(TouchGestureTest, GestureWhoseWidgetIsDestroyedByItsMoveStopsThere) {
    SceneRoot* scene = runningScene();
    using Gesture = std::function<Delivery(Control*)>;
    struct Case {
        const char* what;
        // Widgets are made and passed on as Control so that one loop serves the three types; each
        // gesture casts back to the type its own make returned.
        std::function<Control*()> make;
        Gesture gesture;
    };
    const Case cases[] = {
        {"slide", [] { return PercentSlider::create(); },
         [](Control* c) { return TouchRouter::instance().slide(static_cast<PercentSlider*>(c), 40); }},
        {"swipe",
         [] {
             Pager* pager = Pager::create();
             // Two pages, so that the swipe has a page to go to.
             pager->addPage(Panel::create());
             pager->addPage(Panel::create());
             return pager;
         },
         [](Control* c) { return TouchRouter::instance().swipe(static_cast<Pager*>(c), 1); }},
        {"scroll", [] { return ScrollBox::create(); },
         [](Control* c) { return TouchRouter::instance().scroll(static_cast<ScrollBox*>(c), 50, 50); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Control* widget = c.make();
        scene->attach(widget);
        frames(1); // the tree holds the only count
        Watch<Control> watch = widget;
        // The raw pointer is used just for the detach, which destroys the widget while its own
        // listener is still running.
        widget->setTouchListener([widget](Node*, TouchPhase phase) {
            if (phase == TouchPhase::Moved) {
                widget->detach();
            }
        });
        // Each gesture has to look again after Moved: with the widget gone it reports NoWidget and
        // sets no percent or page.
        EXPECT_EQ(c.gesture(widget).refusal, Refusal::NoWidget);
        EXPECT_EQ(watch.get(), nullptr);
        // The broken-off gesture also leaves no touch open, which would otherwise be carried into
        // the next case.
        EXPECT_EQ(TouchRouter::instance().pressed(), nullptr);
    }

    // A new touch cancels the one in progress, whose handler removes the widget about to be pressed.
    PushButton* first = PushButton::create("First");
    PushButton* second = PushButton::create("Second");
    scene->attach(first);
    scene->attach(second);
    frames(1);
    Watch<PushButton> watchSecond = second;
    first->setTouchListener([second](Node*, TouchPhase phase) {
        if (phase == TouchPhase::Cancelled) {
            second->detach();
        }
    });
    // Gives the second button a listener, so that NoWidget below can come only from its
    // destruction and not from a missing listener.
    second->setTouchListener([](Node*, TouchPhase) {});
    ASSERT_TRUE(TouchRouter::instance().press(first).delivered());
    // The order is what matters: cancelling the first touch runs its handler, which destroys the
    // second button before that one hears Began, so press must check its target after the cancel.
    EXPECT_EQ(TouchRouter::instance().press(second).refusal, Refusal::NoWidget);
    EXPECT_EQ(watchSecond.get(), nullptr);
}

} // namespace
