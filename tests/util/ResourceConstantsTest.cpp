/*
 * Pins the resource paths and build settings that other code relies on as exact text. Paths are
 * compared character by character, while build settings are checked for their form, so their
 * values can change as long as length and alphabet stay the same.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "util/ResourceConstants.h"

namespace {

TEST(ResourceConstants, SoundPathsAreJoinedExactly) {
    EXPECT_STREQ(Holvaren::SE_CURSOR1, "res/Sounds/android/SE_cursor1.ogg");
    EXPECT_STREQ(Holvaren::BGM_TOWN_OF_DEATH, "res/Sounds/android/townofdeath.ogg");
    EXPECT_STREQ(Holvaren::SE_MAGIC_ATTACK_HOLY1, "res/Sounds/android/SE_magic_attack_holy1.ogg");
    EXPECT_STREQ(Holvaren::BGM_RPG_BATTLE, "res/Sounds/android/RPGBattle.ogg");
    EXPECT_STREQ(Holvaren::SOUND_FOLDER, "android");
    EXPECT_STREQ(Holvaren::SOUND_EXTENSION, ".ogg");
}

TEST(ResourceConstants, SharedPathsAndBuildSettings) {
    EXPECT_STREQ(Holvaren::CSB_INFO, Holvaren::CSB_HELP);
    EXPECT_STREQ(Holvaren::CSB_MESSAGE_BOX, "res/Objects/27_MessageBox.csb");
    // Wrapping one side in std::string compares the characters rather than two pointers.
    EXPECT_EQ(std::string(Holvaren::APPLICATION_CODE), Holvaren::BuildSettings::APPLICATION_CODE);
    EXPECT_STREQ(Holvaren::DATABASE_PIPE_NAME, "DatabasePipe");
}

TEST(ResourceConstants, BuildSettingsHaveTheFormTheirUsersNeed) {
    const std::string code = Holvaren::APPLICATION_CODE;
    EXPECT_EQ(code.size(), 32u);
    EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) {
        // The cast matters because isdigit is undefined for negative char values. Upper-case A to
        // F is refused.
        return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
    })) << code;
    // The encoded share text is appended as the value of the query key "status".
    const std::string share = Holvaren::BuildSettings::SHARE_URL;
    // Must stop the test here: for a shorter text size() - 7 would wrap around and substr would
    // throw.
    ASSERT_GE(share.size(), 7u);
    EXPECT_EQ(share.substr(share.size() - 7), "status=") << share;
    const std::string ad = Holvaren::BuildSettings::AD_LOCATION_ID;
    // all_of accepts an empty text, so the length needs its own check.
    EXPECT_EQ(ad.size(), 5u);
    EXPECT_TRUE(std::all_of(ad.begin(), ad.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }));
}

} // namespace
