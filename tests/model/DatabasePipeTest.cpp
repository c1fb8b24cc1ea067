/*
 * Checks the life of the registry that owns the game's databases and the loaded scenario. A
 * registry comes either from create(), which leaves it in the release pool, or from new followed
 * by init(), which the test ends with release(). The tests then follow ownership through it:
 * databases exist and are empty after init(), records go with the registry, and a load replaces
 * the scenario only when it succeeds. The load test writes its own small scenario files into a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include "gameevent/GameEventDatabase.h"
#include "model/DatabasePipe.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/CountryDatabase.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/faction/FactionDatabase.h"
#include "model/fixtures/TempFolder.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "model/skill/SkillDatabase.h"
#include "model/war/WarDatabase.h"
#include "stage/scene/ReleasePool.h"
#include "stage/system/Files.h"
#include "util/BinaryWriter.h"

using Holvaren::Qel::DatabasePipe;
using Holvaren::Qel::Test::TempFolder;

namespace {

TEST(DatabasePipeTest, CreateNamesTheNodeAndHandsItToThePool) {
    DatabasePipe* pipe = DatabasePipe::create();
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->getName(), "DatabasePipe");
    EXPECT_TRUE(stage::ReleasePool::instance().holds(pipe));
    // The test takes its own reference before the drain gives up the pool's, so the 1 expected
    // below is that reference alone and release() ends it.
    pipe->retain();
    stage::ReleasePool::instance().drain();
    EXPECT_EQ(pipe->useCount(), 1);
    pipe->release();
}

TEST(DatabasePipeTest, NewRegistryHoldsEveryDatabaseEmptyAndNoScenario) {
    auto* pipe = new DatabasePipe();
    ASSERT_TRUE(pipe->init());
    EXPECT_EQ(pipe->getScenario(), nullptr);
    // Each pointer is asserted before its count is read, so a missing database stops the test
    // there instead of being dereferenced.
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
    // This officer is in no list when the registry goes, yet the database still has to free it;
    // the other one leaves the list and returns, and must not be counted as owned twice.
    pipe->getHumanDatabase()->remove(removed);
    pipe->getHumanDatabase()->remove(kept);
    pipe->getHumanDatabase()->add(kept);
    pipe->release();
}

// A scenario file holding only its header: every section after it reads as empty.
std::string writeScenarioHeader(const TempFolder& folder, const std::string& name, int32_t beginYear) {
    Holvaren::Util::BinaryWriter writer;
    const std::string path = folder.file(name);
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(writer.open(path));
    for (int i = 0; i < 3; ++i) {
        writer.writeByte(0);
    }
    // The order of these writes is the layout that load() reads: the title, the begin year and the
    // 2 come back below as getTitle(), getBeginYear() and getBeginMonth().
    writer.writeInt(1);
    writer.writeString("Title");
    writer.writeInt(beginYear);
    writer.writeByte(2);
    writer.writeInt(beginYear + 50);
    writer.writeByte(4);
    writer.writeString("Description");
    // Closed before the path is handed out, so that load() finds the whole file.
    writer.close();
    return path;
}

TEST(DatabasePipeTest, LoadKeepsTheScenarioOfTheLastSuccessfulLoad) {
    TempFolder folder;
    struct DataRoot {
        explicit DataRoot(const std::string& path) { stage::Files::instance().setDataRoot(path); }
        // The destructor undoes the global data root even when an ASSERT leaves the test early.
        // Being declared after the folder, it runs before the folder's own destructor.
        ~DataRoot() { stage::Files::instance().reset(); }
    } dataRoot(folder.path());
    auto* pipe = new DatabasePipe();
    ASSERT_TRUE(pipe->init());

    EXPECT_FALSE(pipe->load(folder.file("absent.qel")));
    EXPECT_EQ(pipe->getScenario(), nullptr);

    ASSERT_TRUE(pipe->load(writeScenarioHeader(folder, "first.qel", 1560)));
    // Kept to compare after the failed load; it is not used after the second successful load,
    // which puts another scenario in its place.
    Holvaren::Qel::Scenario::Scenario* first = pipe->getScenario();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getBeginYear(), 1560);
    EXPECT_EQ(first->getBeginMonth(), 2);
    EXPECT_EQ(first->getTitle(), "Title");
    EXPECT_EQ(first->getCondition(), 0);
    EXPECT_EQ(first->getConditionValue(), "");

    EXPECT_FALSE(pipe->load(folder.file("absent.qel")));
    EXPECT_EQ(pipe->getScenario(), first) << "a failed load keeps the previous scenario";

    ASSERT_TRUE(pipe->load(writeScenarioHeader(folder, "second.qel", 1570)));
    ASSERT_NE(pipe->getScenario(), nullptr);
    // The year tells the two scenarios apart; an address could not, since a new object may take
    // the storage of a freed one.
    EXPECT_EQ(pipe->getScenario()->getBeginYear(), 1570);

    pipe->release();
    // Empties the pool of whatever the loads left there, so nothing is carried into the next test.
    stage::ReleasePool::instance().drain();
}

} // namespace
