// The one-pass event reader against the tree reader it replaced: the same verdict, the same records and the
// same debug line for every shipped event file, every fixture and fuzz seed, and a set of damaged and odd
// documents, read from memory and from a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "gameevent/GameEventReader.h"
#include "gameevent/reference/TreeEventReader.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"

namespace Holvaren::Qel::GameEvent {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. Translated line ends would shift the error
// offsets that appear in the debug lines. A file that cannot be opened gives an empty string.
std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// All that is compared of one read: the verdict, one text per event in the database and the
// reader's debug lines.
struct Outcome {
    bool read = false;
    std::vector<std::string> events;
    std::vector<std::string> lines;
};

// Runs one reader on a database that already holds an event, replacing or appending.
template <class Read>
Outcome run(bool append, Read read) {
    GameEventDatabase db;
    // The event with ID -3 tells the modes apart: it must survive an append and a failed read, and
    // vanish when a read succeeds in replacing.
    auto* kept = new GameEvent();
    kept->setGameEventID(-3);
    db.add(kept);
    // The log is one shared instance, so lines of an earlier run would otherwise be counted as
    // this one's.
    stage::Log::instance().clear();
    Outcome outcome;
    outcome.read = read(&db, append);
    outcome.events = TreeEventReader::describe(db);
    for (const std::string& line : stage::Log::instance().debugLines()) {
        // Keeps just the lines that begin with the reader's name, so output from other code cannot
        // cause a difference.
        if (line.rfind("GameEventReader", 0) == 0) {
            outcome.lines.push_back(line);
        }
    }
    return outcome;
}

void expectSame(const Outcome& tree, const Outcome& onePass) {
    EXPECT_EQ(onePass.read, tree.read);
    EXPECT_EQ(onePass.lines, tree.lines);
    // The loop indexes both lists by the tree reader's count, so a shorter list must end the check
    // here.
    ASSERT_EQ(onePass.events.size(), tree.events.size());
    for (size_t i = 0; i < tree.events.size(); ++i) {
        EXPECT_EQ(onePass.events[i], tree.events[i]) << "event " << i;
    }
}

// Both readers on the text in memory, then the one-pass reader on it as a file (parsed in place).
void compare(const std::string& name, const std::string& text, const fs::path& file) {
    // Both modes matter, since a refused document must leave the database alone even when it was
    // to be replaced.
    for (const bool append : {false, true}) {
        SCOPED_TRACE(name + (append ? " (append)" : ""));
        // The name ends up in the debug lines, so both readers must be given the same one.
        const Outcome tree = run(
            append, [&](GameEventDatabase* db, bool a) { return TreeEventReader::parse(db, text, a, name); });
        expectSame(tree, run(append, [&](GameEventDatabase* db, bool a) {
                       return GameEventReader::parse(db, text, a, name);
                   }));
        // The tree reader has no file entry point here. It gets the text again, this time under
        // the file's path, because the one-pass reader names the path in its lines.
        const Outcome treeOfFile = run(append, [&](GameEventDatabase* db, bool a) {
            return TreeEventReader::parse(db, text, a, file.string());
        });
        expectSame(treeOfFile, run(append, [&](GameEventDatabase* db, bool a) {
                       return GameEventReader::read(db, file.string(), a);
                   }));
    }
}

class OnePassReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Everything is written below the build folder, so the source tree stays as it is.
        folder = fs::path(QEL_BINARY_DIR) / "test-home" / "one-pass-reader";
        fs::create_directories(folder);
    }
    void TearDown() override {
        // Files is a shared instance as well, so it is reset before the folder it may have been
        // used on disappears.
        stage::Files::instance().reset();
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
};

TEST_F(OnePassReaderTest, ShippedFilesFixturesAndSeedsReadAsTheTreeReaderReadsThem) {
    std::vector<fs::path> files;
    for (const char* shipped : GameEventReader::kFiles) {
        // The shipped names are relative to the source folder, not to the folder the test runs in.
        files.push_back(fs::path(QEL_SOURCE_DIR) / shipped);
    }
    for (const char* folderName : {"/gameevent/fixtures", "/fuzz/seeds/events"}) {
        for (const auto& entry : fs::recursive_directory_iterator(std::string(QEL_TESTS_DIR) + folderName)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                files.push_back(entry.path());
            }
        }
    }
    // Without a lower bound, a wrong folder would leave little to compare and the test would still
    // pass.
    ASSERT_GE(files.size(), 8u);
    for (const fs::path& file : files) {
        const std::string text = readWhole(file);
        // An unreadable file arrives as an empty text, on which both readers would agree without
        // having compared anything.
        ASSERT_FALSE(text.empty()) << file;
        compare(file.string(), text, file);
    }
}

