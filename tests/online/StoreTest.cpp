/*
 * Takes the supporter store from the title through choosing a tier, paying and the effects on
 * screen, settings and service. A paid tier first goes to a store package whose answer the test
 * delivers by hand, and a success is then registered with the service; the free tier goes to the
 * service directly. Faults on players/info are planted before startToStore(), since that reply
 * decides whether the store opens already marked as bought. After a delivered answer settle() has
 * to run before anything is checked.
 */
#include "OnlineTestSupport.h"

#include "dialog/PurchaseDialog.h"
#include "shell/AppDelegate.h"
#include "shell/RankingScene.h"
#include "shell/TitleScene.h"
#include "stage/scene/Node.h"
#include "stage/store/PurchaseStore.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/system/Settings.h"
#include "util/Utility.h"

namespace Holvaren::Syndrel::test {
namespace {

using Holvaren::Qel::Scene::TitleScene;
using Kind = QelFake::FakeService::FaultKind;

// Common path of the store's controls. It is a plain char pointer, so it has to be wrapped in
// std::string before a name can be appended with +.
constexpr const char* kStore = "Panel/Purchase/Panel/Background";

// The supporter store that the title opens after the first login of a device that has not bought.
class StoreTest : public OnlineTest {
protected:
    // Goes from launch through the first login until the store is open. The title is returned so
    // that a test can reach its purchase dialog later; as the method returns a value, it uses
    // EXPECT and leaves the null check to the caller.
    TitleScene* startToStore() {
        driver.launch<AppDelegate>();
        Syndrel::setUrl("http://127.0.0.1:" + std::to_string(fake.port()));
        driver.step();
        EXPECT_TRUE(driver.tap("Panel"));
        TitleScene* title = driver.waitForScreen<TitleScene>();
        driver.run(1.1f);
        settle();
        EXPECT_TRUE(driver.isShown("Panel/Purchase"));
        return title;
    }
    std::string tier(int n) const { return std::string(kStore) + "/Button" + std::to_string(n); }
    // Payment, then the overlay's delay.
    void pay() {
        // A tier has to be chosen before this, as the button is disabled without one. For a paid
        // tier the purchase is still unanswered when pay() returns.
        ASSERT_TRUE(driver.tap(std::string(kStore) + "/Payment"));
        EXPECT_TRUE(driver.isShown("Panel/Loading"));
        driver.run(1.1f);
        settle();
    }
    // Takes the first player the fake knows. It works only after the login has registered one,
    // since at() throws on an empty list.
    std::string credential() const { return fake.players().at(0).first; }
};

TEST_F(StoreTest, ATierIsChosenBeforePaymentAndHandsItsProduct) {
    ASSERT_NE(startToStore(), nullptr);
    EXPECT_FALSE(driver.ads().isShown());
    EXPECT_FALSE(driver.isShown(std::string(kStore) + "/BuyText"));
    EXPECT_TRUE(driver.isShown(std::string(kStore) + "/Text"));
    EXPECT_FALSE(driver.enabled(std::string(kStore) + "/Payment"));
    EXPECT_EQ(driver.opacity(std::string(kStore) + "/Payment"), 190);
    // The driver reports whether the tap reached a control; on the dimmed button it must not.
    EXPECT_FALSE(driver.tap(std::string(kStore) + "/Payment").delivered);

    // Two tiers are tapped in a row to show that the second choice replaces the first.
    ASSERT_TRUE(driver.tap(tier(3)));
    ASSERT_TRUE(driver.tap(tier(5)));
    for (int n = 1; n <= 12; ++n) {
        stage::Node* button = driver.node(tier(n));
        ASSERT_NE(button, nullptr);
        // Only tier 5 is enlarged and fully opaque. Tier 3, chosen a moment ago, has to be back at
        // scale 1.0 and opacity 190 like the others.
        EXPECT_FLOAT_EQ(button->getScale(), n == 5 ? 1.2f : 1.0f) << n;
        EXPECT_EQ(button->getOpacity(), n == 5 ? 255 : 190) << n;
    }
    EXPECT_TRUE(driver.enabled(std::string(kStore) + "/Payment"));
    // Drops calls made while the store was opening, so the list below holds the purchase alone.
    driver.store().clearCalls();
    pay();
    EXPECT_EQ(driver.store().calls(), std::vector<std::string>{"purchase qel_content600"});
    EXPECT_TRUE(driver.isShown("Panel/Purchase")) << "the store stays open under the overlay";

    // The package's answer ends the wait; closing then never buys.
    driver.store().deliverCanceled("qel_content600");
    settle();
    ASSERT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
    settle();
    driver.store().clearCalls();
    ASSERT_TRUE(driver.tap("Panel/Purchase/Panel/CloseButton"));
    settle();
    EXPECT_FALSE(driver.isShown("Panel/Purchase"));
    EXPECT_TRUE(driver.store().calls().empty());
}

TEST_F(StoreTest, FreeTierRegistersWithTheServiceAndMarksTheStore) {
    ASSERT_NE(startToStore(), nullptr);
    ASSERT_TRUE(driver.tap(tier(1)));
    driver.store().clearCalls();
    pay();
    EXPECT_TRUE(driver.store().calls().empty()) << "the free tier never asks the package";
    EXPECT_TRUE(shows("Buy Success"));
    EXPECT_TRUE(driver.isShown(std::string(kStore) + "/BuyText"));
    // Once something is bought, the mark takes the place of the tier buttons.
    EXPECT_FALSE(driver.isShown(tier(1)));
    // The purchase is noted twice, in the device's settings and as one item of the player at the
    // service.
    EXPECT_TRUE(driver.settings().getBool("CachePayment", false));
    EXPECT_EQ(fake.itemsOf(credential()), (std::map<std::string, int32_t>{{"qel_contentFree", 1}}));
    ASSERT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
    settle();
    // Closing the success box closes the store along with it.
    EXPECT_FALSE(driver.isShown("Panel/Purchase"));
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
}

TEST_F(StoreTest, PaidTierGoesThroughThePackage) {
    TitleScene* title = startToStore();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(driver.tap(tier(2)));

    // Success: registered by id with "GOLD".
    pay();
    driver.store().deliverSuccess("qel_content120");
    settle();
    // The package's success is not the end of it: the product id is then sent to the service, and
    // this is that request.
    EXPECT_EQ(fake.requests().back().body, "param1=qel_content120&param2=GOLD");
    EXPECT_TRUE(shows("Buy Success"));
    ASSERT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
    settle();

    // Cancel: the overlay goes at once, then "Buy Failed".
    title->getPurchaseDialog()->setVisible(true);
    // The success above closed the store, so the dialog was shown again by hand and needs to
    // settle before a tier can be tapped.
    settle();
    ASSERT_TRUE(driver.tap(tier(4)));
    pay();
    driver.store().deliverCanceled("qel_content400");
    settle();
    EXPECT_TRUE(shows("Buy Failed"));
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
    ASSERT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
    settle();

    // Failure: "Buy Failed" over the overlay until it is closed; a restore does nothing.
    pay();
    // No tier was tapped before this second pay(): the choice of tier 4 outlasts the cancelled
    // attempt, so the answer is for the same product.
    driver.store().deliverFailure("qel_content400", "declined");
    settle();
    EXPECT_TRUE(shows("Buy Failed"));
    // Here a failure differs from a cancel, where the overlay was already gone while the box was
    // up.
    EXPECT_TRUE(driver.isShown("Panel/Loading"));
    ASSERT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
    settle();
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
    fake.clearRequests();
    driver.store().deliverRestored("qel_content400");
    settle();
    EXPECT_TRUE(fake.requests().empty());
    // The box may be absent from the tree altogether, so its visibility is asked only after
    // exists() has said yes.
    EXPECT_FALSE(driver.exists("Panel/MessageBox") && driver.isShown("Panel/MessageBox"));
}

TEST_F(StoreTest, BoughtProductAtTheServiceShowsTheMark) {
    // Replaces the reply with one in which the player already owns a product. The items are JSON
    // inside a JSON text, which is why the quotes are escaped twice.
    fake.addFault("players/info",
                  {Kind::Reply, 1, 0, 0, 200,
                   "{\"error\":{\"code\":0},\"data\":{\"item\":\"{\\\"qel_content9800\\\":1}\"}}"});
    ASSERT_NE(startToStore(), nullptr);
    EXPECT_TRUE(driver.isShown(std::string(kStore) + "/BuyText"));
    EXPECT_FALSE(driver.isShown(tier(1)));
}

TEST_F(StoreTest, FailedQueryChangesNothing) {
    fake.addFault("players/info", {Kind::Status500});
    ASSERT_NE(startToStore(), nullptr);
    // Without an answer the store counts as not bought: the tiers stay open to choice and no error
    // box comes up.
    EXPECT_FALSE(driver.isShown(std::string(kStore) + "/BuyText"));
    EXPECT_TRUE(driver.isShown(tier(1)));
    EXPECT_FALSE(driver.exists("Panel/MessageBox") && driver.isShown("Panel/MessageBox"));
}

// A purchase that succeeds after its title was left reaches the next screen that sells.
TEST_F(StoreTest, LateSuccessReachesTheNextSellingScreen) {
    ASSERT_NE(startToStore(), nullptr);
    ASSERT_TRUE(driver.tap(tier(2)));
    pay();
    // The title is left while the package still owes its answer.
    Util::Utility::changeScene(Qel::Scene::RankingScene::createScene(), false);
    ASSERT_NE(driver.waitForScreen<Qel::Scene::RankingScene>(), nullptr);
    driver.store().deliverSuccess("qel_content120");
    settle();
    // The ranking does not sell, so the success is not registered yet; settle() has given a wrong
    // registration time to show.
    EXPECT_EQ(fake.itemsOf(credential()).count("qel_content120"), 0u);

    Util::Utility::changeScene(TitleScene::createScene(), false);
    ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
    settle();
    // The new title picks up the waiting success without a tap, registers it and sets the local
    // mark.
    EXPECT_EQ(fake.itemsOf(credential()).count("qel_content120"), 1u);
    EXPECT_TRUE(driver.settings().getBool("CachePayment", false));
}

} // namespace
} // namespace Holvaren::Syndrel::test
