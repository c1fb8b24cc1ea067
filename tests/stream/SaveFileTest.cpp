/*
 * Saves games to files and to memory, loads them again and checks the bytes and the loaded values.
 * Game joins a registry of records with the player's attributes, and both the writer and the
 * loader work on that pair. Expected files are built by hand with ByteImage in the order of the
 * layout: header, eight record sections, event flags, wars, history. Other tests cut, splice or
 * overwrite a good save and check what is refused and what is kept. The event flags live in one
 * static map shared by all games, so a load changes it for the whole process.
 */
#include "stream/SaveDataLoader.h"
#include "stream/SaveDataWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fixtures/ByteImage.h"
#include "fixtures/SampleRecords.h"
#include "fixtures/StreamData.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "history/HistoryEvent.h"
#include "model/PlayerAttribute.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/CountryDatabase.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/faction/Faction.h"
#include "model/faction/FactionDatabase.h"
#include "model/fixtures/FileSizeLimit.h"
#include "model/fixtures/FixtureWorld.h"
#include "model/fixtures/TempFolder.h"
#include "model/fixtures/TestHome.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/NationDatabase.h"
#include "model/skill/SkillDatabase.h"
#include "model/war/WarDatabase.h"
#include "stream/RecordWriter.h"
#include "stream/SaveData.h"
#include "util/BinaryReader.h"
#include "util/BinaryWriter.h"

namespace Holvaren::Qel::Stream {
namespace {

using Fixtures::ByteImage;
using Fixtures::DataRoot;
using Fixtures::Held;
using Fixtures::SampleRecords;

// A registry with the player's attributes, as the main screen and the continue action hold them.
struct Game {
    // The attributes are made from the registry, so pipe has to stay declared before attribute:
    // members are built in the order of declaration.
    Game() : pipe(DatabasePipe::create()), attribute(PlayerAttribute::create(pipe.get())) {}
    // Works on a registry that a test has filled, instead of starting with an empty one.
    explicit Game(DatabasePipe* world) : pipe(world), attribute(PlayerAttribute::create(world)) {}

    SaveData* header() const { return attribute->getSaveDataHeader(); }
    bool write(const std::string& path) const {
        return SaveDataWriter().write(path, attribute.get(), pipe.get());
    }
    bool load(const std::string& path) const {
        return SaveDataLoader().load(path, attribute.get(), pipe.get());
    }

    Held<DatabasePipe> pipe;
    Held<PlayerAttribute> attribute;
};

class SaveFileTest : public ::testing::Test {
protected:
    std::vector<uint8_t> read(const std::string& path) const {
        // A file that cannot be opened gives an empty vector, so a missing save shows up as a
        // difference and not as an error.
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        return folder.write(name, bytes);
    }

