/*
 * Checks that settings are written to a JSON file as they are set and read back with their types
 * after a reopen. The fixture gives each test its own temporary directory and opens the one shared
 * store there; restart() closes and reopens it, so later reads come from disk and not from memory.
 * Other tests damage the file, leave the path to the default, or make the file impossible to open
 * for a while.
 */
#include "ServicesTestSupport.h"

#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stage/system/Settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using stage::Settings;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::instance().open(home.file("Settings.json")); }
    void TearDown() override { Settings::instance().close(); }

    // What a new process sees: the store read back from disk only.
    void restart() {
        Settings::instance().close();
        Settings::instance().open(home.file("Settings.json"));
    }

    // Outlives TearDown, so the store is closed before its directory is removed.
    stage::test::TempDir home;
};

// A default stands in for a missing key only. A stored false must not be mistaken for "not set",
// even after a restart.
TEST_F(SettingsTest, AbsentKeyGivesDefaultWhileStoredFalseStaysFalse) {
    Settings& settings = Settings::instance();
    EXPECT_FALSE(settings.has("Tutorial3"));
    EXPECT_TRUE(settings.getBool("Tutorial3", true));

    settings.setBool("Tutorial3", false);
    EXPECT_TRUE(settings.has("Tutorial3"));
    EXPECT_FALSE(settings.getBool("Tutorial3", true));

    restart();
    EXPECT_TRUE(Settings::instance().has("Tutorial3"));
    EXPECT_FALSE(Settings::instance().getBool("Tutorial3", true));
    EXPECT_TRUE(Settings::instance().getBool("Tutorial4", true));
}

TEST_F(SettingsTest, EveryTypeSurvivesARestart) {
    Settings& settings = Settings::instance();
    settings.setBool("Achievement0", true);
    settings.setInt("HistoryID", 12);
    // The lowest int, written as a subtraction because 2147483648 does not fit an int literal.
    settings.setInt("Negative", -2147483647 - 1);
    settings.setString("UUID", "dGVzdA==");
    // Quotes, a line break and non-ASCII bytes must all come through the JSON escaping unchanged.
    settings.setString("Quoted", "a \"b\"\n\xe5\x9f\x8e");
    settings.setInt("HistoryID", 13); // the last set wins

    restart();
    Settings& again = Settings::instance();
    EXPECT_TRUE(again.getBool("Achievement0", false));
    EXPECT_EQ(again.getInt("HistoryID", 0), 13);
    EXPECT_EQ(again.getInt("Negative", 0), -2147483647 - 1);
    EXPECT_EQ(again.getString("UUID", ""), "dGVzdA==");
    EXPECT_EQ(again.getString("Quoted", ""), "a \"b\"\n\xe5\x9f\x8e");
    EXPECT_EQ(again.getString("Missing", "fallback"), "fallback");
    EXPECT_FALSE(std::filesystem::exists(home.file("Settings.json.tmp")));
}

TEST_F(SettingsTest, ValueOfAnotherTypeReadsAsDefault) {
    Settings& settings = Settings::instance();
    settings.setInt("Mixed", 1);
    EXPECT_TRUE(settings.getBool("Mixed", true));
    EXPECT_EQ(settings.getString("Mixed", "d"), "d");
    settings.setString("Mixed", "1");
    // Text is not converted to a number: the stored "1" gives the default 7.
    EXPECT_EQ(settings.getInt("Mixed", 7), 7);
}

TEST_F(SettingsTest, DamagedStoreIsSetAsideNotOverwritten) {
    Settings::instance().close();
    {
        std::FILE* file = std::fopen(home.file("Settings.json").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // Cut off in the middle of the object. The 4 is legible, but the file is rejected as a
        // whole, so the read below gives 0.
        std::fputs("{\"HistoryID\": 4, ", file);
        std::fclose(file);
    }
    stage::Log::instance().clear();
    Settings::instance().open(home.file("Settings.json"));
    EXPECT_EQ(Settings::instance().getInt("HistoryID", 0), 0);
    EXPECT_TRUE(stage::Log::instance().contains("unreadable"));
    EXPECT_TRUE(std::filesystem::exists(home.file("Settings.json.damaged")));

    Settings::instance().setInt("HistoryID", 5);
    restart();
    EXPECT_EQ(Settings::instance().getInt("HistoryID", 0), 5);
}

TEST_F(SettingsTest, OpensTheWritableDirectoryByDefault) {
    stage::Files::instance().setWritablePath(home.file("w"));
    // Forgets the path opened by SetUp, so that the next set has to open the store by itself in
    // the writable directory.
    Settings::instance().close();
    Settings::instance().setBool("IsEnableLoad", true);
    EXPECT_EQ(Settings::instance().filePath(), home.file("w/Settings.json"));
    EXPECT_TRUE(std::filesystem::exists(home.file("w/Settings.json")));
    stage::Files::instance().reset();
}

} // namespace

namespace {

// The store exists but cannot be opened for a while (here: no file descriptor left, as when a process has
// too many files open). A set meanwhile must not replace the stored values with the few set in memory.
TEST_F(SettingsTest, StoreThatCannotBeReadIsNotWrittenOver) {
    Settings::instance().setInt("HistoryID", 4);
    Settings::instance().setBool("Achievement3", true);
    Settings::instance().close();

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // dup returns the lowest free descriptor number, which is the one the next open would get.
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit none = saved;
    // With a limit of 3, for example, only descriptors 0 to 2 may exist. Just the soft limit is
    // lowered, so it can be raised again afterwards.
    none.rlim_cur = static_cast<rlim_t>(lowestFree); // every further open fails
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    Settings::instance().open(home.file("Settings.json"));
    Settings::instance().setBool("IsEnableLoad", true); // neither readable nor writable now
    // Read now but checked only after the limit is restored, so that a failing check can still
    // open files.
    const bool firstWrite = Settings::instance().lastWriteSucceeded();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_FALSE(firstWrite);
    EXPECT_TRUE(Settings::instance().getBool("IsEnableLoad", false));

    // This write succeeds and must hold all four values: the two stored before the outage, the one
    // set in memory during it, and this one.
    Settings::instance().setBool("CachePayment", true); // readable again: merged with what was stored
    EXPECT_TRUE(Settings::instance().lastWriteSucceeded());
    restart();
    Settings& again = Settings::instance();
    EXPECT_EQ(again.getInt("HistoryID", 0), 4);
    EXPECT_TRUE(again.getBool("Achievement3", false));
    EXPECT_TRUE(again.getBool("IsEnableLoad", false));
    EXPECT_TRUE(again.getBool("CachePayment", false));
}

} // namespace
