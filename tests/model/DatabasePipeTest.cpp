#include <gtest/gtest.h>

#include "gameevent/GameEventDatabase.h"
#include "model/DatabasePipe.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/CountryDatabase.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/faction/FactionDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/NationDatabase.h"
#include "model/skill/SkillDatabase.h"
#include "model/war/WarDatabase.h"
#include "stage/ReleasePool.h"

using Holvaren::Qel::DatabasePipe;

namespace {

TEST(DatabasePipeTest, CreateNamesTheNodeAndHandsItToThePool) {
    DatabasePipe* pipe = DatabasePipe::create();
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->getName(), "DatabasePipe");
    EXPECT_TRUE(stage::ReleasePool::instance().holds(pipe));
    pipe->retain();
    stage::ReleasePool::instance().drain();
    EXPECT_EQ(pipe->useCount(), 1);
    pipe->release();
}

TEST(DatabasePipeTest, NewRegistryHoldsEveryDatabaseEmptyAndNoScenario) {
    auto* pipe = new DatabasePipe();
    ASSERT_TRUE(pipe->init());
    EXPECT_EQ(pipe->getScenario(), nullptr);
    ASSERT_NE(pipe->getCastleDatabase(), nullptr);
    EXPECT_EQ(pipe->getCastleDatabase()->getCount(), 0);
    ASSERT_NE(pipe->getCastlePathwayDatabase(), nullptr);
    EXPECT_EQ(pipe->getCastlePathwayDatabase()->getCount(), 0);
    ASSERT_NE(pipe->getCountryDatabase(), nullptr);
    EXPECT_EQ(pipe->getCountryDatabase()->getCount(), 0);
    ASSERT_NE(pipe->getDiplomacyDatabase(), nullptr);
    EXPECT_EQ(pipe->getDiplomacyDatabase()->getCount(), 0);
    ASSERT_NE(pipe->getFactionDatabase(), nullptr);
    EXPECT_EQ(pipe->getFactionDatabase()->getCount(), 0);
    ASSERT_NE(pipe->getHumanDatabase(), nullptr);
    EXPECT_EQ(pipe->getHumanDatabase()->getCount(), 0);
    ASSERT_NE(pipe->getNationDatabase(), nullptr);
    EXPECT_EQ(pipe->getNationDatabase()->getCount(), 0);
    ASSERT_NE(pipe->getWarDatabase(), nullptr);
    EXPECT_EQ(pipe->getWarDatabase()->getCount(), 0);
    ASSERT_NE(pipe->getItemDatabase(), nullptr);
    EXPECT_EQ(pipe->getItemDatabase()->getCount(), 0);
    ASSERT_NE(pipe->getGameEventDatabase(), nullptr);
    EXPECT_EQ(pipe->getGameEventDatabase()->getCount(), 0);
    ASSERT_NE(pipe->getSkillDatabase(), nullptr);
    EXPECT_EQ(pipe->getSkillDatabase()->getCount(), 0);
    pipe->release();
}

TEST(DatabasePipeTest, ReleasingTheRegistryFreesEveryRecordOnce) {
    // Records added, removed and re-added are owned once; the sanitizer build checks that none leaks or is
    // freed twice.
    auto* pipe = new DatabasePipe();
    ASSERT_TRUE(pipe->init());
    auto* kept = new Holvaren::Qel::Human::Human();
    auto* removed = new Holvaren::Qel::Human::Human();
    pipe->getHumanDatabase()->add(kept);
    pipe->getHumanDatabase()->add(removed);
    pipe->getHumanDatabase()->remove(removed);
    pipe->getHumanDatabase()->remove(kept);
    pipe->getHumanDatabase()->add(kept);
    pipe->release();
}

} // namespace
