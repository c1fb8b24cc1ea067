/*
 * Pins down how event texts are built for the player: placeholders such as ${player} are replaced
 * by names from a small fixture world, and result actions become coloured text lines. Plain texts
 * go through convert, while the later tests assemble a GameEvent from the param and line helpers
 * and pass it to getResultLines. Each test starts with its own EventWorld but changes it in place
 * as it goes, so within a test an expectation depends on the statements before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventUtil.h"
#include "gameevent/fixtures/EventWorld.h"
#include "model/item/ItemDatabase.h"

namespace Holvaren::Qel::GameEvent {
namespace {

using Test::EventWorld;

// The tests pass a record's ID as value to fix that record, or -1 to have it taken from the
// options.
PARAM param(EventParamType type, int id, int value) {
    PARAM p;
    p.type = type;
    p.id = id;
    p.value = value;
    return p;
}

class GameEventUtilTest : public ::testing::Test {
protected:
    // With the default null event no parameter is defined, so just the player's own placeholders
    // can be filled.
    std::string convert(const std::string& text, GameEvent* event = nullptr,
                        const EventOptionParams& options = {}) {
        return GameEventUtil::convertStringWithParam(world.attr, world.pipe, text, event, options);
    }

    EventWorld world; // the player is Edo of Aldmark, ruled by Aren; his guardian is Cato
};

TEST_F(GameEventUtilTest, FillsThePlayersPlaceholders) {
    world.attr->setYear(205);
    world.attr->setMonth(3);
    EXPECT_EQ(convert("No placeholder here."), "No placeholder here.");
    EXPECT_EQ(convert("${year}/${month}: ${player} and ${player}"), "205/3: Edo and Edo");
    // Bel is the minister of government; the other two minister posts are empty and name the ruler.
    EXPECT_EQ(convert("${guardian}|${mil_minister}|${gov_minister}|${dip_minister}|${master}"),
              "Cato|Aren|Bel|Aren|Aren");
    world.human(5)->setGuardianID(0); // no guardian: the ruler
    EXPECT_EQ(convert("${guardian}"), "Aren");
    world.human(5)->setGuardianID(3);
    // An unknown name stays as written, and so does ${castle1} while no event defines a parameter
    // for it.
    EXPECT_EQ(convert("${unknown} ${castle1}"), "${unknown} ${castle1}");
    // A replacement is not searched again.
    world.human(5)->setFirstName("${player}");
    // The inserted name looks like a placeholder itself; searching the output again would find it
    // once more in its own replacement.
    EXPECT_EQ(convert("${player}!"), "${player}!");
}

TEST_F(GameEventUtilTest, WithoutLordOrPlayerTheOfficesAreEmpty) {
    // The offices normally fall back to the ruler's name. With no guardian and no lord there is
    // nobody to fall back to, so they become empty, while the player is still known.
    world.human(5)->setMasterID(0);
    world.human(5)->setGuardianID(0);
    EXPECT_EQ(convert("[${guardian}|${mil_minister}|${master}|${player}]"), "[|||Edo]");

    // No officer has this ID, so now even ${player} turns into empty text instead of staying as
    // written.
    world.attr->setSelfHumanID(999);
    EXPECT_EQ(convert("[${guardian}|${mil_minister}|${gov_minister}|${dip_minister}|${master}|${player}]"),
              "[|||||]");
    // Null world pointers are accepted: the year reads as 0 and the player's name as empty, which
    // leaves "0".
    EXPECT_EQ(GameEventUtil::convertStringWithParam(nullptr, nullptr, "${year}${player}", nullptr, {}), "0");
}

TEST_F(GameEventUtilTest, ParametersTakeFixedRecordsOrTheOptionsByPosition) {
    GameEvent event;
    // The second argument is the number in the placeholder, the third the record: ${nation1} shows
    // nation 2, Brevia.
    event.addParam(param(EventParamType::NATION, 1, 2));
    event.addParam(param(EventParamType::CASTLE, 3, 4));
    // Placeholder numbers count from 1 and the option lists from 0, so ${human1} takes
    // options.humans[0], Gal, and ${human2} takes the null entry and becomes empty.
    event.addParam(param(EventParamType::HUMAN, 1, -1));
    event.addParam(param(EventParamType::HUMAN, 2, -1));
    event.addParam(param(EventParamType::ITEM, 1, -1));
    // Number 0 has no position in a list that counts from 1, so ${castle0} gives empty text.
    event.addParam(param(EventParamType::CASTLE, 0, -1));
    // A parameter without a kind defines no placeholder, so ${nation4} stays as written.
    event.addParam(param(EventParamType::NONE, 4, 2));
    // The parameter is defined but its nation does not exist, so ${nation5} becomes empty, unlike
    // the undefined ${nation4}.
    event.addParam(param(EventParamType::NATION, 5, 77));

    EventOptionParams options;
    // Castle 3 stands at the position of ${castle3}, yet the parameter's fixed value 4 wins and
    // Dunmoor is shown.
    options.castles = {world.castle(1), world.castle(2), world.castle(3)};
    options.humans = {world.human(7), nullptr};
    options.items = {world.pipe->getItemDatabase()->getItemByID(2)};

    EXPECT_EQ(convert("${nation1} ${castle3} ${castle3} ${human1} [${human2}] ${item1} [${castle0}] "
                      "${nation4} [${nation5}]",
                      &event, options),
              "Brevia Dunmoor Dunmoor Gal [] Iron Spear [] ${nation4} []");
    // Empty option lists make every position run past the end, which again gives empty text.
    EXPECT_EQ(convert("[${human1}][${item1}]", &event, {}), "[][]");
}

EVENT_RESULT_ACTION line(EventEffectType effect, int value, const std::string& templ,
                         EventResultSelectType select = EventResultSelectType::NORMAL) {
    EVENT_RESULT_ACTION a;
    a.effectType = effect;
    a.value = value;
    a.resultTemplate = templ;
    a.selectType = select;
    return a;
}

std::vector<std::string> textsOf(const std::vector<EVENT_RESULT_LINE>& lines) {
    std::vector<std::string> texts;
    for (const EVENT_RESULT_LINE& l : lines) {
        texts.push_back(l.text);
    }
    return texts;
}

TEST_F(GameEventUtilTest, ResultLinesFillTheTemplatesOfTheSelection) {
    GameEvent event;
    event.addParam(param(EventParamType::CASTLE, 1, -1));
    EVENT_RESULT_ACTIONS group;
    // The template writes the sign and %d takes the amount without it: -120 becomes "Life -120",
    // not "Life --120".
    group.actions.push_back(line(EventEffectType::HP, -120, "Life -%d"));
    group.actions.back().color = EventColor{211, 88, 113};
    group.actions.push_back(line(EventEffectType::POWER, 2, "Power +%d"));
    group.actions.push_back(line(EventEffectType::GRANT_POST, 0, "Now %s of ${castle1}"));
    group.actions.back().valueText = "GUARDIAN";
    group.actions.push_back(line(EventEffectType::MONEY, 50, "Paid %d", EventResultSelectType::SELECT2));
    // An action without a template adds no line and takes no place among the lines shown.
    group.actions.push_back(line(EventEffectType::LUCK, 1, ""));
    group.actions.push_back(line(EventEffectType::MONEY, -30, "Lost %d gold, ${player}"));
    // At most four lines come back. Under SELECT1 the fourth is "Lost 30 gold, Edo", so this one
    // is dropped; under SELECT2 "Paid 50" already fills the fourth place and both later ones are
    // dropped.
    group.actions.push_back(line(EventEffectType::JOB_EXP, 5, "Merit +%d"));
    event.addResultAction(group);
    EventOptionParams options;
    options.castles = {world.castle(2)};

    const std::vector<EVENT_RESULT_LINE> lines = GameEventUtil::getResultLines(
        world.attr, world.pipe, &event, options, EventResultSelectType::SELECT1);
    EXPECT_EQ(textsOf(lines), (std::vector<std::string>{"Life -120", "Power +2",
                                                        "Now GUARDIAN of Brightwater", "Lost 30 gold, Edo"}));
    EXPECT_EQ(lines[0].color, (EventColor{211, 88, 113}));
    // The POWER action was given no colour, and its line comes out white.
    EXPECT_EQ(lines[1].color, (EventColor{255, 255, 255}));

    EXPECT_EQ(textsOf(GameEventUtil::getResultLines(world.attr, world.pipe, &event, options,
                                                    EventResultSelectType::SELECT2)),
              (std::vector<std::string>{"Life -120", "Power +2", "Now GUARDIAN of Brightwater", "Paid 50"}));

    // The player's skill that lessens life costs shows the loss it charges (5 % off, whatever the skill's
    // value of 30), a gain unchanged.
    world.human(5)->setSkill(3);
    GameEvent life;
    EVENT_RESULT_ACTIONS lifeGroup;
    // The loss of 120 becomes 120 * 95 / 100 = 114. A loss of 1 becomes 0.95, whose fraction is
    // cut to 0, and the template's own sign leaves "Life -0".
    lifeGroup.actions = {line(EventEffectType::HP, -120, "Life -%d"),
                         line(EventEffectType::HP, 50, "Life +%d"),
                         line(EventEffectType::HP, -1, "Life -%d")};
    life.addResultAction(lifeGroup);
    EXPECT_EQ(textsOf(GameEventUtil::getResultLines(world.attr, world.pipe, &life, {},
                                                    EventResultSelectType::NORMAL)),
              (std::vector<std::string>{"Life -114", "Life +50", "Life -0"}));

    GameEvent silent;
    EVENT_RESULT_ACTIONS quiet;
    quiet.actions = {line(EventEffectType::POWER, 3, "")};
    silent.addResultAction(quiet);
    EXPECT_TRUE(
        GameEventUtil::getResultLines(world.attr, world.pipe, &silent, {}, EventResultSelectType::NORMAL)
            .empty());
    // The event has a single group, so index 4 points past it; the expected answer is no lines.
    silent.setExecuteResultIndex(4);
    EXPECT_TRUE(
        GameEventUtil::getResultLines(world.attr, world.pipe, &silent, {}, EventResultSelectType::NORMAL)
            .empty());
}

TEST_F(GameEventUtilTest, ResultLineTemplatesWithoutTheirConversionStandAsWritten) {
    struct Case {
        const char* templ;
        int value;
        const char* valueText;
        const char* expected;
    };
    // Only the conversion that suits the value is replaced: %d for a number, %s for a text. The
    // rest is copied, so a lone percent sign survives, as in "Gold 40%" from "Gold %d%".
    const Case cases[] = {
        {"Trade up 10%.", 10, "", "Trade up 10%."}, {"Now %s", 3, "", "Now %s"},
        {"Gold -%d", -40, "", "Gold -40"},          {"Gold %d%", 40, "", "Gold 40%"},
        {"Post %d", 0, "GUARDIAN", "Post %d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        GameEvent event;
        EVENT_RESULT_ACTIONS group;
        group.actions = {line(EventEffectType::MONEY, c.value, c.templ)};
        group.actions[0].valueText = c.valueText;
        event.addResultAction(group);
        const std::vector<EVENT_RESULT_LINE> lines =
            GameEventUtil::getResultLines(world.attr, world.pipe, &event, {}, EventResultSelectType::NORMAL);
        // Stops the test here on a wrong count, since the next check reads lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, c.expected);
    }
}

} // namespace
} // namespace Holvaren::Qel::GameEvent
