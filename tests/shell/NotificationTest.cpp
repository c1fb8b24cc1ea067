/*
 * Drives the main screen's notification list as a player would: notices are queued in the player's
 * attributes, updateNotification brings the list up to date, plates are tapped, and the results
 * are compared. Two views of the same notices are checked against each other, the container in the
 * save data header through kinds() and the plates on screen through rows() and row(). A test that
 * queues notices calls updateNotification before it looks at a plate or taps one. What a tap does
 * depends on the notice's kind: it removes the kind, opens the war dialog, or shows a message box.
 */
#include "shell/MainScreenFixture.h"

#include <string>
#include <vector>

#include "model/Achievement.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/war/War.h"
#include "model/war/WarDatabase.h"
#include "stream/Notification.h"

namespace {

using namespace Holvaren::Qel;
using Holvaren::Util::Utility;
using shelltest::MainScreenTest;

class NotificationTest : public MainScreenTest {
protected:
    // The fatal assertion keeps the test body from running without a screen, which add(), kinds()
    // and addWar() use unchecked.
    void SetUp() override {
        MainScreenTest::SetUp();
        ASSERT_NE(startNewGame(1), nullptr);
        driver.settle();
    }
    // Takes the kind as an int so that a value such as 9 can be queued too. The mission text's key
    // travels in text1.
    void add(int kind, int param1 = 0, int param2 = 0, int param3 = 0, std::string key = "") {
        Stream::Notification notice;
        notice.type = static_cast<Stream::NotificationType>(kind);
        notice.param1 = param1;
        notice.param2 = param2;
        notice.param3 = param3;
        notice.text1 = std::move(key);
        screen->getPlayerAttr()->addNotification(notice);
    }
    std::vector<int> kinds() {
        std::vector<int> found;
        for (const Stream::Notification& n :
             *screen->getPlayerAttr()->getSaveDataHeader()->getNotificationContainer()) {
            found.push_back(n.type);
        }
        return found;
    }
    int rows() { return driver.node("Main/Notification")->childCount(); }
    // Plates are addressed by their index from 0, so row(0) is "Main/Notification/#0/Panel".
    std::string row(int n) { return Utility::format("Main/Notification/#%d/Panel", n); }
    void addWar(int warID, int castleID) {
        auto* war = new War::War();
        war->setWarID(warID);
        war->setCastleID(castleID);
        screen->getPipe()->getWarDatabase()->add(war);
    }
    // Taps the plate, then the box's OK when a message came up; returns the box's title and text.
    std::vector<std::string> tapAndRead(int n) {
        EXPECT_TRUE(driver.tap(row(n)));
        driver.settle();
        // An empty result means that no box came up, which is how the tests assert a silent tap.
        // The texts are read before OK closes the box.
        if (!driver.isShown("Panel/MessageBox")) {
            return {};
        }
        std::vector<std::string> box{driver.text("Panel/MessageBox/Panel/TitleText"),
                                     driver.text("Panel/MessageBox/Panel/Text")};
        EXPECT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
        driver.settle();
        return box;
    }
};

TEST_F(NotificationTest, EachKindShowsItsPictureAndName) {
    struct Row {
        int kind;
        int picture;
        const char* name;
    };
    // Kind 9 has no name and shows picture 1, which it shares with kinds 2, 4 and 5.
    const Row table[] = {{0, 5, "Attack advice"}, {1, 4, "News"},    {2, 1, "Report"}, {3, 2, "War"},
                         {4, 1, "Achievement"},   {5, 1, "Mission"}, {9, 1, ""}};
    for (const Row& r : table) {
        add(r.kind);
    }
    screen->updateNotification();
    ASSERT_EQ(rows(), 7);
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(table[n].kind);
        // Checks the wrong pictures as well as the right one: for kind 0, Image5 must show while
        // Image1, Image2 and Image4 stay hidden.
        for (int picture : {1, 2, 4, 5}) {
            EXPECT_EQ(driver.isShown(row(n) + Utility::format("/Icon/Image%d", picture)),
                      picture == table[n].picture)
                << picture;
        }
        EXPECT_EQ(driver.text(row(n) + "/Text"), table[n].name);
    }
}

