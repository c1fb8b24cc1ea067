// Runs the built qel-tool as a user would, in a temporary folder, on a data folder of its own: the shipped
// event, skill and value files beside a scenario compiled from the shipped source.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathway.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/Country.h"
#include "model/country/CountryDatabase.h"
#include "model/diplomacy/Diplomacy.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/faction/Faction.h"
#include "model/faction/FactionDatabase.h"
#include "model/fixtures/TempFolder.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/item/Item.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "stage/scene/ReleasePool.h"
#include "stream/Loader.h"
#include "stream/SaveData.h"
#include "stream/SaveDataLoader.h"
#include "stream/ScenarioLoader.h"
#include "stream/fixtures/StreamData.h"
#include "util/BinaryReader.h"

namespace {

namespace fs = std::filesystem;
using Holvaren::Qel::Test::TempFolder;

// The macro must expand to a string literal, because the path is joined by placing two literals
// side by side. The tool has to be built before these tests run.
const std::string kTool = QEL_BINARY_DIR "/tools/qel-tool";

struct ToolRun {
    // Stays -1 when the shell did not end by a normal exit. Exit codes run from 0 to 255, so the
    // value cannot be mistaken for one.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Wraps a word in single quotes, so that the shell passes spaces, dollar signs and other special
// characters on literally. A single quote cannot stand inside such quotes, so the quoting is
// closed, an escaped quote added and the quoting opened again: it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
    std::string result = "'";
    for (char c : word) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

// Binary mode keeps the bytes unchanged, which the comparisons of saves need. A file that cannot
// be opened gives an empty string and no error, so an empty result has to be ruled out before two
// files are called equal.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the tool in `folder` and collects its exit code and both output streams.
ToolRun runTool(const TempFolder& folder, const std::vector<std::string>& arguments) {
    // The cd happens in the shell that std::system starts, so the test process keeps its own
    // directory while relative names in the arguments resolve inside folder. With && the tool does
    // not start if the folder cannot be entered.
    std::string command = "cd " + quoted(folder.path()) + " && " + quoted(kTool);
    for (const std::string& argument : arguments) {
        command += " " + quoted(argument);
    }
    // Both streams go to fixed names in the folder, which the next run overwrites; the texts are
    // therefore read into the result before returning.
    command += " >" + quoted(folder.file("tool.out")) + " 2>" + quoted(folder.file("tool.err"));
    const int status = std::system(command.c_str());
    ToolRun run;
    // std::system returns a wait status, not the exit code; on Linux an exit code of 1 comes back
    // as 256. The macros take it apart.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(folder.file("tool.out"));
    run.err = readFile(folder.file("tool.err"));
    return run;
}

// Reads a scenario file's sections as they are stored, without the corrections of a new game.
class StoredScenario : public Holvaren::Qel::Stream::Loader {
public:
    // Each call starts reading where the one before it stopped, so the order below is the order of
    // the sections in the file. Moving or dropping a call would make the later sections read the
    // wrong bytes. A file that cannot be opened gives false and leaves scenario and pipe as they
    // were.
    bool read(const std::string& path, Holvaren::Qel::Scenario::Scenario& scenario,
              Holvaren::Qel::DatabasePipe& pipe) {
        auto reader = std::make_unique<Holvaren::Util::BinaryReader>();
        if (!reader->load(path)) {
            return false;
        }
        // The base class holds the reader from here on and the local pointer is empty, so the
        // reader is reached through getReader() until releaseReader().
        setReader(std::move(reader));
        loadScenario(&scenario);
        loadNation(pipe.getNationDatabase(), false);
        // Needs the begin year, which loadScenario has filled in by now.
        loadHuman(pipe.getHumanDatabase(), scenario.getBeginYear(), false);
        loadCastle(pipe.getCastleDatabase(), false);
        loadCastlePathway(pipe.getCastlePathwayDatabase());
        loadDiplomacy(pipe.getDiplomacyDatabase(), false);
        loadCountry(pipe.getCountryDatabase());
        loadFaction(pipe.getFactionDatabase());
        loadItem(pipe.getItemDatabase(), false);
        // The tests expect true for a complete file, so isEOF tells of a read that ran out of
        // bytes, not of standing exactly at the end. It has to be asked before the reader is
        // released.
        const bool whole = !getReader()->isEOF();
        releaseReader();
        return whole;
    }
};

// How each key of the source format reads back from a record: a number, a text or a list of ids.
template <class R>
struct Getters {
    // Integers of different widths and enum values are brought to int64_t, so one map serves them
    // and the result compares directly with GetInt64.
    std::map<std::string, std::function<int64_t(const R&)>> numbers;
    std::map<std::string, std::function<std::string(const R&)>> texts;
    std::map<std::string, std::function<std::vector<int32_t>(const R&)>> lists;
};

// Every key of every source record must come back from the record at the same position.
template <class R>
void expectSource(const rapidjson::Value& source, const char* array, const std::vector<R*>& records,
                  const Getters<R>& getters) {
    // ASSERT returns from this function alone, so a section that fails here does not stop the
    // calling test from checking the next one.
    ASSERT_TRUE(source.HasMember(array)) << array;
    const auto& elements = source[array].GetArray();
    // Records and elements are paired by position, so the counts must agree before records[i] is
    // used.
    ASSERT_EQ(records.size(), elements.Size()) << array;
    for (rapidjson::SizeType i = 0; i < elements.Size(); ++i) {
        // The loop follows the keys of the source, not the getters. A key left out of the source
        // is not compared, and a key without a getter is a failure, so a key that is newly used in
        // the source needs an entry in the test's table as well.
        for (const auto& member : elements[i].GetObject()) {
            const std::string key = member.name.GetString();
            // Names the spot in failure messages, for example castles[2].taxRate.
            const std::string where = std::string(array) + "[" + std::to_string(i) + "]." + key;
            const R& record = *records[i];
            if (auto n = getters.numbers.find(key); n != getters.numbers.end()) {
                EXPECT_EQ(n->second(record), member.value.GetInt64()) << where;
            } else if (auto t = getters.texts.find(key); t != getters.texts.end()) {
                EXPECT_EQ(t->second(record), member.value.GetString()) << where;
            } else if (auto l = getters.lists.find(key); l != getters.lists.end()) {
                // An id list must match in length and order as well as in its values.
                std::vector<int32_t> expected;
                for (const auto& id : member.value.GetArray()) {
                    expected.push_back(id.GetInt());
                }
                EXPECT_EQ(l->second(record), expected) << where;
            } else {
                ADD_FAILURE() << "no getter for " << where;
            }
        }
    }
}

class QelToolTest : public ::testing::Test {
protected:
    // One data folder for the suite: the shipped JSON files and a scenario compiled from the shipped source,
    // so the tests do not depend on the committed scenario file being current.
    static void SetUpTestSuite() {
        // Created on the heap so that the folder appears when the suite starts and goes in
        // TearDownTestSuite, not at the start and end of the program. The tests read from it and
        // write to their own folder.
        data = new TempFolder();
        const fs::path source = QEL_SOURCE_DIR;
        fs::create_directories(data->file("res/Data"));
        fs::create_directories(data->file("res/Objects"));
        for (const auto& entry : fs::directory_iterator(source / "res/Data")) {
            // The filter leaves compiled scenario files behind, so the name scenario1.qel is free
            // for the one made below.
            if (entry.path().extension() == ".json") {
                fs::copy_file(entry.path(), fs::path(data->file("res/Data")) / entry.path().filename());
            }
        }
        // The vassal candidates draw their first names from this sheet; without it the scenario
        // loader leaves those names empty.
        fs::copy_file(source / "res/Objects/Values.layout.json",
                      data->file("res/Objects/Values.layout.json"));
        // The tool runs inside the data folder, so the output path is relative to it and the
        // source path must be absolute. The result is kept here and checked before each test.
        compiled = runTool(
            *data, {"compile-scenario", (source / "data/scenario1.json").string(), "res/Data/scenario1.qel"});
    }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so after a failed compile a
        // test reports the tool's own message and not a chain of errors that follow from it.
        ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
        ASSERT_TRUE(fs::exists(data->file("res/Data/scenario1.qel")));
    }
    // The registries the tests read files into are autoreleased.
    void TearDown() override { stage::ReleasePool::instance().drain(); }

