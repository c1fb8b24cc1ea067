#include "OnlineTestSupport.h"

#include "shell/AppDelegate.h"
#include "shell/TitleScene.h"
#include "stage/loop/Runtime.h"
#include "stage/net/HttpClient.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/system/Settings.h"
#include "ui/CustomScene.h"
#include "ui/SceneBase.h"
#include "util/Utility.h"

#include <algorithm>
#include <cstdlib>

namespace Holvaren::Syndrel::test {
namespace {

using Holvaren::Qel::Scene::SceneBase;
using Holvaren::Qel::Scene::TitleScene;
using Kind = QelFake::FakeService::FaultKind;

// A plain screen on the title's layout (overlay, message box, value sheet), to run the flows the ranking
// screen and the store start.
class FlowScreen : public SceneBase {
public:
    static FlowScreen* create(stage::Node* root) {
        auto* screen = new FlowScreen();
        if (screen->init(root)) {
            screen->autorelease();
            return screen;
        }
        delete screen;
        return nullptr;
    }
};

class FlowTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        driver.seed(20261227);
    }

    // The application from its start to the title screen, the login sent and answered.
    TitleScene* startToTitle() {
        driver.launch<AppDelegate>();
        Syndrel::setUrl("http://127.0.0.1:" + std::to_string(fake.port()));
        driver.step();
        EXPECT_TRUE(driver.tap("Panel"));
        TitleScene* title = driver.waitForScreen<TitleScene>();
        driver.run(1.1f);
        settle();
        return title;
    }

    FlowScreen* showFlowScreen() {
        Util::Utility::changeScene(SceneBase::createSceneFrom<FlowScreen>("res/Scene/TitleScene.csb"), false);
        return driver.waitForScreen<FlowScreen>();
    }

    std::string stored() const { return driver.settings().getString("UUID", ""); }
};

TEST_F(FlowTest, FirstStartRegistersStoresTheCredentialThenLogsIn) {
    ASSERT_NE(startToTitle(), nullptr);
    srand48(20261227);
    const long a = lrand48() % 1000000;
    const long b = lrand48() % 1000000;
    const auto requests = fake.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "players/regist/" + code);
    EXPECT_EQ(requests[0].body,
              "param1=QelPlayer_" + std::to_string(a) + "_" + std::to_string(b) + "&param2=1");
    const std::string credential = fake.players().at(0).first;
    EXPECT_EQ(Syndrel::getUUID(), credential);
    EXPECT_EQ(driver.settings().getInt("UUID_L", 0), 36);
    EXPECT_EQ(requests[1].path, "players/login/" + code);
    EXPECT_EQ(requests[1].body, "param1=" + credential + "&param2=3&param3=1");
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
    EXPECT_FALSE(boxShown());
    // The store opens without a purchase on this device, and asks what the player has bought.
    EXPECT_TRUE(driver.isShown("Panel/Purchase"));
    EXPECT_FALSE(driver.ads().isShown());
    EXPECT_EQ(requests[2].path, "players/info");

    // The next start logs in with the stored credential and registers no one.
    const std::string kept = stored();
    driver.restart();
    fake.clearRequests();
    ASSERT_NE(startToTitle(), nullptr);
    EXPECT_EQ(paths(), (std::vector<std::string>{"players/login/" + code, "players/info"}));
    EXPECT_EQ(fake.requests()[0].body, "param1=" + credential + "&param2=3&param3=1");
    EXPECT_EQ(stored(), kept);
    EXPECT_EQ(fake.players().size(), 1u);
}

TEST_F(FlowTest, CredentialIsKeptWhenTheLoginAfterRegistrationFails) {
    fake.addFault("players/login", {Kind::Code, 1, 2});
    ASSERT_NE(startToTitle(), nullptr);
    EXPECT_TRUE(boxShown());
    EXPECT_TRUE(shows("Connect Error"));
    EXPECT_EQ(Syndrel::getUUID(), fake.players().at(0).first);
    // Yes: a new title logs in again, now without registering.
    fake.clearRequests();
    ASSERT_TRUE(driver.tap("Panel/MessageBox/YesButton"));
    TitleScene* again = driver.waitForScreen<TitleScene>();
    ASSERT_NE(again, nullptr);
    driver.run(1.1f);
    settle();
    EXPECT_EQ(paths(), (std::vector<std::string>{"players/login/" + code, "players/info"}));
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(fake.players().size(), 1u);
}

TEST_F(FlowTest, RecordFlowChecksTheVersionThenReadsThePlayer) {
    ASSERT_NE(startToTitle(), nullptr);
    fake.clearRequests();
    FlowScreen* screen = showFlowScreen();
    ASSERT_NE(screen, nullptr);
    std::vector<Player> got;
    screen->connectAppInfoAndPlayerInfo([&got](Player player) { got.push_back(player); });
    settle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name.rfind("QelPlayer_", 0), 0u);
    EXPECT_EQ(paths(), (std::vector<std::string>{"app/info", "players/info"}));
    EXPECT_FALSE(boxShown());

    // A login that expired before: one login, the request repeated, the record given.
    fake.expireLogins();
    fake.clearRequests();
    got.clear();
    screen->connectAppInfoAndPlayerInfo([&got](Player player) { got.push_back(player); });
    settle();
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(paths(),
              (std::vector<std::string>{"app/info", "players/login/" + code, "app/info", "players/info"}));

    // A newer service version: the box, whose OK ends the application; the player is not asked for.
    fake.setVersion(4);
    fake.clearRequests();
    got.clear();
    screen->connectAppInfoAndPlayerInfo([&got](Player player) { got.push_back(player); });
    settle();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(paths(), std::vector<std::string>{"app/info"});
    EXPECT_TRUE(shows("Version Error"));
    ASSERT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
    EXPECT_TRUE(driver.runtime().hasEnded());
}

