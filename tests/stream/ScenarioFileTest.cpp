/*
 * Checks the writing and loading of scenario files by building records in one registry, writing
 * them out and loading the result into another. The helpers fill `source`, writeSource turns it
 * into a file with the shared header in `scenario`, and DatabasePipe::load reads that file into
 * `pipe`, where the assertions look. Records have to be added before writeSource runs, since later
 * additions do not reach the file. The tests cover the byte layout, the corrections made after
 * loading, the generated vassal candidates, and files that are missing, empty, cut short or read
 * for their header alone.
 */
#include "stream/ScenarioLoader.h"
#include "stream/ScenarioWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fixtures/ByteImage.h"
#include "fixtures/SampleRecords.h"
#include "fixtures/StreamData.h"
#include "gameevent/GameEventDatabase.h"
#include "model/fixtures/TempFolder.h"
#include "model/human/HumanUtil.h"
#include "model/skill/SkillDatabase.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Stream {
namespace {

using Fixtures::ByteImage;
using Fixtures::DataRoot;
using Fixtures::Held;
using Fixtures::SampleRecords;

constexpr int kYear = SampleRecords::kBeginYear;

class ScenarioFileTest : public ::testing::Test {
protected:
    // The two registries are kept apart so that a value found in pipe after a load must come from
    // the file or the loader, not from the helpers.
    ScenarioFileTest() : source(DatabasePipe::create()), pipe(DatabasePipe::create()) {
        SampleRecords::fillScenario(scenario);
    }

    // Writes the source registry as a scenario file and returns its path.
    std::string writeSource(const std::string& name = "world.qel") {
        const std::string path = folder.file(name);
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function returning a string.
        EXPECT_TRUE(ScenarioWriter::write(path, scenario, *source.get()));
        return path;
    }

    // The default death year of 9000 lies far past kYear, so an officer starts alive unless a test
    // passes an earlier one. The returned pointer lets a caller change the record before the file
    // is written, as officer 33 does to set its state.
    Human::Human* addOfficer(int id, int nation, int castle, Human::HumanPost post, int born,
                             int death = 9000) {
        auto* human = new Human::Human();
        human->setHumanID(id);
        human->setMasterID(nation);
        human->setCastleID(castle);
        human->setPost(post);
        human->setBorn(static_cast<int16_t>(born));
        human->setDeath(static_cast<int16_t>(death));
        human->setState(Human::STATE_HEALTHY);
        source->getHumanDatabase()->add(human);
        return human;
    }
    void addNation(int id, int head) {
        auto* nation = new Nation::Nation();
        nation->setNationID(id);
        nation->setHeadID(head);
        source->getNationDatabase()->add(nation);
    }
    void addCastle(int id, int nation, int master) {
        auto* castle = new Castle::Castle();
        castle->setCastleID(id);
        castle->setNationID(nation);
        castle->setCastleMasterID(master);
        source->getCastleDatabase()->add(castle);
    }

    // Keeps the container's order instead of sorting, because the caller checks that the file's
    // officers come first, in file order, and the candidates after them.
    std::vector<int> officerIDs() const {
        std::vector<int> ids;
        for (const Human::Human* human : *pipe->getHumanDatabase()->getContainer()) {
            ids.push_back(human->getHumanID());
        }
        return ids;
    }

    // Nothing passes this object to a load; its existence decides which data folder the loader
    // reads names, events and skills from. As the first member it is constructed before the
    // registries and destroyed after them.
    DataRoot data{DataRoot::world()};
    Qel::Test::TempFolder folder;
    Scenario::Scenario scenario;
    Held<DatabasePipe> source;
    Held<DatabasePipe> pipe;
};

// The file is first compared with an image assembled by the fixtures, because a round trip alone
// would also succeed if writer and reader made the same mistake in the order or width of a field.
TEST_F(ScenarioFileTest, EveryFieldOfTheLayoutIsWrittenInOrderAndReadBack) {
    SampleRecords::add(source.get());
    const std::string path = writeSource();

    ByteImage expected;
    SampleRecords::scenarioHeaderImage(expected);
    SampleRecords::image(expected, false);
    const auto written = folder.read("world.qel");
    EXPECT_EQ(Fixtures::firstDifference(written, expected.bytes()), -1)
        << "sizes " << written.size() << " and " << expected.size();

    ASSERT_TRUE(pipe->load(path));
    const Scenario::Scenario* loaded = pipe->getScenario();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getScenarioID(), 2);
    EXPECT_EQ(loaded->getTitle(), "Long Winter");
    EXPECT_EQ(loaded->getBeginYear(), kYear);
    EXPECT_EQ(loaded->getBeginMonth(), 3);
    EXPECT_EQ(loaded->getEndYear(), 1400);
    EXPECT_EQ(loaded->getEndMonth(), 4);
    EXPECT_EQ(loaded->getDescription(), "Snow on every pass");
    EXPECT_EQ(loaded->getCondition(), 0);
    EXPECT_EQ(loaded->getConditionValue(), "");
    EXPECT_EQ(loaded->getConditionYear(), 0);
    EXPECT_EQ(loaded->getConditionMonth(), 0);
    SampleRecords::expectScenarioFields(*pipe.get());

