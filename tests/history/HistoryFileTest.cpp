/*
 * Pins down the byte layout of the record file and the behaviour of writing and loading when a
 * file is damaged or a path is blocked. The file tests write a record with HistoryWriter, inspect
 * or alter the raw bytes, and often load them into a sentinel record that shows what a load
 * touched. The layout is a 3-byte magic, twelve little-endian 32-bit numbers, two length-prefixed
 * names, an entry count, the entries and 40 zero bytes; the offsets in the tests are computed from
 * it. The last two tests use no files and check a rank and display texts derived from a record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "history/History.h"
#include "history/HistoryLoader.h"
#include "history/HistoryWriter.h"
#include "model/fixtures/TestHome.h"
#include "stage/scene/Node.h"
#include "stage/scene/ReleasePool.h"

namespace Holvaren::Qel::History {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers notice
// it only through their size or content checks.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates no folders and reports no failure, so the parent folder must already exist. Truncation
// matters because file(2) is rewritten in loops and no old tail may remain.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// param2, param3, text2 and text3 keep their defaults, which the entry layout test expects to be
// stored as zeros and empty texts. The negative param4 shows that the sign survives.
HistoryEvent entry(int year, int month, const std::string& type, const std::string& text) {
    HistoryEvent e;
    e.year = year;
    e.month = month;
    e.type = type;
    e.param1 = 11;
    e.param4 = -4;
    e.text1 = text;
    e.text4 = "four";
    return e;
}

// The header numbers set here all differ, so two swapped fields would fail the comparison. The
// name lengths, 7 and 4, are built into the offset in the truncation test and must change together
// with it.
History sampleLife() {
    History life;
    life.setScore(771);
    life.setFaceID(12);
    life.setAge(48);
    life.setJob(3);
    life.setPower(85);
    life.setDiplomacy(20);
    life.setIntellect(50);
    life.setEconomy(30);
    life.setLuck(45);
    life.setEquipment(2);
    life.setNationID(1);
    life.setNationName("Aldmark");
    life.setPlayerName("Dara");
    life.addHisotryData(entry(201, 2, "GET_VASSAL", "Edo"));
    life.addHisotryData(entry(203, 4, "MESSAGE", "The walls held."));
    return life;
}

// A record full of values no file holds, to see that a refused load leaves it alone.
History sentinel() {
    // The single entry tells the outcomes apart: it stays after a refused or header-only load and
    // is gone after a full one.
    History record;
    record.setScore(-99);
    record.setPlayerName("untouched");
    record.addHisotryData(entry(1, 1, "MESSAGE", "kept"));
    return record;
}

// Uses EXPECT throughout, so one run reports every differing field. Entries are left to
// expectSameEntries, because a header-only load changes one part and not the other.
void expectSameHeader(const History& a, const History& b) {
    EXPECT_EQ(a.getDataVersion(), b.getDataVersion());
    EXPECT_EQ(a.getScore(), b.getScore());
    EXPECT_EQ(a.getFaceID(), b.getFaceID());
    EXPECT_EQ(a.getAge(), b.getAge());
    EXPECT_EQ(a.getJob(), b.getJob());
    EXPECT_EQ(a.getPower(), b.getPower());
    EXPECT_EQ(a.getDiplomacy(), b.getDiplomacy());
    EXPECT_EQ(a.getIntellect(), b.getIntellect());
    EXPECT_EQ(a.getEconomy(), b.getEconomy());
    EXPECT_EQ(a.getLuck(), b.getLuck());
    EXPECT_EQ(a.getEquipment(), b.getEquipment());
    EXPECT_EQ(a.getNationID(), b.getNationID());
    EXPECT_EQ(a.getNationName(), b.getNationName());
    EXPECT_EQ(a.getPlayerName(), b.getPlayerName());
}

void expectSameEntries(const History& a, const History& b) {
    const auto& x = *a.getHisotryContainer();
    const auto& y = *b.getHisotryContainer();
    // A failed ASSERT leaves only this helper, not the calling test. It is needed here to keep the
    // loop from indexing past the end of a shorter list.
    ASSERT_EQ(x.size(), y.size());
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(x[i].year, y[i].year);
        EXPECT_EQ(x[i].month, y[i].month);
        EXPECT_EQ(x[i].type, y[i].type);
        EXPECT_EQ(x[i].param1, y[i].param1);
        EXPECT_EQ(x[i].param2, y[i].param2);
        EXPECT_EQ(x[i].param3, y[i].param3);
        EXPECT_EQ(x[i].param4, y[i].param4);
        EXPECT_EQ(x[i].text1, y[i].text1);
        EXPECT_EQ(x[i].text2, y[i].text2);
        EXPECT_EQ(x[i].text3, y[i].text3);
        EXPECT_EQ(x[i].text4, y[i].text4);
    }
}

// GoogleTest builds a new fixture object for each test, so home is constructed anew each time.
class HistoryFileTest : public ::testing::Test {
protected:
    std::string file(int n) const { return History::getSaveFullFileName(n); }

    Fixtures::TestHome home;
};

TEST_F(HistoryFileTest, FileNamesLieInTheHistoryFolderOfTheWritableDirectory) {
    EXPECT_EQ(History::getSaveFilePath(), home.path() + "History/");
    EXPECT_EQ(History::getSaveFullFileName(7), home.path() + "History/history7.qhd");
}

TEST_F(HistoryFileTest, EmptyRecordIsMagicValuesNamesZeroCountAndReservedZeros) {
    History record;
    // Four different bytes make the order visible: 0x01020304 must appear as 4, 3, 2, 1. The four
    // zeros before it belong to the header number that precedes the score.
    record.setScore(0x01020304);
    record.setNationName("Ab");
    ASSERT_TRUE(HistoryWriter().write(file(1), &record));

    const std::vector<uint8_t> bytes = readFile(file(1));
    std::vector<uint8_t> expected = {'Q', 'H', 'D', 0, 0, 0, 0, 4, 3, 2, 1};
    expected.resize(3 + 12 * 4, 0); // the other header numbers are 0
    // Nation name "Ab", empty player name, entry count 0.
    expected.insert(expected.end(), {2, 0, 0, 0, 'A', 'b', 0, 0, 0, 0, 0, 0, 0, 0});
    // The reserved tail brings the file to 3 + 48 + 14 + 40 = 105 bytes.
    expected.resize(expected.size() + 40, 0);
    EXPECT_EQ(bytes, expected);

    History back = sentinel();
    ASSERT_TRUE(HistoryLoader().load(file(1), &back));
    // The sentinel's entry must be gone: a full load replaces the entries even when the file holds
    // none.
    EXPECT_TRUE(back.getHisotryContainer()->empty());
    expectSameHeader(back, record);
}

TEST_F(HistoryFileTest, EntryIsDateTypeFourNumbersAndFourTexts) {
    History record;
    record.addHisotryData(entry(201, 3, "JOIN_WAR", "E"));
    ASSERT_TRUE(HistoryWriter().write(file(1), &record));

    const std::vector<uint8_t> bytes = readFile(file(1));
    const size_t entriesAt = 3 + 12 * 4 + 4 + 4 + 4; // after the two empty names and the count
    // The entry takes 8 bytes for the date, 4 + 8 for the type, 16 for the numbers and 5 + 4 + 4 +
    // 8 for the texts, 57 in all. With 63 bytes before it and 40 after, the file has 160.
    ASSERT_EQ(bytes.size(), entriesAt + 57 + 40);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + entriesAt - 4, bytes.begin() + entriesAt),
              (std::vector<uint8_t>{1, 0, 0, 0}));
    const std::vector<uint8_t> expected = {
        201, 0, 0, 0, 3,   0,   0,   0,                                               // year, month
        8,   0, 0, 0, 'J', 'O', 'I', 'N', '_', 'W', 'A', 'R',                         // type
        11,  0, 0, 0, 0,   0,   0,   0,   0,   0,   0,   0,   0xFC, 0xFF, 0xFF, 0xFF, // param1 to param4
        1,   0, 0, 0, 'E', 0,   0,   0,   0,   0,   0,   0,   0,                      // text1 to text3
        4,   0, 0, 0, 'f', 'o', 'u', 'r'};                                            // text4
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + entriesAt, bytes.begin() + entriesAt + 57), expected);
}

TEST_F(HistoryFileTest, WrittenLifeReadsBackWithAllEntries) {
    const History life = sampleLife();
    ASSERT_TRUE(HistoryWriter().write(file(1), &life));

    History back = sentinel();
    ASSERT_TRUE(HistoryLoader().load(file(1), &back));
    // The two entries have types and texts of different lengths, so the second reads correctly
    // only if every length in the first was followed exactly.
    expectSameHeader(back, life);
    expectSameEntries(back, life);
}

TEST_F(HistoryFileTest, HeaderOnlyLoadKeepsTheRecordsOwnEntries) {
    const History life = sampleLife();
    ASSERT_TRUE(HistoryWriter().write(file(1), &life));

    History back = sentinel();
    ASSERT_TRUE(HistoryLoader().loadHeaderOnly(file(1), &back));
    expectSameHeader(back, life);
    // The file's two entries must not appear, and the one the record already had must survive.
    expectSameEntries(back, sentinel());
}

TEST_F(HistoryFileTest, WriterCreatesTheHistoryFolderAndLeavesNoTemporaryFile) {
    ASSERT_FALSE(fs::exists(home.path() + "History"));
    const History life = sampleLife();
    ASSERT_TRUE(HistoryWriter().write(file(3), &life));
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(home.path() + "History")) {
        names.push_back(item.path().filename().string());
    }
    // Comparing the whole listing also catches a leftover under any other name. With one name
    // expected, the unspecified order of directory_iterator does not matter.
    EXPECT_EQ(names, std::vector<std::string>{"history3.qhd"});
}

TEST_F(HistoryFileTest, FailedWriteLeavesNoFileBehind) {
    // The target's name is taken by a folder: the bytes are written, but they cannot be put in place.
    fs::create_directories(file(1));
    const History life = sampleLife();
    EXPECT_FALSE(HistoryWriter().write(file(1), &life));
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(home.path() + "History")) {
        names.push_back(item.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"history1.qhd"});
    // The folder in the way must survive as well: the writer may not remove it to make room for
    // its file.
    EXPECT_TRUE(fs::is_directory(file(1)));

    // No folder can be made where a file stands.
    fs::remove_all(home.path() + "History");
    writeFile(home.path() + "History", {1});
    EXPECT_FALSE(HistoryWriter().write(file(2), &life));
    EXPECT_FALSE(fs::exists(file(2)));
}

TEST_F(HistoryFileTest, AnyWrongMagicByteIsRefusedByBothLoaders) {
    const History life = sampleLife();
    ASSERT_TRUE(HistoryWriter().write(file(1), &life));
    const std::vector<uint8_t> good = readFile(file(1));
    // One byte is changed at a time, so a loader that skipped any of the three would be caught.
    // Flipping 0x20 changes only the letter's case, 'Q' (0x51) to 'q' (0x71), which makes the
    // check case-sensitive.
    for (size_t i = 0; i < 3; ++i) {
        std::vector<uint8_t> bad = good;
        bad[i] = static_cast<uint8_t>(bad[i] ^ 0x20); // "qHD", "QhD", "QHd"
        writeFile(file(2), bad);
        History a = sentinel();
        History b = sentinel();
        EXPECT_FALSE(HistoryLoader().load(file(2), &a)) << "byte " << i;
        EXPECT_FALSE(HistoryLoader().loadHeaderOnly(file(2), &b)) << "byte " << i;
        expectSameHeader(a, sentinel());
        expectSameEntries(a, sentinel());
        expectSameHeader(b, sentinel());
    }
}

TEST_F(HistoryFileTest, TruncatedFileIsRefusedAndTheRecordStaysAsItWas) {
    const History life = sampleLife();
    ASSERT_TRUE(HistoryWriter().write(file(1), &life));
    const std::vector<uint8_t> good = readFile(file(1));
    // This is 3 + 48 + 11 + 8 = 70, with "Aldmark" and "Dara" each behind a 4-byte length. The
    // count fills bytes 70 to 73 and the first entry starts at 74.
    const size_t headerEnd = 3 + 12 * 4 + (4 + 7) + (4 + 4); // up to the entry count

    // Cuts inside the magic, the numbers, a name, the entry count, an entry, and the reserved block.
    for (size_t length : {size_t(1), size_t(3), size_t(20), headerEnd - 2, headerEnd + 2, headerEnd + 30,
                          good.size() - 41, good.size() - 1}) {
        writeFile(file(2), std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length)));
        // A fresh sentinel for each cut keeps one failure from spoiling the next check. The late
        // cuts matter most: at size - 41 only the last byte of the last text is lost, yet nothing
        // read before it may reach the record.
        History record = sentinel();
        EXPECT_FALSE(HistoryLoader().load(file(2), &record)) << "cut at " << length;
        expectSameHeader(record, sentinel());
        expectSameEntries(record, sentinel());
    }

    // The header alone is whole as long as the cut comes after the names.
    writeFile(file(2), std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(headerEnd)));
    History header = sentinel();
    EXPECT_TRUE(HistoryLoader().loadHeaderOnly(file(2), &header));
    expectSameHeader(header, life);
    // Cutting at 65 leaves three of the four bytes of the player name's length, so even the header
    // is incomplete.
    writeFile(file(2), std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(headerEnd - 5)));
    EXPECT_FALSE(HistoryLoader().loadHeaderOnly(file(2), &header));
}

TEST_F(HistoryFileTest, EntryCountBeyondTheFileIsRefusedWithoutReadingOn) {
    History record;
    ASSERT_TRUE(HistoryWriter().write(file(1), &record));
    std::vector<uint8_t> bytes = readFile(file(1));
    const size_t countAt = 3 + 12 * 4 + 8;
    // Only 40 bytes follow the count, while an entry with empty texts needs 8 + 4 + 16 + 16 = 44,
    // so not even one fits. The value -1 checks that a negative count is refused and not taken as
    // an empty list.
    for (int32_t count : {0x7fffffff, 2, -1}) {
        for (int i = 0; i < 4; ++i) {
            bytes[countAt + static_cast<size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
        }
        writeFile(file(2), bytes);
        History back = sentinel();
        EXPECT_FALSE(HistoryLoader().load(file(2), &back)) << count;
        expectSameEntries(back, sentinel());
    }
}

TEST_F(HistoryFileTest, MissingOrEmptyFileIsRefused) {
    History record = sentinel();
    EXPECT_FALSE(HistoryLoader().load(file(9), &record));
    // writeFile makes no folders, and no writer has run in this test to create one.
    fs::create_directories(History::getSaveFilePath());
    writeFile(file(9), {});
    EXPECT_FALSE(HistoryLoader().loadHeaderOnly(file(9), &record));
    expectSameHeader(record, sentinel());
}

TEST(HistoryRecordTest, StatusRankFollowsTheMeanOfTheFiveValues) {
    struct Case {
        int value;
        int rank;
    };
    // The pairs 91/90 and 16/15 lie on either side of a step: rank 6 needs a mean above 90, and
    // rank 1 a mean above 15.
    for (const Case c : {Case{91, 6}, Case{90, 5}, Case{81, 5}, Case{61, 4}, Case{41, 3}, Case{31, 2},
                         Case{16, 1}, Case{15, 0}, Case{0, 0}}) {
        History record;
        record.setPower(c.value);
        record.setDiplomacy(c.value);
        record.setIntellect(c.value);
        record.setEconomy(c.value);
        record.setLuck(c.value);
        EXPECT_EQ(record.getStatusRank(), c.rank) << c.value;
    }
    History uneven; // (100 + 100 + 100 + 100 + 54) / 5 = 90 with the remainder dropped
    uneven.setPower(100);
    uneven.setDiplomacy(100);
    uneven.setIntellect(100);
    uneven.setEconomy(100);
    uneven.setLuck(54);
    // The sum is 454 and the exact mean 90.8; rounding up would give 91 and rank 6.
    EXPECT_EQ(uneven.getStatusRank(), 5);
}

TEST(HistoryRecordTest, EntryTextsComeFromTheValueSheet) {
    stage::Node* values = stage::Node::create();
    const auto addText = [values](const char* name, const char* text) {
        stage::Node* node = stage::Node::create();
        node->setName(name);
        node->setUserData(text);
        values->attach(node);
    };
    addText("AgeTemplate", "Year %d, month %d");
    // Commas separate the texts and the position selects the kind: vassal, war, battle won, battle
    // lost. A comma inside a text would shift those after it.
    addText("HistoryDescription", "Took %s as a vassal,Joined a war,Won a skirmish,Lost a skirmish");

    struct Case {
        const char* type;
        const char* text;
    };
    for (const Case c : {Case{"GET_VASSAL", "Year 203, month 4\n  Took Edo as a vassal"},
                         Case{"JOIN_WAR", "Year 203, month 4\n  Joined a war"},
                         Case{"RPGBATTLE_WIN", "Year 203, month 4\n  Won a skirmish"},
                         Case{"RPGBATTLE_LOSE", "Year 203, month 4\n  Lost a skirmish"},
                         Case{"MESSAGE", "Edo"}, Case{"FOUND_GOLD", ""}}) {
        // MESSAGE returns the entry's own text without a date line, and a type with no text of its
        // own gives an empty string.
        EXPECT_EQ(History::getMessage(entry(203, 4, c.type, "Edo"), values), c.text) << c.type;
    }

    // A sheet with fewer texts than kinds shows what it has.
    values->child("HistoryDescription")->setUserData("Took %s as a vassal");
    // A lost battle needs the fourth text and only one is left, so the date line stands alone
    // above the indent.
    EXPECT_EQ(History::getMessage(entry(203, 4, "RPGBATTLE_LOSE", ""), values), "Year 203, month 4\n  ");
    values->clearChildren();
    // Without the date template too, only the line break and the indent remain.
    EXPECT_EQ(History::getMessage(entry(203, 4, "JOIN_WAR", ""), values), "\n  ");
    // MESSAGE needs nothing from the sheet, so it works with a null one.
    EXPECT_EQ(History::getMessage(entry(203, 4, "MESSAGE", "kept"), nullptr), "kept");
    // Drained last, after the final use of the nodes.
    stage::ReleasePool::instance().drain();
}

} // namespace
} // namespace Holvaren::Qel::History
