/*
 * Checks the player's state kept beside the world: pending notices, counters, the summary cached
 * in the save header, achievements and the history file written for a finished life. The tests
 * work on the attributes of a running main scene, so a call such as endMission can be followed
 * from the notice list to the counter and on to the achievement flag. Notices and counters live in
 * the save header, achievement flags and the last history number in the settings. The history
 * tests add an officer and one event, then look at the files under the test home.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "history/History.h"
#include "history/HistoryLoader.h"
#include "model/Achievement.h"
#include "model/PlayerAttribute.h"
#include "model/fixtures/FileSizeLimit.h"
#include "model/fixtures/FixtureWorld.h"
#include "model/fixtures/RunningMainScene.h"
#include "model/fixtures/TestHome.h"
#include "model/score/Score.h"
#include "stage/system/Settings.h"

namespace Holvaren::Qel {
namespace {

namespace fs = std::filesystem;
using Fixtures::FixtureWorld;
using Fixtures::RunningMainScene;
using Fixtures::TestHome;
using Stream::Notification;

Notification notice(Stream::NotificationType type, int param1 = 0) {
    Notification n;
    n.type = type;
    n.param1 = param1;
    return n;
}

// Lists the pending notices in container order as plain numbers, so one comparison checks kinds,
// count and order together.
std::vector<int> kinds(PlayerAttribute* attributes) {
    std::vector<int> out;
    for (const Notification& n : *attributes->getSaveDataHeader()->getNotificationContainer()) {
        out.push_back(n.type);
    }
    return out;
}

// Members are built from top to bottom and destroyed in reverse, so the home and the world exist
// before the scene that uses them and outlast it. The attributes pointer is borrowed from the
// scene and must stay below it.
class PlayerAttributeTest : public ::testing::Test {
protected:
    TestHome home;
    FixtureWorld world;
    RunningMainScene running{world.pipe()};
    PlayerAttribute* attributes = running.attributes();
};

TEST_F(PlayerAttributeTest, MainScreenStartsAFreshPlayerWithoutRegistry) {
    PlayerAttribute* fresh = PlayerAttribute::create(nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getName(), "PlayerAttribute");
    EXPECT_EQ(fresh->getDatabasePipe(), nullptr);
    EXPECT_EQ(fresh->getSelfHumanID(), 0);
    EXPECT_EQ(fresh->getYear(), 0);
    EXPECT_EQ(fresh->getSelectCastle(), 0);
    EXPECT_EQ(fresh->getDifficulty(), Difficulty::NORMAL);
    EXPECT_EQ(fresh->getGameMode(), PlayerAttribute::GAME_MODE_NORMAL);

    const Stream::SaveData* header = fresh->getSaveDataHeader();
    EXPECT_EQ(header->getTurnCount(), 1);
    for (int type = 0; type <= 6; ++type) {
        // The turn counter is the one that does not start at 0, since a new game is already in its
        // first turn.
        const int expected = type == PlayerAttribute::TURN_COUNT ? 1 : 0;
        EXPECT_EQ(fresh->getCount(static_cast<PlayerAttribute::PlayerCountType>(type)), expected) << type;
    }
    EXPECT_EQ(header->getCacheNationHeadName(), "");
    EXPECT_TRUE(header->getNotificationContainer()->empty());
    EXPECT_TRUE(fresh->getHistoryEvent()->empty());

    // The main screen's own attributes take the registry it is given.
    EXPECT_EQ(attributes->getDatabasePipe(), world.pipe());
}

TEST_F(PlayerAttributeTest, OnlyOneAttackAdviceIsPendingAndRemovalGoesByKind) {
    // The second advice is dropped and the first stays, as param1 is still 1 below. Joined wars
    // and missions may wait several at a time, and getNotification returns the oldest of its kind.
    attributes->addNotification(notice(Stream::NOTIFICATION_TYPE_ATTACK_ADVICE, 1));
    attributes->addNotification(notice(Stream::NOTIFICATION_TYPE_ATTACK_ADVICE, 2));
    attributes->addNotification(notice(Stream::NOTIFICATION_TYPE_WAR_JOINED, 7));
    attributes->addNotification(notice(Stream::NOTIFICATION_TYPE_WAR_JOINED, 8));
    for (int i = 0; i < 3; ++i) {
        attributes->addNotification(notice(Stream::NOTIFICATION_TYPE_MISSION, 10 + i));
    }
    EXPECT_EQ(kinds(attributes), (std::vector<int>{0, 3, 3, 5, 5, 5}));
    EXPECT_EQ(attributes->getNotification(Stream::NOTIFICATION_TYPE_ATTACK_ADVICE).param1, 1);
    EXPECT_EQ(attributes->getNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED).param1, 7);
    // A kind that is not pending comes back as a notice of type NONE, so callers test the type
    // rather than a pointer.
    EXPECT_EQ(attributes->getNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT).type,
              Stream::NOTIFICATION_TYPE_NONE);

    // The missions carry 10, 11 and 12. Ending one removes 10 and leaves 11 in front, whereas
    // removeNotification below drops all that remain.
    attributes->endMission(); // only the first mission ends
    EXPECT_EQ(attributes->getNotification(Stream::NOTIFICATION_TYPE_MISSION).param1, 11);
    EXPECT_EQ(attributes->getCount(PlayerAttribute::QUEST_CLEAR_COUNT), 1);
    EXPECT_TRUE(attributes->isMissionNow());

    attributes->removeNotification(Stream::NOTIFICATION_TYPE_MISSION);
    attributes->removeNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT);
    EXPECT_EQ(kinds(attributes), (std::vector<int>{0, 3, 3}));
    EXPECT_FALSE(attributes->isMissionNow());
    // With no mission pending this must not count as a cleared one, so the counter stays at 1.
    attributes->endMission();
    EXPECT_EQ(attributes->getCount(PlayerAttribute::QUEST_CLEAR_COUNT), 1);
}

TEST_F(PlayerAttributeTest, CountersStopAt999999AndUnknownCountersAreIgnored) {
    Stream::SaveData* header = attributes->getSaveDataHeader();
    attributes->addCount(PlayerAttribute::JOIN_BATTLE_COUNT);
    attributes->addCount(PlayerAttribute::QUEST_ROUT_COUNT);
    attributes->addCount(PlayerAttribute::QUEST_ROUT_COUNT);
    attributes->addCount(PlayerAttribute::REBELLION_COUNT);
    attributes->addCount(PlayerAttribute::TURN_COUNT);
    attributes->addCount(PlayerAttribute::RPG_BATTLE_WIN_COUNT);
    attributes->addCount(PlayerAttribute::RPG_BATTLE_ROUTE_COUNT);
    EXPECT_EQ(header->getJoinBattleCount(), 1);
    EXPECT_EQ(header->getQuestRoutCount(), 2);
    EXPECT_EQ(header->getRebellionCount(), 1);
    // This counter began at 1, so one call brings it to 2.
    EXPECT_EQ(header->getTurnCount(), 2);
    EXPECT_EQ(header->getRPGBattleWinCount(), 1);
    EXPECT_EQ(header->getRPGBattleRouteCount(), 1);
    EXPECT_EQ(header->getQuestClearCount(), 0);

    // Starts one below the limit: the first call reaches 999999 and the second must leave it
    // there.
    header->setTurnCount(999998);
    attributes->addCount(PlayerAttribute::TURN_COUNT);
    EXPECT_EQ(attributes->getCount(PlayerAttribute::TURN_COUNT), 999999);
    attributes->addCount(PlayerAttribute::TURN_COUNT);
    EXPECT_EQ(attributes->getCount(PlayerAttribute::TURN_COUNT), 999999);

    // 7 lies just past the last known counter and -1 just before the first. Adding to 7 does
    // nothing, and reading either gives 0.
    const auto unknown = static_cast<PlayerAttribute::PlayerCountType>(7);
    attributes->addCount(unknown);
    EXPECT_EQ(attributes->getCount(unknown), 0);
    EXPECT_EQ(attributes->getCount(static_cast<PlayerAttribute::PlayerCountType>(-1)), 0);
}

TEST_F(PlayerAttributeTest, PlayersOfficerRefreshesTheCachedSummary) {
    Stream::SaveData* header = attributes->getSaveDataHeader();
    attributes->setSelfHumanID(4);
    EXPECT_EQ(attributes->getSelfHumanID(), 4);
    EXPECT_EQ(attributes->getSelfHuman(), world.human(4));
    EXPECT_EQ(header->getCacheNationHeadName(), "Aldmark");
    EXPECT_EQ(header->getCacheMoney(), 5000);
    EXPECT_EQ(header->getCacheFame(), 50);

    // Plants a count that differs from 0, so that the clearing below can be seen.
    header->setCacheCastleCount(3);
    attributes->setSelfHumanID(0); // clears the name and the count, keeps money and fame
    EXPECT_EQ(header->getCacheNationHeadName(), "");
    EXPECT_EQ(header->getCacheCastleCount(), 0);
    EXPECT_EQ(header->getCacheMoney(), 5000);
    EXPECT_EQ(attributes->getSelfHuman(), nullptr);

    // An officer who is found but serves nobody sets money and fame to 0, unlike id 0, which
    // leaves the old figures standing.
    attributes->setSelfHumanID(16); // no lord
    EXPECT_EQ(header->getCacheMoney(), 0);
    EXPECT_EQ(header->getCacheFame(), 0);

    // Fills the summary again, because 16 has just set the money to 0. The 5000 after the unknown
    // id then shows that the figure was kept.
    attributes->setSelfHumanID(4);
    attributes->setSelfHumanID(99); // unknown: as for 0
    EXPECT_EQ(header->getCacheNationHeadName(), "");
    EXPECT_EQ(header->getCacheMoney(), 5000);

    PlayerAttribute* unlinked = PlayerAttribute::create(nullptr); // no registry: the officer is not found
    unlinked->setSelfHumanID(4);
    EXPECT_EQ(unlinked->getSelfHumanID(), 4);
    EXPECT_EQ(unlinked->getSaveDataHeader()->getCacheNationHeadName(), "");
}

TEST_F(PlayerAttributeTest, TenthAndFiftiethMissionGrantTheirAchievementsOnce) {
    for (int i = 1; i <= 50; ++i) {
        attributes->addNotification(notice(Stream::NOTIFICATION_TYPE_MISSION));
        attributes->endMission();
        // Asking for a kind that is absent returns NONE, so this is true when the mission just
        // ended has posted an achievement.
        const bool granted = attributes->getNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT).type ==
                             Stream::NOTIFICATION_TYPE_ACHIEVEMENT;
        EXPECT_EQ(granted, i == 10 || i == 50) << "mission " << i;
        if (granted) {
            EXPECT_EQ(attributes->getNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT).param1,
                      i == 10 ? Achievement::MISSION_10 : Achievement::MISSION_50);
            // Clears the notice so that the next round starts without one. The flag is separate
            // and stays set, which is why the checks below use >= and not ==.
            attributes->removeNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT);
        }
        EXPECT_EQ(Achievement::isFlag(Achievement::MISSION_10), i >= 10);
        EXPECT_EQ(Achievement::isFlag(Achievement::MISSION_50), i >= 50);
    }
}

TEST_F(PlayerAttributeTest, MissionAchievementAlreadyHeldIsNotGrantedAgain) {
    Achievement::onFlag(Achievement::MISSION_10);
    // The next mission is the tenth, which would normally grant the achievement. The flag set
    // beforehand holds it back, while the counter still moves to 10.
    attributes->getSaveDataHeader()->setQuestClearCount(9);
    attributes->addNotification(notice(Stream::NOTIFICATION_TYPE_MISSION));
    attributes->endMission();
    EXPECT_EQ(attributes->getCount(PlayerAttribute::QUEST_CLEAR_COUNT), 10);
    EXPECT_EQ(attributes->getNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT).type,
              Stream::NOTIFICATION_TYPE_NONE);
}

TEST_F(PlayerAttributeTest, LatestAchievementKeepsTheOnlyAchievementNotice) {
    running.screen()->gettedAchievement(Achievement::FIRST_RPG_WIN);
    // The newer achievement replaces the waiting notice, the opposite of attack advice, where the
    // first one stays. Both flags are stored all the same, so the replaced notice costs the player
    // nothing but the message.
    running.screen()->gettedAchievement(Achievement::AGE_30);
    EXPECT_EQ(kinds(attributes), (std::vector<int>{Stream::NOTIFICATION_TYPE_ACHIEVEMENT}));
    EXPECT_EQ(attributes->getNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT).param1, Achievement::AGE_30);
    EXPECT_TRUE(stage::Settings::instance().getBool("Achievement3", false));
    EXPECT_TRUE(stage::Settings::instance().getBool("Achievement10", false));
    EXPECT_FALSE(Achievement::isFlag(Achievement::ROUT_10));
}

// Adds what a history file needs: a known officer and one event to record.
class OutputHistoryTest : public PlayerAttributeTest {
protected:
    void SetUp() override {
        attributes->setSelfHumanID(4);
        attributes->addHistory(History::HistoryEvent{201, 2, "GET_VASSAL", 0, 0, 0, 0, "Edo", "", "", ""});
    }
    // Gives 0 when the setting is missing, so it cannot tell an absent setting from a stored 0.
    // The failure test uses has() for that reason.
    int historyID() { return stage::Settings::instance().getInt("HistoryID", 0); }
};

TEST_F(OutputHistoryTest, FirstLifeIsHistoryOneAndTheSettingNamesIt) {
    attributes->outputHistory();
    const std::string first = home.path() + "History/history1.qhd";
    ASSERT_TRUE(fs::exists(first));
    EXPECT_EQ(historyID(), 1);

    // Reads the file back through the loader, so writer and loader are checked as a pair and not
    // byte by byte.
    History::History back;
    ASSERT_TRUE(History::HistoryLoader().load(first, &back));
    EXPECT_EQ(back.getPlayerName(), "Dara");
    EXPECT_EQ(back.getNationID(), 1);
    EXPECT_EQ(back.getNationName(), "Aldmark");
    EXPECT_EQ(back.getAge(), 28);
    EXPECT_EQ(back.getPower(), 85);
    EXPECT_EQ(back.getFaceID(), 4);
    // The score is computed again from the same attributes and world, so this checks that it is
    // stored, not how it is reckoned.
    EXPECT_EQ(back.getScore(), Score::Score::getScore(attributes, world.pipe()));
    ASSERT_EQ(back.getHisotryContainer()->size(), 1u);
    EXPECT_EQ(back.getHisotryContainer()->front().text1, "Edo");
}

TEST_F(OutputHistoryTest, ExistingFilesAreNeverOverwritten) {
    // The search starts after the stored number: 2 and 3 are taken, so the life goes to 4 and the
    // setting follows it.
    stage::Settings::instance().setInt("HistoryID", 1);
    fs::create_directories(home.path() + "History");
    std::ofstream(home.path() + "History/history2.qhd") << "an older life";
    std::ofstream(home.path() + "History/history3.qhd") << "another";
    attributes->outputHistory();
    EXPECT_EQ(historyID(), 4);
    EXPECT_TRUE(fs::exists(home.path() + "History/history4.qhd"));
    // The size of 7 is the length of the text written above, so the file was neither replaced nor
    // added to.
    EXPECT_EQ(fs::file_size(home.path() + "History/history3.qhd"), 7u);
    std::ifstream older(home.path() + "History/history2.qhd");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "an older life");
}

TEST_F(OutputHistoryTest, FailedWriteLeavesNoFileAndNoSettingChange) {
    // A plain file under the folder's name makes creating the folder fail, and that file must come
    // through untouched.
    std::ofstream(home.path() + "History") << "not a folder"; // the folder cannot be made
    attributes->outputHistory();
    EXPECT_FALSE(stage::Settings::instance().has("HistoryID"));
    EXPECT_FALSE(fs::exists(home.path() + "History/history1.qhd"));
    EXPECT_TRUE(fs::is_regular_file(home.path() + "History"));

    // A folder that refuses writes (as an ordinary user; the superuser writes anyway).
    fs::remove(home.path() + "History");
    fs::create_directories(home.path() + "History");
    fs::permissions(home.path() + "History", fs::perms::owner_read | fs::perms::owner_exec);
    // Finds out whether the permissions hold for the current user. If the probe can be written,
    // the refusal cannot be produced and the check is skipped.
    const bool writable = std::ofstream(home.path() + "History/probe").good();
    fs::remove(home.path() + "History/probe");
    if (!writable) {
        attributes->outputHistory();
        EXPECT_FALSE(stage::Settings::instance().has("HistoryID"));
        EXPECT_TRUE(fs::is_empty(home.path() + "History"));
    }
    // Gives back write access, which the attempts below need.
    fs::permissions(home.path() + "History", fs::perms::owner_all);

    // Storage that takes only part of the bytes (the superuser meets this limit too).
    {
        // The limit lasts until the end of this block, so the later write is not affected. The
        // file can be opened but not finished, and the partial file has to be removed again.
        Fixtures::FileSizeLimit limit(32);
        attributes->outputHistory();
    }
    EXPECT_FALSE(stage::Settings::instance().has("HistoryID"));
    EXPECT_TRUE(fs::is_empty(home.path() + "History"));

    // Once the bytes fit, the same number is written.
    attributes->outputHistory();
    // None of the failed attempts used up a number, so the first life still becomes history 1.
    EXPECT_EQ(historyID(), 1);
    EXPECT_TRUE(fs::exists(home.path() + "History/history1.qhd"));
}

TEST_F(OutputHistoryTest, WithoutThePlayersOfficerNothingIsWritten) {
    // Replaces the officer chosen in SetUp with an unknown one. Even the folder must not appear,
    // so the officer has to be looked up before anything is created on disk.
    attributes->setSelfHumanID(99);
    attributes->outputHistory();
    EXPECT_FALSE(fs::exists(home.path() + "History"));
    EXPECT_EQ(historyID(), 0);
}

} // namespace
} // namespace Holvaren::Qel