    // Has to be an absolute path, since the tool runs in the test's folder and not beside the
    // data. It can be used between SetUpTestSuite and TearDownTestSuite, while data points to a
    // folder.
    static std::string res() { return data->file("res"); }

    // Starts a game with nation 1 and writes the save to out inside the test's folder. The exit
    // code is left to the caller to check.
    ToolRun newGame(const std::string& seed, const std::string& out) {
        return runTool(folder, {"new-game", "--seed", seed, "--nation", "1", "--out", out, "--res", res()});
    }

    // A text that is not valid JSON gives a document that is no object, so callers test IsObject
    // before they look up a key.
    static rapidjson::Document parse(const std::string& text) {
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        return document;
    }

    static TempFolder* data;
    static ToolRun compiled;
    TempFolder folder;
};

TempFolder* QelToolTest::data = nullptr;
ToolRun QelToolTest::compiled;

TEST_F(QelToolTest, CompileRefusesABrokenSourceNamingTheRecordAndKey) {
    const std::string valid = R"({
  "scenario": {"scenarioID": 1, "title": "T", "beginYear": 1352},
  "nations": [{"nationID": 1, "name": "A", "headID": 1}],
  "officers": [{"humanID": 1, "masterID": 1, "castleID": 1, "death": 1400}],
  "castles": [{"castleID": 1, "nationID": 1, "taxRate": 30}]
})";
    // Compiling the unchanged text first proves that a refusal further down comes from the one
    // spot a case changes and not from the rest of the source.
    folder.write("valid.json", valid);
    const ToolRun accepted = runTool(folder, {"compile-scenario", "valid.json", "valid.qel"});
    ASSERT_EQ(accepted.exitCode, 0) << accepted.err;
    ASSERT_TRUE(fs::exists(folder.file("valid.qel")));

    struct Case {
        const char* what;
        const char* from;
        const char* to;
        std::vector<std::string> message;
    };
    const std::vector<Case> cases = {
        {"unknown key",
         R"("death": 1400)",
         R"("death": 1400, "powr": 5)",
         {"officers[0]", "humanID 1", "\"powr\""}},
        {"value out of width",
         R"("taxRate": 30)",
         R"("taxRate": 300)",
         {"castles[0]", "castleID 1", "\"taxRate\"", "300"}},
        {"duplicate id",
         R"("taxRate": 30})",
         R"("taxRate": 30}, {"castleID": 1})",
         {"castles[1]", "castleID 1", "twice"}},
        {"missing required key",
         R"("masterID": 1, "castleID": 1,)",
         R"("masterID": 1,)",
         {"officers[0]", "humanID 1", "\"castleID\"", "required"}},
        {"invalid JSON", R"("title": "T",)", R"("title": "T",,)", {"not valid JSON"}},
        {"unknown top-level key", R"("castles":)", R"("castle":)", {"top-level", "\"castle\""}},
        {"key given twice",
         R"("taxRate": 30)",
         R"("taxRate": 30, "taxRate": 40)",
         {"castles[0]", "castleID 1", "\"taxRate\"", "twice"}},
        {"array given twice",
         R"("castles":)",
         R"("castles": [], "castles":)",
         {"top-level", "\"castles\"", "twice"}},
        {"text the game would cut", R"("name": "A")", R"("name": "A\u0000B")", {"nations[0]", "\"name\""}},
    };
    for (const Case& c : cases) {
        std::string source = valid;
        const size_t at = source.find(c.from);
        // If the text to change were not found there would be nothing to replace, so the test
        // stops here with the name of the case.
        ASSERT_NE(at, std::string::npos) << c.what;
        source.replace(at, std::string(c.from).size(), c.to);
        folder.write("broken.json", source);

        const ToolRun run = runTool(folder, {"compile-scenario", "broken.json", "broken.qel"});
        EXPECT_NE(run.exitCode, 0) << c.what;
        // Looking for fragments leaves the rest of the wording free to change.
        for (const std::string& fragment : c.message) {
            EXPECT_NE(run.err.find(fragment), std::string::npos)
                << c.what << ": no " << fragment << " in " << run.err;
        }
        // A refusal must leave neither the output nor a temporary file behind. The names are the
        // same in each pass, so a leftover would also fail the cases after it.
        EXPECT_FALSE(fs::exists(folder.file("broken.qel"))) << c.what;
        EXPECT_FALSE(fs::exists(folder.file("broken.qel.tmp"))) << c.what;
    }
}

