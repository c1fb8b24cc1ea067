/*
 * Checks that Base64 encodes and decodes in both directions and that decoding refuses text that is
 * not in strict, padded form.
 */
#include "stage/system/Base64.h"

#include <gtest/gtest.h>

namespace {

using stage::Base64;

TEST(Base64Test, RoundTripsTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::encode(std::string_view(plain)), encoded) << plain;
        EXPECT_EQ(Base64::decodeText(encoded).value_or("<null>"), plain) << encoded;
    }
}

// Counting down puts 255, 254, 253 first, whose 6-bit groups 63, 63, 59, 61 spell "//79".
TEST(Base64Test, KeepsEveryByteValue) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<uint8_t>(255 - i));
    }
    const std::string text = Base64::encode(all);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.substr(0, 4), "//79");
    EXPECT_EQ(Base64::decode(text), all);
}

// "Zh==" has proper length and padding, but the unused low bits of "h" (33) are not zero, unlike
// "g" (32) in "Zg==".
TEST(Base64Test, RejectsMalformedText) {
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm9-", "Zh==", "Zm9=Yg==", "=Zm9"}) {
        EXPECT_FALSE(Base64::decode(bad).has_value()) << bad;
    }
}

} // namespace
