/*
 * Drives the ranking screen of the running app against a fake service on a local port and checks
 * both what the rows show and which requests went out. Play histories and the service's own data
 * are put in place before the ranking is opened, because opening it starts a chain: app info,
 * player info, the posts of the best stored life, then the list. Opening also clears the fake's
 * record of requests, so the paths and bodies checked afterwards belong to that one visit. The
 * helpers build on each other: toTitleMenu() has to come before openRanking(), which taps a button
 * of the title's menu.
 */
#include "OnlineTestSupport.h"

#include "BuildSettings.h"
#include "history/History.h"
#include "history/HistoryWriter.h"
#include "shell/AppDelegate.h"
#include "shell/RankingScene.h"
#include "shell/TitleScene.h"
#include "stage/loop/Runtime.h"
#include "stage/system/Files.h"
#include "stage/system/Settings.h"
#include "stage/system/UrlSink.h"
#include "util/Utility.h"

#include <algorithm>

namespace Holvaren::Syndrel::test {
namespace {

using Holvaren::Qel::Scene::RankingScene;
using Holvaren::Qel::Scene::TitleScene;
using Kind = QelFake::FakeService::FaultKind;

class RankingTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // A fixed seed keeps the driver's random draws the same from run to run.
        driver.seed(1352);
    }

    // Play history n with a score, name and face; "HistoryID" follows the newest.
    void writeLife(int n, int32_t score, const std::string& name, int32_t face) {
        Qel::History::History record;
        record.setScore(score);
        record.setPlayerName(name);
        record.setFaceID(face);
        record.setPower(60);
        record.setAge(40);
        stage::Files::instance().createDirectories(Qel::History::History::getSaveFilePath());
        Qel::History::HistoryWriter writer;
        // ASSERT in a helper returns from the helper alone. The calling test is marked as failed
        // but carries on with its next line.
        ASSERT_TRUE(writer.write(Qel::History::History::getSaveFullFileName(n), &record));
        // The setting only ever grows here. Writing life 1 and then life 3 moves it from 0 to 1 to
        // 3, and writing an older number afterwards would leave it at 3.
        if (n > driver.settings().getInt("HistoryID", 0)) {
            driver.settings().setInt("HistoryID", n);
        }
    }

    // The application up to its title's open menu, logged in at the fake.
    void toTitleMenu() {
        driver.launch<AppDelegate>();
        // Set between launch and the first step, so that the frames that follow talk to the fake
        // on whatever port it was given.
        Syndrel::setUrl("http://127.0.0.1:" + std::to_string(fake.port()));
        driver.step();
        ASSERT_TRUE(driver.tap("Panel"));
        ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
        // Lets the delay of the loading overlay pass; settle() then works off what is still under
        // way.
        driver.run(1.1f);
        settle();
        if (driver.isShown("Panel/Purchase")) { // the store the first login opens
            ASSERT_TRUE(driver.tap("Panel/Purchase/Panel/CloseButton"));
            settle();
        }
        // The first tap on the panel started the login; this second one opens the menu that holds
        // the ranking button.
        ASSERT_TRUE(driver.tap("Panel"));
        settle();
    }

    // The service's score for this device's player, set before the ranking opens.
    void setServiceScore(int32_t score) {
        // Sent through the test's own client and not by the app. The empty callback drops the
        // answer, and settle() makes sure the score has arrived before the app asks for it.
        client.connectSetPlayerScore(1, score, {});
        settle();
    }

    // Clears the record before the tap, so that paths() afterwards lists what this visit sent and
    // nothing older. It returns a value, which rules out ASSERT inside; callers compare the
    // returned screen with nullptr instead.
    RankingScene* openRanking() {
        fake.clearRequests();
        EXPECT_TRUE(driver.tap("Panel/Panel/Button5"));
        RankingScene* screen = driver.waitForScreen<RankingScene>();
        driver.run(1.1f);
        settle();
        return screen;
    }

