/*
 * Checks that the shared log keeps debug and system lines apart, finds text by substring, and
 * stays within its line limit by giving up the earliest lines first.
 */
#include "stage/system/Log.h"

#include <gtest/gtest.h>

namespace {

using stage::Log;

TEST(LogTest, KeepsChannelsApartAndDropsOnlyTheOldestLines) {
    Log& log = Log::instance();
    log.clear();
    Log::debug("IAP:onSuccess");
    Log::system("started");
    EXPECT_EQ(log.debugLines(), std::vector<std::string>{"IAP:onSuccess"});
    EXPECT_EQ(log.systemLines(), std::vector<std::string>{"started"});
    EXPECT_TRUE(log.contains("onSucc"));

    // Two lines are already held, so kMaxLines more must push out the earliest.
    for (size_t i = 0; i < Log::kMaxLines; ++i) {
        Log::debug("line " + std::to_string(i));
    }
    EXPECT_LE(log.lines().size(), Log::kMaxLines);
    EXPECT_FALSE(log.contains("IAP:onSuccess"));
    EXPECT_EQ(log.lines().back().text, "line " + std::to_string(Log::kMaxLines - 1));
    log.clear();
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