    // What only a save holds starts at the records' defaults in a new game.
    const Human::Human* human = pipe->getHumanDatabase()->getHumanByID(SampleRecords::kHuman);
    EXPECT_EQ(human->getNowYear(), kYear);
    EXPECT_EQ(human->getGuardianID(), 0);
    EXPECT_EQ(human->getEquipmentExp(), 0);
    EXPECT_EQ(human->getJob(), Human::JOB_NONE);
    EXPECT_FALSE(human->isVassal());
    // The bitwise OR is 0 only when both ids are 0; with 5 and 0 it would give 5 and fail.
    EXPECT_EQ(human->getFirstVassal() | human->getSecondVassal(), 0);
    EXPECT_TRUE(human->getRelation().empty());
    EXPECT_TRUE(human->getTrust().empty());
    EXPECT_FALSE(human->getWork());
    EXPECT_EQ(human->getToCastleID(), 0);
    const Nation::Nation* nation = pipe->getNationDatabase()->getNationByID(SampleRecords::kNation);
    EXPECT_EQ(nation->getTradeCastleID(), 0);
    EXPECT_TRUE(nation->getTargetContainer()->empty());
    const Castle::Castle* castle = pipe->getCastleDatabase()->getCastleByID(SampleRecords::kCastle);
    EXPECT_EQ(castle->getTradeRate(), 1);
    EXPECT_EQ(castle->getCommand1(), Castle::GOVERNMENT_POLICY3);
    EXPECT_EQ(pipe->getDiplomacyDatabase()->getContainer()->front()->getLimit(), 0);
    EXPECT_EQ(pipe->getItemDatabase()->getItemByID(SampleRecords::kItem)->getBaseItemID(), 0);
    EXPECT_EQ(pipe->getWarDatabase()->getCount(), 0);

    // The event and skill files of the data folder come with the world.
    EXPECT_EQ(pipe->getGameEventDatabase()->getCount(), 3);
    EXPECT_EQ(pipe->getSkillDatabase()->getCount(), 2);
}

TEST_F(ScenarioFileTest, AScenarioAllianceStartsWithAFullLimit) {
    // The file holds no limit; without one the alliance would read "-1 months left" from its second month.
    SampleRecords::add(source.get());
    auto* alliance = new Diplomacy::Diplomacy();
    alliance->setDiplomacyID(90);
    alliance->setNationID(3);
    alliance->setNationID2(4);
    alliance->setDiplomacyState(Diplomacy::DIPLOMACY_STATE_ALIANCE);
    source->getDiplomacyDatabase()->add(alliance);
    ASSERT_TRUE(pipe->load(writeSource()));
    const Diplomacy::DiplomacyDatabase* relations = pipe->getDiplomacyDatabase();
    EXPECT_EQ(relations->getAlianceByID(90)->getLimit(), Diplomacy::DiplomacyDatabase::ALIANCE_LIMIT);
    EXPECT_EQ(relations->getContainer()->front()->getLimit(), 0); // no relation: no limit
}