    // Rows count from zero: row(0, "NameText") reads "Panel/ListView/#0/Panel/NameText".
    std::string row(int i, const char* what) const {
        return driver.text("Panel/ListView/#" + std::to_string(i) + "/Panel/" + what);
    }

    // Covers the requests since the last clearRequests(), so it tells about the visit made by
    // openRanking().
    bool posted() const {
        const std::vector<std::string> all = paths();
        return std::find(all.begin(), all.end(), "players/setscore") != all.end();
    }
};

TEST_F(RankingTest, RowsAreEmptyUntilTheRankingArrives) {
    toTitleMenu();
    // Holds back the first reply of the chain, which leaves time to look at the screen before any
    // data is there.
    fake.addFault("app/info", {Kind::Slow, 1, 0, 500});
    ASSERT_TRUE(driver.tap("Panel/Panel/Button5"));
    ASSERT_NE(driver.waitForScreen<RankingScene>(), nullptr);
    EXPECT_TRUE(driver.isShown("Panel/Loading"));
    // Looks at both ends of the list. Rows 0 and 19 exist before the reply, and the missing row 20
    // below shows that there are exactly twenty.
    for (int i : {0, 19}) {
        EXPECT_EQ(row(i, "NameText"), "");
        EXPECT_EQ(row(i, "ScoreText"), "0");
    }
    EXPECT_FALSE(driver.exists("Panel/ListView/#20"));
    driver.run(1.1f);
    settle();
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
}

