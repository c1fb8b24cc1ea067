#include <gtest/gtest.h>

#include "model/PlayerAttribute.h"
#include "model/fixtures/FixtureWorld.h"
#include "model/fixtures/RunningMainScene.h"
#include "model/score/Score.h"

namespace Holvaren::Qel::Score {
namespace {

using Fixtures::FixtureWorld;
using Fixtures::RunningMainScene;

class ScoreTest : public ::testing::Test {
protected:
    int score() { return Score::getScore(attributes, world.pipe()); }

    FixtureWorld world;
    RunningMainScene running{world.pipe()};
    PlayerAttribute* attributes = running.attributes();
    Stream::SaveData* header = attributes->getSaveDataHeader();
};

TEST_F(ScoreTest, KnownLife) {
    attributes->setSelfHumanID(4); // the military commander of nation 1, born 172, dies 252
    header->setJoinBattleCount(2);
    header->setQuestClearCount(3);
    header->setQuestRoutCount(4);
    header->setRebellionCount(1);
    header->setTurnCount(120);
    Human::Human* dara = world.human(4);
    for (int item : {1, 1, 2, 99}) { // two of the rarest kind, one common, one unknown
        dara->addItem(item);
    }
    const int statusValues = 85 + 20 + 50 + 30 + 45;
    const int lifeSpan = 2 * (120 * 100 / ((252 - 172) * 4)); // 37 % of a life played
    EXPECT_EQ(score(), 2 + 50 + statusValues + 3 + 4 + 400 + 2 * 2 + 1 + 1 + 2 + lifeSpan);
    // Only the rarest kind counts: a rarity of 4 adds nothing.
    world.pipe()->getItemDatabase()->getItemByID(2)->setRareRate(4);
    EXPECT_EQ(score(), 2 + 50 + statusValues + 3 + 4 + 400 + 2 * 2 + 1 + 1 + 2 + lifeSpan);
}

TEST_F(ScoreTest, OfficerWithoutLordScoresNoPostAndNoCastles) {
    attributes->setSelfHumanID(16); // born 170, dies 250: one turn is not one percent of the life
    EXPECT_EQ(score(), 5 * 40 + 1600 + 1);
    world.human(16)->setPost(Human::NORMAL);
    EXPECT_EQ(score(), 5 * 40 + 1600 + 1);
}

TEST_F(ScoreTest, LifeSpanTermNeedsALifeSpan) {
    attributes->setSelfHumanID(16);
    header->setTurnCount(120);
    world.human(16)->setDeath(170);
    EXPECT_EQ(score(), 5 * 40 + 1600 + 1);
    world.human(16)->setDeath(150);
    EXPECT_EQ(score(), 5 * 40 + 1600 + 1);
    world.human(16)->setDeath(230); // 60 years: 12000 / 240 = 50 %
    EXPECT_EQ(score(), 5 * 40 + 1600 + 1 + 100);
}

TEST_F(ScoreTest, MissingOfficerOrRegistryCountsOnlyWhatIsThere) {
    header->setJoinBattleCount(5);
    header->setRebellionCount(2);
    attributes->setSelfHumanID(99);
    EXPECT_EQ(score(), 5 + 2 + 1); // the counters and the vassal in service
    EXPECT_EQ(Score::getScore(attributes, nullptr), 5 + 2);
    EXPECT_EQ(Score::getScore(nullptr, world.pipe()), 0);
}

} // namespace
} // namespace Holvaren::Qel::Score
