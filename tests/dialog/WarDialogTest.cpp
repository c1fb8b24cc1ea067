// The war dialog, opened from a battle mark and from a war notice on the main screen: its plates and
// texts, the war policy, and the withdrawal with its event and its game over.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command/PlayerScreen.h"
#include "dialog/WarDialog.h"
#include "gameevent/GameEventDatabase.h"
#include "model/war/WarDatabase.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/PushButton.h"
#include "stream/Notification.h"

namespace Holvaren::Qel::Test {
namespace {

// The trailing slash lets at() append a child's path: at("Button1") gives
// "Battle/Panel/Background/Button1".
constexpr const char* kBack = "Battle/Panel/Background/";

std::string at(const std::string& path) {
    return std::string(kBack) + path;
}

class WarScreenTest : public PlayerScreenTest {
protected:
    // The player's officer attacks Cinderfell (durability 150 of 300) with Edo; Gal and Ivo defend.
    War::War* playersWar() {
        castle(3)->setDurability(150);
        castle(3)->setMaxDurability(300);
        // The player comes first among the attackers, and tests rely on it: one drops him by
        // starting at begin() + 1, and a withdrawal must leave just {5}.
        War::War* war = world.addWar(3, 2, {kPlayer, 5}, {7, 9});
        war->setTurnCount(3);
        return war;
    }
    // Does nothing when no tutorial is up, so a test can call it after any opening of the dialog,
    // whether or not it is the first.
    void closeTutorial() {
        if (driver.isShown("Tutorial")) {
            EXPECT_TRUE(driver.tap("Tutorial/Panel/Background/CloseButton"));
            driver.settle();
        }
    }
    // Buttons count from 1 while the stored policy counts from 0, so policy 2 belongs to Button3.
    stage::PushButton* button(int n) {
        return driver.get<stage::PushButton>(at("Button" + std::to_string(n)));
    }
};

TEST_F(WarScreenTest, BattleMarkOpensTheSiegeWithItsPlatesTextsAndThePlayersPolicy) {
    playersWar();
    // The policy is stored before the dialog opens, as the opening reads it to choose the
    // highlighted button.
    screen->getPlayerAttr()->setAttackPolicy(2);
    // The war was added straight to the model, so the map is brought up to date before its battle
    // mark is tapped.
    screen->updateMap();
    driver.settle();
    ASSERT_TRUE(driver.tap("MapLayer/ScrollView/Castle3/War/Panel"));
    driver.settle();
    ASSERT_TRUE(driver.isShown("Battle"));
    EXPECT_TRUE(driver.isShown("Tutorial")); // shown over it the first time
    closeTutorial();
    EXPECT_EQ(driver.text(at("TitleImage/Text")), "Cinderfell");
    EXPECT_EQ(driver.text(at("TurnCountText")), "Month 3 of 10");
    EXPECT_EQ(driver.text(at("DurabilityBack/Text")), "150/300");
    // 150 of 300 is half, hence 50 percent on the bar.
    EXPECT_FLOAT_EQ(driver.get<stage::ProgressBar>(at("DurabilityBack/DurabilityBar"))->getPercent(), 50.0f);
    EXPECT_EQ(driver.text(at("Attacker1/Panel/NameText")), "Cato");
    EXPECT_EQ(driver.text(at("Attacker2/Panel/NameText")), "Edo");
    EXPECT_EQ(driver.text(at("Attacker3/Panel/NameText")), "");
    EXPECT_EQ(driver.text(at("Defender2/Panel/NameText")), "Ivo");
    // Stored policy 2: the third button yellow, all four usable.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(button(n)->isEnabled()) << n;
        EXPECT_EQ(button(n)->getOpacity(), 255) << n;
        // Only the blue part is compared: it is 0 in the yellow of the chosen button and 255 in
        // the titles of the others.
        EXPECT_EQ(button(n)->getTitleColor().b, n == 3 ? 0 : 255) << n;
    }
    // Kept to show that another policy changes the description, without tying the test to its
    // wording.
    const std::string third = driver.text(at("DescriptionText"));
    ASSERT_TRUE(driver.tap(at("Button1")));
    EXPECT_EQ(screen->getPlayerAttr()->getAttackPolicy(), 0); // stored at once
    EXPECT_EQ(button(1)->getTitleColor().b, 0);
    EXPECT_EQ(button(3)->getTitleColor().b, 255);
    EXPECT_NE(driver.text(at("DescriptionText")), third);
    EXPECT_TRUE(driver.isShown("Battle"));
    ASSERT_TRUE(driver.tap("Battle/Panel/CloseButton"));
    driver.settle();
    EXPECT_FALSE(driver.isShown("Battle"));

