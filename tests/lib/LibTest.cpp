/*
 * Checks a periodic counter and two readers of language tables, one for JSON and one for a binary
 * format. The binary files are built byte by byte from an entry count followed by length-prefixed
 * keys and values. The readers differ in ways callers depend on: LangUtil appends to the output
 * array and drops its table when an open fails, while LanguageFileReader replaces the array and
 * keeps earlier entries across opens.
 */
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/IntCounter.h"
#include "lib/LangUtil.h"
#include "lib/LanguageFileReader.h"
#include "stage/system/Files.h"

using Holvaren::Lib::IntCounter;
using Holvaren::Lib::LanguageFileReader;
using Holvaren::Lib::LangUtil;

namespace {

TEST(IntCounter, WrapsAtMultiplesOfThePeriod) {
    IntCounter counter(3);
    std::vector<bool> seen;
    for (int i = 0; i < 6; ++i) {
        seen.push_back(counter.isUpdateWithCount());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false, false, true}));

    // Periods 0 and 1 both fire on every call, so 0 must not end in a division by zero.
    for (int32_t max : {0, 1}) {
        IntCounter every(max);
        EXPECT_TRUE(every.isUpdateWithCount());
        EXPECT_TRUE(every.isUpdateWithCount());
    }

    // A value beyond the period is not reduced at once: 4 becomes 5, and only 6, a multiple of 3,
    // returns to 0.
    counter.setValue(4);
    counter.count();
    EXPECT_EQ(counter.getCount(), 5);
    counter.count();
    EXPECT_EQ(counter.getCount(), 0);
}

TEST(IntCounter, CountingNeverOverflows) {
    IntCounter counter(7);
    counter.setValue(std::numeric_limits<int32_t>::max()); // 2147483647 = 7 * 306783378 + 1
    counter.count();
    // The expected count is 2, the remainder of 2147483648 by 7, so the rhythm holds across the
    // limit: five more counts reach the next multiple.
    EXPECT_EQ(counter.getCount(), static_cast<int32_t>((int64_t{2147483647} + 1) % 7));
    IntCounter negative(-3);
    negative.count();
    negative.count();
    // A period of -3 fires on the third call, just as 3 does.
    EXPECT_TRUE(negative.isUpdateWithCount());
}

class LibFiles : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = std::string(QEL_BINARY_DIR) + "/test-home/lib/";
        stage::Files::instance().createDirectories(mDir);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = mDir + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Writes the low byte first whatever the host's byte order. The unsigned cast gives negative
    // values such as -5 their two's complement bytes.
    static std::string int32(int32_t v) {
        std::string out(4, '\0');
        for (int i = 0; i < 4; ++i) {
            out[static_cast<std::size_t>(i)] =
                static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        }
        return out;
    }
    static std::string text(const std::string& s) { return int32(static_cast<int32_t>(s.size())) + s; }

    std::string mDir;
};

TEST_F(LibFiles, LangUtilReadsTextsAndArrays) {
    ASSERT_TRUE(LangUtil::openStringLanguageFile(std::string(QEL_TESTS_DIR) + "/lib/fixtures/strings.json"));
    EXPECT_EQ(LangUtil::getString("title"), "Qel");
    EXPECT_EQ(LangUtil::getString("missing"), "");
    EXPECT_EQ(LangUtil::getString("names"), ""); // an array, not a text
    std::vector<std::string> out;
    LangUtil::getStringArray(&out, "names");
    LangUtil::getStringArray(&out, "names");
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "a", "b"}));
    LangUtil::getStringArray(&out, "title");
    // Asking for an array under a key that holds a text adds nothing, so the four earlier items
    // remain.
    EXPECT_EQ(out.size(), 4u);
}

TEST_F(LibFiles, LangUtilRejectsBadFilesAndForgetsTheOldTable) {
    const std::string good = std::string(QEL_TESTS_DIR) + "/lib/fixtures/strings.json";
    for (const std::string& bad : {mDir + "absent.json", write("empty.json", ""),
                                   write("broken.json", "{\"a\":"), write("array.json", "[\"a\"]")}) {
        // Reopening the good file each round puts "title" back, so the empty result below can only
        // come from the failed open.
        ASSERT_TRUE(LangUtil::openStringLanguageFile(good));
        EXPECT_FALSE(LangUtil::openStringLanguageFile(bad)) << bad;
        EXPECT_EQ(LangUtil::getString("title"), "") << bad;
    }
}

TEST_F(LibFiles, LanguageFileReaderKeepsTheLastValueAndSkipsEmptyKeys) {
    const std::string path = write("table.bin", int32(4) + text("k") + text("one") + text("") + text("lost") +
                                                    text("k") + text("two") + text("list") + text("a,,c,"));
    LanguageFileReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.getString("k"), "two");
    EXPECT_EQ(reader.getString(""), "");
    std::vector<std::string> items = {"old"};
    reader.getStringArray(&items, "list");
    // The old item is replaced, the empty text between two commas is kept, and the trailing comma
    // adds no item.
    EXPECT_EQ(items, (std::vector<std::string>{"a", "", "c"}));
    reader.getStringArray(&items, "unknown");
    EXPECT_EQ(items, (std::vector<std::string>{"a", "", "c"}));

    // A count of 0 is a valid file. It adds nothing and leaves the earlier entries readable.
    EXPECT_TRUE(reader.open(write("zero.bin", int32(0))));
    EXPECT_EQ(reader.getString("k"), "two");
}

TEST_F(LibFiles, LanguageFileReaderStopsAtACutEntry) {
    LanguageFileReader reader;
    EXPECT_FALSE(reader.open(mDir + "absent.bin"));
    EXPECT_FALSE(reader.open(write("empty.bin", "")));
    // Second entry's value claims 100 bytes but the file ends: the first entry stays, the second is not
    // stored.
    const std::string cut = int32(3) + text("a") + text("1") + text("b") + int32(100) + "xy";
    // Entries are stored as they are read, so a failed open can still leave new ones behind.
    EXPECT_FALSE(reader.open(write("cut.bin", cut)));
    EXPECT_EQ(reader.getString("a"), "1");
    EXPECT_EQ(reader.getString("b"), "");
    // Cut inside a length field, and a negative length.
    EXPECT_FALSE(reader.open(write("cutlen.bin", int32(1) + text("c") + "\x01\x00")));
    EXPECT_EQ(reader.getString("c"), "");
    EXPECT_FALSE(reader.open(write("negative.bin", int32(1) + int32(-5) + "abc")));
    // The file is shorter than the four-byte entry count.
    EXPECT_FALSE(reader.open(write("short.bin", "\x01\x00")));
}

} // namespace
