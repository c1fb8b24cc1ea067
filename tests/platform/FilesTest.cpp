/*
 * Runs the file service against real files in a temporary directory and checks path lookup,
 * byte-exact reads, files held in memory, reports of missing art and the writable folder. The
 * service is one shared instance, so the fixture resets it before and after its tests and points
 * it at a root of its own, with "res" as a further search path. The usual route is to write a file
 * under that root, ask for it by a relative name and compare the path or bytes that come back. The
 * last test stands outside the fixture because it looks at what a bare reset leaves in place.
 */
#include "ServicesTestSupport.h"

#include "stage/scene/Picture.h"
#include "stage/scene/ReleasePool.h"
#include "stage/system/AudioPlayer.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stage/widgets/ImageBox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using stage::Files;

// Creates the parent folders first, since fopen makes none. ASSERT_NE needs a void function, and
// its failure leaves only this helper: the calling test runs on.
void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps "\r\n" as it is on every platform, which the byte comparisons rely on.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

class FilesTest : public ::testing::Test {
protected:
    // The reset comes first: placed after the other two calls it would undo them.
    void SetUp() override {
        Files::instance().reset();
        Files::instance().setDataRoot(root.path());
        Files::instance().addSearchPath("res");
    }
    void TearDown() override { Files::instance().reset(); }

    // Built before SetUp and destroyed after TearDown, so the folder exists for as long as the
    // service points at it.
    stage::test::TempDir root;
};

TEST_F(FilesTest, SearchPathsPreferDataRootThenRes) {
    writeFile(root.file("res/Data/a.json"), "root copy");
    // The losing copy. "res/Data/a.json" matches directly under the root first; through the "res"
    // entry the same name would lead to res/res/Data/a.json.
    writeFile(root.file("res/res/Data/a.json"), "res copy");
    writeFile(root.file("res/Data/only-in-res.json"), "x");

    Files& files = Files::instance();
    EXPECT_EQ(files.fullPath("res/Data/a.json"), root.file("res/Data/a.json"));
    // Found through the second entry, "res" under the data root.
    EXPECT_EQ(files.fullPath("Data/only-in-res.json"), root.path() + "/res/Data/only-in-res.json");
    // A relative name found nowhere gives "", but an absolute one comes back as given even when
    // nothing is there. A non-empty path is therefore no proof that the file exists.
    EXPECT_EQ(files.fullPath("Data/missing.json"), "");
    EXPECT_EQ(files.fullPath("/no/such/absolute"), "/no/such/absolute");
    EXPECT_TRUE(files.exists("res/Data/a.json"));
    // The two questions exclude each other: exists() answers for files only and directoryExists()
    // for directories only. Both go through the search paths.
    EXPECT_FALSE(files.exists("res/Data"));
    EXPECT_TRUE(files.directoryExists("res/Data"));
    EXPECT_TRUE(files.directoryExists("Data"));
    EXPECT_FALSE(files.directoryExists("res/Data/a.json"));
}

TEST_F(FilesTest, ReadsBytesUnchangedAndReportsMissingFiles) {
    // The length of 7 is needed: without it the string would end at the zero byte, after four
    // characters.
    const std::string binary("a\r\nb\0c\xff", 7);
    writeFile(root.file("bin.dat"), binary);

    auto bytes = Files::instance().readBytes("bin.dat");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), binary);
    // value_or("") turns a failed read into an empty string, which cannot equal the seven bytes,
    // so a failure still shows.
    EXPECT_EQ(Files::instance().readText("bin.dat").value_or(""), binary);

    // Cleared so that the name found in the log below can come only from these two reads.
    stage::Log::instance().clear();
    EXPECT_FALSE(Files::instance().readBytes("nothing.dat").has_value());
    EXPECT_FALSE(Files::instance().readText("nothing.dat").has_value());
    EXPECT_TRUE(stage::Log::instance().contains("nothing.dat"));
}

// A file is read whole whatever its size, also one that reports no size (as the kernel's do).
TEST_F(FilesTest, ReadsLargeFilesAndFilesOfNoReportedSizeWhole) {
    // An odd size is no multiple of a power-of-two block, so a reader working in blocks has to
    // handle a shorter last one.
    std::string large(200001, '\0');
    for (size_t i = 0; i < large.size(); ++i) {
        // i * 7 alone repeats every 256 bytes as a char. The i / 251 term shifts the pattern:
        // index 0 holds 0 while index 256 holds 1, so a block lost or read twice would show.
        large[i] = static_cast<char>(i * 7 + i / 251);
    }
    writeFile(root.file("large.dat"), large);
    EXPECT_EQ(Files::instance().readText("large.dat").value_or(""), large);
    const auto bytes = Files::instance().readBytes("large.dat");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), large);

    // Needs a system with /proc. The text differs from process to process, so only the presence of
    // one field is checked.
    const auto status = Files::instance().readText("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("Name:"), std::string::npos);
}

