/*
 * Feeds event JSON to the reader, from fixture files or from strings built in the test, and checks
 * what ends up in a database. The string cases that need one event go through parseOne, which
 * wraps it in a root array and hands back the stored object; idsOf and pagesOf flatten a database
 * and an event's page cursor into vectors that compare in one step. Passing false as the reader's
 * third argument replaces the database content, which lets one test parse many events in turn. The
 * log and the data root are process-wide, so the fixture clears the log before a test and resets
 * the files after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "gameevent/GameEventReader.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"

namespace Holvaren::Qel::GameEvent {
namespace {

const std::string kFixtures = std::string(QEL_TESTS_DIR) + "/gameevent/fixtures/";

// Walks by position and not by ID, so the result shows the stored order and keeps duplicates; a
// lookup by ID would hide the second of two events that share one.
std::vector<int32_t> idsOf(const GameEventDatabase& db) {
    std::vector<int32_t> ids;
    for (int i = 0; i < db.getCount(); ++i) {
        ids.push_back(db.getGameEvent(static_cast<unsigned>(i))->getGameEventID());
    }
    return ids;
}

// Lines of the reader itself (the file utilities log their own).
size_t readerLines() {
    size_t count = 0;
    for (const std::string& line : stage::Log::instance().debugLines()) {
        // rfind with start position 0 can match only at the very beginning, so a line that
        // mentions the reader further on adds nothing. The count covers everything since the last
        // clear of the log.
        count += line.rfind("GameEventReader", 0) == 0 ? 1 : 0;
    }
    return count;
}

// Uses the event's own cursor, so the call moves it and leaves it past the last page. The seek at
// the start makes a second call give the same list. The end is tested before each read because a
// read past the last page gives a default page, not an error.
std::vector<EVENT_MESSAGE_OBJECT> pagesOf(GameEvent* event) {
    std::vector<EVENT_MESSAGE_OBJECT> pages;
    for (event->seekFirstMessage(); !event->isEnd(); event->next()) {
        pages.push_back(event->getMessageObject());
    }
    return pages;
}

// gtest builds a new fixture object for each test, so db starts empty each time, while the log and
// the file settings outlive the object and have to be put back by hand.
class GameEventReaderTest : public ::testing::Test {
protected:
    void SetUp() override { stage::Log::instance().clear(); }
    void TearDown() override { stage::Files::instance().reset(); }

    // Gives null unless exactly one event was stored, so a caller must assert on the result before
    // using it. ASSERT macros cannot be used here because they return void from the enclosing
    // function. The pointer refers to an entry of db, and the next parse replaces that content, so
    // fetch the event again after each call.
    GameEvent* parseOne(const std::string& eventJson) {
        EXPECT_TRUE(GameEventReader::parse(&db, "{\"root\": [" + eventJson + "]}", false, "test"));
        return db.getCount() == 1 ? db.getGameEvent(0) : nullptr;
    }

    GameEventDatabase db;
};

TEST_F(GameEventReaderTest, ReadsEveryKeyOfAnEventIntoItsFields) {
    ASSERT_TRUE(GameEventReader::read(&db, kFixtures + "full.json", false));
    // The element without an integer "ID", the one with a text "ID" and the non-object are skipped.
    ASSERT_EQ(idsOf(db), (std::vector<int32_t>{7001, 7002}));

    GameEvent* event = db.getGameEventByID(7001);
    EXPECT_EQ(event->getGameEventType(), GameEventType::TURN);
    EXPECT_EQ(event->getGameEventSubType(), "GUARDIAN_MISSION");
    EXPECT_EQ(event->getHappenRate(), 40.0f);

    const std::vector<PARAM>& params = *event->getParams();
    // Asserted, not just expected: the indexing below is unchecked and would run past the end of a
    // shorter list.
    ASSERT_EQ(params.size(), 5u);
    EXPECT_EQ(params[0].type, EventParamType::NATION);
    EXPECT_EQ(params[1].type, EventParamType::CASTLE);
    EXPECT_EQ(params[1].id, 2);
    EXPECT_EQ(params[1].value, -1);
    EXPECT_EQ(params[2].type, EventParamType::HUMAN);
    EXPECT_EQ(params[3].type, EventParamType::ITEM);
    EXPECT_EQ(params[3].value, 50);
    EXPECT_EQ(params[4].type, EventParamType::NONE);

    // Fourteen conditions: the object without a deciding key and the text add none.
    const std::vector<HAPPEN_CONDITION>& c = event->getHappenConditions();
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].type, HappenConditionType::DATE);
    // Comparing the four date fields as one vector makes a failure print all of them together.
    EXPECT_EQ(std::vector<int32_t>({c[0].beginYear, c[0].beginMonth, c[0].endYear, c[0].endMonth}),
              std::vector<int32_t>({201, 2, 203, 3}));
    EXPECT_EQ(c[1].type, HappenConditionType::FLAG);
    EXPECT_EQ(c[1].flagID, 12);
    EXPECT_TRUE(c[1].needState);
    // "Flg" decides before "Status": the status keys are not read.
    EXPECT_EQ(c[2].type, HappenConditionType::FLAG);
    EXPECT_FALSE(c[2].needState);
    EXPECT_EQ(c[2].statusType, HappenStatusType::NONE);
    EXPECT_EQ(c[2].value, 0);
    EXPECT_EQ(c[3].type, HappenConditionType::STATUS);
    EXPECT_EQ(c[3].statusType, HappenStatusType::ECONOMY_LOWER);
    EXPECT_EQ(c[3].value, 50);
    EXPECT_EQ(c[4].type, HappenConditionType::STAY_CASTLE);
    EXPECT_EQ(c[4].castleID, 4);
    EXPECT_EQ(c[5].type, HappenConditionType::POST);
    EXPECT_EQ(c[5].post, 6);
    EXPECT_EQ(c[6].type, HappenConditionType::NOT_POST);
    // 0 is also what a word outside the post table gives, as "master" shows in the table test
    // below.
    EXPECT_EQ(c[6].post, 0);
    EXPECT_EQ(c[7].type, HappenConditionType::NOW_MISSION);
    EXPECT_TRUE(c[7].nowMission);
    EXPECT_EQ(c[7].text, "MISSION_GUARDIAN_ECONOMY");
    EXPECT_EQ(c[8].type, HappenConditionType::EMPTY_POST);
    EXPECT_EQ(c[8].text, "DIPLO_MINISTER");
    EXPECT_EQ(c[8].value, 3);
    EXPECT_EQ(c[9].type, HappenConditionType::LIVE_HUMAN);
    EXPECT_EQ(c[9].value, -1);
    EXPECT_EQ(c[10].type, HappenConditionType::LIVE_NATION);
    EXPECT_EQ(c[10].value, 2);
    EXPECT_EQ(c[11].type, HappenConditionType::CONTROL_CASTLE);
    EXPECT_EQ(c[11].castleID, 6);
    EXPECT_EQ(c[11].value, -1);
    EXPECT_EQ(c[12].type, HappenConditionType::MEMBER_OF_NATION);
    EXPECT_EQ(c[12].humanID, 11);
    EXPECT_EQ(c[12].value, 2);
    EXPECT_EQ(c[13].type, HappenConditionType::EMPTY_VASSAL);

    const std::vector<EVENT_MESSAGE_OBJECT> pages = pagesOf(event);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0].type, EventMessageType::MESSAGE);
    EXPECT_EQ(pages[0].text, "Plain ${player}");
    EXPECT_EQ(pages[0].name, "${master}");
    EXPECT_EQ(pages[0].face, 12);
    EXPECT_EQ(pages[0].back, 3);
    EXPECT_TRUE(pages[0].selectors.empty()); // selectors belong to choice pages only
    EXPECT_EQ(pages[1].type, EventMessageType::MESSAGE_WITH_SELECTABLE);
    EXPECT_EQ(pages[1].text, "He");
    EXPECT_EQ(pages[1].femaleText, "She");
    EXPECT_EQ(pages[1].face, -3);
    EXPECT_EQ(pages[1].selectors, (std::vector<std::string>{"Yes", "No"}));
    // A page of type NONE is still stored and keeps its text, so the type alone does not tell
    // whether there is something to show.
    EXPECT_EQ(pages[2].type, EventMessageType::NONE);
    EXPECT_EQ(pages[2].text, "Only one");
    EXPECT_EQ(pages[2].femaleText, "");
    EXPECT_EQ(pages[2].face, -1);
    EXPECT_EQ(pages[3].text, "");
    EXPECT_EQ(pages[3].face, -1);
    EXPECT_EQ(pages[3].back, 0);

    // The text group still counts, as an empty one, so group positions do not move.
    const std::vector<EVENT_RESULT_ACTIONS> groups = event->getFullResultActions();
    ASSERT_EQ(groups.size(), 4u);
    // The weight comes from an element of the group that is not itself stored as an action. A
    // group can therefore have a weight and an empty action list.
    EXPECT_EQ(groups[0].happenRate, 5);
    EXPECT_TRUE(groups[0].actions.empty());
    EXPECT_EQ(groups[1].happenRate, 3); // the last weight object counts
    ASSERT_EQ(groups[1].actions.size(), 3u);
    const EVENT_RESULT_ACTION& post = groups[1].actions[0];
    EXPECT_EQ(post.selectType, EventResultSelectType::SELECT2);
    EXPECT_EQ(post.effectType, EventEffectType::GRANT_POST);
    EXPECT_EQ(post.targetID, 11);
    // A number and a text go to separate fields: a text fills valueText and leaves value at 0, a
    // number fills value and leaves valueText empty. Here the first value is the word GUARDIAN and
    // the second the number 8.
    EXPECT_EQ(post.value, 0);
    EXPECT_EQ(post.valueText, "GUARDIAN");
    EXPECT_EQ(post.value2, 8);
    EXPECT_EQ(post.value2Text, "");
    EXPECT_EQ(post.color, (EventColor{160, 202, 90}));
    EXPECT_EQ(post.resultTemplate, "Now %s");
    EXPECT_EQ(post.effectRange, EventEffectRange::TARGET);
    const EVENT_RESULT_ACTION& log = groups[1].actions[1];
    EXPECT_EQ(log.selectType, EventResultSelectType::NORMAL);
    EXPECT_EQ(log.value, 3);
    EXPECT_EQ(log.valueText, "");
    EXPECT_EQ(log.value2Text, "MESSAGE");
    // White is also the colour that an unmatched word gives, as "Red" shows in the colour table
    // below.
    EXPECT_EQ(log.color, (EventColor{255, 255, 255}));
    EXPECT_EQ(log.effectRange, EventEffectRange::SELF);
    const EVENT_RESULT_ACTION& power = groups[1].actions[2];
    EXPECT_EQ(power.value, 0);
    EXPECT_EQ(power.valueText, "");
    EXPECT_EQ(power.value2, 0);
    EXPECT_TRUE(groups[2].actions.empty());
    EXPECT_EQ(groups[2].happenRate, 1);
    EXPECT_TRUE(groups[3].actions.empty());

    // Mistyped lists count as empty; an unknown type leaves NONE; defaults stay.
    GameEvent* sparse = db.getGameEventByID(7002);
    EXPECT_EQ(sparse->getGameEventType(), GameEventType::NONE);
    EXPECT_EQ(sparse->getGameEventSubType(), "ALL");
    EXPECT_EQ(sparse->getHappenRate(), 100.0f);
    EXPECT_TRUE(sparse->getHappenConditions().empty());
    // Without pages the cursor is at its end right after the seek, so a loop over the pages runs
    // zero times.
    EXPECT_TRUE(sparse->seekFirstMessage()->isEnd());
    EXPECT_TRUE(sparse->getFullResultActions().empty());
}

// Several tables also hold a word that must not match, which pins the fallback value. "Turn",
// "Red" and "master" differ from real words only in case, so matching has to stay case-sensitive.
// Expected enum values are mostly written as plain integers, so renumbering an enum fails here
// too.
TEST_F(GameEventReaderTest, MapsEveryWordOfItsTables) {
    struct Case {
        const char* key;
        const char* word;
        int expected;
    };
    // Two enums share this table through their integer values, and the key tells which field to
    // look at. {"EffectRange", "CASTLE", 2} becomes {"ID": 1, "Result": [[{"EffectRange":
    // "CASTLE"}]]}, where the outer array holds groups and the inner one the elements of a group.
    const Case rangesAndChoices[] = {
        {"EffectRange", "TARGET", 1}, {"EffectRange", "CASTLE", 2}, {"EffectRange", "NATION", 3},
        {"EffectRange", "ALL", 0},    {"SelectType", "SELECT1", 1}, {"SelectType", "SELECT3", 3},
        {"SelectType", "SELECT4", 0},
    };
    for (const Case& c : rangesAndChoices) {
        SCOPED_TRACE(c.word);
        GameEvent* event =
            parseOne(std::string("{\"ID\": 1, \"Result\": [[{\"") + c.key + "\": \"" + c.word + "\"}]]}");
        ASSERT_NE(event, nullptr);
        // at() throws on an empty list, which gtest reports as a failure of this test, where
        // operator[] would be undefined behaviour.
        const EVENT_RESULT_ACTION action = event->getResultActions().actions.at(0);
        const int actual = std::string(c.key) == "EffectRange" ? static_cast<int>(action.effectRange)
                                                               : static_cast<int>(action.selectType);
        EXPECT_EQ(actual, c.expected);
    }

    // One event per effect word, its id the expected number ("hp" is no word and gives 0).
    GameEventDatabase effectFile;
    ASSERT_TRUE(GameEventReader::read(&effectFile, kFixtures + "effects.json", false));
    // Without this the loop below would pass on an empty database. A new effect word needs its
    // event in the fixture and a higher count here.
    ASSERT_EQ(effectFile.getCount(), 30);
    for (int i = 0; i < effectFile.getCount(); ++i) {
        GameEvent* event = effectFile.getGameEvent(static_cast<unsigned>(i));
        SCOPED_TRACE(event->getGameEventID());
        for (const EVENT_RESULT_ACTION& action : event->getResultActions().actions) {
            EXPECT_EQ(static_cast<int>(action.effectType), event->getGameEventID());
        }
    }

    // Each LOWER code is its UPPER code plus 11: LUCK_UPPER is 6 and LUCK_LOWER 17. Code 11
    // between the two runs belongs to no word.
    const std::pair<const char*, int> statuses[] = {
        {"HP_UPPER", 1},
        {"POWER_UPPER", 2},
        {"DIPLOMACY_UPPER", 3},
        {"INTELLECT_UPPER", 4},
        {"ECONOMY_UPPER", 5},
        {"LUCK_UPPER", 6},
        {"GOOD_AND_EVIL_UPPER", 7},
        {"SOLDIER_UPPER", 8},
        {"ALLEGIANCE_UPPER", 9},
        {"JOB_EXP_UPPER", 10},
        {"HP_LOWER", 12},
        {"POWER_LOWER", 13},
        {"DIPLOMACY_LOWER", 14},
        {"INTELLECT_LOWER", 15},
        {"ECONOMY_LOWER", 16},
        {"LUCK_LOWER", 17},
        {"GOOD_AND_EVIL_LOWER", 18},
        {"SOLDIER_LOWER", 19},
        {"ALLEGIANCE_LOWER", 20},
        {"JOB_EXP_LOWER", 21},
        {"HP_MIDDLE", 0},
    };
    for (const auto& [word, code] : statuses) {
        SCOPED_TRACE(word);
        GameEvent* event =
            parseOne(std::string("{\"ID\": 1, \"Happen\": [{\"Status\": \"") + word + "\", \"Value\": 1}]}");
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(static_cast<int>(event->getHappenConditions().at(0).statusType), code);
    }

    // These numbers are compared with a human's post when a condition is checked, so they have to
    // agree with that enum: GUARDIAN is 2 in both.
    const std::pair<const char*, int> posts[] = {
        {"NORMAL", 1},         {"GUARDIAN", 2},     {"GOV_COMMANDER", 3},
        {"MIL_COMMANDER", 4},  {"GOV_MINISTER", 5}, {"MIL_MINISTER", 6},
        {"DIPLO_MINISTER", 7}, {"MASTER", 8},       {"master", 0},
    };
    for (const auto& [word, post] : posts) {
        SCOPED_TRACE(word);
        GameEvent* event =
            parseOne(std::string("{\"ID\": 1, \"Happen\": [{\"NotPost\": \"") + word + "\"}]}");
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->getHappenConditions().at(0).post, post);
    }

    // An unmatched word falls back to white and not to black, so all zeroes appear only for the
    // word BLACK in this table.
    const std::pair<const char*, EventColor> colors[] = {
        {"RED", {211, 88, 113}},   {"GREEN", {160, 202, 90}},  {"MAGENTA", {100, 74, 119}},
        {"YELLOW", {255, 255, 0}}, {"WHITE", {255, 255, 255}}, {"BLACK", {0, 0, 0}},
        {"Red", {255, 255, 255}},
    };
    for (const auto& [word, color] : colors) {
        SCOPED_TRACE(word);
        GameEvent* event =
            parseOne(std::string("{\"ID\": 1, \"Result\": [[{\"Color\": \"") + word + "\"}]]}");
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->getResultActions().actions.at(0).color, color);
    }

    // The word NONE and an unmatched word end in the same type, so the stored event does not show
    // which of the two was given.
    const std::pair<const char*, GameEventType> types[] = {
        {"NONE", GameEventType::NONE},     {"COMMAND", GameEventType::COMMAND}, {"TURN", GameEventType::TURN},
        {"NORMAL", GameEventType::NORMAL}, {"ENDING", GameEventType::ENDING},   {"Turn", GameEventType::NONE},
    };
    for (const auto& [word, type] : types) {
        SCOPED_TRACE(word);
        GameEvent* event = parseOne(std::string("{\"ID\": 1, \"Type\": \"") + word + "\"}");
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->getGameEventType(), type);
    }
}

// The expected list traces the rule: 999 is gone because the first file read replaces the content,
// and the rest follow in reading order. ID 500 appears twice, so appending does not merge or drop
// duplicates.
TEST_F(GameEventReaderTest, TheStoryFileReplacesAndTheOthersAppendInTheirOrder) {
    auto* stale = new GameEvent();
    stale->setGameEventID(999);
    db.add(stale);

    // Has to come before readAll, which takes no path and finds its files under this root.
    stage::Files::instance().setDataRoot(kFixtures + "order");
    EXPECT_TRUE(GameEventReader::readAll(&db));

    EXPECT_EQ(idsOf(db), (std::vector<int32_t>{1, 2, 500, 3, 4, 500, 5}));
    // An id given twice resolves to the earlier file.
    EXPECT_EQ(db.getGameEventByID(500)->getGameEventSubType(), "FROM_GAME_EVENT");

    // Read again: the story file clears what the first reading left.
    EXPECT_TRUE(GameEventReader::readAll(&db));
    // Seven again and not fourteen, which is what two readings would leave if the story file
    // appended as well.
    EXPECT_EQ(db.getCount(), 7);
}

TEST_F(GameEventReaderTest, TheShippedFilesRead) {
    stage::Files::instance().setDataRoot(QEL_SOURCE_DIR);
    EXPECT_TRUE(GameEventReader::readAll(&db));
    // SetUp cleared the log, so zero means that the reader reported nothing while loading these
    // files.
    EXPECT_EQ(readerLines(), 0u);
    // Asserted because the next line dereferences the result, and an ID that is not found gives
    // null.
    ASSERT_NE(db.getGameEventByID(50012), nullptr); // the tax command's event
    EXPECT_EQ(db.getGameEventByID(50012)->getGameEventType(), GameEventType::COMMAND);
}

// The appending parse has to run first: after the replacing one the database is already empty, and
// appending nothing to it would prove nothing. Both return true, so an empty root is a valid file
// and not an error.
TEST_F(GameEventReaderTest, AnEmptyRootEmptiesOnlyWhenReplacing) {
    auto* kept = new GameEvent();
    kept->setGameEventID(3);
    db.add(kept);

    EXPECT_TRUE(GameEventReader::parse(&db, "{\"root\": []}", true, "empty"));
    EXPECT_EQ(db.getCount(), 1);
    EXPECT_TRUE(GameEventReader::parse(&db, "{\"root\": []}", false, "empty"));
    EXPECT_EQ(db.getCount(), 0);
}

TEST_F(GameEventReaderTest, AMalformedFileLeavesTheDatabaseAsItIsWithOneDebugLine) {
    // The deeply nested text has as many closing as opening brackets, so its depth is the reason
    // to refuse it and not its syntax.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"root\": [ {\"ID\": 1 "},
        {"no root", "{\"events\": []}"},
        {"root not an array", "{\"root\": {\"ID\": 1}}"},
        {"top level array", "[{\"ID\": 1}]"},
        {"empty text", ""},
        {"nested too deeply", "{\"root\": [" + std::string(5000, '[') + std::string(5000, ']') + "]}"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // A database for each case keeps a failing case from spoiling the next. The log is cleared
        // for the same reason, so the one expected line belongs to this text.
        GameEventDatabase kept;
        auto* event = new GameEvent();
        event->setGameEventID(77);
        kept.add(event);
        stage::Log::instance().clear();

        // false asks for replacement, so a reader that cleared the database before it had
        // validated the text would leave an empty list where 77 is expected.
        EXPECT_FALSE(GameEventReader::parse(&kept, text, false, name));

        EXPECT_EQ(idsOf(kept), std::vector<int32_t>{77});
        EXPECT_EQ(readerLines(), 1u);
    }

    auto* event = new GameEvent();
    event->setGameEventID(78);
    db.add(event);
    stage::Log::instance().clear();
    // A file that cannot be read keeps the same promise as a malformed text: false, one line from
    // the reader and an untouched database.
    EXPECT_FALSE(GameEventReader::read(&db, kFixtures + "missing.json", false));
    EXPECT_EQ(idsOf(db), std::vector<int32_t>{78});
    EXPECT_EQ(readerLines(), 1u);
}

// The first occurrence counts even when its type is wrong: "Value": "x" followed by "Value": 7
// gives 0, because the later number is not used as a fallback. The rule holds for whole lists too,
// so the second "Param" array adds no entry.
TEST_F(GameEventReaderTest, ARepeatedKeyCountsByItsFirstOccurrence) {
    GameEvent* event = parseOne(R"({"ID": 5, "ID": 6, "SubType": "A", "SubType": 3, "SubType": "B",
        "Param": [{"Type": "CASTLE", "Type": "HUMAN", "ID": 1, "Value": 9, "Value": 8}],
        "Param": [{"ID": 2}],
        "Happen": [{"Flg": 4, "BeginYear": 1600, "NeedState": "ON", "NeedState": "OFF"},
                   {"Status": "LUCK_UPPER", "Status": "HP_LOWER", "Value": "x", "Value": 7}],
        "Message": [{"Type": "MESSAGE", "Value": ["he", "she"], "Value": "one", "Face": 3, "Face": 4}],
        "Result": [[{"Template": "t1", "HappenRate": 2, "Template": "t2"},
                    {"EffectType": "MONEY", "Value": 10, "Value": "ten", "Color": "RED", "Color": "GREEN"}]]})");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getGameEventID(), 5);
    EXPECT_EQ(event->getGameEventSubType(), "A");

    const std::vector<PARAM>& params = *event->getParams();
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].type, EventParamType::CASTLE);
    EXPECT_EQ(params[0].value, 9);

    const std::vector<HAPPEN_CONDITION>& c = event->getHappenConditions();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].type, HappenConditionType::DATE); // the deciding keys keep their order, not the file's
    EXPECT_EQ(c[0].beginYear, 1600);
    EXPECT_EQ(c[1].statusType, HappenStatusType::LUCK_UPPER);
    EXPECT_EQ(c[1].value, 0); // the first Value is not an integer

    const std::vector<EVENT_MESSAGE_OBJECT> pages = pagesOf(event);
    ASSERT_EQ(pages.size(), 1u);
    // The first "Value" is a pair, which is split into the male and female text; taking the later
    // one would have given "one".
    EXPECT_EQ(pages[0].text, "he");
    EXPECT_EQ(pages[0].femaleText, "she");
    EXPECT_EQ(pages[0].face, 3);

    const std::vector<EVENT_RESULT_ACTIONS> groups = event->getFullResultActions();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].happenRate, 2); // a weight element, whatever else it holds
    // The group has two elements but one action, since the element with "HappenRate" only sets the
    // weight and its "Template" is not kept.
    ASSERT_EQ(groups[0].actions.size(), 1u);
    EXPECT_EQ(groups[0].actions[0].value, 10);
    EXPECT_EQ(groups[0].actions[0].valueText, "");
    // This is RED from the colour table; GREEN would be 160, 202, 90.
    EXPECT_EQ(groups[0].actions[0].color, (EventColor{211, 88, 113}));
}

// Brackets inside strings do not nest, however the string's quotes are escaped.
TEST_F(GameEventReaderTest, TheDepthLimitSkipsStringsByTheirEscapes) {
    // These brackets are never closed, so a depth count that included them would stay 200 too high
    // for the rest of the text.
    const std::string brackets(200, '[');
    // As JSON, the second value starts with an escaped quote that must not end the string before
    // the brackets. The third ends in two backslashes and a quote: the backslashes escape each
    // other, so this quote does end the string.
    const std::pair<const char*, std::string> read[] = {
        {"plain", "\"" + brackets + "\""},
        {"escaped quote", "\"\\\"" + brackets + "\""},
        {"escaped backslashes", "\"\\\\\\\\" + brackets + "\\\\\""},
    };
    for (const auto& [name, value] : read) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(GameEventReader::parse(&db, "{\"root\": [{\"ID\": 1, \"SubType\": " + value + "}]}",
                                           false, name));
    }
    // A backslash run of even length closes the string, so what follows it nests.
    const std::string deep = "{\"root\": [\"\\\\\\\\\"" + brackets + std::string(200, ']') + "]}";
    stage::Log::instance().clear();
    EXPECT_FALSE(GameEventReader::parse(&db, deep, false, "deep"));
    EXPECT_EQ(readerLines(), 1u);
}

} // namespace
} // namespace Holvaren::Qel::GameEvent