TEST_F(ScenarioFileTest, AgesDeathsPostsAndGuardiansAreSettledAfterLoading) {
    using namespace Human;
    // Three rulers for three rules: officer 1 is master of no castle, officer 2 is also master of
    // castle 2, and officer 20 is 15 years old in the first year.
    addNation(1, 1);
    addNation(2, 2);
    addNation(3, 20);
    addCastle(1, 1, 3);
    addCastle(2, 2, 2);
    addCastle(3, 1, 4);
    addCastle(4, 1, 0);
    addOfficer(1, 1, 1, GOV_COMMANDER, 1310);
    addOfficer(2, 2, 2, GOV_MINISTER, 1310);
    addOfficer(3, 1, 1, NONE, 1320);
    addOfficer(4, 1, 3, NORMAL, 1320);
    // NORMAL is 1, so the loop gives officers 5 to 11 the posts 1 to 7. Castle 4 has no master, so
    // nothing but the stored post decides their merit.
    for (int post = NORMAL; post <= DIPLO_MINISTER; ++post) {
        addOfficer(4 + post, 1, 4, static_cast<HumanPost>(post), 1320);
    }
    // Age is kYear minus the year of birth, and 16 is the limit: officer 21, at 15, loses master
    // and post, officer 22, at 16, keeps both, and officer 20, also 15, is spared as a ruler.
    addOfficer(20, 3, 4, MASTER, kYear - 15);
    addOfficer(21, 1, 4, GOV_MINISTER, kYear - 15);
    addOfficer(22, 1, 4, NORMAL, kYear - 16);
    addOfficer(23, 1, 4, NORMAL, 1320, kYear);
    addOfficer(24, 1, 4, NORMAL, 1320, kYear + 1);
    // Officer 30 meets the conditions for a guardian and gets 3, the master of castle 1. The next
    // three miss one condition each: the post, a castle with a master, and being in play. Officer
    // 34 is 15, so its post is cleared; had guardians been given out first, it would end with
    // guardian 3 like officer 30.
    addOfficer(30, 0, 1, NORMAL, 1320);
    addOfficer(31, 0, 1, NONE, 1320);
    addOfficer(32, 0, 4, NORMAL, 1320);
    addOfficer(33, 0, 1, NORMAL, 1320)->setState(STATE_NOT_IN_PLAY);
    addOfficer(34, 0, 1, NORMAL, kYear - 15);
    ASSERT_TRUE(pipe->load(writeSource()));

    struct Expected {
        int id;
        int master;
        HumanPost post;
        int jobExp;
        HumanStatus state;
        int guardian;
        const char* what;
    };
    // The merit in the fourth column shows the order of the steps. Officer 2 is stored as
    // GOV_MINISTER, yet ends with 0 and not 4500, so a ruler becomes MASTER before merit is set.
    // Officers 3 and 4 end as GUARDIAN with 0 and not 300, so a castle master gets that post after
    // merit is set.
    const Expected cases[] = {
        {1, 1, MASTER, 0, STATE_HEALTHY, 0, "a ruler becomes MASTER whatever the file says"},
        {2, 2, GUARDIAN, 0, STATE_HEALTHY, 0, "a ruler who masters a castle ends GUARDIAN"},
        {3, 1, GUARDIAN, 0, STATE_HEALTHY, 0, "castle master stored with post 0: merit from post 0"},
        {4, 1, GUARDIAN, 0, STATE_HEALTHY, 0, "castle master stored with post 1: merit from post 1"},
        {5, 1, NORMAL, 0, STATE_HEALTHY, 0, "merit of NORMAL"},
        {6, 1, GUARDIAN, 300, STATE_HEALTHY, 0, "merit of GUARDIAN"},
        {7, 1, GOV_COMMANDER, 1500, STATE_HEALTHY, 0, "merit of GOV_COMMANDER"},
        {8, 1, MIL_COMMANDER, 1500, STATE_HEALTHY, 0, "merit of MIL_COMMANDER"},
        {9, 1, GOV_MINISTER, 4500, STATE_HEALTHY, 0, "merit of GOV_MINISTER"},
        {10, 1, MIL_MINISTER, 4500, STATE_HEALTHY, 0, "merit of MIL_MINISTER"},
        {11, 1, DIPLO_MINISTER, 4500, STATE_HEALTHY, 0, "merit of DIPLO_MINISTER"},
        {20, 3, MASTER, 0, STATE_HEALTHY, 0, "a ruler aged 15 keeps master and post"},
        {21, 0, NONE, 0, STATE_HEALTHY, 0, "an officer aged 15 becomes masterless"},
        {22, 1, NORMAL, 0, STATE_HEALTHY, 0, "an officer aged 16 keeps the master"},
        {23, 1, NORMAL, 0, STATE_DEAD, 0, "death in the first year: dead from the start"},
        {24, 1, NORMAL, 0, STATE_HEALTHY, 0, "death the year after: alive"},
        {30, 0, NORMAL, 0, STATE_HEALTHY, 3, "masterless NORMAL at a mastered castle gets its master"},
        {31, 0, NONE, 0, STATE_HEALTHY, 0, "masterless of post 0: no guardian"},
        {32, 0, NORMAL, 0, STATE_HEALTHY, 0, "castle without a master: no guardian"},
        {33, 0, NORMAL, 0, STATE_NOT_IN_PLAY, 0, "not in play: no guardian"},
        {34, 0, NONE, 0, STATE_HEALTHY, 0, "masterless aged 15: post 0 and no guardian"},
    };
    for (const Expected& c : cases) {
        // With the using directive above, plain Human could mean the namespace or the class inside
        // it, so the type is spelled from Qel.
        const Qel::Human::Human* human = pipe->getHumanDatabase()->getHumanByID(c.id);
        ASSERT_NE(human, nullptr) << c.what;
        EXPECT_EQ(human->getMasterID(), c.master) << c.what;
        EXPECT_EQ(human->getPost(), c.post) << c.what;
        EXPECT_EQ(human->getJobExp(), c.jobExp) << c.what;
        EXPECT_EQ(human->getState(), c.state) << c.what;
        EXPECT_EQ(human->getGuardianID(), c.guardian) << c.what;
    }
}