// The best local life is posted when it is at least what the service holds.
TEST_F(RankingTest, BestLifeIsPostedUnlessTheServiceHoldsMore) {
    // The best stored life scores 500. A service score of 500 is a tie and still posts, while 501
    // is the smallest value that stops the post.
    const struct {
        int32_t service;
        bool posts;
    } cases[] = {{0, true}, {500, true}, {501, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        // toTitleMenu() launches the app again for each case, so the run of the case before has to
        // be ended first.
        driver.restart();
        writeLife(1, 300, "Older", 4);
        writeLife(2, 500, "Best", 7);
        toTitleMenu();
        // This sends a players/setscore of its own. It has to come before openRanking(), whose
        // clearing removes it from the record; otherwise posted() would be true even in the 501
        // case.
        setServiceScore(c.service);
        ASSERT_NE(openRanking(), nullptr);
        EXPECT_EQ(posted(), c.posts);
        if (c.posts) {
            EXPECT_EQ(paths(),
                      (std::vector<std::string>{"app/info", "players/info", "players/setmessage",
                                                "players/setcounter", "players/setscore", "rankings/list"}));
            const auto requests = fake.requests();
            // The indexes follow the path list above: request 2 carries the name, 3 the face and 4
            // the score, all taken from life 2 and none from the weaker life 1.
            EXPECT_EQ(requests[2].body, "param1=1&param2=Best");
            EXPECT_EQ(requests[3].body, "param1=1&param2=7");
            EXPECT_EQ(requests[4].body, "param1=1&param2=500");
        }
        // Checked outside the branch because the list is asked for last whether or not a score was
        // posted. The 20 matches the number of rows.
        EXPECT_EQ(fake.requests().back().body, "param1=DESC&param2=DESC&param3=20");
        EXPECT_TRUE(driver.isShown("Panel/TweetButton"));
        EXPECT_FALSE(driver.isShown("Panel/Loading"));
        EXPECT_FALSE(boxShown());
    }
}

TEST_F(RankingTest, OnEqualScoresTheOldestLifeIsPostedAndShared) {
    // Number 2 is left out on purpose of the numbering: "HistoryID" says 3 while only two files
    // exist. With 400 on both sides, age is all that is left to choose by.
    writeLife(1, 400, "First", 3);
    writeLife(3, 400, "Third", 9);
    toTitleMenu();
    RankingScene* screen = openRanking();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(fake.requests()[2].body, "param1=1&param2=First");
    EXPECT_EQ(row(0, "NameText"), "First");
    EXPECT_EQ(row(0, "ScoreText"), "400");
    ASSERT_TRUE(driver.tap("Panel/TweetButton"));
    const std::string opened = driver.urls().last();
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(opened.rfind(BuildSettings::SHARE_URL, 0), 0u);
    EXPECT_NE(opened.find("First"), std::string::npos);
    EXPECT_NE(opened.find("400"), std::string::npos);
}

TEST_F(RankingTest, NoScoredLifeHidesTheShareButton) {
    writeLife(1, 0, "Nobody", 1);
    toTitleMenu();
    ASSERT_NE(openRanking(), nullptr);
    // A life with score 0 is stored but gives nothing to share. The post follows another rule, and
    // 0 against 0 is enough for it.
    EXPECT_FALSE(driver.isShown("Panel/TweetButton"));
    EXPECT_TRUE(posted()); // the service holds 0 as well
}

TEST_F(RankingTest, RowsFollowTheServiceOrderAndResetBeyondIt) {
    // The scores run from 1000 for P0 down to 994 for P6, in the order in which the rows should
    // show them.
    for (int i = 0; i < 7; ++i) {
        fake.addPlayer({"", 1000 - i, 0, "P" + std::to_string(i), i});
    }
    toTitleMenu();
    ASSERT_NE(openRanking(), nullptr);
    EXPECT_EQ(row(0, "NameText"), "P0");
    EXPECT_EQ(row(0, "ScoreText"), "1000");
    EXPECT_EQ(row(6, "NameText"), "P6");
    // Row 7 is this device's player, with no life yet; the rest are reset.
    for (int i : {7, 8, 19}) {
        EXPECT_EQ(row(i, "NameText"), "") << i;
        EXPECT_EQ(row(i, "ScoreText"), "0") << i;
    }

    // Q0 to Q24 score 2000 down to 1976 and all rank above the P players. Together with the
    // device's own player that makes 33 for twenty rows, so the list ends at Q19 with 2000 - 19 =
    // 1981.
    for (int i = 0; i < 25; ++i) {
        fake.addPlayer({"", 2000 - i, 0, "Q" + std::to_string(i), i});
    }
    ASSERT_TRUE(driver.tap("Panel/Back"));
    ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
    settle();
    // Coming back leaves the title's menu closed, so the panel has to be tapped before the ranking
    // button can be reached.
    ASSERT_TRUE(driver.tap("Panel"));
    settle();
    ASSERT_NE(openRanking(), nullptr);
    EXPECT_EQ(row(0, "NameText"), "Q0");
    EXPECT_EQ(row(19, "NameText"), "Q19");
    EXPECT_EQ(row(19, "ScoreText"), "1981");
    EXPECT_FALSE(driver.exists("Panel/ListView/#20"));
}

TEST_F(RankingTest, BestNameComesBackByteForByte) {
    // The characters &, =, %, + and space have a meaning of their own in a form body. After them
    // come the three UTF-8 bytes of one character and then 0xff, which never occurs in valid
    // UTF-8. The name matches only if no step on the way to the service and back splits, decodes
    // twice or replaces a byte.
    const std::string name = std::string("a&b=c%d+e \xe5\x9f\x8e ") + '\xff';
    writeLife(1, 900, name, 2);
    toTitleMenu();
    ASSERT_NE(openRanking(), nullptr);
    EXPECT_EQ(row(0, "NameText"), name);
}

TEST_F(RankingTest, NewerServiceVersionEndsTheGame) {
    toTitleMenu();
    // Raised after the login has gone through, so it is the ranking's own app/info that first
    // meets the newer version.
    fake.setVersion(4);
    ASSERT_NE(openRanking(), nullptr);
    EXPECT_TRUE(boxShown());
    // The version answer ends the chain at its first step: neither player data nor the list is
    // asked for.
    EXPECT_EQ(paths(), std::vector<std::string>{"app/info"});
    ASSERT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
    EXPECT_TRUE(driver.runtime().hasEnded());
}

TEST_F(RankingTest, ExpiredLoginIsRenewedAndTheBoardShown) {
    writeLife(1, 100, "Someone", 1);
    toTitleMenu();
    // The app logged in just before and gets no word of this. It learns of it from the answer to
    // its next request.
    fake.expireLogins();
    ASSERT_NE(openRanking(), nullptr);
    const std::vector<std::string> all = paths();
    // One login serves the whole chain, although several requests follow the refused one.
    EXPECT_EQ(std::count(all.begin(), all.end(), "players/login/" + code), 1);
    EXPECT_EQ(all.front(), "app/info");
    EXPECT_EQ(row(0, "NameText"), "Someone");
    EXPECT_FALSE(boxShown());
}

TEST_F(RankingTest, FailingPostStopsTheChainAndYesStartsAfresh) {
    writeLife(1, 100, "Someone", 1);
    toTitleMenu();
    // Fails the post of the face, which comes just before the score. The missing players/setscore
    // below therefore shows that the chain stops at the first error.
    fake.addFault("players/setcounter", {Kind::Code, 1, 5});
    ASSERT_NE(openRanking(), nullptr);
    EXPECT_TRUE(boxShown());
    EXPECT_FALSE(posted());
    EXPECT_EQ(paths().back(), "players/setcounter");
    // The overlay stays up beneath the message box until the player answers.
    EXPECT_TRUE(driver.isShown("Panel/Loading"));

    fake.clearRequests();
    // The fault was good for one request, so the new run passes the step that failed and goes from
    // app/info to the list.
    ASSERT_TRUE(driver.tap("Panel/MessageBox/YesButton"));
    ASSERT_NE(driver.waitForScreen<RankingScene>(), nullptr);
    driver.run(1.1f);
    settle();
    EXPECT_EQ(paths().front(), "app/info");
    EXPECT_TRUE(posted());
    EXPECT_EQ(row(0, "NameText"), "Someone");

    // No on a failed ranking goes to the title, which does not log in again.
    fake.addFault("rankings/list", {Kind::Status500});
    // Cleared before Back is tapped, so the empty list of paths below covers the whole way back to
    // the title.
    fake.clearRequests();
    ASSERT_TRUE(driver.tap("Panel/Back"));
    ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
    settle();
    EXPECT_TRUE(paths().empty()) << "Back logs in no more";
    ASSERT_TRUE(driver.tap("Panel"));
    settle();
    ASSERT_NE(openRanking(), nullptr);
    EXPECT_TRUE(boxShown());
    ASSERT_TRUE(driver.tap("Panel/MessageBox/NoButton"));
    ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
    fake.clearRequests();
    // Time is run on before settling, so a login started with some delay would be caught as well.
    driver.run(1.5f);
    settle();
    EXPECT_TRUE(paths().empty());
}

TEST_F(RankingTest, ReplyAfterTheScreenIsGoneTouchesNothing) {
    toTitleMenu();
    // Slows an early step and the last step of the chain, so that the screen is replaced while its
    // requests are still unfinished.
    fake.addFault("rankings/list", {Kind::Slow, 1, 0, 800});
    fake.addFault("players/info", {Kind::Slow, 1, 0, 300});
    ASSERT_TRUE(driver.tap("Panel/Panel/Button5"));
    ASSERT_NE(driver.waitForScreen<RankingScene>(), nullptr);
    driver.run(1.1f);
    // The overlay covers Back while the service is asked: the screen goes another way.
    Util::Utility::changeScene(TitleScene::createScene(), false);
    ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
    // The late replies come in here, when the ranking is gone and the title is running. They must
    // neither open a box nor change the screen.
    settle();
    EXPECT_FALSE(boxShown());
    EXPECT_NE(Util::Utility::runningScreen<TitleScene>(), nullptr);
}

} // namespace
} // namespace Holvaren::Syndrel::test