    // GoogleTest builds a new fixture object for every test, so these three are set up afresh each
    // time.
    DataRoot data{DataRoot::world()};
    Fixtures::TestHome home;
    Qel::Test::TempFolder folder;
};

// Every header field a distinct value; the file order differs from the record's.
void fillHeader(SaveData& header) {
    header.setDataVersion(101);
    header.setScenarioID(103);
    header.setScenarioName("Long Winter");
    header.setSelectHuman(102);
    header.setNowYear(1355);
    header.setNowMonth(2);
    header.setTurnIndex(104);
    header.setCacheNationHeadName("Norvale");
    header.setCacheCastleCount(105);
    header.setCacheMoney(106);
    header.setCacheFame(107);
    header.setJoinBattleCount(108);
    header.setTurnCount(109);
    header.setQuestRoutCount(110);
    // The values rise in the order of the file, not of these calls: quest clears (111) are stored
    // before battle wins (112). Two fields swapped by the writer or the loader would show at once.
    header.setRPGBattleWinCount(112);
    header.setRPGBattleRouteCount(113);
    header.setQuestClearCount(111);
    header.setRebellionCount(114);
    header.setAttackPolicy(3);
    header.setReserveParam2(115);
    header.setReserveParam3(116);
    // A negative value shows that the sign survives the file.
    header.setReserveParam4(-117);
    header.getNotificationContainer()->push_back(
        {NOTIFICATION_TYPE_WAR_JOINED, 1, 2, 3, 4, "a", "b", "c", "d"});
}

// Entries differ only in year and first text; the other fields hold fixed, different values so
// that a mix-up between them is noticed.
History::HistoryEvent historyEntry(int year, const std::string& text) {
    History::HistoryEvent entry;
    entry.year = year;
    entry.month = 4;
    entry.type = "MESSAGE";
    entry.param1 = 5;
    entry.param2 = 6;
    entry.param3 = 7;
    entry.param4 = 8;
    entry.text1 = text;
    entry.text2 = "t2";
    entry.text3 = "t3";
    entry.text4 = "t4";
    return entry;
}

TEST_F(SaveFileTest, AFreshGameWritesTheBareHeaderAndEmptySections) {
    Game game;
    const std::string path = folder.file("fresh.qls");
    ASSERT_TRUE(game.write(path));

    ByteImage header;
    header.raw("qel").i32(0).i32(0).i32(0).str("").i32(0).i32(0).i32(0).str("");
    header.i32(0).i32(0).i32(0).i32(0).i32(1);
    // The 1 before this loop is the turn count, which starts at 1. Nine more numbers follow, from
    // the quest rout count to the fourth reserve value.
    for (int i = 0; i < 9; ++i) {
        header.i32(0);
    }
    header.i32(0).i32(40).zeros(40);
    // 3 bytes of mark, 22 numbers and two empty texts of 4 bytes each, and 40 zeros make 139.
    ASSERT_EQ(header.size(), 139u);

    ByteImage expected = header;
    for (int section = 0; section < 11; ++section) { // eight record sections, flags, wars, history
        expected.i32(0);
    }
    const auto written = read(path);
    // firstDifference gives -1 when the two images are equal.
    EXPECT_EQ(Fixtures::firstDifference(written, expected.bytes()), -1) << "size " << written.size();
}

TEST_F(SaveFileTest, EveryItemFollowsTheLayoutAndIsReadBack) {
    Game game;
    fillHeader(*game.header());
    SampleRecords::add(game.pipe.get());
    auto& flags = *GameEvent::GameEvent::getFlagMap();
    // Entered as 4, then 2, while the file must list 2 first: the map orders them by id.
    flags[4] = true;
    flags[2] = false;
    game.attribute->getHistoryEvent()->push_back(historyEntry(1354, "joined"));
    const std::string path = folder.file("sample.qls");
    ASSERT_TRUE(game.write(path));

    ByteImage expected;
    expected.raw("qel")
        .i32(101)
        .i32(102)
        .i32(103)
        .str("Long Winter")
        .i32(1355)
        .i32(2)
        .i32(104)
        .str("Norvale");
    expected.i32(105).i32(106).i32(107).i32(108).i32(109).i32(110).i32(111).i32(112).i32(113).i32(114);
    expected.i32(3).i32(115).i32(116).i32(-117);
    // One notice: its type, stored as 3, then four numbers and four texts.
    expected.i32(1).i32(3).i32(1).i32(2).i32(3).i32(4).str("a").str("b").str("c").str("d");
    expected.i32(40).zeros(40);
    // From here the sections have a fixed order: records, flags, wars, history. The loader has
    // nothing but that order to tell them apart.
    SampleRecords::image(expected, true);
    expected.i32(2).i32(2).u8(0).i32(4).u8(1); // flags in ascending id
    SampleRecords::warImage(expected);
    expected.i32(1).i32(1354).i32(4).str("MESSAGE").i32(5).i32(6).i32(7).i32(8);
    expected.str("joined").str("t2").str("t3").str("t4");
    const auto written = read(path);
    EXPECT_EQ(Fixtures::firstDifference(written, expected.bytes()), -1)
        << "sizes " << written.size() << " and " << expected.size();

    // Between writing and loading the shared flag map is set up again, so the flags compared at
    // the end come from the file and not from the lines above.
    GameEvent::GameEvent::init();
    Game continued;
    ASSERT_TRUE(continued.load(path));
    const SaveData& header = *continued.header();
    EXPECT_EQ(header.getDataVersion(), 101);
    EXPECT_EQ(header.getSelectHuman(), 102);
    EXPECT_EQ(header.getScenarioID(), 103);
    EXPECT_EQ(header.getScenarioName(), "Long Winter");
    EXPECT_EQ(header.getNowYear(), 1355);
    EXPECT_EQ(header.getNowMonth(), 2);
    EXPECT_EQ(header.getTurnIndex(), 104);
    EXPECT_EQ(header.getCacheNationHeadName(), "Norvale");
    EXPECT_EQ(header.getCacheCastleCount(), 105);
    EXPECT_EQ(header.getCacheMoney(), 106);
    EXPECT_EQ(header.getCacheFame(), 107);
    EXPECT_EQ(header.getJoinBattleCount(), 108);
    EXPECT_EQ(header.getTurnCount(), 109);
    EXPECT_EQ(header.getQuestRoutCount(), 110);
    EXPECT_EQ(header.getQuestClearCount(), 111);
    EXPECT_EQ(header.getRPGBattleWinCount(), 112);
    EXPECT_EQ(header.getRPGBattleRouteCount(), 113);
    EXPECT_EQ(header.getRebellionCount(), 114);
    EXPECT_EQ(header.getAttackPolicy(), 3);
    EXPECT_EQ(header.getReserveParam2(), 115);
    EXPECT_EQ(header.getReserveParam3(), 116);
    EXPECT_EQ(header.getReserveParam4(), -117);
    SampleRecords::expectScenarioFields(*continued.pipe.get());
    SampleRecords::expectSaveFields(*continued.pipe.get());
    // The year is not part of the officer's record: loading hands on the year of the header.
    EXPECT_EQ(continued.pipe->getHumanDatabase()->getHumanByID(SampleRecords::kHuman)->getNowYear(), 1355);
    EXPECT_EQ(*GameEvent::GameEvent::getFlagMap(), (std::map<int32_t, bool>{{2, false}, {4, true}}));
}

// The fixture world with every field that only a save holds given a value.
void giveSaveFields(Fixtures::FixtureWorld& world, PlayerAttribute& attribute) {
    Human::Human* edo = world.human(5);
    edo->setGuardianID(3);
    edo->setJobExp(777);
    edo->setJob(static_cast<Human::HumanJob>(2));
    edo->setEquipmentExp(120);
    // A relation of 0 is a case of its own: after a load it counts as hidden, as the test of
    // stored marks shows.
    edo->addHumanRelation(1, 0);
    edo->addHumanRelation(2, 45);
    edo->addHumanTrust(1, 30);
    edo->addHumanTrust(7, 100);
    edo->setFirstVassal(19);
    edo->setSecondVassal(20);
    edo->setWork(true);
    edo->setToCastleID(2);
    world.human(16)->addHumanRelation(3, 200);
    world.nation(1)->setTradeCastleID(2);
    world.nation(1)->addTarget(2, 3, 50);
    world.nation(1)->addTarget(2, 4, 70);
    world.nation(2)->addTarget(1, 1, 10);
    world.castle(1)->setTradeRate(3);
    world.castle(1)->setCommand1(Castle::GOVERNMENT_POLICY1);
    // The second and third commands are given values to show that they are lost: after a load both
    // are 0.
    world.castle(1)->setCommand2(7);
    world.castle(1)->setCommand3(8);
    world.castle(3)->setTradeRate(0);
    Diplomacy::Diplomacy* relation = world.pipe()->getDiplomacyDatabase()->getContainer()->front();
    relation->setLimit(5);
    relation->setDiplomacyState(Diplomacy::DIPLOMACY_STATE_ALIANCE);
    world.pipe()->getItemDatabase()->getItemByID(2)->setBaseItemID(1);
    world.addWar(3, 2, {3, 5}, {7, 10});
    world.addWar(5, 4, {8}, {13})->setWarStatus(War::WAR_STATUS_FAILED);

    SaveData& header = *attribute.getSaveDataHeader();
    // fillHeader comes first because it also sets the chosen officer and the year; the next lines
    // replace its 102 and 1355 with 5 and 205, which suit this world.
    fillHeader(header);
    header.setSelectHuman(5);
    header.setNowYear(205);
    header.getNotificationContainer()->push_back({NOTIFICATION_TYPE_ACHIEVEMENT, 9, 0, 0, 0, "", "", "", ""});
    attribute.getHistoryEvent()->push_back(historyEntry(201, "first"));
    attribute.getHistoryEvent()->push_back(historyEntry(204, "second"));
    auto& flags = *GameEvent::GameEvent::getFlagMap();
    flags[10] = true;
    flags[11] = false;
    flags[300] = true;
}

TEST_F(SaveFileTest, ASavedGameComesBackWholeAndWritesTheSameBytes) {
    Fixtures::FixtureWorld world;
    Game game(world.pipe());
    giveSaveFields(world, *game.attribute.get());
    const std::string path = SaveData::getAutoSaveFullFilename();
    // The save folder does not exist yet, so this write also has to create it.
    ASSERT_FALSE(std::filesystem::exists(SaveData::getSaveFilePath()));
    ASSERT_TRUE(game.write(path));
    EXPECT_EQ(path, home.path() + "SaveData/auto_savedata.qls");
    EXPECT_EQ(SaveData::getSaveFullFileName(3), home.path() + "SaveData/savedata3.qls");

    // A flag set before the continue must not survive it.
    GameEvent::GameEvent::init();
    (*GameEvent::GameEvent::getFlagMap())[99] = true;
    Game continued;
    ASSERT_TRUE(continued.load(path));
    EXPECT_EQ(*GameEvent::GameEvent::getFlagMap(),
              (std::map<int32_t, bool>{{10, true}, {11, false}, {300, true}}));

    const std::string again = folder.file("again.qls");
    // A second write of the loaded game must equal the first file byte for byte, which covers each
    // stored field without naming it. A value the file does not store has to be checked by hand
    // below.
    ASSERT_TRUE(continued.write(again));
    const auto first = read(path);
    EXPECT_EQ(Fixtures::firstDifference(first, read(again)), -1) << "size " << first.size();

    DatabasePipe& pipe = *continued.pipe.get();
    // A loaded game carries no scenario object; code that asks for it must expect null.
    EXPECT_EQ(pipe.getScenario(), nullptr);
    EXPECT_EQ(pipe.getHumanDatabase()->getCount(), world.pipe()->getHumanDatabase()->getCount());
    for (const Human::Human* human : *pipe.getHumanDatabase()->getContainer()) {
        EXPECT_EQ(human->getNowYear(), 205) << human->getHumanID();
    }
    const Human::Human* edo = pipe.getHumanDatabase()->getHumanByID(5);
    EXPECT_EQ(edo->getGuardianID(), 3);
    EXPECT_EQ(edo->getJobExp(), 777);
    EXPECT_EQ(edo->getHumanTrustValue(7), 100);
    EXPECT_TRUE(edo->isVassal());
    const Castle::Castle* castle = pipe.getCastleDatabase()->getCastleByID(1);
    EXPECT_EQ(castle->getTradeRate(), 3);
    EXPECT_EQ(castle->getCommand1(), Castle::GOVERNMENT_POLICY1);
    EXPECT_EQ(castle->getCommand2(), 0);
    EXPECT_EQ(castle->getCommand3(), 0);
    EXPECT_EQ(pipe.getNationDatabase()->getNationByID(1)->getTargetContainer()->size(), 2u);
    ASSERT_EQ(pipe.getWarDatabase()->getCount(), 2);
    EXPECT_EQ(*pipe.getWarDatabase()->getContainer()->back()->getDefender(), (std::vector<int32_t>{13}));

    // Notices already held are kept ahead of the saved ones; the history is replaced.
    Game held;
    // One notice is already there and the save holds two, so three remain with the old one in
    // front.
    held.header()->getNotificationContainer()->push_back(
        {NOTIFICATION_TYPE_MISSION, 0, 0, 0, 0, "old", "", "", ""});
    held.attribute->getHistoryEvent()->push_back(historyEntry(100, "stale"));
    ASSERT_TRUE(held.load(path));
    const auto* notices = held.header()->getNotificationContainer();
    ASSERT_EQ(notices->size(), 3u);
    EXPECT_EQ((*notices)[0].text1, "old");
    EXPECT_EQ((*notices)[1].type, NOTIFICATION_TYPE_WAR_JOINED);
    EXPECT_EQ((*notices)[2].param1, 9);
    const auto* history = held.attribute->getHistoryEvent();
    // The stale entry is gone: the list holds the two saved entries and not three.
    ASSERT_EQ(history->size(), 2u);
    EXPECT_EQ((*history)[0].text1, "first");
    EXPECT_EQ((*history)[1].text1, "second");

    // Events and skills come from their files again, as in a new game.
    EXPECT_EQ(pipe.getGameEventDatabase()->getCount(), 3);
    EXPECT_EQ(pipe.getSkillDatabase()->getCount(), 2);
}

// The image built in memory is the file the autosave writes, and building it touches no folder.
TEST_F(SaveFileTest, TheMemoryImageIsTheSavedFile) {
    Fixtures::FixtureWorld world;
    Game game(world.pipe());
    giveSaveFields(world, *game.attribute.get());
    SaveDataWriter writer;
    // Old content of the target must be replaced, not added to.
    std::string image = "stale";
    ASSERT_TRUE(writer.writeToMemory(&image, game.attribute.get(), game.pipe.get()));
    EXPECT_FALSE(std::filesystem::exists(SaveData::getSaveFilePath()));

    const std::string path = folder.file("file.qls");
    ASSERT_TRUE(writer.write(path, game.attribute.get(), game.pipe.get()));
    const auto file = read(path);
    EXPECT_EQ(Fixtures::firstDifference(file, std::vector<uint8_t>(image.begin(), image.end())), -1)
        << "file " << file.size() << ", memory " << image.size();

    // A null for the target, the attributes or the registry is refused with false; the other two
    // arguments are good each time.
    EXPECT_FALSE(writer.writeToMemory(nullptr, game.attribute.get(), game.pipe.get()));
    EXPECT_FALSE(writer.writeToMemory(&image, nullptr, game.pipe.get()));
    EXPECT_FALSE(writer.writeToMemory(&image, game.attribute.get(), nullptr));
}

TEST_F(SaveFileTest, TwoAttackTargetsOnOneCastleLeaveTheLaterOne) {
    Game game;
    auto* nation = new Nation::Nation();
    nation->setNationID(1);
    // Pushed straight into the container, so that castle 6 surely appears twice in the file.
    nation->getTargetContainer()->push_back({2, 6, 10});
    nation->getTargetContainer()->push_back({3, 7, 20});
    nation->getTargetContainer()->push_back({4, 6, 30});
    game.pipe->getNationDatabase()->add(nation);
    const std::string path = folder.file("targets.qls");
    ASSERT_TRUE(game.write(path));

    Game continued;
    ASSERT_TRUE(continued.load(path));
    const auto* targets = continued.pipe->getNationDatabase()->getNationByID(1)->getTargetContainer();
    // The entry for castle 6 with nation 4 and value 30 replaces the first one and takes its
    // place, so castle 7 stays second.
    ASSERT_EQ(targets->size(), 2u);
    EXPECT_EQ((*targets)[0].castleID, 6);
    EXPECT_EQ((*targets)[0].nationID, 4);
    EXPECT_EQ((*targets)[0].value, 30);
    EXPECT_EQ((*targets)[1].castleID, 7);
}

TEST_F(SaveFileTest, ASaveCutAtAnyByteIsRefused) {
    Game game;
    fillHeader(*game.header());
    SampleRecords::add(game.pipe.get());
    (*GameEvent::GameEvent::getFlagMap())[4] = true;
    game.attribute->getHistoryEvent()->push_back(historyEntry(1354, "joined"));
    const std::string path = folder.file("whole.qls");
    ASSERT_TRUE(game.write(path));
    const auto whole = read(path);
    // Without this, a save that can never be loaded would pass the loop below.
    ASSERT_TRUE(Game().load(path));

    // From an empty file to one that lacks its last byte.
    for (size_t size = 0; size < whole.size(); ++size) {
        const std::string cut = write("cut.qls", std::vector<uint8_t>(whole.begin(), whole.begin() + size));
        Game continued;
        EXPECT_FALSE(continued.load(cut)) << "cut after " << size << " of " << whole.size() << " bytes";
        // Drained in every pass so that released objects do not pile up over so many loads.
        stage::ReleasePool::instance().drain();
    }
}

// An officer's record as a save holds it.
std::vector<uint8_t> officerBytes(const Human::Human& human) {
    std::string bytes;
    Util::BinaryWriter out;
    out.openMemory(&bytes);
    RecordWriter(out, true).writeHuman(human);
    // The bytes are complete only after close, since the writer gathers them in blocks.
    out.close();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Officers are read in groups of fixed fields, and field by field where the file ends inside a group: a save
// cut anywhere in the officers keeps exactly those written wholly before the cut, each as it was.
TEST_F(SaveFileTest, ASaveCutAmongTheOfficersKeepsThoseBeforeTheCut) {
    Fixtures::FixtureWorld world;
    Game game(world.pipe());
    giveSaveFields(world, *game.attribute.get());
    const std::string path = folder.file("whole.qls");
    ASSERT_TRUE(game.write(path));
    const auto whole = read(path);

    // Up to the officer with relation and trust lists, and one more.
    const auto& officers = *world.pipe()->getHumanDatabase()->getContainer();
    std::vector<std::vector<uint8_t>> records;
    for (const Human::Human* human : officers) {
        records.push_back(officerBytes(*human));
        // Stops when the last record but one is officer 5. The size test comes first because
        // size() - 2 would wrap around for a single record.
        if (records.size() >= 2 && officers[records.size() - 2]->getHumanID() == 5) {
            break;
        }
    }
    // The sections before the officers vary in length, so their start is found by searching for
    // the first record's bytes.
    const auto first = std::search(whole.begin(), whole.end(), records[0].begin(), records[0].end());
    ASSERT_NE(first, whole.end());
    std::vector<size_t> ends;
    size_t end = static_cast<size_t>(first - whole.begin());
    for (const auto& record : records) {
        // ends[i] is the offset just behind record i: a start at 500 with records of 100 and 140
        // bytes gives 600 and 740.
        end += record.size();
        ends.push_back(end);
    }
    ASSERT_LE(ends.back(), whole.size());

    // The first cut leaves no officer, the last one leaves all the listed ones whole. Even that
    // one is refused, because later sections are missing.
    for (size_t size = static_cast<size_t>(first - whole.begin()); size <= ends.back(); ++size) {
        const std::string cut = write("cut.qls", std::vector<uint8_t>(whole.begin(), whole.begin() + size));
        Game continued;
        // A refused load still leaves in the registry what it had read; the checks below look at
        // it.
        EXPECT_FALSE(continued.load(cut));
        // The <= counts a record whose last byte is also the last of the file.
        const auto expected = static_cast<size_t>(
            std::count_if(ends.begin(), ends.end(), [&](size_t at) { return at <= size; }));
        const auto& loaded = *continued.pipe->getHumanDatabase()->getContainer();
        ASSERT_EQ(loaded.size(), expected) << "cut after " << size << " bytes";
        for (size_t i = 0; i < expected; ++i) {
            EXPECT_EQ(officerBytes(*loaded[i]), records[i]) << "officer " << i << ", cut after " << size;
        }
        stage::ReleasePool::instance().drain();
    }
}

// A record as a save holds it, written by the given RecordWriter member.
template <class T>
std::vector<uint8_t> recordBytes(void (RecordWriter::*writeOne)(const T&), const T& record) {
    // The writing function comes in as a member pointer, so the same helper serves different kinds
    // of record; T is deduced from it.
    std::string bytes;
    Util::BinaryWriter out;
    out.openMemory(&bytes);
    (RecordWriter(out, true).*writeOne)(record);
    out.close();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Cuts the save at every byte of the first records of one section: the load is refused and keeps exactly the
// records written wholly before the cut, each as it was.
template <class Database, class T>
void expectCutsKeepWholeRecords(const char* section, const std::vector<uint8_t>& whole,
                                const DatabasePipe& pipe, Database* (DatabasePipe::*databaseOf)() const,
                                void (RecordWriter::*writeOne)(const T&), const std::string& cutPath) {
    // The trace adds the section's name to failures below, since eight sections run through this
    // code.
    SCOPED_TRACE(section);
    const std::vector<T*>& written = *(pipe.*databaseOf)()->getContainer();
    std::vector<std::vector<uint8_t>> records;
    // Three records at most: the loop below does one load for each byte of them.
    for (size_t i = 0; i < written.size() && i < 3; ++i) {
        records.push_back(recordBytes(writeOne, *written[i]));
    }
    // A failed ASSERT leaves only this helper, and the test goes on with the next section.
    ASSERT_FALSE(records.empty());
    const auto first = std::search(whole.begin(), whole.end(), records[0].begin(), records[0].end());
    ASSERT_NE(first, whole.end());
    const auto start = static_cast<size_t>(first - whole.begin());
    std::vector<size_t> ends;
    size_t end = start;
    for (const auto& record : records) {
        end += record.size();
        ends.push_back(end);
    }
    ASSERT_LE(ends.back(), whole.size());
    // The search could have hit the same bytes somewhere earlier. Finding the last record where
    // the lengths put it confirms the place.
    ASSERT_TRUE(std::equal(records.back().begin(), records.back().end(),
                           whole.begin() + (ends.back() - records.back().size())));

    for (size_t size = start; size <= ends.back(); ++size) {
        {
            // The inner block closes the stream, so the cut file is complete on disk before it is
            // loaded.
            std::ofstream out(cutPath, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(size));
        }
        Game continued;
        EXPECT_FALSE(continued.load(cutPath));
        const auto expected = static_cast<size_t>(
            std::count_if(ends.begin(), ends.end(), [&](size_t at) { return at <= size; }));
        // The registry is reached as an object here because .* needs one on its left side; the
        // getter is the same that gave the written records.
        const std::vector<T*>& loaded = *((*continued.pipe.get()).*databaseOf)()->getContainer();
        ASSERT_EQ(loaded.size(), expected) << "cut after " << size << " bytes";
        for (size_t i = 0; i < expected; ++i) {
            EXPECT_EQ(recordBytes(writeOne, *loaded[i]), records[i])
                << "record " << i << ", cut after " << size;
        }
        stage::ReleasePool::instance().drain();
    }
}

// The other sections are read in groups of fixed fields too, field by field where the file ends inside a
// group.
TEST_F(SaveFileTest, ASaveCutAmongTheOtherRecordsKeepsThoseBeforeTheCut) {
    Fixtures::FixtureWorld world;
    Game game(world.pipe());
    giveSaveFields(world, *game.attribute.get());
    // Two factions are added so that this section, too, has records to cut; the helper fails on an
    // empty one.
    for (const auto& [id, head] : {std::pair{4001, 2}, std::pair{4002, 7}}) {
        auto* faction = new Faction::Faction();
        faction->setFactionID(id);
        faction->setHeadHumanID(head);
        world.pipe()->getFactionDatabase()->add(faction);
    }
    const std::string path = folder.file("whole.qls");
    ASSERT_TRUE(game.write(path));
    const auto whole = read(path);
    const std::string cut = folder.file("cut.qls");
    const DatabasePipe& pipe = *world.pipe();

    expectCutsKeepWholeRecords("nations", whole, pipe, &DatabasePipe::getNationDatabase,
                               &RecordWriter::writeNation, cut);
    expectCutsKeepWholeRecords("castles", whole, pipe, &DatabasePipe::getCastleDatabase,
                               &RecordWriter::writeCastle, cut);
    expectCutsKeepWholeRecords("items", whole, pipe, &DatabasePipe::getItemDatabase, &RecordWriter::writeItem,
                               cut);
    expectCutsKeepWholeRecords("roads", whole, pipe, &DatabasePipe::getCastlePathwayDatabase,
                               &RecordWriter::writeCastlePathway, cut);
    expectCutsKeepWholeRecords("diplomacy", whole, pipe, &DatabasePipe::getDiplomacyDatabase,
                               &RecordWriter::writeDiplomacy, cut);
    expectCutsKeepWholeRecords("countries", whole, pipe, &DatabasePipe::getCountryDatabase,
                               &RecordWriter::writeCountry, cut);
    expectCutsKeepWholeRecords("factions", whole, pipe, &DatabasePipe::getFactionDatabase,
                               &RecordWriter::writeFaction, cut);
    expectCutsKeepWholeRecords("wars", whole, pipe, &DatabasePipe::getWarDatabase, &RecordWriter::writeWar,
                               cut);
}

// The header and the event flags as a reader of one field at a time takes them from a file cut anywhere: a
// failed read leaves the position, so a later, shorter field can still be read from the bytes left.
std::vector<std::string> headerFieldByField(const std::string& path) {
    Util::BinaryReader in;
    std::vector<std::string> fields;
    // No fields at all for a file that does not load, which includes an empty one.
    if (!in.load(path)) {
        return fields;
    }
    const auto number = [&] { fields.push_back(std::to_string(in.readInt())); };
    const auto text = [&] { fields.push_back(in.readString(true)); };
    // Passes over the three bytes of the mark without checking them.
    for (int i = 0; i < 3; ++i) {
        in.readByte();
    }
    // The reads below follow the layout: three numbers, the scenario name, three numbers, the
    // nation name, fourteen numbers. With two bytes left, each number reads as -1 and the position
    // stays.
    for (int i = 0; i < 3; ++i) {
        number();
    }
    text();
    for (int i = 0; i < 3; ++i) {
        number();
    }
    text();
    for (int i = 0; i < 14; ++i) {
        number();
    }
    const int32_t notices = in.readInt();
    // If the count itself is cut off it reads as -1 and the loop does not start; a count larger
    // than the data ends at the first failed read.
    for (int32_t i = 0; i < notices && !in.isEOF(); ++i) {
        std::vector<std::string> notice;
        for (int k = 0; k < 5; ++k) {
            notice.push_back(std::to_string(in.readInt()));
        }
        for (int k = 0; k < 4; ++k) {
            notice.push_back(in.readString(true));
        }
        // A notice enters the list only if none of its nine items failed, so a partly read one
        // leaves no trace.
        if (!in.isEOF()) {
            fields.insert(fields.end(), notice.begin(), notice.end());
        }
    }
    const int32_t reserved = in.readInt();
    for (int32_t i = 0; i < reserved && !in.isEOF(); ++i) {
        in.readByte();
    }
    // The same two words stand for the loader's result in headerFields.
    fields.push_back(in.isEOF() ? "end" : "more");
    return fields;
}

// Lists the record's fields in the order of the file, which is not that of the setters in
// fillHeader, so that the list can be compared with headerFieldByField. Both lists must change
// together when the layout does.
std::vector<std::string> headerFields(const SaveData& header, bool whole) {
    std::vector<std::string> fields;
    for (const int32_t value : {header.getDataVersion(), header.getSelectHuman(), header.getScenarioID()}) {
        fields.push_back(std::to_string(value));
    }
    fields.push_back(header.getScenarioName());
    for (const int32_t value : {header.getNowYear(), header.getNowMonth(), header.getTurnIndex()}) {
        fields.push_back(std::to_string(value));
    }
    fields.push_back(header.getCacheNationHeadName());
    for (const int32_t value :
         {header.getCacheCastleCount(), header.getCacheMoney(), header.getCacheFame(),
          header.getJoinBattleCount(), header.getTurnCount(), header.getQuestRoutCount(),
          header.getQuestClearCount(), header.getRPGBattleWinCount(), header.getRPGBattleRouteCount(),
          header.getRebellionCount(), header.getAttackPolicy(), header.getReserveParam2(),
          header.getReserveParam3(), header.getReserveParam4()}) {
        fields.push_back(std::to_string(value));
    }
    for (const Notification& notice : *header.getNotificationContainer()) {
        for (const int32_t value : {static_cast<int32_t>(notice.type), notice.param1, notice.param2,
                                    notice.param3, notice.param4}) {
            fields.push_back(std::to_string(value));
        }
        for (const std::string* text : {&notice.text1, &notice.text2, &notice.text3, &notice.text4}) {
            fields.push_back(*text);
        }
    }
    fields.push_back(whole ? "more" : "end");
    return fields;
}

TEST_F(SaveFileTest, AHeaderCutAnywhereReadsAsFieldByField) {
    Fixtures::FixtureWorld world;
    Game game(world.pipe());
    giveSaveFields(world, *game.attribute.get());
    const std::string path = folder.file("whole.qls");
    ASSERT_TRUE(game.write(path));
    const auto whole = read(path);
    // The header runs up to the officers' count; the reserved block (40 bytes) ends it.
    const std::string name = game.header()->getCacheNationHeadName();
    const auto named = std::search(whole.begin(), whole.end(), name.begin(), name.end());
    ASSERT_NE(named, whole.end());
    // Counted from the name's first letter the header takes 187 more bytes: 7 for the name, 56 for
    // fourteen numbers, 4 and 76 for the two notices, 44 for the reserved block. 200 therefore
    // reaches into the records, and cuts on both sides of the header's end are tried.
    const auto end = static_cast<size_t>(named - whole.begin()) + 200;
    ASSERT_LT(end, whole.size());

    const std::string cut = folder.file("cut.qls");
    // Starts at 1 because an empty file does not load and would give the reader above no fields.
    for (size_t size = 1; size <= end; ++size) {
        {
            std::ofstream out(cut, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(size));
        }
        SaveData header;
        // The header is compared even when the result is false: fields read before the cut, and
        // the -1 or empty ones after it, must be as the plain reader has them.
        const bool readWhole = SaveDataLoader().loadHeaderOnly(cut, &header);
        ASSERT_EQ(headerFields(header, readWhole), headerFieldByField(cut))
            << "cut after " << size << " bytes";
    }
}

// The event flags are read in groups too: a save cut inside them keeps the flags stored wholly before the
// cut.
TEST_F(SaveFileTest, ASaveCutAmongTheFlagsKeepsThoseBeforeTheCut) {
    Game game;
    auto& flags = *GameEvent::GameEvent::getFlagMap();
    // The map is shared by the whole process, so it may hold flags already.
    flags.clear();
    // Four different bytes in the id show their order in the file: 0D 0C 0B 0A.
    flags[0x0A0B0C0D] = true;
    flags[0x11] = false;
    flags[0x22] = true;
    const std::string path = folder.file("whole.qls");
    ASSERT_TRUE(game.write(path));
    const auto whole = read(path);
    // The map is written in ascending id: count 3, then five bytes a flag.
    const std::vector<uint8_t> stored = {3, 0, 0, 0, 0x11, 0,    0,    0,    0, 0x22,
                                         0, 0, 0, 1, 0x0D, 0x0C, 0x0B, 0x0A, 1};
    const auto at = std::search(whole.begin(), whole.end(), stored.begin(), stored.end());
    ASSERT_NE(at, whole.end());
    // The 4 passes over the count, so start is the offset of the first flag.
    const auto start = static_cast<size_t>(at - whole.begin()) + 4;
    // kept[k] is the map expected when k flags are whole.
    const std::vector<std::map<int32_t, bool>> kept = {{},
                                                       {{0x11, false}},
                                                       {{0x11, false}, {0x22, true}},
                                                       {{0x11, false}, {0x22, true}, {0x0A0B0C0D, true}}};

    const std::string cut = folder.file("cut.qls");
    for (size_t size = start; size <= start + 15; ++size) {
        {
            std::ofstream out(cut, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(size));
        }
        Game continued;
        EXPECT_FALSE(continued.load(cut));
        // Five bytes a flag: 4 bytes past start keep none, 5 keep one, 14 keep two and 15 all
        // three. The first pass also shows that the flags set above are cleared by a load.
        EXPECT_EQ(*GameEvent::GameEvent::getFlagMap(), kept[(size - start) / 5]) << "cut after " << size;
        stage::ReleasePool::instance().drain();
    }
}

// Bytes our writer never produces but a save may hold: the reader takes only what the layout says counts.
TEST_F(SaveFileTest, StoredMarksFlagsAndPolicyAreReadByTheirRule) {
    struct Officer {
        int id;
        int vassalMark;
        int work;
        int relationFlag;
        int relationValue;
    };
    // Only a mark of exactly 1 counts: the vassal marks 2 and 0 and the works 2 and 255 must read
    // as false.
    const Officer officers[] = {{1, 1, 1, 1, 5}, {2, 2, 2, 0, 0}, {3, 0, 255, 1, 200}};

    ByteImage image;
    image.raw("qel").i32(0).i32(1).i32(0).str("").i32(1355).i32(1).i32(0).str("");
    image.i32(0).i32(0).i32(0).i32(0).i32(1);
    for (int i = 0; i < 9; ++i) {
        image.i32(0);
    }
    image.i32(0).i32(40).zeros(40);
    image.i32(0); // nations
    image.i32(3);
    for (const Officer& o : officers) {
        image.i32(o.id).i32(0).i32(0).i32(0).i32(0).str("").str("").i16(1330).i16(1400);
        image.u8(1).u8(1).u8(1).u8(1).u8(1).u8(1).i32(0).i32(100).u8(0).u8(0).i32(0).i32(0).i32(0);
        image.u8(50).i32(0).i32(0).i32(0).i32(0).i32(0).u8(1).u8(1).u8(0).i32(0).i32(1).u8(1);
        image.u8(o.vassalMark).i32(0).i32(0);
        // The relation value is a single byte without sign: 200 must come back as 200, not as -56.
        image.i32(1).i32(9).u8(o.relationFlag).u8(o.relationValue);
        image.i32(0).u8(o.work).i32(0);
    }
    image.i32(1).i32(1).str("Vey").i32(0).i32(0).u8(0).u8(1).i32(1).u8(2).i32(1).u8(0);
    image.i32(0).i32(0).u8(0).u8(0).i32(0).i32(0).i32(0).u8(0);
    image.i32(1).i32(0x7F000301);                   // trade rate, then a policy whose high bytes are not kept
    for (int section = 0; section < 5; ++section) { // roads, relations, countries, factions, items
        image.i32(0);
    }
    // Event flags follow another rule than the officers' marks: 2 and 255 both count as true here,
    // whereas an officer's mark must be exactly 1.
    image.i32(3).i32(5).u8(2).i32(6).u8(0).i32(7).u8(255);
    image.i32(0).i32(0); // wars, history

    Game continued;
    ASSERT_TRUE(continued.load(write("quirks.qls", image.bytes())));
    const Human::HumanDatabase& humans = *continued.pipe->getHumanDatabase();
    for (const Officer& o : officers) {
        const Human::Human* human = humans.getHumanByID(o.id);
        ASSERT_NE(human, nullptr) << o.id;
        EXPECT_EQ(human->isVassal(), o.vassalMark == 1) << "vassal mark " << o.vassalMark;
        EXPECT_EQ(human->getWork(), o.work == 1) << "work " << o.work;
        const std::vector<Human::HumanRelation> relations = human->getRelation();
        ASSERT_EQ(relations.size(), 1u) << o.id;
        EXPECT_EQ(relations[0].humanID, 9) << o.id;
        EXPECT_EQ(relations[0].value, o.relationValue) << o.id;
        // The expected hidden state is worked out from the value: 0 is hidden, 5 and 200 are not.
        EXPECT_EQ(relations[0].hidden, o.relationValue == 0) << "the stored flag " << o.relationFlag;
        EXPECT_EQ(human->getNowYear(), 1355) << o.id;
    }
    const Castle::Castle* castle = continued.pipe->getCastleDatabase()->getCastleByID(1);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->getCommand1(), Castle::GOVERNMENT_POLICY2);
    EXPECT_EQ(*GameEvent::GameEvent::getFlagMap(),
              (std::map<int32_t, bool>{{5, true}, {6, false}, {7, true}}));
}

// A bare header holds its notice count at 91, the reserved length at 95 and the nation count at 139.
constexpr size_t kNoticeCountAt = 91;
constexpr size_t kReservedAt = 95;
// 95 + 4 for the length + 40 for the block. The offsets hold only while both header texts are
// empty and there are no notices; one letter more would move them all.
constexpr size_t kNationCountAt = 139;

TEST_F(SaveFileTest, AReservedBlockOfAnyLengthIsSkipped) {
    Game game;
    SampleRecords::add(game.pipe.get());
    const std::string path = folder.file("reserved40.qls");
    ASSERT_TRUE(game.write(path));
    const auto original = read(path);

    for (int length : {0, 8, 100}) {
        ByteImage block;
        block.i32(length).zeros(length);
        // Takes the bytes before the reserved length, puts in a new length with as many zeros and
        // goes on with the nation count, so the old 44 bytes are left out.
        std::vector<uint8_t> bytes(original.begin(), original.begin() + kReservedAt);
        bytes.insert(bytes.end(), block.bytes().begin(), block.bytes().end());
        bytes.insert(bytes.end(), original.begin() + kNationCountAt, original.end());
        Game continued;
        ASSERT_TRUE(continued.load(write("reserved.qls", bytes))) << length;
        SampleRecords::expectSaveFields(*continued.pipe.get());
        const std::string again = folder.file("rewritten.qls");
        ASSERT_TRUE(continued.write(again));
        // Writing again gives the first file, so the length read is not kept: the writer puts out
        // 40 bytes each time.
        EXPECT_EQ(read(again), original) << "reserved length " << length;
    }
}

TEST_F(SaveFileTest, AHugeCountIsRefusedQuickly) {
    Game game;
    SampleRecords::add(game.pipe.get());
    const std::string path = folder.file("counts.qls");
    ASSERT_TRUE(game.write(path));
    const auto original = read(path);

    for (size_t at : {kNoticeCountAt, kReservedAt, kNationCountAt}) {
        std::vector<uint8_t> bytes = original;
        // FF FF FF 7F is 2147483647, the largest count the field can hold. The loader has to stop
        // at the end of the data and not loop or reserve memory by the count.
        bytes[at] = 0xFF;
        bytes[at + 1] = 0xFF;
        bytes[at + 2] = 0xFF;
        bytes[at + 3] = 0x7F;
        const std::string damaged = write("huge.qls", bytes);
        Game continued;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(continued.load(damaged)) << "count at " << at;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "count at " << at;
    }
}

// An edited save may list a great many relations and trust entries; reading them must stay linear.
TEST_F(SaveFileTest, LongRelationAndTrustListsLoadQuickly) {
    Fixtures::FixtureWorld world;
    std::vector<std::pair<int32_t, int32_t>> entries;
    for (int32_t id = 1; id <= 60000; ++id) {
        // The values run from 1 to 100 and are never 0; 60000 % 100 + 1 gives the 1 checked at the
        // end.
        entries.emplace_back(id, id % 100 + 1);
    }
    world.human(1)->addHumanRelations(entries);
    world.human(1)->addHumanTrusts(entries);
    Game game(world.pipe());
    const std::string path = folder.file("long.qls");
    ASSERT_TRUE(game.write(path));

    Game continued;
    // Only the load is timed. Looking through the list for each new entry would take about 1.8
    // billion comparisons for 60000 entries.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(continued.load(path));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    const Human::Human* officer = continued.pipe->getHumanDatabase()->getHumanByID(1);
    ASSERT_NE(officer, nullptr);
    EXPECT_EQ(officer->getRelation().size(), entries.size());
    EXPECT_EQ(officer->getHumanTrustValue(60000), 1);
}

TEST_F(SaveFileTest, AFailedWriteKeepsThePreviousSave) {
    enum class Fault { TemporaryPathTaken, StorageFull };
    for (Fault fault : {Fault::TemporaryPathTaken, Fault::StorageFull}) {
        const char* what = fault == Fault::TemporaryPathTaken ? "temporary path taken" : "storage full";
        Fixtures::FixtureWorld world;
        Game game(world.pipe());
        const std::string path = SaveData::getAutoSaveFullFilename();
        ASSERT_TRUE(game.write(path)) << what;
        const auto previous = read(path);

        // The changes make the next save differ from the first, so an unchanged file proves that
        // the old one was kept.
        world.human(1)->setMoney(4321);
        world.addHuman(30, "Late", 1, 1, Human::NORMAL, 180, 1, 1, 1, 1, 1, 1);
        const std::string temporary = path + ".tmp";
        bool written = true;
        if (fault == Fault::TemporaryPathTaken) {
            // A directory at the temporary name keeps the writer from opening its file there. It
            // is removed before the folder is listed, so the list shows only what the write left.
            std::filesystem::create_directory(temporary);
            written = game.write(path);
            std::filesystem::remove(temporary);
        } else {
            // The limit lasts as long as this object, so the write fails part of the way while the
            // reads and the write below are free of it.
            Fixtures::FileSizeLimit limit(64);
            written = game.write(path);
        }
        EXPECT_FALSE(written) << what;
        EXPECT_EQ(read(path), previous) << what;
        std::set<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(SaveData::getSaveFilePath())) {
            left.insert(entry.path().filename().string());
        }
        // One file remains: the temporary one of the failed write must be gone too.
        EXPECT_EQ(left, std::set<std::string>{"auto_savedata.qls"}) << what;

        // The next save that can be written replaces the old one.
        ASSERT_TRUE(game.write(path)) << what;
        EXPECT_NE(read(path), previous) << what;
        // Lets the next pass begin without a save from this one.
        std::filesystem::remove(path);
    }
}

} // namespace
} // namespace Holvaren::Qel::Stream
