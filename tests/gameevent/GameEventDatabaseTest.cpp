/*
 * Checks how a GameEventDatabase lists, draws and owns its events. Events are made on the heap and
 * handed to the database, then listed or drawn by type and subtype. To predict a draw, a test
 * seeds srand48, takes the expected lrand48 values itself and seeds again with the same number
 * before the call, so both the result and the count of draws are pinned. Flags sit in static state
 * of GameEvent that outlives one test, so the fixture resets it before and after each.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"

namespace Holvaren::Qel::GameEvent {
namespace {

GameEvent* makeEvent(int id, GameEventType type, float weight, std::string subType = "ALL") {
    auto* event = new GameEvent();
    event->setGameEventID(id);
    event->setGameEventType(type);
    event->setHappenRate(weight);
    event->setGameEventSubType(std::move(subType));
    return event;
}

// An event whose only condition is the flag being on.
GameEvent* flagged(int id, GameEventType type, float weight, int flag) {
    GameEvent* event = makeEvent(id, type, weight);
    HAPPEN_CONDITION c;
    c.type = HappenConditionType::FLAG;
    c.flagID = flag;
    c.needState = true;
    event->addEventHappenCondition(c);
    return event;
}

class GameEventDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { GameEvent::resetSharedState(); }
    void TearDown() override { GameEvent::resetSharedState(); }

    // Returns 0 when nothing is drawn, so events in these tests need ids other than 0. The null
    // arguments suffice because the only condition used here is a flag, which is read from the
    // static map.
    int drawnID(GameEventType type, const std::string& subType) {
        GameEvent* event = db.choiceEvent(nullptr, nullptr, type, subType);
        return event != nullptr ? event->getGameEventID() : 0;
    }

    GameEventDatabase db;
};

TEST_F(GameEventDatabaseTest, ChoiceFiltersByTypeSubtypeAndConditions) {
    db.add(makeEvent(1, GameEventType::NORMAL, 100, "NORMAL_SEARCH"));
    db.add(makeEvent(2, GameEventType::TURN, 100, "GUARDIAN_MISSION"));
    db.add(flagged(3, GameEventType::TURN, 100, 9));
    db.add(makeEvent(4, GameEventType::NORMAL, 100, "ROBBER_SEARCH"));

    std::vector<int32_t> ids = {77};
    // Asking for "ALL" takes any subtype: event 2 is a GUARDIAN_MISSION and is still listed.
    db.getHappenGameEventByType(nullptr, nullptr, &ids, GameEventType::TURN, "ALL");
    EXPECT_EQ(ids, (std::vector<int32_t>{77, 2})); // appends; the flag is off
    (*GameEvent::getFlagMap())[9] = true;
    ids.clear();
    db.getHappenGameEventByType(nullptr, nullptr, &ids, GameEventType::TURN, "ALL");
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3}));
    ids.clear();
    db.getHappenGameEventByType(nullptr, nullptr, &ids, GameEventType::NORMAL, "ROBBER_SEARCH");
    EXPECT_EQ(ids, std::vector<int32_t>{4});

    ids.clear();
    // This list goes by type alone, so both NORMAL events come back whatever their subtypes.
    db.getGameEventByType(&ids, GameEventType::NORMAL);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 4}));

    EXPECT_EQ(drawnID(GameEventType::NORMAL, "NORMAL_SEARCH"), 1);
    EXPECT_EQ(drawnID(GameEventType::COMMAND, "ALL"), 0);
    EXPECT_EQ(drawnID(GameEventType::NORMAL, "NOTHING"), 0);
}

TEST_F(GameEventDatabaseTest, ChoiceDrawsOnceOverTheSummedWeights) {
    db.add(makeEvent(1, GameEventType::TURN, 100));
    db.add(makeEvent(2, GameEventType::NORMAL, 500));
    db.add(makeEvent(3, GameEventType::TURN, 50));
    for (long seed = 1; seed <= 30; ++seed) {
        srand48(seed);
        // Only the TURN weights count: 100 + 50 = 150, without the 500 of event 2. A draw of 99
        // gives event 1; 120 is past the first 100 and gives event 3.
        const long r = lrand48() % 150;
        const long after = lrand48() % 150;
        srand48(seed);
        SCOPED_TRACE(r);
        EXPECT_EQ(drawnID(GameEventType::TURN, "ALL"), r < 100 ? 1 : 3);
        // The next number is the second of the seed, so the choice used exactly one.
        EXPECT_EQ(lrand48() % 150, after);
    }
}

TEST_F(GameEventDatabaseTest, ChoiceWithoutWeightGivesNothing) {
    db.add(makeEvent(1, GameEventType::TURN, 0));
    db.add(makeEvent(2, GameEventType::TURN, 0));
    srand48(3);
    const long next = lrand48();
    srand48(3);
    EXPECT_EQ(db.choiceEvent(nullptr, nullptr, GameEventType::TURN, "ALL"), nullptr);
    EXPECT_EQ(lrand48(), next); // random(0) draws nothing

    // A single event of any positive weight is always drawn, also a weight below 1.
    db.add(makeEvent(3, GameEventType::ENDING, 0.5f));
    EXPECT_EQ(drawnID(GameEventType::ENDING, "ALL"), 3);
    db.add(makeEvent(4, GameEventType::COMMAND, -20));
    // The total is far beyond the int range, and the draw must still land on event 5.
    db.add(makeEvent(5, GameEventType::COMMAND, 1e30f));
    EXPECT_EQ(drawnID(GameEventType::COMMAND, "ALL"), 5);
}

TEST_F(GameEventDatabaseTest, ANegativeTotalStillTakesOneDraw) {
    // Weights 40 and -100 total -60: the draw gives 0 to 59, of which 0 to 39 reach the first event.
    db.add(makeEvent(1, GameEventType::TURN, 40));
    db.add(makeEvent(2, GameEventType::TURN, -100));
    for (long seed = 1; seed <= 20; ++seed) {
        srand48(seed);
        const long r = lrand48() % 60;
        const long after = lrand48();
        srand48(seed);
        SCOPED_TRACE(r);
        // A draw of 40 to 59 passes the first event and cannot fall within a negative weight, so
        // nothing is chosen.
        EXPECT_EQ(drawnID(GameEventType::TURN, "ALL"), r < 40 ? 1 : 0);
        EXPECT_EQ(lrand48(), after);
    }
}

TEST_F(GameEventDatabaseTest, ATwiceDefinedIdIsDrawnAsTheEventThatPassed) {
    db.add(flagged(8, GameEventType::TURN, 100, 4)); // flag 4 is off
    db.add(makeEvent(8, GameEventType::TURN, 100, "LATER"));
    // The choice must hand back the event that passed its conditions. Looking id 8 up again would
    // give the first one, whose flag is off.
    GameEvent* drawn = db.choiceEvent(nullptr, nullptr, GameEventType::TURN, "ALL");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->getGameEventSubType(), "LATER");
    EXPECT_EQ(db.getGameEventByID(8), db.getGameEvent(0));
}

TEST_F(GameEventDatabaseTest, ListOperationsOwnAndReleaseTheirEvents) {
    EXPECT_EQ(db.getMaxID(), 0);
    db.add(makeEvent(-4, GameEventType::TURN, 1));
    // The maximum starts at 0, so negative ids never show in it.
    EXPECT_EQ(db.getMaxID(), 0);
    db.add(makeEvent(12, GameEventType::TURN, 1));
    db.add(makeEvent(7, GameEventType::TURN, 1));
    EXPECT_EQ(db.getMaxID(), 12);
    // Three events have the indexes 0 to 2; an index past the end gives null.
    EXPECT_EQ(db.getGameEvent(3), nullptr);
    EXPECT_EQ(db.getGameEventByID(99), nullptr);

    GameEvent* removed = db.getGameEventByID(12);
    db.removeByGameEventID(12);
    EXPECT_EQ(db.getCount(), 2);
    EXPECT_EQ(removed->getGameEventID(), 12); // still alive for those who hold it
    EXPECT_EQ(db.getMaxID(), 7);

    auto* replacement = new std::vector<GameEvent*>{makeEvent(30, GameEventType::TURN, 1)};
    db.setResources(replacement);
    EXPECT_EQ(db.getContainer(), replacement);
    // Setting the container already held must not release it or its event.
    db.setResources(replacement);
    ASSERT_EQ(db.getCount(), 1);
    EXPECT_EQ(db.getGameEvent(0)->getGameEventID(), 30);

    db.clear();
    EXPECT_EQ(db.getCount(), 0);
}

} // namespace
} // namespace Holvaren::Qel::GameEvent