    // Once seen, the tutorial stays away.
    ASSERT_TRUE(driver.tap("MapLayer/ScrollView/Castle3/War/Panel"));
    driver.settle();
    EXPECT_FALSE(driver.isShown("Tutorial"));
}

TEST_F(WarScreenTest, AWarNoticeOpensItsWarAndAWarWithoutThePlayerLeavesThePolicyAlone) {
    // A second war, added before the player's, makes sure that the notice leads to the war it
    // names and not simply to the first one stored.
    world.addWar(4, 3, {7}, {8});
    War::War* war = playersWar();
    // Leaves {5}, so Edo moves up to the first plate.
    war->setAttacker({war->getAttacker()->begin() + 1, war->getAttacker()->end()}); // the player is not in it
    Stream::Notification notice;
    notice.type = Stream::NOTIFICATION_TYPE_WAR_JOINED;
    // The notice finds its war through this ID.
    notice.param1 = war->getWarID();
    screen->getPlayerAttr()->addNotification(notice);
    screen->updateNotification();
    driver.settle();
    ASSERT_TRUE(driver.tap("Main/Notification/#0/Panel"));
    driver.settle();
    closeTutorial();
    ASSERT_TRUE(driver.isShown("Battle"));
    EXPECT_EQ(driver.text(at("TitleImage/Text")), "Cinderfell");
    for (int n = 1; n <= 4; ++n) {
        EXPECT_FALSE(button(n)->isEnabled()) << n;
        EXPECT_EQ(button(n)->getOpacity(), 190) << n;
    }
    // The first plate now belongs to Edo, and the player cannot withdraw another officer.
    EXPECT_FALSE(driver.tap(at("Attacker1/Panel/AwayButton")));

    // A castle with no war: empty plates, 0 of 10, no policy.
    screen->getWarDialog()->initDialog(castle(5));
    EXPECT_EQ(driver.text(at("TurnCountText")), "Month 0 of 10");
    EXPECT_EQ(driver.text(at("Attacker1/Panel/NameText")), "");
    EXPECT_EQ(driver.text(at("TitleImage/Text")), "Eastreach");
    EXPECT_FALSE(button(1)->isEnabled());
}

TEST_F(WarScreenTest, WithdrawalAppliesItsEventSavesAndShowsItAndASpentLifeEndsTheGame) {
    // The two lives fall on either side of the withdrawal's cost of 200: 800 leaves 600 and the
    // game goes on, while 150 is used up and ends it.
    for (int life : {800, 150}) {
        SCOPED_TRACE(life);
        // The first pass leaves a save and a war behind. Both are removed so that the second pass
        // sees only its own save and only its own war.
        std::filesystem::remove(Stream::SaveData::getAutoSaveFullFilename());
        world.pipe()->getWarDatabase()->clear();
        War::War* war = playersWar();
        player()->setLife(life);
        player()->setJobExp(100);
        Stream::Notification notice;
        notice.type = Stream::NOTIFICATION_TYPE_WAR_JOINED;
        notice.param1 = war->getWarID();
        // Added only so that its removal can be checked: leaving the war must also take back the
        // notice about it.
        screen->getPlayerAttr()->addNotification(notice);
        screen->getWarDialog()->initDialog(castle(3));
        screen->getWarDialog()->setVisible(true);
        driver.settle();
        closeTutorial();
        ASSERT_TRUE(driver.tap(at("Attacker1/Panel/AwayButton")));
        driver.settle();
        EXPECT_EQ(*war->getAttacker(), std::vector<int32_t>{5});
        EXPECT_EQ(player()->getJobExp(), 70); // applied before it shows
        // The loss stops at zero: 150 gives 0 and not -50.
        EXPECT_EQ(player()->getLife(), life > 200 ? life - 200 : 0);
        EXPECT_EQ(screen->getPlayerAttr()->getNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED).type,
                  Stream::NOTIFICATION_TYPE_NONE);
        EXPECT_TRUE(saved());
        EXPECT_FALSE(driver.isShown("Battle"));
        ASSERT_TRUE(showing("We fall back."));
        closeEvent();
        // Read after the event is closed. Zero means no game over is due; the spent life asks for
        // event 5001.
        EXPECT_EQ(screen->getGameOverEventID(), life > 200 ? 0 : 5001);
    }
}

TEST_F(WarScreenTest, WithdrawalWithoutItsEventStillLeavesTheWarAndSaves) {
    // Event 30070 carries the cost of withdrawing. With it gone, the player still leaves the war,
    // but nothing is shown and nothing is taken from him.
    world.pipe()->getGameEventDatabase()->removeByGameEventID(30070);
    War::War* war = playersWar();
    screen->getWarDialog()->initDialog(castle(3));
    screen->getWarDialog()->setVisible(true);
    driver.settle();
    closeTutorial();
    ASSERT_TRUE(driver.tap(at("Attacker1/Panel/AwayButton")));
    driver.settle();
    EXPECT_EQ(*war->getAttacker(), std::vector<int32_t>{5});
    EXPECT_FALSE(eventShown());
    EXPECT_TRUE(saved());
    // The life he began with, untouched: the loss of 200 comes with the event and not with the
    // withdrawal itself.
    EXPECT_EQ(player()->getLife(), 800);
}

} // namespace
} // namespace Holvaren::Qel::Test
