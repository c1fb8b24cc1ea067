#include "OnlineTestSupport.h"

#include "history/History.h"
#include "history/HistoryWriter.h"
#include "shell/AppDelegate.h"
#include "shell/RankingScene.h"
#include "shell/TitleScene.h"
#include "stage/loop/Runtime.h"
#include "stage/net/HttpClient.h"
#include "stage/system/Files.h"
#include "stage/system/Settings.h"
#include "stream/SaveData.h"
#include "util/ResourceConstants.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Holvaren::Syndrel::test {
namespace {

using Holvaren::Qel::Scene::RankingScene;
using Holvaren::Qel::Scene::TitleScene;
using Fault = QelFake::FakeService::Fault;
using Kind = QelFake::FakeService::FaultKind;

constexpr const char* kConnectText = "Could not reach the server. Try again?";
constexpr const char* kBuyErrorText = "The purchase could not be registered. Please try again later.";
constexpr const char* kStore = "Panel/Purchase/Panel/Background";

// Where the game sends a call.
enum class Stage {
    FirstStart, // no credential on the device: registration, then login
    Start,      // a stored credential: login, then the store and its query
    Owned,      // as Start, for a player whose record lists a product
    Notices,    // a purchase recorded on the device: login, then the notices
    Ranking,    // the ranking screen opened from the title's menu
    Buy,        // the free tier paid for in the title's store
};

// What the player meets when the call fails.
enum class Meets {
    TitleBox,   // "Connect Error", Yes and No, over the overlay; Yes: a new title that logs in
    RankingBox, // the same box over the ranking's overlay; Yes: the ranking afresh
    BuyBox,     // "Connect Error" with OK over the overlay; OK hides the overlay, the store stays open
    Silence,    // nothing: no box, the overlay gone
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every call the game makes, failing in every way, from the start of the application.
class FaultTableTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        driver.seed(20261227);
    }

    bool saw(const std::string& path) const {
        for (const auto& request : fake.requests()) {
            if (request.path == path || request.path.rfind(path + "/", 0) == 0) {
                return true;
            }
        }
        return false;
    }

    // A device with a save, a play history of 300 points and, but on the first start, a registered player.
    void prepare(Stage stage) {
        driver.restart();
        fake.clearFaults();
        Syndrel::init(code);
        if (stage == Stage::FirstStart) {
            driver.settings().setString("UUID", "");
            driver.settings().setInt("UUID_L", 0);
        } else {
            Syndrel::setUUID(fake.addPlayer({"someone", 0, 0, "", 0}), true);
        }
        if (stage == Stage::Owned) {
            Syndrel::setUrl("http://127.0.0.1:" + std::to_string(fake.port()));
            Calls<std::string> login, bought;
            client.connectPlayerLogin(login.callback(), true);
            settle();
            client.connectItemBuy(PRODUCT_ID_9800, PurchaseType::GOLD, bought.callback());
            settle();
            ASSERT_EQ(bought.error(), ERROR_NONE);
        }
        driver.settings().setBool("CachePayment", stage == Stage::Notices);
        Qel::History::History life;
        life.setScore(300);
        life.setPlayerName("Aldric");
        life.setFaceID(5);
        stage::Files::instance().createDirectories(Qel::History::History::getSaveFilePath());
        ASSERT_TRUE(
            Qel::History::HistoryWriter().write(Qel::History::History::getSaveFullFileName(1), &life));
        driver.settings().setInt("HistoryID", 1);
        std::ofstream(Qel::Stream::SaveData::getAutoSaveFullFilename(), std::ios::binary) << "a save";
        fake.clearRequests();
    }

    // What a failure must leave as it was.
    std::map<std::string, std::string> kept() const {
        return {
            {"UUID", driver.settings().getString("UUID", "")},
            {"UUID_L", std::to_string(driver.settings().getInt("UUID_L", 0))},
            {"CachePayment", driver.settings().getBool("CachePayment", false) ? "true" : "false"},
            {"save", readBytes(Qel::Stream::SaveData::getAutoSaveFullFilename())},
            {"history", readBytes(Qel::History::History::getSaveFullFileName(1))},
        };
    }