// Files served from memory come ahead of the disk under their exact name until removed, and a reset forgets
// them.
TEST_F(FilesTest, MemoryFilesShadowTheDiskUntilReset) {
    writeFile(root.file("res/Data/a.json"), "disk");
    Files& files = Files::instance();
    files.setMemoryFile("res/Data/a.json", "memory");
    files.setMemoryFile("res/Data/only-in-memory.json", std::string("x\0y", 3));

    EXPECT_EQ(files.readText("res/Data/a.json").value_or(""), "memory");
    EXPECT_TRUE(files.exists("res/Data/only-in-memory.json"));
    // A memory file has no place on disk, so its full path is simply the name it was set under.
    EXPECT_EQ(files.fullPath("res/Data/only-in-memory.json"), "res/Data/only-in-memory.json");
    const auto bytes = files.readBytes("res/Data/only-in-memory.json");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->end()), (std::vector<uint8_t>{'x', 0, 'y'}));
    // Only the exact name: the same file through a search path is the disk's.
    EXPECT_FALSE(files.exists("Data/only-in-memory.json"));

    // Removing one name serves the disk's file again and leaves the others.
    files.removeMemoryFile("res/Data/a.json");
    EXPECT_EQ(files.readText("res/Data/a.json").value_or(""), "disk");
    EXPECT_TRUE(files.exists("res/Data/only-in-memory.json"));
    // Set again so that the reset below has both memory files to forget.
    files.setMemoryFile("res/Data/a.json", "memory");

    files.reset();
    // The root is given again so that the disk copy can be found. The "res" entry is not needed,
    // because the name lies directly under the root.
    files.setDataRoot(root.path());
    EXPECT_EQ(files.readText("res/Data/a.json").value_or(""), "disk");
    EXPECT_FALSE(files.exists("res/Data/only-in-memory.json"));
}

// Art is named before it is supplied: a picture or sound that is not there is reported once, by name, and the
// widget or call goes on with the name kept.
TEST_F(FilesTest, MissingArtIsReportedOnceByNameAndKept) {
    // The content is no real image; for this test it only matters that the file is there.
    writeFile(root.file("res/Images/there.png"), "png");
    stage::Log::instance().clear();

    stage::Picture* present = stage::Picture::create("res/Images/there.png");
    stage::Picture* first = stage::Picture::create("res/Images/Face/Face7.png");
    // The same missing name a second time: the expected list below holds it once.
    stage::Picture* second = stage::Picture::create("res/Images/Face/Face7.png");
    stage::ImageBox* image = stage::ImageBox::create("res/Images/UI/Frame.png");
    stage::AudioPlayer::instance().playEffect("res/Sounds/android/SE_cursor1.ogg");

    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getFile(), "res/Images/Face/Face7.png");
    EXPECT_EQ(image->getImage(), "res/Images/UI/Frame.png");
    EXPECT_NE(present, nullptr);
    EXPECT_NE(first, nullptr);
    std::vector<std::string> missing;
    // Only the "not found" lines are collected, so other debug output cannot disturb the
    // comparison. Their order is that of the calls above.
    for (const std::string& line : stage::Log::instance().debugLines()) {
        if (line.find("not found") != std::string::npos) {
            missing.push_back(line);
        }
    }
    EXPECT_EQ(missing, (std::vector<std::string>{"Files: not found: res/Images/Face/Face7.png",
                                                 "Files: not found: res/Images/UI/Frame.png",
                                                 "Files: not found: res/Sounds/android/SE_cursor1.ogg"}));
    stage::AudioPlayer::instance().reset();
    // The pictures and the image box were never attached to a parent, so draining the pool frees
    // them here and not during a later test.
    stage::ReleasePool::instance().drain();
}

TEST_F(FilesTest, WritablePathEndsInSlashAndDirectoriesCanBeMade) {
    Files& files = Files::instance();
    files.setWritablePath(root.file("home"));
    // Set without a slash and read back with one, so callers can append a name directly, as is
    // done for the nested folder below.
    EXPECT_EQ(files.writablePath(), root.file("home") + "/");
    EXPECT_TRUE(files.directoryExists(files.writablePath()));

    const std::string nested = files.writablePath() + "SaveData/deeper/";
    EXPECT_FALSE(files.directoryExists(nested));
    // Two levels are absent here, SaveData and deeper, and one call makes both.
    EXPECT_TRUE(files.createDirectories(nested));
    EXPECT_TRUE(files.directoryExists(nested));
    EXPECT_TRUE(files.createDirectories(nested)); // already there

    writeFile(root.file("plain"), "x");
    // "plain" is a file, so no folder can be made beneath it, and the call answers false.
    EXPECT_FALSE(files.createDirectories(root.file("plain/sub")));
}

TEST(FilesDefaultTest, TestsNeverWriteIntoTheHomeFolder) {
    Files::instance().reset();
    const std::string path = Files::instance().writablePath();
    // rfind with position 0 can match only at the start, which makes this a "begins with" test.
    EXPECT_EQ(path.rfind(QEL_BINARY_DIR "/", 0), 0u) << path;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        EXPECT_NE(path, std::string(home) + "/.local/share/Qel/");
    }
}

} // namespace
