/*
 * Runs the application from launch to the title screen against the fake service and checks the
 * notice dialog there: its rows, its text and when it stays closed. The fake is given its notices
 * and faults before the start, because the start itself requests the list. The tests then tap and
 * read the dialog by node path, the parts after "#" being row indexes from 0.
 */
#include "OnlineTestSupport.h"

#include "dialog/InfoDialog.h"
#include "shell/AppDelegate.h"
#include "shell/TitleScene.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/system/Settings.h"

namespace Holvaren::Syndrel::test {
namespace {

using Holvaren::Qel::Scene::TitleScene;
using Kind = QelFake::FakeService::FaultKind;

constexpr const char* kList = "Panel/Info/Panel/Background/ListView";
constexpr const char* kText = "Panel/Info/Panel/Background/DescriptionScroll/DescriptionText";

// After a recorded purchase the title's login opens the service's notices.
class NoticesTest : public OnlineTest {
protected:
    // The purchase flag is stored before launch, so the title's login already finds it. The
    // address is set between launch and the first frame, so it is in place before a frame can send
    // a request.
    TitleScene* startWithPurchase() {
        driver.settings().setBool("CachePayment", true);
        driver.launch<AppDelegate>();
        Syndrel::setUrl("http://127.0.0.1:" + std::to_string(fake.port()));
        driver.step();
        EXPECT_TRUE(driver.tap("Panel"));
        TitleScene* title = driver.waitForScreen<TitleScene>();
        driver.run(1.1f); // the login
        settle();
        driver.run(1.1f); // the notices
        settle();
        return title;
    }
    std::string rowTitle(int i) const {
        return driver.text(std::string(kList) + "/#" + std::to_string(i) + "/Panel/Text");
    }
    // Probes indexes upwards until one is missing, so an empty list gives 0 and rows 0, 1 and 2
    // give 3.
    int rows() const {
        int count = 0;
        while (driver.exists(std::string(kList) + "/#" + std::to_string(count))) {
            ++count;
        }
        return count;
    }
};

TEST_F(NoticesTest, NoticesArriveInOrderAndARowShowsItsNotice) {
    fake.addNotice("one", "first notice");
    fake.addNotice("two", "");
    fake.addNotice("three", "third notice");
    TitleScene* title = startWithPurchase();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(driver.isShown("Panel/Info"));
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
    EXPECT_TRUE(driver.ads().isShown());
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(rowTitle(0), "one");
    EXPECT_EQ(rowTitle(2), "three");
    // The first notice is displayed before any tap, as title, blank line and body.
    EXPECT_EQ(driver.text(kText), "one\n\nfirst notice");
    EXPECT_EQ(fake.requests().back().path, "information/list");

    ASSERT_TRUE(driver.tap(std::string(kList) + "/#2/Panel"));
    EXPECT_EQ(driver.text(kText), "three\n\nthird notice");
    ASSERT_TRUE(driver.tap(std::string(kList) + "/#1/Panel"));
    // An empty body still leaves the title with its two line breaks.
    EXPECT_EQ(driver.text(kText), "two\n\n");

    // Closed and opened again: the rows and the text stay.
    ASSERT_TRUE(driver.tap("Panel/Info/Panel/Background/CloseButton"));
    settle();
    EXPECT_FALSE(driver.isShown("Panel/Info"));
    title->getInfoDialog()->setVisible(true);
    settle();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(driver.text(kText), "two\n\n");

    // A second filling replaces the rows.
    title->getInfoDialog()->initDialog();
    driver.run(1.1f);
    settle();
    // Three notices filled twice would give 6 rows if the old ones stayed.
    EXPECT_EQ(rows(), 3);
}

// The dialog opens even though its request fails, and no message box reports the failure.
TEST_F(NoticesTest, FailedRequestLeavesTheListEmptyAndHidesTheOverlay) {
    fake.addNotice("one", "first notice");
    fake.addFault("information/list", {Kind::Code, 1, 8});
    ASSERT_NE(startWithPurchase(), nullptr);
    EXPECT_TRUE(driver.isShown("Panel/Info"));
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
    // A box that was never created and one that is hidden both count as not shown.
    EXPECT_FALSE(driver.exists("Panel/MessageBox") && driver.isShown("Panel/MessageBox"));
}

TEST_F(NoticesTest, WithoutAPurchaseTheNoticesStayClosed) {
    fake.addNotice("one", "first notice");
    driver.launch<AppDelegate>();
    Syndrel::setUrl("http://127.0.0.1:" + std::to_string(fake.port()));
    driver.step();
    ASSERT_TRUE(driver.tap("Panel"));
    ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
    // Longer than the 2.2 that startWithPurchase spends on its two waits, so a request for notices
    // would have had time to go out.
    driver.run(2.5f);
    settle();
    EXPECT_FALSE(driver.isShown("Panel/Info"));
    for (const std::string& path : paths()) {
        EXPECT_NE(path, "information/list");
    }
}

} // namespace
} // namespace Holvaren::Syndrel::test
