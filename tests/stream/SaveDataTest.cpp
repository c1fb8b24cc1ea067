/*
 * Checks the starting values of a save header and the copying and moving of its notices. The
 * values of a fresh header matter because a new game writes them to its save as they are. A notice
 * is taken through the header's container, copied out and moved, and both results must still hold
 * each of its nine values.
 */
#include "stream/SaveData.h"
#include "stream/Notification.h"

#include <gtest/gtest.h>

#include <utility>

namespace Holvaren::Qel::Stream {
namespace {

TEST(SaveDataTest, NewHeaderCountsItsFirstTurn) {
    const SaveData header;
    EXPECT_EQ(header.getTurnCount(), 1);
    // The turn count is checked apart because it starts at 1, not 0 like these.
    const int numbers[] = {header.getDataVersion(),
                           header.getScenarioID(),
                           header.getSelectHuman(),
                           header.getNowYear(),
                           header.getNowMonth(),
                           header.getTurnIndex(),
                           header.getCacheCastleCount(),
                           header.getCacheMoney(),
                           header.getCacheFame(),
                           header.getJoinBattleCount(),
                           header.getQuestRoutCount(),
                           header.getRPGBattleWinCount(),
                           header.getRPGBattleRouteCount(),
                           header.getQuestClearCount(),
                           header.getRebellionCount(),
                           header.getAttackPolicy(),
                           header.getReserveParam2(),
                           header.getReserveParam3(),
                           header.getReserveParam4()};
    for (int value : numbers) {
        EXPECT_EQ(value, 0);
    }
    EXPECT_EQ(header.getScenarioName(), "");
    EXPECT_EQ(header.getCacheNationHeadName(), "");
    EXPECT_TRUE(header.getNotificationContainer()->empty());
}

TEST(SaveDataTest, NoticesKeepAllTheirValues) {
    const Notification fresh;
    EXPECT_EQ(fresh.type, NOTIFICATION_TYPE_NONE);
    // The bitwise or is 0 only if all four numbers are 0.
    EXPECT_EQ(fresh.param1 | fresh.param2 | fresh.param3 | fresh.param4, 0);
    EXPECT_TRUE(fresh.text1.empty() && fresh.text2.empty() && fresh.text3.empty() && fresh.text4.empty());

    Notification notice{NOTIFICATION_TYPE_WAR_JOINED, 1, 2, 3, 4, "a", "b", "c", "d"};
    SaveData header;
    header.getNotificationContainer()->push_back(notice);
    // The container already holds a copy of its own, so moving notice below cannot change this
    // one.
    const Notification copy = header.getNotificationContainer()->front();
    // After this line notice must not be read: its texts are in an unspecified state.
    const Notification moved = std::move(notice);
    for (const Notification* n : {&copy, &moved}) {
        EXPECT_EQ(n->type, NOTIFICATION_TYPE_WAR_JOINED);
        EXPECT_EQ(n->param1, 1);
        EXPECT_EQ(n->param2, 2);
        EXPECT_EQ(n->param3, 3);
        EXPECT_EQ(n->param4, 4);
        EXPECT_EQ(n->text1, "a");
        EXPECT_EQ(n->text2, "b");
        EXPECT_EQ(n->text3, "c");
        EXPECT_EQ(n->text4, "d");
    }
}

} // namespace
} // namespace Holvaren::Qel::Stream