TEST_F(QelToolTest, CompiledScenarioHoldsEveryValueOfTheSource) {
    using namespace Holvaren::Qel;
    const std::string text = readFile(QEL_SOURCE_DIR "/data/scenario1.json");
    rapidjson::Document source;
    source.Parse(text.c_str(), text.size());
    // Also catches a source file that could not be read, because an empty text does not parse to
    // an object.
    ASSERT_TRUE(source.IsObject());

    Holvaren::Qel::Fixtures::Held<DatabasePipe> pipe(DatabasePipe::create());
    Scenario::Scenario scenario;
    // DatabasePipe::load would not do here: it gives rulers the post MASTER, sets merit and
    // appends the twenty candidates, so neither the values nor the number of officers would match
    // the source.
    ASSERT_TRUE(StoredScenario().read(data->file("res/Data/scenario1.qel"), scenario, *pipe.get()));

    // RapidJSON's operator[] needs the key to be present, so the shipped source has to spell out
    // these seven header keys, including the two months, which have defaults.
    const rapidjson::Value& header = source["scenario"];
    EXPECT_EQ(scenario.getScenarioID(), header["scenarioID"].GetInt());
    EXPECT_EQ(scenario.getTitle(), header["title"].GetString());
    EXPECT_EQ(scenario.getBeginYear(), header["beginYear"].GetInt());
    EXPECT_EQ(scenario.getBeginMonth(), header["beginMonth"].GetInt());
    EXPECT_EQ(scenario.getEndYear(), header["endYear"].GetInt());
    EXPECT_EQ(scenario.getEndMonth(), header["endMonth"].GetInt());
    EXPECT_EQ(scenario.getDescription(), header["description"].GetString());

    // The strings are the keys of the source format. The lambdas are generic and take the record
    // type from the map they are stored in, so the same short form works for the sections below.
    Getters<Nation::Nation> nations;
    nations.numbers = {{"nationID", [](auto& r) { return r.getNationID(); }},
                       {"headID", [](auto& r) { return r.getHeadID(); }},
                       {"fame", [](auto& r) { return r.getFame(); }},
                       {"money", [](auto& r) { return r.getMoney(); }},
                       {"point", [](auto& r) { return r.getPoint(); }}};
    nations.texts = {{"name", [](auto& r) { return r.getName(); }}};
    // The container keeps the order of the file, which must in turn be the order of the source
    // array, as the pairing by position requires.
    expectSource(source, "nations", *pipe->getNationDatabase()->getContainer(), nations);

    Getters<Human::Human> officers;
    // Enum values such as state and post are compared as numbers, because the source gives them as
    // numbers.
    officers.numbers = {{"humanID", [](auto& r) { return r.getHumanID(); }},
                        {"masterID", [](auto& r) { return r.getMasterID(); }},
                        {"factionID", [](auto& r) { return r.getFactionID(); }},
                        {"parentID", [](auto& r) { return r.getParentID(); }},
                        {"born", [](auto& r) { return r.getBorn(); }},
                        {"death", [](auto& r) { return r.getDeath(); }},
                        {"power", [](auto& r) { return r.getPower(); }},
                        {"diplomacy", [](auto& r) { return r.getDiplomacy(); }},
                        {"intellect", [](auto& r) { return r.getIntellect(); }},
                        {"economy", [](auto& r) { return r.getEconomy(); }},
                        {"luck", [](auto& r) { return r.getLuck(); }},
                        {"goodAndEvil", [](auto& r) { return r.getGoodAndEvil(); }},
                        {"militaryPower", [](auto& r) { return r.getMilitaryPower(); }},
                        {"life", [](auto& r) { return r.getLife(); }},
                        {"equipment", [](auto& r) { return r.getEquipment(); }},
                        {"equipmentLevel", [](auto& r) { return r.getEquipmentLevel(); }},
                        {"allegiance", [](auto& r) { return r.getAllegiance(); }},
                        {"officialPay", [](auto& r) { return r.getOfficialPay(); }},
                        {"money", [](auto& r) { return r.getMoney(); }},
                        {"equipItem1", [](auto& r) { return r.getEquipItem1(); }},
                        {"equipItem2", [](auto& r) { return r.getEquipItem2(); }},
                        {"state", [](auto& r) { return r.getState(); }},
                        {"post", [](auto& r) { return r.getPost(); }},
                        {"personality", [](auto& r) { return r.getPersonality(); }},
                        {"skill", [](auto& r) { return r.getSkill(); }},
                        {"castleID", [](auto& r) { return r.getCastleID(); }},
                        {"face", [](auto& r) { return r.getFace(); }}};
    officers.texts = {{"familyName", [](auto& r) { return r.getFamilyName(); }},
                      {"firstName", [](auto& r) { return r.getFirstName(); }}};
    officers.lists = {{"items", [](auto& r) { return r.getInventory(); }}};
    expectSource(source, "officers", *pipe->getHumanDatabase()->getContainer(), officers);

    Getters<Castle::Castle> castles;
    castles.numbers = {{"castleID", [](auto& r) { return r.getCastleID(); }},
                       {"durability", [](auto& r) { return r.getDurability(); }},
                       {"maxDurability", [](auto& r) { return r.getMaxDurability(); }},
                       {"level", [](auto& r) { return r.getLevel(); }},
                       {"town", [](auto& r) { return r.getTown(); }},
                       {"town1Level", [](auto& r) { return r.getTown1Level(); }},
                       {"town2", [](auto& r) { return r.getTown2(); }},
                       {"town2Level", [](auto& r) { return r.getTown2Level(); }},
                       {"dissatisfaction", [](auto& r) { return r.getDissatisfaction(); }},
                       {"population", [](auto& r) { return r.getPopulation(); }},
                       {"money", [](auto& r) { return r.getMoney(); }},
                       {"taxRate", [](auto& r) { return r.getTaxRate(); }},
                       {"tradeItemCount", [](auto& r) { return r.getTradeItemCount(); }},
                       {"countryID", [](auto& r) { return r.getCountryID(); }},
                       {"nationID", [](auto& r) { return r.getNationID(); }},
                       {"castleMasterID", [](auto& r) { return r.getCastleMasterID(); }},
                       {"castleGraphic", [](auto& r) { return r.getCastleGraphic(); }}};
    castles.texts = {{"castleName", [](auto& r) { return r.getCastleName(); }}};
    expectSource(source, "castles", *pipe->getCastleDatabase()->getContainer(), castles);

    Getters<CastlePathway::CastlePathway> roads;
    // Roads have no texts or lists here. Those maps stay empty, so a text key in a road would be
    // reported as one without a getter.
    roads.numbers = {{"pathwayID", [](auto& r) { return r.getPathwayID(); }},
                     {"cost", [](auto& r) { return r.getCost(); }},
                     {"castleID", [](auto& r) { return r.getCastleID(); }},
                     {"castleID2", [](auto& r) { return r.getCastleID2(); }}};
    expectSource(source, "roads", *pipe->getCastlePathwayDatabase()->getContainer(), roads);

    Getters<Diplomacy::Diplomacy> relations;
    relations.numbers = {{"diplomacyID", [](auto& r) { return r.getDiplomacyID(); }},
                         {"nationID", [](auto& r) { return r.getNationID(); }},
                         {"nationID2", [](auto& r) { return r.getNationID2(); }},
                         {"value", [](auto& r) { return r.getValue(); }},
                         {"diplomacyState", [](auto& r) { return r.getDiplomacyState(); }}};
    expectSource(source, "relations", *pipe->getDiplomacyDatabase()->getContainer(), relations);

    Getters<Country::Country> countries;
    countries.numbers = {{"countryID", [](auto& r) { return r.getCountryID(); }},
                         {"sea", [](auto& r) { return r.getSea(); }},
                         {"mine", [](auto& r) { return r.getMine(); }},
                         {"qualityOfSoldier", [](auto& r) { return r.getQualityOfSoldier(); }}};
    countries.texts = {{"name", [](auto& r) { return r.getName(); }}};
    expectSource(source, "countries", *pipe->getCountryDatabase()->getContainer(), countries);

    Getters<Faction::Faction> factions;
    factions.numbers = {{"factionID", [](auto& r) { return r.getFactionID(); }},
                        {"headHumanID", [](auto& r) { return r.getHeadHumanID(); }}};
    expectSource(source, "factions", *pipe->getFactionDatabase()->getContainer(), factions);

    Getters<Item::Item> items;
    items.numbers = {{"itemID", [](auto& r) { return r.getItemID(); }},
                     {"mixedID", [](auto& r) { return r.getMixedID(); }},
                     {"needCount", [](auto& r) { return r.getNeedCount(); }},
                     {"maxCount", [](auto& r) { return r.getMaxCount(); }},
                     {"rareRate", [](auto& r) { return r.getRareRate(); }},
                     {"price", [](auto& r) { return r.getPrice(); }},
                     {"sellPrice", [](auto& r) { return r.getSellPrice(); }},
                     {"attack", [](auto& r) { return r.getAttack(); }},
                     {"defense", [](auto& r) { return r.getDefense(); }},
                     {"repair", [](auto& r) { return r.getRepair(); }},
                     {"plusAttack", [](auto& r) { return r.getPlusAttack(); }},
                     {"plusAttackType", [](auto& r) { return r.getPlusAttackType(); }},
                     {"plusDefense", [](auto& r) { return r.getPlusDefense(); }},
                     {"plusDefenseType", [](auto& r) { return r.getPlusDefenseType(); }},
                     {"plusRepair", [](auto& r) { return r.getPlusRepair(); }},
                     {"plusRepairType", [](auto& r) { return r.getPlusRepairType(); }},
                     {"graphic", [](auto& r) { return r.getGraphic(); }}};
    items.texts = {{"name", [](auto& r) { return r.getName(); }}};
    expectSource(source, "items", *pipe->getItemDatabase()->getContainer(), items);
}

