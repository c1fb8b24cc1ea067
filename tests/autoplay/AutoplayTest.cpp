// Runs qel-tool autoplay on the shipped data as a user would: the game playing itself for a century.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "model/fixtures/TempFolder.h"

namespace {

using Holvaren::Qel::Test::TempFolder;

const std::string kTool = QEL_BINARY_DIR "/tools/qel-tool";
// Both paths must hold from any directory, since the command changes into the test's folder before
// it uses them.
const std::string kRes = QEL_SOURCE_DIR "/res";

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Wraps a word in single quotes, inside which the shell takes every character as it stands except
// the quote itself. That one closes the quoting, adds an escaped quote and opens it again, so it's
// becomes 'it'\''s'.
std::string quoted(const std::string& word) {
    std::string result = "'";
    for (char c : word) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

// A file that cannot be opened reads as an empty string, not as an error, so a test that relies on
// the content has to check that there is some. Binary mode keeps the bytes unchanged for the
// comparison of two runs.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The saves of a run go to a memory file system when there is one.
ToolRun autoplay(const TempFolder& folder, const std::vector<std::string>& arguments) {
    // When the cd fails, the && keeps the tool from starting and the failed status becomes the
    // exit code.
    std::string command = "cd " + quoted(folder.path()) + " && ";
    if (std::filesystem::is_directory("/dev/shm")) {
        // Standing before the command word, the assignment holds for the tool alone and leaves the
        // test process's own environment as it is.
        command += "TMPDIR=/dev/shm ";
    }
    command += quoted(kTool) + " autoplay";
    for (const std::string& argument : arguments) {
        command += " " + quoted(argument);
    }
    // The same two files are overwritten by each run in a folder, which is why their text is read
    // into the ToolRun before the function returns.
    command += " >" + quoted(folder.file("tool.out")) + " 2>" + quoted(folder.file("tool.err"));
    const int status = std::system(command.c_str());
    ToolRun run;
    // A normal exit gives 0 to 255, so -1 marks a shell that did not exit normally or that system
    // could not start.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(folder.file("tool.out"));
    run.err = readFile(folder.file("tool.err"));
    return run;
}

TEST(AutoplayTest, ACenturyOfTheSameGameGivesTheSameBytesAndEndsInAGameOver) {
    TempFolder folder;
    std::vector<std::string> outputs[2];
    for (int run = 0; run < 2; ++run) {
        const std::string tag = std::to_string(run);
        const ToolRun played = autoplay(folder, {"--seed", "7", "--nation", "3", "--years", "100", "--res",
                                                 kRes, "--out", folder.file("save" + tag + ".qls"),
                                                 "--history", folder.file("history" + tag + ".qhd"),
                                                 "--trace", folder.file("trace" + tag + ".txt")});
        ASSERT_EQ(played.exitCode, 0) << played.err;
        // Index 0 is the report from standard output, 1 the save, 2 the history and 3 the trace;
        // the checks below rely on this order.
        outputs[run] = {played.out, readFile(folder.file("save" + tag + ".qls")),
                        readFile(folder.file("history" + tag + ".qhd")),
                        readFile(folder.file("trace" + tag + ".txt"))};
    }
    for (size_t i = 0; i < outputs[0].size(); ++i) {
        // Two unreadable files would both read as empty and compare equal, so equality alone would
        // prove nothing.
        EXPECT_FALSE(outputs[0][i].empty()) << i;
        // Comparing inside EXPECT_TRUE keeps a failure down to the index instead of printing whole
        // save files.
        EXPECT_TRUE(outputs[0][i] == outputs[1][i]) << "output " << i << " differs between the runs";
    }
    rapidjson::Document report;
    report.Parse(outputs[0][0].c_str());
    // Looking up a member needs an object, so the test stops here, showing the raw output, when
    // the report did not parse to one.
    ASSERT_TRUE(report.IsObject()) << outputs[0][0];
    ASSERT_TRUE(report["gameOver"].IsObject());
    EXPECT_EQ(report["seed"].GetInt(), 7);
    EXPECT_EQ(report["nation"].GetInt(), 3);
    EXPECT_GT(report["playerTurns"].GetInt(), 0);
    EXPECT_EQ(report["playerTurns"].GetInt(), report["rests"].GetInt());
    // A year counts four months, and the month the game ended in is not counted: with years 10 and
    // end[1] 3 this gives 4 * 10 + 3 - 1 = 42.
    EXPECT_EQ(report["months"].GetInt(), 4 * report["years"].GetInt() + report["end"][1].GetInt() - 1);
    // A line per month end.
    const std::string& trace = outputs[0][3];
    EXPECT_EQ(static_cast<int>(std::count(trace.begin(), trace.end(), '\n')), report["months"].GetInt());
}

// The counterpart of the game above: with --ageless the run must last the full 100 years and
// report a null gameOver. The report also has to repeat the ageless and choice options it was
// given.
TEST(AutoplayTest, TheAgelessSoakKeepsEveryInvariantForACentury) {
    TempFolder folder;
    const ToolRun played = autoplay(folder, {"--seed", "11", "--nation", "0", "--choice", "2", "--ageless",
                                             "--years", "100", "--check", "--res", kRes});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    rapidjson::Document report;
    report.Parse(played.out.c_str());
    ASSERT_TRUE(report.IsObject()) << played.out;
    EXPECT_EQ(report["years"].GetInt(), 100);
    EXPECT_TRUE(report["gameOver"].IsNull());
    EXPECT_TRUE(report["ageless"].GetBool());
    EXPECT_EQ(report["choice"].GetInt(), 2);
}

TEST(AutoplayTest, BadOptionsAreRefusedWithAMessage) {
    TempFolder folder;
    const std::vector<std::vector<std::string>> cases = {
        {"--seed", "1"},
        {"--seed", "x", "--years", "1"},
        {"--seed", "1", "--years", "1", "--choice", "4"},
        {"--seed", "1", "--years", "-1"},
        {"--seed", "1", "--years", "1", "--nation", "99"},
        {"--seed", "1", "--years", "1", "--ageless", "--ageless"},
        {"--seed", "1", "--years", "1", "--res", folder.file("missing")},
        {"--seed", "1", "--years", "1", "--name", "x"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::vector<std::string> withRes = arguments;
        // A case without --res gets the real folder, so that a missing resource path is not what
        // it is refused for. The case that names a missing folder keeps its own.
        if (std::find(arguments.begin(), arguments.end(), "--res") == arguments.end()) {
            withRes.insert(withRes.end(), {"--res", kRes});
        }
        const ToolRun played = autoplay(folder, withRes);
        EXPECT_NE(played.exitCode, 0) << arguments.back();
        EXPECT_NE(played.err.find("qel-tool"), std::string::npos) << arguments.back();
        // A refused run must leave standard output empty, so that a reader of the report never
        // gets half of one.
        EXPECT_TRUE(played.out.empty()) << played.out;
    }
}

} // namespace