TEST_F(FlowTest, BuyingRegistersTheProductAndRemembersIt) {
    ASSERT_NE(startToTitle(), nullptr);
    const std::string credential = fake.players().at(0).first;
    FlowScreen* screen = showFlowScreen();
    ASSERT_NE(screen, nullptr);

    fake.addFault("items/buy", {Kind::Status500});
    screen->buyItem("qel_content120");
    settle();
    EXPECT_TRUE(shows("Connect Error"));
    EXPECT_TRUE(driver.isShown("Panel/Loading"));
    EXPECT_FALSE(driver.settings().getBool("CachePayment", false));
    ASSERT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
    settle();
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
    EXPECT_TRUE(fake.itemsOf(credential).empty());

    screen->buyItem("qel_contentFree");
    settle();
    EXPECT_EQ(fake.requests().back().body, "param1=qel_contentFree&param2=GOLD");
    EXPECT_TRUE(shows("Buy Success"));
    EXPECT_TRUE(driver.isShown("Panel/Loading"));
    EXPECT_TRUE(driver.settings().getBool("CachePayment", false));
    EXPECT_EQ(fake.itemsOf(credential), (std::map<std::string, int32_t>{{"qel_contentFree", 1}}));
    ASSERT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
    settle();
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
}

// A reply that comes after its screen was replaced touches nothing, except that a bought product is
// remembered.
TEST_F(FlowTest, LateRepliesTouchNoScreenButABuyIsRemembered) {
    ASSERT_NE(startToTitle(), nullptr);
    fake.clearRequests();
    FlowScreen* first = showFlowScreen();
    ASSERT_NE(first, nullptr);
    for (const char* path : {"app/info", "items/buy", "players/login"}) {
        fake.addFault(path, {Kind::Slow, 1, 0, 600});
    }
    first->connectAppInfoAndPlayerInfo([](Player) { ADD_FAILURE() << "called for a screen that is gone"; });
    first->buyItem("qel_content250");
    first->connectLogin([] { ADD_FAILURE() << "called for a screen that is gone"; });
    driver.step();
    FlowScreen* second = showFlowScreen();
    ASSERT_NE(second, nullptr);
    settle();
    EXPECT_FALSE(boxShown());
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
    EXPECT_TRUE(driver.settings().getBool("CachePayment", false));
}

// With QEL_LOG set the log is echoed to stderr: no line of either channel, of stderr or of the fake's log
// holds the credential, its stored text, the login cookie, a login body or the application code.
TEST_F(FlowTest, NoLogLineHoldsTheCredentialItsStoredFormTheCookieOrTheCode) {
    const bool echoed = stage::Log::instance().echo();
    ::setenv("QEL_LOG", "1", 1);
    stage::Log::instance().setEcho(true);
    ::testing::internal::CaptureStderr();
    std::string errors;
    {
        // Taken back even when a step below fails.
        struct Capture {
            std::string* into;
            ~Capture() { *into = ::testing::internal::GetCapturedStderr(); }
        } capture{&errors};

        // Registration, login, the store's query, a re-login, a refused repeat and a buy.
        EXPECT_NE(startToTitle(), nullptr);
        fake.expireLogins();
        fake.addFault("players/info", {Kind::NeedLogin, -1});
        FlowScreen* screen = showFlowScreen();
        EXPECT_NE(screen, nullptr);
        if (screen != nullptr) {
            screen->connectAppInfoAndPlayerInfo({});
            settle();
            fake.clearFaults();
            screen->buyItem("qel_contentFree");
            settle();
        }
    }
    stage::Log::instance().setEcho(echoed);
    ::unsetenv("QEL_LOG");

    EXPECT_NE(errors.find("[debug]"), std::string::npos) << "the log was not echoed";
    ASSERT_FALSE(fake.players().empty());
    const std::string credential = fake.players().at(0).first;
    std::vector<std::string> secrets = {credential, stored(), code};
    for (const auto& request : fake.requests()) {
        if (request.path.rfind("players/login/", 0) == 0) {
            secrets.push_back(request.body);
        }
        const size_t at = request.cookie.find("QELSESSION=");
        if (at != std::string::npos) {
            secrets.push_back(request.cookie.substr(at + 11, request.cookie.find(';', at) - at - 11));
        }
    }
    EXPECT_GT(secrets.size(), 5u) << "no login body or cookie seen";
    for (const std::string& secret : secrets) {
        ASSERT_FALSE(secret.empty());
        EXPECT_FALSE(driver.log().contains(secret)) << secret;
        EXPECT_EQ(errors.find(secret), std::string::npos) << secret;
        for (const std::string& line : fake.logLines()) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

} // namespace
} // namespace Holvaren::Syndrel::test