TEST_F(QelToolTest, OmittedKeysTakeTheDocumentedDefaults) {
    using namespace Holvaren::Qel;
    // Gives little more than the ids and leaves out the nations and the whole scenario header, so
    // the tool has to fill in the rest. The officer's castleID stays because the format requires
    // it; masterID may be left out.
    folder.write("minimal.json", std::string(R"({
  "officers": [{"humanID": 1, "castleID": 1}],
  "castles": [{"castleID": 1}],
  "relations": [{"diplomacyID": 1, "nationID": 1, "nationID2": 2}],
  "items": [{"itemID": 1}]
})"));
    const ToolRun run = runTool(folder, {"compile-scenario", "minimal.json", "minimal.qel"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Holvaren::Qel::Fixtures::Held<DatabasePipe> pipe(DatabasePipe::create());
    Scenario::Scenario scenario;
    // Read as stored, so the values below come from compile-scenario and not from the corrections
    // of a load.
    ASSERT_TRUE(StoredScenario().read(folder.file("minimal.qel"), scenario, *pipe.get()));

    EXPECT_EQ(scenario.getBeginMonth(), 1);
    EXPECT_EQ(scenario.getEndMonth(), 4);
    EXPECT_EQ(pipe->getHumanDatabase()->getContainer()->front()->getState(), Human::STATE_HEALTHY);
    const Castle::Castle* castle = pipe->getCastleDatabase()->getContainer()->front();
    EXPECT_EQ(castle->getTown(), Castle::TOWN_COMMERCE);
    EXPECT_EQ(castle->getTown1Level(), 1);
    EXPECT_EQ(castle->getTown2(), Castle::TOWN_MARKET);
    EXPECT_EQ(castle->getTown2Level(), 1);
    const Diplomacy::Diplomacy* relation = pipe->getDiplomacyDatabase()->getContainer()->front();
    EXPECT_EQ(relation->getValue(), 50);
    EXPECT_EQ(relation->getDiplomacyState(), Diplomacy::DIPLOMACY_STATE_NONE);
    EXPECT_EQ(pipe->getItemDatabase()->getContainer()->front()->getRareRate(), 1);
}

TEST_F(QelToolTest, NewGameIsReproducibleAndSurvivesAResave) {
    // Two runs with seed 7 must match and one with seed 8 must differ. The third guards against a
    // tool that ignores the seed, which the first comparison alone would accept.
    ASSERT_EQ(newGame("7", "a.qls").exitCode, 0);
    ASSERT_EQ(newGame("7", "again.qls").exitCode, 0);
    ASSERT_EQ(newGame("8", "other.qls").exitCode, 0);
    const std::string a = readFile(folder.file("a.qls"));
    // Rules out that two missing or empty files are taken for equal games.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(readFile(folder.file("again.qls")), a) << "the same seed must give the same game";
    EXPECT_NE(readFile(folder.file("other.qls")), a) << "another seed must give other candidates";

    // The tool loads the save and writes it again, so a field that is lost or altered on the way
    // shows up as a different byte.
    const ToolRun resave = runTool(folder, {"resave", "a.qls", "b.qls", "--res", res()});
    ASSERT_EQ(resave.exitCode, 0) << resave.err;
    // cmp -s prints nothing and exits with 0 for equal files, and a wait status of 0 stands for
    // just that exit code. A difference gives a short failure instead of two whole saves in the
    // log.
    EXPECT_EQ(
        std::system(("cmp -s " + quoted(folder.file("a.qls")) + " " + quoted(folder.file("b.qls"))).c_str()),
        0)
        << "a resave must give back the same bytes";
}

TEST_F(QelToolTest, NewGamePlacesThePlayerAsNationSelectionDoes) {
    using namespace Holvaren::Qel;
    // The scenario as stored serves as the reference for what the save is expected to hold.
    Fixtures::Held<DatabasePipe> world(DatabasePipe::create());
    Scenario::Scenario scenario;
    ASSERT_TRUE(StoredScenario().read(data->file("res/Data/scenario1.qel"), scenario, *world.get()));
    // The player gets the id after the largest one in use. The candidates take 10000 to 10019, so
    // the search starts at 10019; if no officer of the file has a higher id, the player becomes
    // 10020.
    int largestID = Stream::ScenarioLoader::VASSAL_CANDIDATE_FIRST_ID +
                    Stream::ScenarioLoader::VASSAL_CANDIDATE_COUNT - 1;
    for (const Human::Human* human : *world->getHumanDatabase()->getContainer()) {
        largestID = std::max(largestID, human->getHumanID());
    }
    const Nation::Nation* nation = world->getNationDatabase()->getNationByID(1);
    ASSERT_NE(nation, nullptr);
    // A player who joins nation 1 starts in the castle of its ruler, so the ruler is looked up in
    // the reference world.
    const Human::Human* ruler = world->getHumanDatabase()->getHumanByID(nation->getHeadID());
    ASSERT_NE(ruler, nullptr);

    struct Case {
        const char* nation;
        int master;
        Human::HumanPost post;
        int soldiers;
        int castle; // 0: any castle of the world
    };
    // Joining a nation gives the post NORMAL, 500 soldiers and the ruler's castle. Nation 0 means
    // no master: the player has no post and no soldiers, and the castle is not known in advance.
    const Case cases[] = {{"1", 1, Human::NORMAL, 500, ruler->getCastleID()}, {"0", 0, Human::NONE, 0, 0}};
    for (const Case& c : cases) {
        const ToolRun run = runTool(
            folder, {"new-game", "--seed", "5", "--nation", c.nation, "--out", "p.qls", "--res", res()});
        ASSERT_EQ(run.exitCode, 0) << c.nation << ": " << run.err;
        // A fresh registry in each pass, since both cases write their game to the same p.qls and
        // the second must not see records of the first.
        Fixtures::Held<DatabasePipe> pipe(DatabasePipe::create());
        Fixtures::Held<PlayerAttribute> attribute(PlayerAttribute::create(pipe.get()));
        ASSERT_TRUE(Stream::SaveDataLoader().load(folder.file("p.qls"), attribute.get(), pipe.get()))
            << c.nation;
        const Stream::SaveData& header = *attribute->getSaveDataHeader();
        EXPECT_EQ(header.getSelectHuman(), largestID + 1) << c.nation;
        EXPECT_EQ(header.getNowYear(), scenario.getBeginYear()) << c.nation;
        EXPECT_EQ(header.getNowMonth(), scenario.getBeginMonth()) << c.nation;
        const Human::Human* player = pipe->getHumanDatabase()->getHumanByID(largestID + 1);
        ASSERT_NE(player, nullptr) << c.nation;
        // The player is appended, so it stands after the file's officers and the candidates.
        EXPECT_EQ(pipe->getHumanDatabase()->getContainer()->back(), player) << c.nation;
        EXPECT_EQ(player->getMasterID(), c.master) << c.nation;
        EXPECT_EQ(player->getPost(), c.post) << c.nation;
        EXPECT_EQ(player->getMilitaryPower(), c.soldiers) << c.nation;
        if (c.castle != 0) {
            EXPECT_EQ(player->getCastleID(), c.castle) << c.nation;
        } else {
            // The lookup in the reference world proves that the id belongs to a castle of the
            // scenario.
            EXPECT_NE(world->getCastleDatabase()->getCastleByID(player->getCastleID()), nullptr) << c.nation;
        }
        // The player is 16 in the first year, the age from which the scenario loader lets an
        // officer keep a master. For a begin year of 1352 that means a birth in 1336 and a death
        // from 1386 to 1415.
        EXPECT_EQ(player->getBorn(), scenario.getBeginYear() - 16) << c.nation;
        EXPECT_GE(player->getDeath(), player->getBorn() + 50) << c.nation;
        EXPECT_LE(player->getDeath(), player->getBorn() + 79) << c.nation;
        EXPECT_EQ(player->getState(), Human::STATE_HEALTHY) << c.nation;
        EXPECT_EQ(player->getGoodAndEvil(), 50) << c.nation;
        EXPECT_EQ(player->getLife(), 500) << c.nation;
        EXPECT_EQ(player->getOfficialPay(), 20) << c.nation;
        EXPECT_EQ(player->getMoney(), 100) << c.nation;
        EXPECT_GE(player->getFace(), 1) << c.nation;
        EXPECT_LE(player->getFace(), 43) << c.nation;
        EXPECT_LE(static_cast<int>(player->getEquipment()), 3) << c.nation;
        EXPECT_EQ(player->getJobExp(), 0) << c.nation;
        EXPECT_EQ(player->getGuardianID(), 0) << c.nation;
        EXPECT_FALSE(player->isVassal()) << c.nation;
    }
}

TEST_F(QelToolTest, SaveInfoReportsThePlayerAndTheCalendar) {
    ASSERT_EQ(newGame("7", "a.qls").exitCode, 0);
    // scenario-info reports on the scenario file and save-info on a game begun from it. Comparing
    // the two reports spares the test from holding the calendar and counts of the shipped data
    // itself.
    const ToolRun world =
        runTool(folder, {"scenario-info", data->file("res/Data/scenario1.qel"), "--res", res()});
    ASSERT_EQ(world.exitCode, 0) << world.err;
    const ToolRun save = runTool(folder, {"save-info", "a.qls", "--res", res()});
    ASSERT_EQ(save.exitCode, 0) << save.err;

    const rapidjson::Document scenario = parse(world.out);
    const rapidjson::Document info = parse(save.out);
    ASSERT_TRUE(scenario.IsObject()) << world.out;
    ASSERT_TRUE(info.IsObject()) << save.out;
    for (const char* key :
         {"year", "month", "turnIndex", "playerID", "officers", "nations", "vassalCandidates"}) {
        // RapidJSON asserts on a missing key or a wrong type, so both are checked before GetInt is
        // called below, and HasMember has to come before the lookup.
        ASSERT_TRUE(info.HasMember(key) && info[key].IsInt()) << key << " in " << save.out;
    }
    EXPECT_EQ(info["year"].GetInt(), scenario["beginYear"].GetInt());
    EXPECT_EQ(info["month"].GetInt(), scenario["beginMonth"].GetInt());
    EXPECT_EQ(info["turnIndex"].GetInt(), 0);
    // The player is the new officer after the file's officers and the twenty candidates.
    EXPECT_EQ(info["officers"].GetInt(), scenario["officers"].GetInt() + 1);
    // The candidates end at 10019, so the player's id is 10020 or, if the file has higher ids,
    // above that.
    EXPECT_GE(info["playerID"].GetInt(), 10020);
    ASSERT_TRUE(info.HasMember("playerName") && info["playerName"].IsString());
    EXPECT_STRNE(info["playerName"].GetString(), "");
    EXPECT_EQ(info["vassalCandidates"].GetInt(), 20);
    // These counts must pass from the scenario into the game unchanged. Events and skills come
    // from the data folder, which both runs share.
    for (const char* key :
         {"nations", "castles", "roads", "relations", "countries", "factions", "items", "events", "skills"}) {
        EXPECT_EQ(info[key].GetInt(), scenario[key].GetInt()) << key;
    }
}

TEST_F(QelToolTest, SaveInfoRefusesACutOrMissingSave) {
    ASSERT_EQ(newGame("7", "a.qls").exitCode, 0);
    const std::string whole = readFile(folder.file("a.qls"));
    // The cuts go from an empty file to one that lacks its last byte, so the tool must notice the
    // end of the data in different places, the final field included. The size_t braces give the
    // list one element type, without which the loop could not deduce it.
    for (size_t size : {size_t{0}, size_t{3}, size_t{139}, whole.size() / 2, whole.size() - 1}) {
        folder.write("cut.qls", whole.substr(0, size));
        const ToolRun run = runTool(folder, {"save-info", "cut.qls", "--res", res()});
        EXPECT_NE(run.exitCode, 0) << "cut at " << size;
        EXPECT_NE(run.err.find("cut.qls"), std::string::npos) << "cut at " << size << ": " << run.err;
        // Nothing may appear on standard output, or a program reading the report could take a part
        // of it for the whole.
        EXPECT_EQ(run.out, "") << "cut at " << size;
    }
    const ToolRun missing = runTool(folder, {"save-info", "nowhere.qls", "--res", res()});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("nowhere.qls"), std::string::npos) << missing.err;
}

TEST_F(QelToolTest, ScenarioInfoRefusesACutOrPaddedScenario) {
    const std::string whole = readFile(data->file("res/Data/scenario1.qel"));
    // readFile gives an empty string on failure, and the cuts below would then be nothing but
    // empty files.
    ASSERT_FALSE(whole.empty());
    // Four cuts and one copy with four extra zero bytes: the tool insists that the data end
    // exactly with the file, while DatabasePipe::load accepts a scenario that breaks off after its
    // header.
    for (const std::string& bytes :
         {whole.substr(0, 1), whole.substr(0, 40), whole.substr(0, whole.size() / 2),
          whole.substr(0, whole.size() - 1), whole + std::string(4, '\0')}) {
        // The damage goes into a copy in the test's own folder, so the shared scenario stays
        // intact for the other tests.
        folder.write("damaged.qel", bytes);
        const ToolRun run = runTool(folder, {"scenario-info", "damaged.qel", "--res", res()});
        EXPECT_NE(run.exitCode, 0) << bytes.size() << " bytes";
        EXPECT_NE(run.err.find("damaged.qel"), std::string::npos) << bytes.size() << " bytes: " << run.err;
        EXPECT_EQ(run.out, "") << bytes.size() << " bytes";
    }
}

TEST_F(QelToolTest, HelpListsTheCommandsAndBadCallsAreRefused) {
    // Help must work alone and after a command, and in both forms it has to name the five
    // commands.
    for (const std::vector<std::string>& call :
         {std::vector<std::string>{"--help"}, {"new-game", "--help"}}) {
        const ToolRun help = runTool(folder, call);
        EXPECT_EQ(help.exitCode, 0) << call.back();
        for (const char* command : {"compile-scenario", "scenario-info", "new-game", "save-info", "resave"}) {
            EXPECT_NE(help.out.find(command), std::string::npos) << command;
        }
    }

    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* message;
    };
    // The expected message is a piece of the call itself, so the error must repeat what was wrong
    // with it. The save-info case names a.qls, which does not exist in this folder; an error about
    // --seed shows that the wrong option is reported even so.
    const std::vector<Case> cases = {
        {"unknown command", {"play"}, "play"},
        {"missing scenario", {"scenario-info", "nowhere.qel", "--res", res()}, "nowhere.qel"},
        {"unknown nation",
         {"new-game", "--seed", "1", "--nation", "999", "--out", "x.qls", "--res", res()},
         "999"},
        {"seed not a number",
         {"new-game", "--seed", "x7", "--nation", "1", "--out", "x.qls", "--res", res()},
         "--seed"},
        {"option of another command", {"save-info", "a.qls", "--seed", "3", "--res", res()}, "--seed"},
        {"option given twice",
         {"new-game", "--seed", "1", "--seed", "2", "--nation", "1", "--out", "x.qls", "--res", res()},
         "--seed"},
        {"option without a value", {"new-game", "--seed", "1", "--nation", "1", "--out"}, "--out"},
        {"data folder missing",
         {"new-game", "--seed", "1", "--nation", "1", "--out", "x.qls", "--res", "nowhere/res"},
         "nowhere/res"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(folder, c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.what;
        // The exit code alone would not do, because a tool that could not be started also gives a
        // code other than 0.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    }
    // One look at the end covers the refused calls that name x.qls as their output, since none of
    // them may create it.
    EXPECT_FALSE(fs::exists(folder.file("x.qls")));
}

} // namespace
