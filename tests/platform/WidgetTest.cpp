/*
 * Pins down the edge behaviour of the stage widgets through their public calls: how they answer
 * NaN, infinite and out-of-range values, pages that do not exist, and rows removed by hand before
 * a list is emptied. The widgets come from create() factories, so the tests release nothing but
 * the counts they take themselves. The last test adds a row whose exit hook changes the list while
 * it is being cleared, and it needs a running scene for that hook to fire.
 */
#include <cmath>
#include <limits>

#include "StageTestSupport.h"
#include "stage/scene/Picture.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Pager.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/ScrollBox.h"
#include "stage/widgets/TextLabel.h"

namespace {

using namespace stage;

class WidgetTest : public stage::test::StageTest {};

TEST_F(WidgetTest, ProgressBarClampsAndTurnsNaNIntoZero) {
    // Each pair is the value given and the value read back. NaN needs its own row because it fails
    // every ordered comparison, so a clamp made only of < and > could let it through.
    const std::pair<float, float> cases[] = {
        {50.0f, 50.0f},
        {-3.0f, 0.0f},
        {250.0f, 100.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 100.0f},
    };
    ProgressBar* bar = ProgressBar::create();
    for (const auto& [given, read] : cases) {
        SCOPED_TRACE(given);
        bar->setPercent(given);
        EXPECT_EQ(bar->getPercent(), read);
    }
}

TEST_F(WidgetTest, PagerIgnoresPagesThatDoNotExist) {
    Pager* pager = Pager::create();
    EXPECT_EQ(pager->currentPage(), -1);
    pager->scrollToPage(-1); // no pages: goes nowhere
    pager->swipe(+1);
    EXPECT_EQ(pager->currentPage(), -1);

    for (const char* name : {"Background", "Background2", "Background3"}) {
        Panel* page = Panel::create();
        page->setName(name);
        pager->addPage(page);
    }
    // Adding the first page makes it current, from -1 to 0, without any scroll.
    EXPECT_EQ(pager->currentPage(), 0);
    pager->scrollToPage(2);
    pager->scrollToPage(3);
    EXPECT_EQ(pager->currentPage(), 2);
    // From page 1 the first swipe reaches page 0; the second has no page before it and must not
    // fall back to -1.
    pager->setCurrentPage(1);
    pager->swipe(-1);
    pager->swipe(-1);
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_EQ(pager->child("Background2"), pager->childAt(1));

    // The last page goes first, so index 1 still names the middle page on the next line.
    pager->childAt(2)->detach();
    pager->childAt(1)->detach();
    pager->setCurrentPage(0);
    EXPECT_EQ(pager->currentPage(), 0);
}

TEST_F(WidgetTest, ListLaysItsItemsOutTopDownAndEmpties) {
    ListBox* list = ListBox::create();
    list->setContentSize(Size{400, 300});
    for (float height : {100.0f, 50.0f, 70.0f}) {
        Panel* row = Panel::create();
        row->setContentSize(Size{400, height});
        list->pushItem(row);
    }
    ASSERT_EQ(list->items().size(), 3u);
    // The inner height is the sum of the rows, 100 + 50 + 70 = 220, even though the view is 300
    // high. With y pointing up, the first row sits at 220 - 100 = 120 and the last at 0.
    EXPECT_EQ(list->getInnerSize(), (Size{400, 220}));
    EXPECT_EQ(list->items()[0]->getPosition(), (Vec2{0, 120}));
    EXPECT_EQ(list->items()[2]->getPosition(), (Vec2{0, 0}));

    Node* row = list->items()[1];
    // Without this count the detach could free the row, and its parent is still read after the
    // list is emptied.
    row->retain();
    row->detach(); // rows taken out first, then the list emptied: no double removal
    list->clearItems();
    EXPECT_TRUE(list->items().empty());
    EXPECT_EQ(row->parent(), nullptr);
    row->release();
}

TEST_F(WidgetTest, ScrollInnerAreaIsAtLeastTheViewAndPercentsAreClamped) {
    ScrollBox* box = ScrollBox::create();
    box->setContentSize(Size{500, 800});
    box->setInnerSize(Size{2000, 100});
    // Each axis is raised to the view on its own: 2000 exceeds 500 and stays, 100 becomes 800.
    EXPECT_EQ(box->getInnerSize(), (Size{2000, 800}));
    box->jumpToHorizontalPercent(-5.0f);
    box->jumpToVerticalPercent(std::nanf(""));
    EXPECT_EQ(box->horizontalPercent(), 0.0f);
    EXPECT_EQ(box->verticalPercent(), 0.0f);
}

TEST_F(WidgetTest, KindsAreToldApartByType) {
    Node* widgets[] = {Panel::create(), PushButton::create("Go"), TextLabel::create("x"),
                       Picture::create("res/Digits.png", Rect{0, 0, 24, 32})};
    EXPECT_NE(dynamic_cast<Panel*>(widgets[0]), nullptr);
    EXPECT_EQ(dynamic_cast<PushButton*>(widgets[0]), nullptr);
    EXPECT_NE(dynamic_cast<PushButton*>(widgets[1]), nullptr);
    EXPECT_NE(dynamic_cast<Control*>(widgets[2]), nullptr);
    EXPECT_EQ(dynamic_cast<Control*>(widgets[3]), nullptr);
    EXPECT_EQ(widgets[3]->getContentSize(), (Size{24, 32}));
    // Buttons take touches from creation; texts and panels only when asked.
    EXPECT_TRUE(static_cast<Control*>(widgets[1])->isTouchEnabled());
    EXPECT_FALSE(static_cast<Control*>(widgets[0])->isTouchEnabled());
}

} // namespace

namespace {

using namespace stage;

// A row whose exit hook takes another row out of the list with it (its last count).
class LinkedRow : public Panel {
public:
    static LinkedRow* create() {
        auto* row = new LinkedRow();
        row->init();
        row->autorelease();
        return row;
    }
    // Clears the pointer once the partner is detached, so a second exit does not touch a row that
    // may be gone.
    void onStageExit() override {
        if (partner != nullptr) {
            partner->detach();
            partner = nullptr;
        }
    }
    Node* partner = nullptr;
};

TEST_F(WidgetTest, ListEmptiesEvenWhenARowsExitHookRemovesAnother) {
    SceneRoot* scene = runningScene();
    ListBox* list = ListBox::create();
    scene->attach(list);
    LinkedRow* first = LinkedRow::create();
    LinkedRow* second = LinkedRow::create();
    list->pushItem(first);
    list->pushItem(second);
    first->partner = second;
    frames(1); // the list holds the only counts
    // Clearing reaches the first row, whose hook detaches the second one while the list is still
    // in the middle of emptying itself.
    list->clearItems();
    EXPECT_TRUE(list->items().empty());
    EXPECT_EQ(list->childCount(), 0);
}

} // namespace