    // From the launch to the title after its login; time-outs short enough for the slow replies.
    void startToTitle() {
        driver.launch<AppDelegate>();
        Syndrel::setUrl("http://127.0.0.1:" + std::to_string(fake.port()));
        driver.http().setTimeouts(300, 600);
        driver.step();
        ASSERT_TRUE(driver.tap("Panel"));
        ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
        driver.run(1.1f);
        settle();
    }

    // The title's menu, the store that the login opened closed.
    void toMenu() {
        if (driver.isShown("Panel/Purchase")) {
            ASSERT_TRUE(driver.tap("Panel/Purchase/Panel/CloseButton"));
            settle();
        }
        ASSERT_TRUE(driver.tap("Panel"));
        settle();
    }

    void openRanking() {
        ASSERT_TRUE(driver.tap("Panel/Panel/Button5"));
        ASSERT_NE(driver.waitForScreen<RankingScene>(), nullptr);
        driver.run(1.1f);
        settle();
    }

    void pay() {
        ASSERT_TRUE(driver.tap(std::string(kStore) + "/Payment"));
        driver.run(1.1f);
        settle();
    }

    // Plays up to the call, the fault armed just before it is sent.
    void sendWithFault(Stage stage, const char* path, const Fault& fault) {
        if (stage == Stage::Ranking || stage == Stage::Buy) {
            startToTitle();
            ASSERT_FALSE(boxShown());
            fake.clearRequests();
        }
        fake.addFault(path, fault);
        switch (stage) {
        case Stage::FirstStart:
        case Stage::Start:
        case Stage::Owned:
            startToTitle();
            break;
        case Stage::Notices:
            startToTitle();
            driver.run(1.1f);
            settle();
            break;
        case Stage::Ranking:
            toMenu();
            openRanking();
            break;
        case Stage::Buy:
            ASSERT_TRUE(driver.tap(std::string(kStore) + "/Button1"));
            pay();
            break;
        }
    }

    void expectConnectBox(bool yesNo, const char* text) {
        EXPECT_TRUE(boxShown());
        EXPECT_TRUE(shows("Connect Error"));
        EXPECT_TRUE(shows(text));
        EXPECT_EQ(driver.isShown("Panel/MessageBox/YesButton"), yesNo);
        EXPECT_EQ(driver.isShown("Panel/MessageBox/NoButton"), yesNo);
        EXPECT_EQ(driver.isShown("Panel/MessageBox/OKButton"), !yesNo);
        EXPECT_TRUE(driver.isShown("Panel/Loading")) << "the overlay stays under the box";
    }

    // The board of a ranking that went through: the posted life on top.
    void expectBoard() {
        EXPECT_FALSE(boxShown());
        EXPECT_FALSE(driver.isShown("Panel/Loading"));
        EXPECT_EQ(driver.text("Panel/ListView/#0/Panel/NameText"), "Aldric");
    }

    int noticeRows() const {
        int count = 0;
        while (driver.exists("Panel/Info/Panel/Background/ListView/#" + std::to_string(count))) {
            ++count;
        }
        return count;
    }
};