// No case states its expected result; the tree reader supplies it. A new odd document therefore
// needs just a name and a text.
TEST_F(OnePassReaderTest, DamagedAndOddDocumentsGiveTheSameVerdictRecordsAndLine) {
    using namespace std::string_literals;
    // Three levels above a parameter list: the document, "root" and the event.
    const std::string deep64 = std::string(61, '[') + std::string(61, ']');
    // One bracket more than the limit: 62 here plus the three levels above make 65.
    const std::string deep65 = std::string(62, '[') + std::string(62, ']');
    // The texts that hold a zero byte need the s suffix, because a plain literal would be cut at
    // that byte when it becomes a std::string.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"blank", "  \n"},
        {"scalar document", "12"},
        {"array document", "[{\"ID\": 1}]"},
        {"no root", "{\"events\": []}"},
        {"root not an array", "{\"root\": {\"ID\": 1}}"},
        {"root a scalar", "{\"root\": 4}"},
        {"first root decides", "{\"root\": 1, \"root\": [{\"ID\": 1}]}"},
        {"later root ignored", "{\"root\": [{\"ID\": 1}], \"root\": 7}"},
        {"cut short", "{\"root\": [ {\"ID\": 1 "},
        {"trailing value", "{\"root\": []} {}"},
        {"zero byte after the document", "{\"root\": []}\0xx"s},
        {"zero byte in a text", "{\"root\": [{\"ID\": 1, \"SubType\": \"a\0b\"}]}"s},
        {"bad escape", "{\"root\": [{\"ID\": 1, \"SubType\": \"\\q\"}]}"},
        {"escapes decoded",
         R"({"root": [{"ID": 1, "SubType": "a\"b\\c\u00e9\n", "Message": [{"Value": "x\ty"}]}]})"},
        {"depth 64 read", "{\"root\": [{\"ID\": 1, \"Param\": " + deep64 + "}]}"},
        {"depth 65 refused", "{\"root\": [{\"ID\": 1, \"Param\": " + deep65 + "}]}"},
        {"deep and then damaged", "{\"root\": [" + std::string(100, '[') + " x"},
        {"damaged and then deep", "{\"root\": [ x " + std::string(100, '[')},
        {"deep inside a skipped member", "{\"other\": " + std::string(70, '{') + "}"},
        {"numbers at the edges",
         R"({"root": [{"ID": 2147483647, "HappenRate": -2147483648}, {"ID": 2147483648}, {"ID": -2147483649},
             {"ID": 1.0}, {"ID": 1e2}, {"ID": 18446744073709551616}, {"ID": -0}, {"ID": true}, {"ID": null}]})"},
        {"wrong types everywhere",
         R"({"root": [7, "x", [1], {"ID": 3, "Type": 1, "SubType": ["A"], "HappenRate": "5", "Param": {"ID": 1},
             "Happen": [1, [2], {"Status": 4, "Value": [1]}, {"Post": {"a": 1}}, {"NowMission": 1},
                        {"EmptyPost": 3, "NationID": "x"}, {}],
             "Message": [{"Type": "MESSAGE_WITH_SELECTABLE", "Value": [1, "she", "third"], "Selector": ["a", 2,
                         ["b"], "c"]}, {"Selector": ["kept only when selectable"], "Type": "MESSAGE"},
                         {"Value": [[], "second"], "Face": 1.5, "Back": "2"}, {"Value": {"a": "b"}}],
             "Result": [{"a": 1}, 3, [], [1, [2], {"HappenRate": "x"}, {"HappenRate": 4, "HappenRate": 5},
                        {"Value": [1], "Value2": 3.5, "Color": 1, "EffectRange": "NATION", "SelectType": "SELECT9"}]]}]})"},
        {"keys in any order",
         R"({"Result": [], "root": [{"Result": [[{"Value": "v", "EffectType": "MONEY", "HappenRate": 3}]],
             "Message": [{"Selector": ["s"], "Type": "MESSAGE_WITH_SELECTABLE"}],
             "Happen": [{"NationID": 4, "ControlCastle": 2}, {"NationID": 5, "MemberOfNation": -1, "EmptyVassal": 1},
                        {"EndMonth": 3, "BeginYear": 1600, "Flg": 2}],
             "ID": 9}]})"},
    };
    // Files are numbered since the case names are free text with spaces.
    int index = 0;
    for (const auto& [name, text] : cases) {
        const fs::path file = folder / ("case" + std::to_string(index++) + ".json");
        // Writing by size keeps zero bytes in the file. The stream is a temporary that closes at
        // the end of this statement, so the file is complete before compare reads it.
        std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        compare(name, text, file);
    }
}

} // namespace
} // namespace Holvaren::Qel::GameEvent
