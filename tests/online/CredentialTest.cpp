/*
 * Checks how the login credential is kept in the settings: scrambled, as base64 text under one
 * key, with its byte count under the same key plus _L. Tests write through setUUID(), then look at
 * the raw entries or read back through getUUID(), which works from the stored entries. SetUp()
 * calls init() because the key name is static state that a test may change.
 */
#include "OnlineTestSupport.h"

#include "stage/system/Settings.h"

#include <random>

namespace Holvaren::Syndrel::test {
namespace {

class CredentialTest : public ::testing::Test {
protected:
    void SetUp() override { Syndrel::init("code"); }

    static std::string randomCredential(size_t length, unsigned seed) {
        // A fixed seed gives the same bytes on every run, so a failure can be repeated.
        std::mt19937 random(seed);
        std::string out;
        for (size_t i = 0; i < length; ++i) {
            out.push_back(static_cast<char>(1 + random() % 255)); // no NUL byte
        }
        return out;
    }

    stage::testkit::Driver driver;
};

TEST_F(CredentialTest, AnyLengthRoundTripsAndSurvivesARestart) {
    for (size_t length : {1u, 36u, 511u, 512u, 5000u}) {
        SCOPED_TRACE(length);
        const std::string credential = randomCredential(length, static_cast<unsigned>(length));
        Syndrel::setUUID(credential, true);
        EXPECT_EQ(Syndrel::getUUID(), credential);
        EXPECT_EQ(driver.settings().getInt("UUID_L", 0), static_cast<int32_t>(length));
    }
    const std::string kept = Syndrel::getUUID();
    // The last length, 5000, is what has to survive; after the restart it can come from the
    // settings alone.
    driver.restart();
    Syndrel::init("code");
    EXPECT_EQ(Syndrel::getUUID(), kept);
}

TEST_F(CredentialTest, StoredFormIsBase64OfTheScrambledBytesWithTheirCount) {
    const std::string credential = "5f0c9a2e-7b41-4d3a-9c86-1e2f3a4b5c6d";
    Syndrel::setUUID(credential, true);
    EXPECT_EQ(driver.settings().getInt("UUID_L", 0), 36);
    const std::string stored = driver.settings().getString("UUID", "");
    // 36 bytes are 12 groups of three, each giving four characters: 48, without padding.
    EXPECT_EQ(stored.size(), 48u);
    EXPECT_EQ(stored.find(credential), std::string::npos);
    // The exact text depends on the build's key, so it is compared just for the key it was made
    // with.
    if (std::string(BuildSettings::UUID_KEY) == "Qk7Hr2mVx9Lc4Tz8W") {
        EXPECT_EQ(stored, "m/L41LSsoMyq8dGo+oaxo5vPufHUtfu/mOL01a+qn+fyy5jw");
    }
    // The key position starts at 0 for every call: the same credential, the same text.
    Syndrel::setUUID("other", true);
    Syndrel::setUUID(credential, true);
    EXPECT_EQ(driver.settings().getString("UUID", ""), stored);
    EXPECT_EQ(Syndrel::decodeStr(Syndrel::cipherStr(credential), credential.size()), credential);
}

TEST_F(CredentialTest, CachingWithoutPersistOrAnEmptyCredentialLeavesTheStore) {
    Syndrel::setUUID("first", true);
    Syndrel::setUUID("second", false);
    EXPECT_EQ(Syndrel::getUUID(), "first");
    Syndrel::setUUID("", true);
    EXPECT_EQ(Syndrel::getUUID(), "first");
    Syndrel::setUUIDParamName("OtherKey");
    EXPECT_EQ(Syndrel::getUUID(), "");
    Syndrel::setUUID("third", true);
    EXPECT_EQ(driver.settings().getInt("OtherKey_L", 0), 5);
    EXPECT_EQ(Syndrel::getUUID(), "third");
    // init() also restores the default key name, which brings back the first entry, untouched by
    // the one under OtherKey.
    Syndrel::init("code");
    EXPECT_EQ(Syndrel::getUUID(), "first");
}

TEST_F(CredentialTest, DamagedEntriesReadAsNone) {
    stage::Settings& settings = driver.settings();
    Syndrel::setUUID("abcdef", true);
    const std::string stored = settings.getString("UUID", "");
    const struct {
        const char* what;
        std::string text;
        int32_t length;
        bool setLength;
        std::string expected;
    } cases[] = {
        {"not base64", "@@@@", 3, true, ""},
        {"base64 without padding", stored.substr(0, stored.size() - 1), 6, true, ""},
        {"no length", stored, 0, false, ""},
        {"length 0", stored, 0, true, ""},
        {"negative length", stored, -4, true, ""},
        {"length above the bytes", stored, 7, true, ""},
        {"shorter length", stored, 3, true, "abc"},
        {"intact", stored, 6, true, "abcdef"},
    };
    for (const auto& c : cases) {
        settings.setString("UUID", c.text);
        if (c.setLength) {
            settings.setInt("UUID_L", c.length);
        } else {
            settings.setString("UUID_L", "6"); // another type reads as no length
        }
        EXPECT_EQ(Syndrel::getUUID(), c.expected) << c.what;
    }
    EXPECT_FALSE(driver.log().contains("abcdef"));
    EXPECT_FALSE(driver.log().contains(stored));
}

} // namespace
} // namespace Holvaren::Syndrel::test