TEST_F(FaultTableTest, EveryCallFailsAsItsFlowSaysAndGoesThroughOnceTheFaultIsGone) {
    const struct {
        const char* what;
        const char* path;
        Stage stage;
        Meets meets;
    } calls[] = {
        {"registration", "players/regist", Stage::FirstStart, Meets::TitleBox},
        {"login", "players/login", Stage::Start, Meets::TitleBox},
        {"application record", "app/info", Stage::Ranking, Meets::TitleBox},
        {"player record", "players/info", Stage::Ranking, Meets::TitleBox},
        {"entry name", "players/setmessage", Stage::Ranking, Meets::RankingBox},
        {"entry face", "players/setcounter", Stage::Ranking, Meets::RankingBox},
        {"entry score", "players/setscore", Stage::Ranking, Meets::RankingBox},
        {"ranking", "rankings/list", Stage::Ranking, Meets::RankingBox},
        {"notices", "information/list", Stage::Notices, Meets::Silence},
        {"store query", "players/info", Stage::Owned, Meets::Silence},
        {"buy", "items/buy", Stage::Buy, Meets::BuyBox},
    };
    const struct {
        const char* what;
        Fault fault;
    } faults[] = {
        {"slow past the time-out", {Kind::Slow, 1, 0, 1500}},
        {"malformed", {Kind::Malformed}},
        {"wrong types", {Kind::WrongTypes}},
        {"HTTP 500", {Kind::Status500}},
        {"cut", {Kind::Cut}},
        {"a code", {Kind::Code, 1, 7}},
        // Registration and login pass -1 on; the others log in again and get -1 once more.
        {"-1 after the re-login", {Kind::NeedLogin, -1}},
    };
    fake.addNotice("welcome", "first notice");
    for (const auto& call : calls) {
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(call.what) + ", " + f.what);
            prepare(call.stage);
            const auto before = kept();
            sendWithFault(call.stage, call.path, f.fault);
            EXPECT_TRUE(saw(call.path));
            EXPECT_EQ(kept(), before);

            fake.clearFaults();
            switch (call.meets) {
            case Meets::TitleBox:
                expectConnectBox(true, kConnectText);
                ASSERT_TRUE(driver.tap("Panel/MessageBox/YesButton"));
                ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
                driver.run(1.1f);
                settle();
                EXPECT_FALSE(boxShown());
                EXPECT_FALSE(driver.isShown("Panel/Loading"));
                EXPECT_TRUE(driver.isShown("Panel/Purchase"));
                EXPECT_FALSE(driver.settings().getString("UUID", "").empty());
                if (call.stage == Stage::Ranking) {
                    toMenu();
                    openRanking();
                    expectBoard();
                }
                break;
            case Meets::RankingBox:
                expectConnectBox(true, kConnectText);
                ASSERT_TRUE(driver.tap("Panel/MessageBox/YesButton"));
                settle();
                expectBoard();
                break;
            case Meets::BuyBox:
                expectConnectBox(false, kBuyErrorText);
                EXPECT_TRUE(driver.isShown("Panel/Purchase"));
                ASSERT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
                settle();
                EXPECT_FALSE(boxShown()) << "one box for one request";
                EXPECT_FALSE(driver.isShown("Panel/Loading"));
                EXPECT_TRUE(driver.isShown("Panel/Purchase"));
                EXPECT_EQ(kept(), before);
                pay();
                EXPECT_TRUE(shows("Buy Success"));
                EXPECT_TRUE(driver.settings().getBool("CachePayment", false));
                break;
            case Meets::Silence:
                EXPECT_FALSE(boxShown());
                EXPECT_FALSE(driver.isShown("Panel/Loading"));
                if (call.stage == Stage::Notices) {
                    EXPECT_TRUE(driver.isShown("Panel/Info"));
                    EXPECT_EQ(noticeRows(), 0);
                } else {
                    EXPECT_TRUE(driver.isShown("Panel/Purchase"));
                    EXPECT_FALSE(driver.isShown(std::string(kStore) + "/BuyText"));
                    EXPECT_TRUE(driver.isShown(std::string(kStore) + "/Button1"));
                }
                // The next start asks again and gets its answer.
                driver.restart();
                startToTitle();
                if (call.stage == Stage::Notices) {
                    driver.run(1.1f);
                    settle();
                    EXPECT_EQ(noticeRows(), 1);
                } else {
                    EXPECT_TRUE(driver.isShown(std::string(kStore) + "/BuyText"));
                }
                EXPECT_FALSE(boxShown());
                break;
            }
        }
    }
}

// No on the box that the login and record flows show ends the game, on the title as on the ranking; the
// ranking's own box goes back to the title without logging in.
TEST_F(FaultTableTest, NoOnTheConnectBoxEndsTheGameOrGoesBackToTheTitle) {
    const struct {
        const char* path;
        Stage stage;
        bool ends;
    } cases[] = {
        {"players/regist", Stage::FirstStart, true},
        {"players/login", Stage::Start, true},
        {"app/info", Stage::Ranking, true},
        {"rankings/list", Stage::Ranking, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        prepare(c.stage);
        sendWithFault(c.stage, c.path, {Kind::Code, 1, 7});
        fake.clearFaults();
        ASSERT_TRUE(boxShown());
        fake.clearRequests();
        ASSERT_TRUE(driver.tap("Panel/MessageBox/NoButton"));
        if (c.ends) {
            EXPECT_TRUE(driver.runtime().hasEnded());
            continue;
        }
        ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
        driver.run(1.1f);
        settle();
        EXPECT_TRUE(fake.requests().empty()) << "the title does not log in again";
        EXPECT_FALSE(boxShown());
    }
}

} // namespace
} // namespace Holvaren::Syndrel::test
