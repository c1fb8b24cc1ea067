/*
 * Builds events in memory and checks when they may happen, which result group gets chosen and what
 * running that group changes. A condition is tested by adding it to an event, giving the event its
 * subject and date, and asking isHappen. For results, initEvent draws a group index by weight, or
 * a test sets it directly, and executeEvent and the queries then work on that group. Two things
 * live outside the event: the shared flag map, which the fixture resets around each test, and the
 * lrand48 sequence, which tests that count draws reseed themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gameevent/GameEvent.h"
#include "model/human/Human.h"

namespace Holvaren::Qel::GameEvent {
namespace {

// The value the game's generator gives next for a bound, without disturbing a reseeded sequence.
std::vector<long> drawsAfterSeed(long seed, int count, long bound) {
    // Seeds twice: once to look ahead and once to rewind, so the code under test meets the same
    // numbers. With a count of 2, the first entry is what one draw will see and the second is what
    // must come next if just one was taken. The bound has to equal the one used by the code, or
    // the remainders do not match.
    srand48(seed);
    std::vector<long> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(lrand48() % bound);
    }
    srand48(seed);
    return draws;
}

// The weight is a share and not a percentage: a group is drawn with weight divided by the sum of
// all weights.
EVENT_RESULT_ACTIONS group(int weight, std::vector<EVENT_RESULT_ACTION> actions = {}) {
    EVENT_RESULT_ACTIONS g;
    g.happenRate = weight;
    g.actions = std::move(actions);
    return g;
}

// The meaning of value depends on the effect: for FLG_ON and FLG_OFF it is the flag's number, for
// BATTLE the level that isBattleEvent reports.
EVENT_RESULT_ACTION action(EventEffectType effect, int value,
                           EventResultSelectType select = EventResultSelectType::NORMAL) {
    EVENT_RESULT_ACTION a;
    a.effectType = effect;
    a.value = value;
    a.selectType = select;
    return a;
}

HAPPEN_CONDITION dateWindow(int beginYear, int beginMonth, int endYear, int endMonth) {
    HAPPEN_CONDITION c;
    c.type = HappenConditionType::DATE;
    c.beginYear = beginYear;
    c.beginMonth = beginMonth;
    c.endYear = endYear;
    c.endMonth = endMonth;
    return c;
}

HAPPEN_CONDITION flag(int id, bool needState) {
    HAPPEN_CONDITION c;
    c.type = HappenConditionType::FLAG;
    c.flagID = id;
    c.needState = needState;
    return c;
}

HAPPEN_CONDITION status(HappenStatusType code, int value) {
    HAPPEN_CONDITION c;
    c.type = HappenConditionType::STATUS;
    c.statusType = code;
    c.value = value;
    return c;
}

// Serves both POST and NOT_POST, which read the same field and differ only in the comparison.
HAPPEN_CONDITION post(HappenConditionType type, int value) {
    HAPPEN_CONDITION c;
    c.type = type;
    c.post = value;
    return c;
}

// The flags are static and outlive each event, so they are reset on both sides: before, against
// leftovers of other tests, and after, so that nothing leaks out.
class GameEventTest : public ::testing::Test {
protected:
    void SetUp() override { GameEvent::resetSharedState(); }
    void TearDown() override { GameEvent::resetSharedState(); }

    // A new event with a single condition makes the answer that of the condition alone.
    // setEventInfo must precede isHappen, because the subject and date come from there. The date
    // may stay 0 for conditions that do not look at it.
    bool happensWith(const HAPPEN_CONDITION& condition, Human::Human* subject, int year = 0, int month = 0) {
        GameEvent event;
        event.addEventHappenCondition(condition);
        event.setEventInfo(subject, year, month);
        return event.isHappen(nullptr, nullptr);
    }
};

TEST_F(GameEventTest, DateWindowHoldsAsTheCalendarRuleSays) {
    struct Case {
        HAPPEN_CONDITION window;
        int year;
        std::vector<bool> monthsHold; // months 1 to 4
    };
    // Both end months count inside a single year. For the window 200/4 to 202/1 in the year 201,
    // month 1 holds as not after 1, month 4 as not before 4, and months 2 and 3 meet neither test.
    // With 200/3 to 202/2 the two tests together cover every month.
    const Case cases[] = {
        {dateWindow(200, 1, 200, 4), 200, {true, true, true, true}},
        {dateWindow(200, 2, 200, 3), 200, {false, true, true, false}},
        {dateWindow(200, 2, 200, 3), 201, {false, false, false, false}},
        // A window over several years holds in no month of its first and last year...
        {dateWindow(200, 3, 202, 2), 200, {false, false, false, false}},
        {dateWindow(200, 3, 202, 2), 202, {false, false, false, false}},
        // ...and in a middle year when the month is at or after the first month or at or before the last.
        {dateWindow(200, 3, 202, 2), 201, {true, true, true, true}},
        {dateWindow(200, 4, 202, 1), 201, {true, false, false, true}},
    };
    for (const Case& c : cases) {
        for (int month = 1; month <= 4; ++month) {
            SCOPED_TRACE(testing::Message()
                         << "window " << c.window.beginYear << "/" << c.window.beginMonth << "-"
                         << c.window.endYear << "/" << c.window.endMonth << " at " << c.year << "/" << month);
            EXPECT_EQ(happensWith(c.window, nullptr, c.year, month), c.monthsHold[month - 1]);
        }
    }
}

TEST_F(GameEventTest, FlagConditionsReadTheSharedFlagsWithoutAddingEntries) {
    // A flag without an entry counts as false. The lookup must not use the map's operator[], which
    // would insert the missing key and make the check for an empty map fail.
    std::map<int32_t, bool>& flags = *GameEvent::getFlagMap();
    EXPECT_TRUE(happensWith(flag(5, false), nullptr));
    EXPECT_FALSE(happensWith(flag(5, true), nullptr));
    EXPECT_TRUE(flags.empty());

    flags[5] = false;
    EXPECT_TRUE(happensWith(flag(5, false), nullptr));
    EXPECT_FALSE(happensWith(flag(5, true), nullptr));
    flags[5] = true;
    EXPECT_FALSE(happensWith(flag(5, false), nullptr));
    EXPECT_TRUE(happensWith(flag(5, true), nullptr));
    EXPECT_EQ(flags.size(), 1u);

    // init empties the map in place, so the reference taken at the start still shows the current
    // flags.
    GameEvent::init();
    EXPECT_TRUE(flags.empty());
}

// Both directions include the threshold. With a life of 300, HP_UPPER holds for 300 but not 301,
// and HP_LOWER holds for 300 but not 299. The ten values all differ, so a code that reads the
// wrong field is noticed.
TEST_F(GameEventTest, StatusConditionsCompareTheSubjectsValueAtTheThreshold) {
    Human::Human h;
    h.setLife(300);
    h.setPower(40);
    h.setDiplomacy(10);
    h.setIntellect(60);
    h.setEconomy(50);
    h.setLuck(70);
    h.setGoodAndEvil(20);
    h.setMilitaryPower(2500);
    h.setAllegiance(90);
    h.setJobExp(1200);
    struct Case {
        HappenStatusType upper;
        HappenStatusType lower;
        int value;
    };
    const Case cases[] = {
        {HappenStatusType::HP_UPPER, HappenStatusType::HP_LOWER, 300},
        {HappenStatusType::POWER_UPPER, HappenStatusType::POWER_LOWER, 40},
        {HappenStatusType::DIPLOMACY_UPPER, HappenStatusType::DIPLOMACY_LOWER, 10},
        {HappenStatusType::INTELLECT_UPPER, HappenStatusType::INTELLECT_LOWER, 60},
        {HappenStatusType::ECONOMY_UPPER, HappenStatusType::ECONOMY_LOWER, 50},
        {HappenStatusType::LUCK_UPPER, HappenStatusType::LUCK_LOWER, 70},
        {HappenStatusType::GOOD_AND_EVIL_UPPER, HappenStatusType::GOOD_AND_EVIL_LOWER, 20},
        {HappenStatusType::SOLDIER_UPPER, HappenStatusType::SOLDIER_LOWER, 2500},
        {HappenStatusType::ALLEGIANCE_UPPER, HappenStatusType::ALLEGIANCE_LOWER, 90},
        {HappenStatusType::JOB_EXP_UPPER, HappenStatusType::JOB_EXP_LOWER, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.upper));
        EXPECT_TRUE(happensWith(status(c.upper, c.value), &h));
        EXPECT_FALSE(happensWith(status(c.upper, c.value + 1), &h));
        EXPECT_TRUE(happensWith(status(c.lower, c.value), &h));
        EXPECT_FALSE(happensWith(status(c.lower, c.value - 1), &h));
    }
    // Unused and unknown codes never hold; without a subject no status condition holds.
    EXPECT_FALSE(happensWith(status(static_cast<HappenStatusType>(11), 0), &h));
    EXPECT_FALSE(happensWith(status(static_cast<HappenStatusType>(22), 0), &h));
    // The human above would pass this, as 300 is at least 0, so the missing subject alone makes it
    // false.
    EXPECT_FALSE(happensWith(status(HappenStatusType::HP_UPPER, 0), nullptr));
}

// NOT_POST is not the plain negation of POST: without a subject both are false. The 2 is the
// number of GUARDIAN, the post set here.
TEST_F(GameEventTest, PostConditionsNeedASubject) {
    Human::Human h;
    h.setPost(Human::HumanPost::GUARDIAN);
    EXPECT_TRUE(happensWith(post(HappenConditionType::POST, 2), &h));
    EXPECT_FALSE(happensWith(post(HappenConditionType::POST, 8), &h));
    EXPECT_FALSE(happensWith(post(HappenConditionType::NOT_POST, 2), &h));
    EXPECT_TRUE(happensWith(post(HappenConditionType::NOT_POST, 8), &h));
    EXPECT_FALSE(happensWith(post(HappenConditionType::POST, 2), nullptr));
    EXPECT_FALSE(happensWith(post(HappenConditionType::NOT_POST, 8), nullptr));
}

TEST_F(GameEventTest, EveryConditionMustHoldAndStayCastleNeverDoes) {
    Human::Human h;
    h.setLife(0);
    GameEvent empty;
    EXPECT_TRUE(empty.isHappen(nullptr, nullptr));

    HAPPEN_CONDITION stay;
    stay.type = HappenConditionType::STAY_CASTLE;
    // The castle matches the condition on purpose, to show that not even a match makes it hold.
    h.setCastleID(4);
    stay.castleID = 4;
    EXPECT_FALSE(happensWith(stay, &h));

    GameEvent both;
    // Holds at once, because a life of 0 reaches the threshold 0, so flag 1 alone decides. The
    // same event changes its answer once the flag is set, so isHappen must evaluate afresh and not
    // keep a result.
    both.addEventHappenCondition(status(HappenStatusType::HP_UPPER, 0));
    both.addEventHappenCondition(flag(1, true));
    both.setEventInfo(&h, 0, 0);
    EXPECT_FALSE(both.isHappen(nullptr, nullptr));
    (*GameEvent::getFlagMap())[1] = true;
    EXPECT_TRUE(both.isHappen(nullptr, nullptr));
}

// The weights 1, 0 and 3 sum to 4. A draw of 0 falls to the first group, 1 to 3 fall to the third,
// and the group of weight 0 can never be chosen.
TEST_F(GameEventTest, ResultGroupIsDrawnByWeightWithOneDraw) {
    GameEvent event;
    event.addResultAction(group(1));
    event.addResultAction(group(0));
    event.addResultAction(group(3));
    for (long seed = 1; seed <= 40; ++seed) {
        // Nothing may call lrand48 between this line and initEvent, or the looked-ahead values no
        // longer line up.
        const std::vector<long> draws = drawsAfterSeed(seed, 2, 4);
        event.initEvent();
        SCOPED_TRACE(testing::Message() << "r = " << draws[0]);
        EXPECT_EQ(event.getExecuteResultIndex(), draws[0] == 0 ? 0 : 2);
        // Exactly one value was taken from the generator.
        EXPECT_EQ(lrand48() % 4, draws[1]);
    }
}

TEST_F(GameEventTest, ResultGroupWithoutAChoiceDrawsNothing) {
    GameEvent single;
    single.addResultAction(group(7));
    // Starts from an index that does not exist, so the 0 below shows that initEvent sets the
    // choice even when it skips the draw.
    single.setExecuteResultIndex(3);
    std::vector<long> draws = drawsAfterSeed(9, 1, 1000);
    single.initEvent();
    EXPECT_EQ(single.getExecuteResultIndex(), 0);
    EXPECT_EQ(lrand48() % 1000, draws[0]);

    // All weights 0: random(0) draws nothing and the former choice stays.
    GameEvent zero;
    zero.addResultAction(group(0));
    zero.addResultAction(group(0));
    zero.setExecuteResultIndex(1);
    // Seeds anew because the check above has consumed a value. The next value must still be the
    // first of the sequence after initEvent.
    draws = drawsAfterSeed(9, 1, 1000);
    zero.initEvent();
    EXPECT_EQ(zero.getExecuteResultIndex(), 1);
    EXPECT_EQ(lrand48() % 1000, draws[0]);
}

TEST_F(GameEventTest, ResultGroupOfANegativeWeightSumStillTakesOneDraw) {
    // Weights 3 and -10 sum to -7: the draw gives 0 to 6, the first group takes 0 to 2 and nothing else is
    // reached, so the former choice stays.
    GameEvent event;
    event.addResultAction(group(3));
    event.addResultAction(group(-10));
    for (long seed = 1; seed <= 20; ++seed) {
        const std::vector<long> draws = drawsAfterSeed(seed, 2, 7);
        // Set again in each pass, since the pass before may have left 0, and an unchanged index
        // could then not be told from a drawn one.
        event.setExecuteResultIndex(1);
        event.initEvent();
        SCOPED_TRACE(testing::Message() << "r = " << draws[0]);
        EXPECT_EQ(event.getExecuteResultIndex(), draws[0] < 3 ? 0 : 1);
        EXPECT_EQ(lrand48() % 7, draws[1]);
    }
}

TEST_F(GameEventTest, ExecuteRunsTheChosenGroupForTheSelection) {
    GameEvent event;
    event.addResultAction(group(1, {action(EventEffectType::FLG_ON, 1)}));
    event.addResultAction(group(1, {
                                       action(EventEffectType::FLG_ON, 10),
                                       action(EventEffectType::FLG_ON, 11, EventResultSelectType::SELECT1),
                                       action(EventEffectType::FLG_ON, 12, EventResultSelectType::SELECT2),
                                       action(EventEffectType::FLG_ON, 13, EventResultSelectType::SELECT3),
                                       action(EventEffectType::FLG_OFF, 14, EventResultSelectType::SELECT2),
                                   }));
    event.setExecuteResultIndex(1);
    EXPECT_EQ(event.executeEvent(nullptr, nullptr, nullptr, nullptr, EventResultSelectType::SELECT2), 0);
    // Actions marked NORMAL run for every selection, the others only for their own: 10, 12 and 14
    // ran, 11 and 13 did not. Flag 1 is missing because its group was not chosen. FLG_OFF stores
    // false and does not erase the entry.
    EXPECT_EQ(*GameEvent::getFlagMap(), (std::map<int32_t, bool>{{10, true}, {12, true}, {14, false}}));

    // An index outside the groups applies nothing.
    for (int index : {-1, 2, 100}) {
        // Clears the flags of the run before, so an empty map afterwards proves that this index
        // applied nothing.
        GameEvent::init();
        event.setExecuteResultIndex(index);
        EXPECT_EQ(event.executeEvent(nullptr, nullptr, nullptr, nullptr, EventResultSelectType::NORMAL), 0);
        EXPECT_TRUE(GameEvent::getFlagMap()->empty());
    }
    GameEvent none;
    EXPECT_EQ(none.executeEvent(nullptr, nullptr, nullptr, nullptr, EventResultSelectType::NORMAL), 0);
}

TEST_F(GameEventTest, QueriesLookAtTheChosenGroupOnly) {
    EVENT_RESULT_ACTION battle = action(EventEffectType::BATTLE, 12, EventResultSelectType::SELECT3);
    EVENT_RESULT_ACTION shown = action(EventEffectType::POWER, 5);
    shown.resultTemplate = "Power %d";
    GameEvent event;
    event.addResultAction(
        group(1, {action(EventEffectType::POWER, 5), battle, action(EventEffectType::BATTLE, 30)}));
    event.addResultAction(group(1, {shown, action(EventEffectType::JOIN_VASSAL, 0)}));
    event.addResultAction(group(1));

    // 99 is a level that no action here carries, so a later -1 must have been written by the call.
    int level = 99;
    event.setExecuteResultIndex(0);
    EXPECT_TRUE(event.isBattleEvent(&level));
    EXPECT_EQ(level, 12); // the first "BATTLE", whatever its choice
    EXPECT_TRUE(event.isNoneResultMessage());
    EXPECT_FALSE(event.isJoinVassal());

    event.setExecuteResultIndex(1);
    EXPECT_FALSE(event.isBattleEvent(&level));
    EXPECT_EQ(level, -1);
    EXPECT_FALSE(event.isNoneResultMessage());
    EXPECT_TRUE(event.isJoinVassal());
    EXPECT_EQ(event.getResultActions().actions.size(), 2u);

    // Index 2 is a real but empty group, while 3 and -1 lie outside the list; callers get the same
    // answers for both situations.
    for (int index : {2, 3, -1}) {
        SCOPED_TRACE(index);
        event.setExecuteResultIndex(index);
        level = 99;
        EXPECT_FALSE(event.isBattleEvent(&level));
        EXPECT_EQ(level, -1);
        EXPECT_TRUE(event.isNoneResultMessage());
        EXPECT_FALSE(event.isJoinVassal());
        EXPECT_TRUE(event.getResultActions().actions.empty());
    }
}

TEST_F(GameEventTest, PageCursorWalksThePagesAndGivesADefaultPastTheEnd) {
    GameEvent event;
    EVENT_MESSAGE_OBJECT first;
    first.type = EventMessageType::MESSAGE;
    first.text = "one";
    first.face = 4;
    first.back = 2;
    EVENT_MESSAGE_OBJECT second;
    second.text = "two";
    event.addEventMessageObject(first);
    event.addEventMessageObject(second);

    EXPECT_FALSE(event.seekFirstMessage()->isEnd());
    EXPECT_EQ(event.getMessageObject().text, "one");
    // next returns whether the cursor is now past the last page, and not whether it moved. The
    // first call reaches page two and gives false, the second passes it and gives true, and a
    // further call stays there.
    EXPECT_FALSE(event.next());
    EXPECT_EQ(event.getMessageObject().text, "two");
    EXPECT_TRUE(event.next());
    const EVENT_MESSAGE_OBJECT past = event.getMessageObject();
    EXPECT_EQ(past.type, EventMessageType::NONE);
    EXPECT_EQ(past.text, "");
    EXPECT_EQ(past.face, -1);
    EXPECT_EQ(past.back, 0);
    EXPECT_TRUE(event.next());

    // The seek returns the event itself, which allows this chaining. getMessageAndNext reads the
    // current text before it advances, so the first call gives page one, and past the end it gives
    // an empty text.
    EXPECT_EQ(event.seekFirstMessage()->getMessageAndNext(), "one");
    EXPECT_EQ(event.getMessageAndNext(), "two");
    EXPECT_EQ(event.getMessageAndNext(), "");

    GameEvent noPages;
    EXPECT_TRUE(noPages.seekFirstMessage()->isEnd());
    EXPECT_EQ(noPages.getMessageObject().face, -1);
}

} // namespace
} // namespace Holvaren::Qel::GameEvent
