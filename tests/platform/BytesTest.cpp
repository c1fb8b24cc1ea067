#include "stage/system/Bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using stage::Bytes;

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes of(const std::string& text) {
    Bytes bytes;
    const auto* first = reinterpret_cast<const uint8_t*>(text.data());
    bytes.assign(first, first + text.size());
    return bytes;
}

// The bytes written stay what they were through every growth, copy and move; a moved-from buffer is empty.
TEST(BytesTest, KeepsItsBytesThroughGrowthCopiesAndMoves) {
    Bytes bytes = of("abc");
    for (int i = 0; i < 100; ++i) {
        bytes.push_back(static_cast<uint8_t>('0' + i % 10));
    }
    ASSERT_EQ(bytes.size(), 103u);
    EXPECT_EQ(text(bytes).substr(0, 14), "abc01234567890");

    const size_t before = bytes.size();
    bytes.resize(5000); // the grown room is unset: only the old bytes are compared
    bytes.resize(before);
    EXPECT_EQ(text(bytes).substr(0, 5), "abc01");
    EXPECT_EQ(bytes.size(), before);

    Bytes copy = bytes;
    copy[0] = 'X';
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(text(copy).substr(0, 3), "Xbc");
    copy = bytes;
    EXPECT_EQ(text(copy), text(bytes));

    Bytes moved = std::move(copy);
    EXPECT_EQ(text(moved), text(bytes));
    EXPECT_TRUE(copy.empty()); // NOLINT: the state after a move is part of the contract
    copy.push_back('z');
    EXPECT_EQ(text(copy), "z");

    moved.assign(moved.begin() + 1, moved.begin() + 3); // from its own bytes
    EXPECT_EQ(text(moved), "bc");
    moved.assign(nullptr, nullptr);
    EXPECT_TRUE(moved.empty());
}

} // namespace
