// Runs the built qel-tool as a user would, in a temporary folder, on a data folder of its own: the shipped
// event, skill and value files beside a scenario compiled from the shipped source.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "model/fixtures/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Holvaren::Qel::Test::TempFolder;

const std::string kTool = QEL_BINARY_DIR "/tools/qel-tool";

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& word) {
    std::string result = "'";
    for (char c : word) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the tool in `folder` and collects its exit code and both output streams.
ToolRun runTool(const TempFolder& folder, const std::vector<std::string>& arguments) {
    std::string command = "cd " + quoted(folder.path()) + " && " + quoted(kTool);
    for (const std::string& argument : arguments) {
        command += " " + quoted(argument);
    }
    command += " >" + quoted(folder.file("tool.out")) + " 2>" + quoted(folder.file("tool.err"));
    const int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(folder.file("tool.out"));
    run.err = readFile(folder.file("tool.err"));
    return run;
}

class QelToolTest : public ::testing::Test {
protected:
    // One data folder for the suite: the shipped JSON files and a scenario compiled from the shipped source,
    // so the tests do not depend on the committed scenario file being current.
    static void SetUpTestSuite() {
        data = new TempFolder();
        const fs::path source = QEL_SOURCE_DIR;
        fs::create_directories(data->file("res/Data"));
        fs::create_directories(data->file("res/Objects"));
        for (const auto& entry : fs::directory_iterator(source / "res/Data")) {
            if (entry.path().extension() == ".json") {
                fs::copy_file(entry.path(), fs::path(data->file("res/Data")) / entry.path().filename());
            }
        }
        fs::copy_file(source / "res/Objects/Values.layout.json",
                      data->file("res/Objects/Values.layout.json"));
        compiled = runTool(
            *data, {"compile-scenario", (source / "data/scenario1.json").string(), "res/Data/scenario1.qel"});
    }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
        ASSERT_TRUE(fs::exists(data->file("res/Data/scenario1.qel")));
    }

    static std::string res() { return data->file("res"); }

    ToolRun newGame(const std::string& seed, const std::string& out) {
        return runTool(folder, {"new-game", "--seed", seed, "--nation", "1", "--out", out, "--res", res()});
    }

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
    };
    for (const Case& c : cases) {
        std::string source = valid;
        const size_t at = source.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        source.replace(at, std::string(c.from).size(), c.to);
        folder.write("broken.json", source);

        const ToolRun run = runTool(folder, {"compile-scenario", "broken.json", "broken.qel"});
        EXPECT_NE(run.exitCode, 0) << c.what;
        for (const std::string& fragment : c.message) {
            EXPECT_NE(run.err.find(fragment), std::string::npos)
                << c.what << ": no " << fragment << " in " << run.err;
        }
        EXPECT_FALSE(fs::exists(folder.file("broken.qel"))) << c.what;
        EXPECT_FALSE(fs::exists(folder.file("broken.qel.tmp"))) << c.what;
    }
}

TEST_F(QelToolTest, NewGameIsReproducibleAndSurvivesAResave) {
    ASSERT_EQ(newGame("7", "a.qls").exitCode, 0);
    ASSERT_EQ(newGame("7", "again.qls").exitCode, 0);
    ASSERT_EQ(newGame("8", "other.qls").exitCode, 0);
    const std::string a = readFile(folder.file("a.qls"));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(readFile(folder.file("again.qls")), a) << "the same seed must give the same game";
    EXPECT_NE(readFile(folder.file("other.qls")), a) << "another seed must give other candidates";

    const ToolRun resave = runTool(folder, {"resave", "a.qls", "b.qls", "--res", res()});
    ASSERT_EQ(resave.exitCode, 0) << resave.err;
    EXPECT_EQ(
        std::system(("cmp -s " + quoted(folder.file("a.qls")) + " " + quoted(folder.file("b.qls"))).c_str()),
        0)
        << "a resave must give back the same bytes";
}

TEST_F(QelToolTest, SaveInfoReportsThePlayerAndTheCalendar) {
    ASSERT_EQ(newGame("7", "a.qls").exitCode, 0);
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
        ASSERT_TRUE(info.HasMember(key) && info[key].IsInt()) << key << " in " << save.out;
    }
    EXPECT_EQ(info["year"].GetInt(), scenario["beginYear"].GetInt());
    EXPECT_EQ(info["month"].GetInt(), scenario["beginMonth"].GetInt());
    EXPECT_EQ(info["turnIndex"].GetInt(), 0);
    // The player is the new officer after the file's officers and the twenty candidates.
    EXPECT_EQ(info["officers"].GetInt(), scenario["officers"].GetInt() + 1);
    EXPECT_GE(info["playerID"].GetInt(), 10020);
    ASSERT_TRUE(info.HasMember("playerName") && info["playerName"].IsString());
    EXPECT_STRNE(info["playerName"].GetString(), "");
    EXPECT_EQ(info["vassalCandidates"].GetInt(), 20);
    for (const char* key :
         {"nations", "castles", "roads", "relations", "countries", "factions", "items", "events", "skills"}) {
        EXPECT_EQ(info[key].GetInt(), scenario[key].GetInt()) << key;
    }
}

TEST_F(QelToolTest, SaveInfoRefusesACutOrMissingSave) {
    ASSERT_EQ(newGame("7", "a.qls").exitCode, 0);
    const std::string whole = readFile(folder.file("a.qls"));
    for (size_t size : {size_t{0}, size_t{3}, size_t{139}, whole.size() / 2, whole.size() - 1}) {
        folder.write("cut.qls", whole.substr(0, size));
        const ToolRun run = runTool(folder, {"save-info", "cut.qls", "--res", res()});
        EXPECT_NE(run.exitCode, 0) << "cut at " << size;
        EXPECT_NE(run.err.find("cut.qls"), std::string::npos) << "cut at " << size << ": " << run.err;
        EXPECT_EQ(run.out, "") << "cut at " << size;
    }
    const ToolRun missing = runTool(folder, {"save-info", "nowhere.qls", "--res", res()});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("nowhere.qls"), std::string::npos) << missing.err;
}

TEST_F(QelToolTest, HelpListsTheCommandsAndBadCallsAreRefused) {
    const ToolRun help = runTool(folder, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command : {"compile-scenario", "scenario-info", "new-game", "save-info", "resave"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }

    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"unknown command", {"play"}, "play"},
        {"missing scenario", {"scenario-info", "nowhere.qel", "--res", res()}, "nowhere.qel"},
        {"unknown nation",
         {"new-game", "--seed", "1", "--nation", "999", "--out", "x.qls", "--res", res()},
         "999"},
        {"seed not a number",
         {"new-game", "--seed", "x7", "--nation", "1", "--out", "x.qls", "--res", res()},
         "--seed"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(folder, c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    }
    EXPECT_FALSE(fs::exists(folder.file("x.qls")));
}

} // namespace