TEST_F(ScenarioFileTest, TwentyVassalCandidatesFollowTheFileOfficers) {
    // Ids 7 and 3 are added in falling order, so a loader that sorted by id would fail the
    // comparison below.
    addOfficer(7, 0, 1, Human::NORMAL, 1320);
    addOfficer(3, 0, 1, Human::NORMAL, 1320);
    ::srand48(11);
    ASSERT_TRUE(pipe->load(writeSource()));

    std::vector<int> expectedIDs = {7, 3};
    for (int id = 10000; id < 10020; ++id) {
        expectedIDs.push_back(id);
    }
    EXPECT_EQ(officerIDs(), expectedIDs);

    const std::set<std::string> male = {"Aric", "Bram", "Cole"};
    const std::set<std::string> female = {"Dena", "Elin"};
    std::set<int> sexes;
    for (int id = 10000; id < 10020; ++id) {
        const Human::Human* candidate = pipe->getHumanDatabase()->getHumanByID(id);
        EXPECT_EQ(candidate->getState(), Human::STATE_NOT_IN_PLAY) << id;
        EXPECT_TRUE(candidate->isVassal()) << id;
        EXPECT_GE(candidate->getBorn(), kYear - 20) << id;
        EXPECT_LE(candidate->getBorn(), kYear - 16) << id;
        EXPECT_EQ(candidate->getDeath(), 9999) << id;
        EXPECT_EQ(candidate->getMasterID(), 0) << id;
        EXPECT_EQ(candidate->getFamilyName(), "") << id;
        EXPECT_EQ(candidate->getNowYear(), 0) << id;
        const auto& names = candidate->getSex() != 0 ? female : male;
        EXPECT_EQ(names.count(candidate->getFirstName()), 1u) << id << " " << candidate->getFirstName();
        sexes.insert(candidate->getSex());
    }
    EXPECT_EQ(sexes.size(), 2u) << "the draw should give candidates of both sexes";
}

// Each candidate draws its values, then its year of birth, then its name; a change of that order would
// give another world from the same seed.
TEST_F(ScenarioFileTest, CandidatesDrawValuesThenBirthThenName) {
    // The file is written before seeding, so that the load starts from the first number after the
    // seed, whatever the writer does.
    const std::string path = writeSource();
    ::srand48(23);
    ASSERT_TRUE(pipe->load(path));

    const std::vector<std::string> male = {"Aric", "Bram", "Cole"};
    const std::vector<std::string> female = {"Dena", "Elin"};
    ::srand48(23);
    for (int id = 10000; id < 10020; ++id) {
        // Replays the loader's draws from the same seed. The twenty candidates share one sequence,
        // so one draw more or fewer for the first would shift the values of those after it. The
        // ids must be walked upwards for the same reason.
        Human::Human expected;
        Human::HumanUtil::createRandomValueHuman(&expected);
        // The draw gives 0 to 4, so the candidates are 16 to 20 years old in the first year; a
        // draw of 3 gives kYear - 19.
        const int born = kYear - Util::Utility::random(5) - 16;
        const auto& names = expected.getSex() != 0 ? female : male;
        // The name is drawn by index, so the lists above must have the order of the data folder's
        // lists, and the range depends on the sex drawn in the first step.
        const std::string name =
            names[static_cast<size_t>(Util::Utility::random(static_cast<int>(names.size())))];

        const Human::Human* candidate = pipe->getHumanDatabase()->getHumanByID(id);
        ASSERT_NE(candidate, nullptr) << id;
        EXPECT_EQ(candidate->getPower(), expected.getPower()) << id;
        EXPECT_EQ(candidate->getFace(), expected.getFace()) << id;
        EXPECT_EQ(candidate->getBorn(), born) << id;
        EXPECT_EQ(candidate->getFirstName(), name) << id;
    }
}

