/*
 * Checks how store events reach a purchase listener and how a listener's calls reach the store. An
 * event handed to the driver's store is held until the next driver.step(), which turns it into an
 * onPurchase call on the registered listener. Registration is a single slot: initPurchase takes it
 * over, and destroying the registered listener empties it. The listener here only records what it
 * hears, so each test delivers, steps and then compares.
 */
#include "util/Purchase.h"

#include "stage/system/Log.h"
#include "stage/testkit/Driver.h"

#include <gtest/gtest.h>

#include <memory>

namespace Holvaren::Util::Purchase {
namespace {

// One onPurchase call, with the products reduced to their names so that they compare with plain
// string lists.
struct Heard {
    PurchaseType type;
    std::vector<std::string> products;
    std::string message;
    bool flag;
    size_t logLinesBefore; // debug lines when onPurchase ran
};

class Listener : public Purchase {
public:
    void onPurchase(PurchaseType type, std::vector<Product> products, std::string message,
                    bool flag) override {
        std::vector<std::string> names;
        for (const Product& product : products) {
            names.push_back(product.name);
        }
        // The log is counted inside the callback, which lets a test tell whether a line was
        // written before or after the call.
        heard.push_back({type, names, message, flag, stage::Log::instance().debugLines().size()});
    }
    std::vector<Heard> heard;
};

// Each test gets its own driver, so store calls, log and registration start afresh. Listeners are
// locals of the test body and are therefore destroyed before the driver.
class PurchaseListenerTest : public ::testing::Test {
protected:
    stage::testkit::Driver driver;
};

TEST_F(PurchaseListenerTest, EachEventBecomesOneCallFollowedByItsLogLine) {
    Purchase::init();
    Listener listener;
    listener.initPurchase(false);
    // Purchase::init accounts for "init"; initPurchase(false) adds "debug 0" and then "listener".
    EXPECT_EQ(driver.store().calls(), (std::vector<std::string>{"init", "debug 0", "listener"}));
    stage::PurchaseStore& store = driver.store();
    // Each row pairs an event with the one call and the log line expected from it. The flag is
    // true only for the completed restore.
    const struct {
        std::function<void()> deliver;
        PurchaseType type;
        std::vector<std::string> products;
        std::string message;
        bool flag;
        const char* line;
    } cases[] = {
        {[&] { store.deliverSuccess("qel_content120"); },
         PurchaseType::SUCCESS,
         {"qel_content120"},
         "",
         false,
         "IAP:onSuccess"},
        {[&] { store.deliverFailure("qel_content250", "declined"); },
         PurchaseType::FAILURE,
         {"qel_content250"},
         "declined",
         false,
         "IAP:onFailure"},
        {[&] { store.deliverCanceled("qel_content400"); },
         PurchaseType::CANCELED,
         {"qel_content400"},
         "",
         false,
         "IAP:onCanceled"},
        {[&] {
             // Three products in one event arrive as one call with the list in order, not as three
             // calls.
             store.deliverProducts({"a", "b", "c"});
         },
         PurchaseType::PRODUCT_REQUEST_SUCCESS,
         {"a", "b", "c"},
         "",
         false,
         "IAP:onProductRequestSuccess"},
        {[&] { store.deliverProductFailure("offline"); },
         PurchaseType::PRODUCT_REQUEST_FAILURE,
         {},
         "offline",
         false,
         "IAP:onProductRequestFailure"},
        {[&] { store.deliverRestored("qel_content600"); },
         PurchaseType::RESTORED,
         {"qel_content600"},
         "",
         false,
         "IAP:onRestored"},
        {[&] { store.deliverRestoreComplete(true, "done"); },
         PurchaseType::RESTORE_COMPLETE,
         {},
         "done",
         true,
         "IAP:onRestoreComplete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The listener is shared by all rows, so the previous row's call has to go before the size
        // checks.
        listener.heard.clear();
        c.deliver();
        EXPECT_TRUE(listener.heard.empty()) << "delivered in a later frame";
        driver.step();
        ASSERT_EQ(listener.heard.size(), 1u);
        const Heard& heard = listener.heard[0];
        EXPECT_EQ(heard.type, c.type);
        EXPECT_EQ(heard.products, c.products);
        EXPECT_EQ(heard.message, c.message);
        EXPECT_EQ(heard.flag, c.flag);
        const std::vector<std::string> lines = driver.log().debugLines();
        // If 4 debug lines existed when onPurchase ran, there must be 5 now: exactly one was
        // added, and after the call.
        ASSERT_EQ(lines.size(), heard.logLinesBefore + 1);
        EXPECT_EQ(lines.back(), c.line);
    }
    listener.heard.clear();
    // The store's initialized event has no purchase type in the table and causes no onPurchase
    // call.
    store.deliverInitialized(true);
    driver.step();
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(PurchaseListenerTest, CallsReachThePackage) {
    Listener listener;
    listener.initPurchase(true);
    listener.refresh();
    listener.executePurchase("qel_content960");
    // No frame is run, so the calls are passed on at once, unlike events. "init" is absent because
    // Purchase::init was not called here.
    EXPECT_EQ(driver.store().calls(),
              (std::vector<std::string>{"debug 1", "listener", "refresh", "purchase qel_content960"}));
}

TEST_F(PurchaseListenerTest, TheLastToRegisterHearsAndADestroyedOneNever) {
    auto first = std::make_unique<Listener>();
    Listener second;
    first->initPurchase(false);
    second.initPurchase(false);
    driver.store().deliverCanceled("x");
    driver.step();
    // The second registration replaced the first, so the event goes to one listener and not to
    // both.
    EXPECT_TRUE(first->heard.empty());
    EXPECT_EQ(second.heard.size(), 1u);

    // Destroying one that is not registered leaves the registered one.
    first.reset();
    driver.store().deliverCanceled("x");
    driver.step();
    // The record is not cleared in between: one call from before the reset plus one after it makes
    // 2.
    EXPECT_EQ(second.heard.size(), 2u);
}

TEST_F(PurchaseListenerTest, SuccessWithoutListenerWaitsForTheNextOthersAreDropped) {
    auto gone = std::make_unique<Listener>();
    gone->initPurchase(false);
    driver.store().deliverSuccess("qel_content1080"); // answered after the screen was left
    // Destroyed before any frame ran, so the success is still waiting and now has no listener.
    gone.reset();
    EXPECT_EQ(driver.store().listener(), nullptr);
    driver.store().deliverCanceled("qel_content120");
    driver.store().deliverProducts({"a"});
    // This frame handles all three events without a listener: the success is kept for later, the
    // cancellation and the product list are dropped.
    driver.step();
    EXPECT_TRUE(driver.log().contains("without a listener dropped"));

    Listener next;
    next.initPurchase(false);
    // Registering does not deliver the kept success from within initPurchase; it comes with the
    // next frame.
    EXPECT_TRUE(next.heard.empty());
    driver.step();
    // Only one of the three events is left, which shows that the other two were not kept.
    ASSERT_EQ(next.heard.size(), 1u);
    EXPECT_EQ(next.heard[0].type, PurchaseType::SUCCESS);
    EXPECT_EQ(next.heard[0].products, std::vector<std::string>{"qel_content1080"});
}

TEST_F(PurchaseListenerTest, PlayAnswersEachPurchaseItself) {
    Listener listener;
    listener.initPurchase(false);
    // The test delivers nothing itself here: the store answers executePurchase with the result set
    // beforehand, and the step brings it to the listener.
    driver.store().setAnswer(stage::PurchaseStore::Answer::Fail, "card declined");
    listener.executePurchase("qel_content2200");
    driver.step();
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].type, PurchaseType::FAILURE);
    EXPECT_EQ(listener.heard[0].message, "card declined");
    driver.store().setAnswer(stage::PurchaseStore::Answer::Ok);
    listener.executePurchase("qel_content2200");
    driver.step();
    // The earlier failure is still recorded at index 0, so the success is the second entry.
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[1].type, PurchaseType::SUCCESS);
}

} // namespace
} // namespace Holvaren::Util::Purchase
