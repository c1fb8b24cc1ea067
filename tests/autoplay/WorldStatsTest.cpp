// Runs qel-tool world-stats on the shipped data: the autoplay of several seeds, summed up per year end.

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

#include "model/fixtures/TempFolder.h"

namespace {

using Holvaren::Qel::Test::TempFolder;

const std::string kTool = QEL_BINARY_DIR "/tools/qel-tool";
const std::string kRes = QEL_SOURCE_DIR "/res";

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The arguments go in unquoted, so the shell splits them at the spaces and they must hold nothing
// special to it. The paths stand in plain single quotes: they may contain spaces but no single
// quote.
ToolRun worldStats(const TempFolder& folder, const std::string& arguments) {
    std::string command = "cd '" + folder.path() + "' && ";
    if (std::filesystem::is_directory("/dev/shm")) {
        command += "TMPDIR=/dev/shm ";
    }
    command += "'" + kTool + "' world-stats " + arguments + " --res '" + kRes + "' >'" + folder.file("out") +
               "' 2>'" + folder.file("err") + "'";
    const int status = std::system(command.c_str());
    ToolRun run;
    // Anything but a normal exit of the shell becomes -1, which fails a check for 0.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(folder.file("out"));
    run.err = readFile(folder.file("err"));
    return run;
}

// Writes a value as compact JSON. Comparing two such texts also compares the order of the members,
// and a failure prints both in readable form.
std::string text(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

TEST(WorldStatsTest, EveryYearEndOfEverySeedIsCountedAndARunDoesNotDependOnTheOnesBefore) {
    TempFolder folder;
    const ToolRun both = worldStats(folder, "--seeds 1-2 --years 4 --ageless");
    ASSERT_EQ(both.exitCode, 0) << both.err;
    rapidjson::Document report;
    report.Parse(both.out.c_str());
    ASSERT_FALSE(report.HasParseError()) << both.out;
    const rapidjson::Value& runs = report["runs"];
    // The loop below indexes by position, so the size is settled first; the range 1-2 includes
    // both ends.
    ASSERT_EQ(runs.Size(), 2u);
    for (unsigned r = 0; r < runs.Size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(runs[r]["seed"].GetInt(), static_cast<int>(r) + 1);
        const rapidjson::Value& years = runs[r]["years"];
        ASSERT_EQ(years.Size(), 4u);
        for (unsigned y = 0; y < years.Size(); ++y) {
            const rapidjson::Value& year = years[y];
            // Four years give the entries 1352 to 1355, in that order and without a gap.
            EXPECT_EQ(year["year"].GetInt(), 1352 + static_cast<int>(y));
            // The officers born in play are not yet counted, the player's officer is.
            EXPECT_GT(year["alive"].GetInt(), 200);
            EXPECT_LT(year["alive"].GetInt(), 300);
            EXPECT_LE(year["active"].GetInt(), year["alive"].GetInt());
            EXPECT_GT(year["active"].GetInt(), 0);
            EXPECT_EQ(year["nations"].GetInt(), 12);
            // How the fights go depends on the seed, so these counts have only a lower bound.
            for (const char* key : {"castlesTaken", "fightsWon", "fightsLost"}) {
                EXPECT_GE(year[key].GetInt(), 0) << key;
            }
        }
    }
    // Each seed plays in a process of its own: the second seed alone gives what it gave after the first.
    const ToolRun alone = worldStats(folder, "--seeds 2 --years 4 --ageless");
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    rapidjson::Document single;
    single.Parse(alone.out.c_str());
    ASSERT_FALSE(single.HasParseError()) << alone.out;
    // The lone run sits at index 0, while the same seed was the second of the pair, at index 1.
    // Here runs still refers into report, which therefore has to outlive this comparison.
    EXPECT_EQ(text(single["runs"][0]), text(runs[1]));
}

TEST(WorldStatsTest, BadOptionsAreRefusedWithAMessage) {
    TempFolder folder;
    // In turn: a range that runs backwards, a seed that is no number, no seeds at all and no
    // years. The helper adds --res to each, so the resource folder is not what is refused.
    for (const char* arguments : {"--seeds 3-1 --years 2", "--seeds x --years 2", "--years 2", "--seeds 1"}) {
        const ToolRun run = worldStats(folder, arguments);
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_FALSE(run.err.empty()) << arguments;
        EXPECT_TRUE(run.out.empty()) << arguments;
    }
}

} // namespace