TEST_F(ScenarioFileTest, CandidatesHaveNoFirstNameWithoutTheNameLists) {
    // The source has no officers, so the loaded officers are the candidates alone and their count
    // can be compared exactly.
    const std::string path = writeSource();
    struct Case {
        const char* what;
        const char* sheet; // nullptr: no value sheet at all
    };
    const Case cases[] = {
        {"no value sheet", nullptr},
        {"empty lists",
         R"({"layout": 1, "root": {"kind": "node", "name": "Values", "children": [
              {"kind": "node", "name": "VassalMaleName", "userData": ""},
              {"kind": "node", "name": "VassalFeMaleName", "userData": ""}]}})"},
        {"lists missing", R"({"layout": 1, "root": {"kind": "node", "name": "Values", "children": []}})"},
    };
    for (const Case& c : cases) {
        Qel::Test::TempFolder root;
        std::filesystem::create_directories(root.file("res/Objects"));
        if (c.sheet != nullptr) {
            root.write("res/Objects/Values.layout.json", std::string(c.sheet));
        }
        // Takes over from the fixture's data folder for this pass; it must exist before the load
        // below, which looks for the names there.
        DataRoot other(root.path());
        Held<DatabasePipe> fresh(DatabasePipe::create());
        ASSERT_TRUE(fresh->load(path)) << c.what;
        ASSERT_EQ(fresh->getHumanDatabase()->getCount(), ScenarioLoader::VASSAL_CANDIDATE_COUNT) << c.what;
        for (const Human::Human* candidate : *fresh->getHumanDatabase()->getContainer()) {
            EXPECT_EQ(candidate->getFirstName(), "") << c.what;
        }
    }
}

TEST_F(ScenarioFileTest, AnUnreadableFileChangesNothing) {
    addNation(5, 0);
    const std::string good = writeSource();
    folder.write("empty.qel", std::string());
    // Puts one marker nation into pipe, tries to load path and checks that the failed load touched
    // nothing. The marker is compared by address, so a registry cleared and refilled with an equal
    // record would fail too. Clearing first drops an earlier marker, or the nations of a good
    // load, and makes the count of 1 exact.
    const auto keepsEverything = [&](const std::string& path, const char* what) {
        auto* kept = new Nation::Nation();
        kept->setNationID(77);
        pipe->getNationDatabase()->clear();
        pipe->getNationDatabase()->add(kept);
        const int officers = pipe->getHumanDatabase()->getCount();
        EXPECT_FALSE(pipe->load(path)) << what;
        // ASSERT leaves the lambda, not the test: it keeps front() from being called on an empty
        // container, and the later calls still run.
        ASSERT_EQ(pipe->getNationDatabase()->getCount(), 1) << what;
        EXPECT_EQ(pipe->getNationDatabase()->getContainer()->front(), kept) << what;
        EXPECT_EQ(pipe->getHumanDatabase()->getCount(), officers) << what;
    };

    keepsEverything(folder.file("missing.qel"), "missing file on a fresh registry");
    EXPECT_EQ(pipe->getScenario(), nullptr);
    keepsEverything(folder.file("empty.qel"), "empty file on a fresh registry");
    EXPECT_EQ(pipe->getScenario(), nullptr);

    ASSERT_TRUE(pipe->load(good));
    const Scenario::Scenario* first = pipe->getScenario();
    keepsEverything(folder.file("missing.qel"), "missing file after a load");
    EXPECT_EQ(pipe->getScenario(), first);
    EXPECT_EQ(pipe->getScenario()->getBeginYear(), kYear);
}