TEST_F(NotificationTest, TapsRemoveTheirKindOrShowTheirMessage) {
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        add(kind);
        // The notice of kind 9 is a bystander: it must survive the tap, and it is removed at the
        // end so that the next round's notice is plate 0 again.
        add(9);
        screen->updateNotification();
        EXPECT_TRUE(tapAndRead(0).empty());
        EXPECT_EQ(kinds(), std::vector<int>{9});
        screen->getPlayerAttr()->removeNotification(static_cast<Stream::NotificationType>(9));
    }

    // A war notice stays while its war runs; once the war is over a tap removes every war notice.
    addWar(7, 5);
    // War 7 was just added and war 8 was not, so plate 0 stands for a running war and plate 1 for
    // one that is over. Tapping plate 1 also clears the notice of war 7.
    add(3, 7);
    add(3, 8);
    screen->updateNotification();
    EXPECT_TRUE(tapAndRead(0).empty());
    EXPECT_EQ(kinds(), (std::vector<int>{3, 3}));
    // That tap opened the war dialog, with its tutorial over it the first time.
    EXPECT_TRUE(driver.isShown("Battle"));
    // The tutorial lies over the war dialog, so it is closed first; both must go before the list
    // is tapped again.
    EXPECT_TRUE(driver.tap("Tutorial/Panel/Background/CloseButton"));
    driver.settle();
    EXPECT_TRUE(driver.tap("Battle/Panel/CloseButton"));
    driver.settle();
    EXPECT_TRUE(tapAndRead(1).empty());
    EXPECT_TRUE(kinds().empty());
    EXPECT_EQ(rows(), 0);

    // Granting twice leaves the newest achievement's notice; its tap shows the message once and removes it.
    screen->gettedAchievement(Achievement::FIRST_ROUT);
    screen->gettedAchievement(Achievement::AGE_30);
    screen->updateNotification();
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(tapAndRead(0),
              (std::vector<std::string>{"Achievement", "Achievement unlocked: Thirty Winters"}));
    EXPECT_TRUE(kinds().empty());
    EXPECT_EQ(rows(), 0);
}

TEST_F(NotificationTest, MissionNoticesShowTheirKeysTextAndStay) {
    const std::string castle = screen->getPipe()->getCastleDatabase()->getCastleByID(4)->getCastleName();
    struct Case {
        const char* key;
        int castleID;
        std::string text;
    };
    // The parameters are castle, year and month. The two guardian texts use none of them, and a
    // key without a text of its own falls back to the general order. Castle 999 gives an empty
    // name, hence the two spaces after "Go to".
    const Case cases[] = {
        {"MISSION_BATTLE", 4, "Deadline: year 1353 month 2. Drive off the raiders near " + castle + "."},
        {"MISSION_GUARDIAN_MILITARY", 4, "Raise the tax to 80 or more and build barracks in both towns."},
        {"MISSION_GUARDIAN_ECONOMY", 4,
         "Keep the tax at 50 or less and build markets or workshops in both towns."},
        {"MISSION_ODD", 4, "Deadline: year 1353 month 2. Go to " + castle + " and carry out your orders."},
        {"MISSION_ODD", 999, "Deadline: year 1353 month 2. Go to  and carry out your orders."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A mission notice outlives its tap, so without this the previous case's notice would
        // still be queued and both kinds() and rows() would count two.
        screen->getPlayerAttr()->removeNotification(Stream::NOTIFICATION_TYPE_MISSION);
        add(5, c.castleID, 1353, 2, c.key);
        screen->updateNotification();
        EXPECT_EQ(tapAndRead(0), (std::vector<std::string>{"Mission", c.text}));
        EXPECT_EQ(kinds(), std::vector<int>{5});
        EXPECT_EQ(rows(), 1);
    }
}

TEST_F(NotificationTest, AWarNoticeWhoseCastleIsGoneDoesNothing) {
    // The war itself is registered, so its notice is not cleared as one that is over; 99 stands
    // for the castle that is gone.
    addWar(7, 99);
    add(3, 7);
    screen->updateNotification();
    EXPECT_TRUE(tapAndRead(0).empty());
    EXPECT_EQ(kinds(), std::vector<int>{3});
}

} // namespace
