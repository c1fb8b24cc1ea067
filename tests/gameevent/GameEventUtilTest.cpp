#include <gtest/gtest.h>

#include <string>

#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventUtil.h"
#include "gameevent/fixtures/EventWorld.h"
#include "model/item/ItemDatabase.h"

namespace Holvaren::Qel::GameEvent {
namespace {

using Test::EventWorld;

PARAM param(EventParamType type, int id, int value) {
    PARAM p;
    p.type = type;
    p.id = id;
    p.value = value;
    return p;
}

class GameEventUtilTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(convert("${unknown} ${castle1}"), "${unknown} ${castle1}");
    // A replacement is not searched again.
    world.human(5)->setFirstName("${player}");
    EXPECT_EQ(convert("${player}!"), "${player}!");
}

TEST_F(GameEventUtilTest, WithoutLordOrPlayerTheOfficesAreEmpty) {
    world.human(5)->setMasterID(0);
    world.human(5)->setGuardianID(0);
    EXPECT_EQ(convert("[${guardian}|${mil_minister}|${master}|${player}]"), "[|||Edo]");

    world.attr->setSelfHumanID(999);
    EXPECT_EQ(convert("[${guardian}|${mil_minister}|${gov_minister}|${dip_minister}|${master}|${player}]"),
              "[|||||]");
    EXPECT_EQ(GameEventUtil::convertStringWithParam(nullptr, nullptr, "${year}${player}", nullptr, {}), "0");
}

TEST_F(GameEventUtilTest, ParametersTakeFixedRecordsOrTheOptionsByPosition) {
    GameEvent event;
    event.addParam(param(EventParamType::NATION, 1, 2));
    event.addParam(param(EventParamType::CASTLE, 3, 4));
    event.addParam(param(EventParamType::HUMAN, 1, -1));
    event.addParam(param(EventParamType::HUMAN, 2, -1));
    event.addParam(param(EventParamType::ITEM, 1, -1));
    event.addParam(param(EventParamType::CASTLE, 0, -1));
    event.addParam(param(EventParamType::NONE, 4, 2));
    event.addParam(param(EventParamType::NATION, 5, 77));

    EventOptionParams options;
    options.castles = {world.castle(1), world.castle(2), world.castle(3)};
    options.humans = {world.human(7), nullptr};
    options.items = {world.pipe->getItemDatabase()->getItemByID(2)};

    EXPECT_EQ(convert("${nation1} ${castle3} ${castle3} ${human1} [${human2}] ${item1} [${castle0}] "
                      "${nation4} [${nation5}]",
                      &event, options),
              "Brevia Dunmoor Dunmoor Gal [] Iron Spear [] ${nation4} []");
    EXPECT_EQ(convert("[${human1}][${item1}]", &event, {}), "[][]");
}

} // namespace
} // namespace Holvaren::Qel::GameEvent