TEST_F(ScenarioFileTest, AHugeSectionCountEndsWithTheFile) {
    addOfficer(41, 0, 1, Human::NORMAL, 1320);
    writeSource();
    // Header, no nations, one officer, then six empty sections.
    const std::vector<uint8_t> whole = folder.read("world.qel");
    ByteImage header;
    SampleRecords::scenarioHeaderImage(header);
    // The four bytes are the count of nations, which is 0, so the officer count follows directly
    // after it.
    const size_t officerCount = header.size() + 4;
    // Cuts the counts of the six empty sections, 6 * 4 = 24 bytes, so the data ends exactly behind
    // officer 41's record.
    const std::vector<uint8_t> withOfficer(whole.begin(), whole.end() - 6 * 4);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t countAt;
        int32_t count;
        std::vector<int> fileOfficers;
    };
    const std::vector<Case> cases = {
        {"nations counted INT32_MAX, nothing after",
         {whole.begin(), whole.begin() + header.size() + 4},
         header.size(),
         INT32_MAX,
         {}},
        {"nations counted -5, nothing after",
         {whole.begin(), whole.begin() + header.size() + 4},
         header.size(),
         -5,
         {}},
        {"officers counted INT32_MAX, one whole record", withOfficer, officerCount, INT32_MAX, {41}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        for (int i = 0; i < 4; ++i) {
            // Stores the count in little-endian order: INT32_MAX, 0x7FFFFFFF, becomes FF FF FF 7F,
            // and -5 becomes FB FF FF FF. The cast to unsigned makes the shift work on the plain
            // bit pattern.
            bytes[c.countAt + static_cast<size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(c.count) >> (8 * i));
        }
        const std::string path = folder.write("damaged.qel", bytes);
        Held<DatabasePipe> fresh(DatabasePipe::create());

        const auto start = std::chrono::steady_clock::now();
        // Running out of data after a readable header still counts as a successful load, unlike a
        // missing or empty file.
        EXPECT_TRUE(fresh->load(path)) << c.what;
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // A loop that went on through two billion counted records after the end of the file would
        // go past this limit.
        EXPECT_LT(elapsed, std::chrono::seconds(1)) << c.what;

        EXPECT_EQ(fresh->getScenario()->getBeginYear(), kYear) << c.what;
        EXPECT_EQ(fresh->getNationDatabase()->getCount(), 0) << c.what;
        EXPECT_EQ(fresh->getCastleDatabase()->getCount(), 0) << c.what;
        EXPECT_EQ(fresh->getItemDatabase()->getCount(), 0) << c.what;
        std::vector<int> fileOfficers;
        for (const Human::Human* human : *fresh->getHumanDatabase()->getContainer()) {
            // Leaves out the generated candidates, so that the comparison sees what came from the
            // file. In the third case no half-filled second officer may follow 41.
            if (human->getHumanID() < ScenarioLoader::VASSAL_CANDIDATE_FIRST_ID) {
                fileOfficers.push_back(human->getHumanID());
            }
        }
        EXPECT_EQ(fileOfficers, c.fileOfficers) << c.what;
    }
}

TEST_F(ScenarioFileTest, HeaderOnlyModeReadsTheHeaderAlone) {
    SampleRecords::add(source.get());
    const std::string path = writeSource();
    auto* kept = new Nation::Nation();
    kept->setNationID(77);
    pipe->getNationDatabase()->add(kept);

    ScenarioLoader loader;
    Scenario::Scenario header;
    // The last argument selects header-only mode. The header lands in the caller's object, while
    // the registry passed beside it keeps its marker nation and gets no scenario.
    ASSERT_TRUE(loader.load(path, &header, pipe.get(), true));
    EXPECT_EQ(header.getScenarioID(), 2);
    EXPECT_EQ(header.getTitle(), "Long Winter");
    EXPECT_EQ(header.getBeginYear(), kYear);
    EXPECT_EQ(header.getBeginMonth(), 3);
    EXPECT_EQ(header.getEndYear(), 1400);
    EXPECT_EQ(header.getEndMonth(), 4);
    EXPECT_EQ(header.getDescription(), "Snow on every pass");

    ASSERT_EQ(pipe->getNationDatabase()->getCount(), 1);
    EXPECT_EQ(pipe->getNationDatabase()->getContainer()->front(), kept);
    EXPECT_EQ(pipe->getHumanDatabase()->getCount(), 0);
    EXPECT_EQ(pipe->getCastleDatabase()->getCount(), 0);
    EXPECT_EQ(pipe->getGameEventDatabase()->getCount(), 0);
    EXPECT_EQ(pipe->getSkillDatabase()->getCount(), 0);
    EXPECT_EQ(pipe->getScenario(), nullptr);
}

} // namespace
} // namespace Holvaren::Qel::Stream
