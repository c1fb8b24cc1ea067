/*
 * Writes small binary images and compares them byte by byte with expected ones, then reads images
 * back, whole and damaged. The helper written() runs a lambda against a BinaryWriter on a file in
 * a temporary folder and hands back the file's bytes, so the expected values are independent of
 * BinaryReader. The reader tests pin down what a failed read returns, where the position stays and
 * when the end flag is set, since callers can tell a real 255 or -1 from a failure only by that
 * flag.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/fixtures/TempFolder.h"
#include "stage/system/Files.h"
#include "util/BinaryReader.h"
#include "util/BinaryWriter.h"

using Holvaren::Qel::Test::TempFolder;
using Holvaren::Util::BinaryReader;
using Holvaren::Util::BinaryWriter;

namespace {

class BinaryFileTest : public ::testing::Test {
protected:
    // Files is one shared instance; the search paths set by the last test must not reach tests
    // that run later.
    void TearDown() override { stage::Files::instance().reset(); }

    // Every call writes out.bin anew, and the writer is closed before the file is read, so bytes
    // still gathered in it are in the file by then.
    std::vector<uint8_t> written(const std::function<void(BinaryWriter&)>& body) {
        BinaryWriter writer;
        EXPECT_TRUE(writer.open(folder.file("out.bin")));
        body(writer);
        writer.close();
        return folder.read("out.bin");
    }

    TempFolder folder;
};

using Bytes = std::vector<uint8_t>;

TEST_F(BinaryFileTest, WriterProducesLittleEndianImages) {
    struct Case {
        const char* what;
        std::function<void(BinaryWriter&)> body;
        Bytes bytes;
    };
    // Numbers are stored lowest byte first and negative ones in two's complement. A string is a
    // four-byte count and its characters, with no closing zero.
    const Case cases[] = {
        {"int 1", [](BinaryWriter& w) { w.writeInt(1); }, {0x01, 0x00, 0x00, 0x00}},
        {"int -1", [](BinaryWriter& w) { w.writeInt(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"int 0x12345678", [](BinaryWriter& w) { w.writeInt(0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
        {"short -2", [](BinaryWriter& w) { w.writeShort(-2); }, {0xFE, 0xFF}},
        {"byte 200", [](BinaryWriter& w) { w.writeByte(200); }, {0xC8}},
        {"string abc",
         [](BinaryWriter& w) { w.writeString("abc"); },
         {0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63}},
        {"empty string", [](BinaryWriter& w) { w.writeString(""); }, {0x00, 0x00, 0x00, 0x00}},
        {"items follow without padding",
         [](BinaryWriter& w) {
             w.writeByte(7);
             w.writeShort(1);
             w.writeInt(2);
         },
         {0x07, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(c.body), c.bytes) << c.what;
    }
}

// Items are gathered in blocks: bytes that fill a block, items that straddle its end and a text longer than
// a block all reach the file in order.
TEST_F(BinaryFileTest, LongImagesKeepTheirOrderAcrossBlocks) {
    const std::string text(100000, 't');
    Bytes expected;
    const Bytes image = written([&](BinaryWriter& w) {
        for (int32_t i = 0; i < 40000; ++i) {
            // Only the low byte is kept: i = 300 writes 44.
            w.writeByte(static_cast<uint8_t>(i));
            w.writeInt(i);
            expected.push_back(static_cast<uint8_t>(i));
            for (int shift = 0; shift < 32; shift += 8) {
                expected.push_back(static_cast<uint8_t>(static_cast<uint32_t>(i) >> shift));
            }
            if (i == 20000) {
                w.writeString(text);
                // 100000 is 0x000186A0, so its count is stored as A0 86 01 00.
                expected.insert(expected.end(), {0xA0, 0x86, 0x01, 0x00});
                expected.insert(expected.end(), text.begin(), text.end());
            }
        }
    });
    ASSERT_EQ(image.size(), expected.size());
    EXPECT_TRUE(image == expected);
}

// The memory target takes the same bytes as a file, across blocks and for a text longer than a block, and
// holds them once finished or closed; a reused sink starts empty.
TEST_F(BinaryFileTest, MemoryTargetHoldsTheBytesAFileWould) {
    const std::string text(100000, 't');
    const auto body = [&](BinaryWriter& w) {
        for (int32_t i = 0; i < 30000; ++i) {
            w.writeShort(static_cast<int16_t>(i));
            w.writeInt(-i);
            if (i == 15000) {
                w.writeString(text);
                w.writeByteArray(reinterpret_cast<const uint8_t*>(text.data()), 70000);
            }
        }
    };
    const Bytes file = written(body);

    // Filled beforehand on purpose: opening the memory target must clear it.
    std::string sink = "stale";
    BinaryWriter writer;
    writer.openMemory(&sink);
    body(writer);
    ASSERT_TRUE(writer.finish(false));
    EXPECT_TRUE(Bytes(sink.begin(), sink.end()) == file)
        << "memory " << sink.size() << ", file " << file.size();
    writer.writeInt(1);
    EXPECT_EQ(sink.size(), file.size()) << "nothing is written after finish";
    EXPECT_FALSE(writer.finish(false)) << "nothing left to finish";

    writer.openMemory(&sink);
    writer.writeInt(7);
    writer.close();
    // The length is given because the zero bytes would otherwise end the literal after its first
    // character.
    EXPECT_EQ(sink, std::string("\x07\0\0\0", 4));
}

TEST_F(BinaryFileTest, ReopeningTruncatesAndBadPathFails) {
    written([](BinaryWriter& w) { w.writeInt(5); });
    // A file of one byte shows that the four bytes of the first call are gone.
    EXPECT_EQ(written([](BinaryWriter& w) { w.writeByte(1); }), Bytes{0x01});

    BinaryWriter writer;
    // The folders in the path are not created by open.
    EXPECT_FALSE(writer.open(folder.file("missing/dir/out.bin")));
    writer.writeInt(1); // no open file: must be harmless
    writer.close();
}

TEST_F(BinaryFileTest, FinishReportsWhetherEveryByteReachedTheFile) {
    BinaryWriter good;
    ASSERT_TRUE(good.open(folder.file("ok.bin")));
    good.writeInt(7);
    EXPECT_TRUE(good.finish(true));
    EXPECT_EQ(folder.read("ok.bin"), (Bytes{0x07, 0x00, 0x00, 0x00}));
    EXPECT_FALSE(good.finish(false)) << "nothing left to finish";

    // On Linux /dev/full can be opened but refuses written data for lack of space. Systems without
    // it skip this part.
    if (std::filesystem::exists("/dev/full")) {
        BinaryWriter full;
        ASSERT_TRUE(full.open("/dev/full"));
        // The failure is looked for in finish and not here, because the bytes may still be waiting
        // in the writer.
        full.writeString("does not fit");
        EXPECT_FALSE(full.finish(false));
        EXPECT_TRUE(full.hasFailed());
    }
}

TEST_F(BinaryFileTest, ReadsBackWhatWasWritten) {
    written([](BinaryWriter& w) {
        w.writeInt(-123456);
        w.writeShort(-2);
        w.writeByte(255);
        w.writeString("name");
        w.writeString("");
        w.writeInt(42);
    });
    BinaryReader reader;
    ASSERT_TRUE(reader.load(folder.file("out.bin")));
    // 8 is the count and four letters of the name, the next 4 the bare count of the empty string:
    // 23 bytes in all.
    EXPECT_EQ(reader.getFileSize(), 4 + 2 + 1 + 8 + 4 + 4);
    EXPECT_EQ(reader.readInt(), -123456);
    EXPECT_EQ(reader.readShort(), -2);
    EXPECT_EQ(reader.readByte(), 255);
    EXPECT_EQ(reader.readString(true), "name");
    EXPECT_EQ(reader.readString(true), "");
    EXPECT_EQ(reader.readInt(), 42);
    // Reading exactly to the last byte does not set the flag; only the read beyond it does. The
    // 255 returned then equals the byte stored earlier, so the value alone tells nothing.
    EXPECT_FALSE(reader.isEOF());
    EXPECT_EQ(reader.readByte(), 255);
    EXPECT_TRUE(reader.isEOF());
}

TEST_F(BinaryFileTest, ShortIsSignExtended) {
    BinaryReader reader;
    // The pairs are 0x7FFF, 0xFFFE and 0x8000, the last being the smallest short.
    ASSERT_TRUE(reader.load(folder.write("s.bin", Bytes{0xFF, 0x7F, 0xFE, 0xFF, 0x00, 0x80})));
    EXPECT_EQ(reader.readShort(), 32767);
    EXPECT_EQ(reader.readShort(), -2);
    EXPECT_EQ(reader.readShort(), -32768);
}

TEST_F(BinaryFileTest, FailedReadKeepsPositionAndSetsEndFlag) {
    BinaryReader reader;
    ASSERT_TRUE(reader.load(folder.write("three.bin", Bytes{0x11, 0x22, 0x33})));
    // Four bytes are wanted and three are there. Nothing is consumed, so the next read still
    // begins at 0x11.
    EXPECT_EQ(reader.readInt(), -1);
    EXPECT_TRUE(reader.isEOF());
    EXPECT_EQ(reader.readByte(), 0x11);
    EXPECT_EQ(reader.readShort(), 0x3322);
    EXPECT_EQ(reader.readShort(), -1);
    EXPECT_EQ(reader.readByte(), 255);

    uint8_t target[2] = {9, 9};
    reader.readByteArray(target, 2);
    EXPECT_EQ(target[0], 9) << "a read past the end copies nothing";
}

TEST_F(BinaryFileTest, DamagedStringsReadEmpty) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::string text;
        bool endFlag;
        int32_t next; // readByte afterwards: shows where the position stayed
    };
    // A bad count leaves the position behind the count field, so the next byte is the first
    // letter; a count field that is itself cut leaves it at the field's start. A zero inside ends
    // the text early, yet all four counted bytes are consumed.
    const Case cases[] = {
        {"count beyond the data", {0x05, 0x00, 0x00, 0x00, 0x61, 0x62}, "", true, 0x61},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 0x61}, "", true, 0x61},
        {"zero byte inside", {0x04, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x63, 0x7A}, "a", false, 0x7A},
        {"count field cut short", {0x02, 0x00}, "", true, 0x02},
    };
    for (const Case& c : cases) {
        BinaryReader reader;
        ASSERT_TRUE(reader.load(folder.write("str.bin", c.bytes))) << c.what;
        EXPECT_EQ(reader.readString(true), c.text) << c.what;
        EXPECT_EQ(reader.isEOF(), c.endFlag) << c.what;
        EXPECT_EQ(reader.readByte(), c.next) << c.what;
    }
}

TEST_F(BinaryFileTest, NothingLoadedGivesFixedResultsWithoutEndFlag) {
    folder.write("empty.bin", Bytes{});
    for (const std::string& path : {folder.file("empty.bin"), folder.file("absent.bin")}) {
        BinaryReader reader;
        EXPECT_FALSE(reader.load(path)) << path;
        EXPECT_EQ(reader.getFileSize(), 0);
        EXPECT_EQ(reader.readInt(), -1);
        EXPECT_EQ(reader.readShort(), -1);
        EXPECT_EQ(reader.readByte(), 255);
        EXPECT_EQ(reader.readString(true), "");
        // The end flag stays clear when nothing is loaded, so a caller has to look at the result
        // of load; the flag would not reveal the failure.
        EXPECT_FALSE(reader.isEOF());
    }
}

TEST_F(BinaryFileTest, LoadsRelativeNamesThroughTheSearchPaths) {
    std::filesystem::create_directories(folder.file("res/Data"));
    folder.write("res/Data/x.bin", Bytes{0x2A, 0x00, 0x00, 0x00});
    stage::Files::instance().setDataRoot(folder.path());
    // The same file is then found in two ways: below the added path and, by its longer name, below
    // the data root itself.
    stage::Files::instance().addSearchPath("res");

    BinaryReader viaRes;
    ASSERT_TRUE(viaRes.load("Data/x.bin"));
    EXPECT_EQ(viaRes.readInt(), 42);
    BinaryReader viaRoot;
    ASSERT_TRUE(viaRoot.load("res/Data/x.bin"));
    EXPECT_EQ(viaRoot.readInt(), 42);
}

} // namespace
