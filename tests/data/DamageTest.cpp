// Damaged automatic saves: cut short at every byte, with a count (or any other four bytes) set to 2^31-1, and
// with random bytes flipped. Each is refused or loaded without a crash, in bounded time, without the registry
// growing past what the file can hold; and the good save on disk survives every failed load-and-save cycle,
// also a save that fails half-way because the storage is full.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>

#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/CountryDatabase.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/faction/FactionDatabase.h"
#include "model/fixtures/FileSizeLimit.h"
#include "model/fixtures/TempFolder.h"
#include "model/human/HumanDatabase.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/NationDatabase.h"
#include "model/war/WarDatabase.h"
#include "stage/scene/ReleasePool.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stream/SaveData.h"
#include "stream/SaveDataLoader.h"
#include "stream/SaveDataWriter.h"

namespace Holvaren::Qel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

#if defined(__SANITIZE_ADDRESS__)
constexpr double kSecondsPerLoad = 2.0;
#else
constexpr double kSecondsPerLoad = 0.5;
#endif

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A registry and the player's attributes, freed with the test's last frame.
struct Game {
    DatabasePipe* pipe = DatabasePipe::create();
    PlayerAttribute* attribute = PlayerAttribute::create(pipe);

    // Records the registry holds after a load: each costs the file at least four bytes.
    size_t records() const {
        return static_cast<size_t>(pipe->getNationDatabase()->getCount()) +
               pipe->getHumanDatabase()->getCount() + pipe->getCastleDatabase()->getCount() +
               pipe->getCastlePathwayDatabase()->getCount() + pipe->getDiplomacyDatabase()->getCount() +
               pipe->getCountryDatabase()->getCount() + pipe->getFactionDatabase()->getCount() +
               pipe->getItemDatabase()->getCount() + pipe->getWarDatabase()->getCount() +
               attribute->getSaveDataHeader()->getNotificationContainer()->size() +
               attribute->getHistoryEvent()->size();
    }
};

class SaveDamage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(mFolder.path().empty());
        mRoot = mFolder.path();
        // Small, sound event and skill files: a load reads them every time, and here only the binary part
        // is damaged.
        writeText(mRoot / "data/res/Data/GameEventStory.json",
                  R"({"root":[{"ID":1,"Type":"TURN","Happen":[],"Message":[{"Type":"MESSAGE","Value":"x",)"
                  R"("Face":0}],"Result":[[]]}]})");
        for (const char* name : {"GameEvent", "GameEventSystem", "GameEventCommand", "GameEventNation"}) {
            writeText(mRoot / "data/res/Data" / (std::string(name) + ".json"), R"({"root":[]})");
        }
        writeText(mRoot / "data/res/Data/Skill.json", R"({"root":[{"ID":1,"Name":"a","Value":5}]})");
        stage::Files& files = stage::Files::instance();
        files.setDataRoot((mRoot / "data").string());
        files.setWritablePath((mRoot / "home").string());
        stage::Log::instance().setEcho(false);
        mSavePath = files.writablePath() + "SaveData/auto_savedata.qls";
        fs::create_directories(fs::path(mSavePath).parent_path());
        mDamagedPath = files.writablePath() + "damaged.qls";
    }

    void TearDown() override {
        stage::ReleasePool::instance().drain();
        stage::Files::instance().reset();
    }

    // A complete save of a small world with something in every section (notices, attack targets,
    // relations, trust, event flags, a war, history entries), as the writer writes it.
    Bytes smallSave() {
        writeBytes(mDamagedPath, readBytes(std::string(QEL_TESTS_DIR) + "/fuzz/seeds/save/small.qls"));
        Game game;
        EXPECT_TRUE(Stream::SaveDataLoader().load(mDamagedPath, game.attribute, game.pipe));
        return save(game, mDamagedPath);
    }

    // The automatic save of a new game in the shipped world.
    Bytes newGameSave() {
        stage::Files& files = stage::Files::instance();
        const std::string root = files.dataRoot();
        files.setDataRoot(QEL_SOURCE_DIR);
        Game game;
        EXPECT_TRUE(game.pipe->load("res/Data/scenario1.qel"));
        game.attribute->setYear(1352);
        game.attribute->setMonth(1);
        files.setDataRoot(root);
        return save(game, mDamagedPath);
    }

    static Bytes save(Game& game, const std::string& path) {
        Stream::SaveDataWriter writer;
        writer.setSync(false);
        EXPECT_TRUE(writer.write(path, game.attribute, game.pipe));
        return readBytes(path);
    }

    struct Outcome {
        bool loaded = false;
        size_t records = 0;
        double seconds = 0;
        size_t heapBytes = 0; // in use while the loaded game is held (0 where the allocator does not say)
    };

    // Loads bytes as "continue" does, into a fresh registry.
    Outcome load(const Bytes& bytes) {
        writeBytes(mDamagedPath, bytes);
        Game game;
        const auto start = std::chrono::steady_clock::now();
        Outcome outcome;
        outcome.loaded = Stream::SaveDataLoader().load(mDamagedPath, game.attribute, game.pipe);
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        outcome.records = game.records();
        const struct mallinfo2 heap = ::mallinfo2();
        outcome.heapBytes = heap.uordblks + heap.hblkhd;
        Stream::SaveData header;
        Stream::SaveDataLoader().loadHeaderOnly(mDamagedPath, &header);
        stage::ReleasePool::instance().drain();
        return outcome;
    }

    // Bounded time and memory: no more records than the bytes can hold, and nothing reserved for a count
    // the file cannot back.
    static void expectBounded(const Outcome& outcome, const Bytes& bytes, const std::string& what) {
        EXPECT_LT(outcome.seconds, kSecondsPerLoad) << what;
        EXPECT_LE(outcome.records, bytes.size() / 4) << what;
        EXPECT_LT(outcome.heapBytes, size_t{256} << 20) << what;
    }

    // Continue, then save as the game does after a command; a refused file is never saved.
    void loadAndSave(const Bytes& bytes) {
        writeBytes(mDamagedPath, bytes);
        Game game;
        if (Stream::SaveDataLoader().load(mDamagedPath, game.attribute, game.pipe)) {
            Stream::SaveDataWriter writer;
            writer.setSync(false);
            writer.write(mSavePath, game.attribute, game.pipe);
        }
        stage::ReleasePool::instance().drain();
    }

    bool loads(const std::string& path) {
        Game game;
        const bool loaded = Stream::SaveDataLoader().load(path, game.attribute, game.pipe);
        stage::ReleasePool::instance().drain();
        return loaded;
    }

    Qel::Test::TempFolder mFolder;
    fs::path mRoot;
    std::string mSavePath;
    std::string mDamagedPath;
};

TEST_F(SaveDamage, EveryCutIsRefusedAndTheWholeFileLoads) {
    const Bytes small = smallSave();
    ASSERT_GT(small.size(), 500u);
    for (size_t length = 0; length < small.size(); ++length) {
        const Bytes cut(small.begin(), small.begin() + static_cast<std::ptrdiff_t>(length));
        const Outcome outcome = load(cut);
        EXPECT_FALSE(outcome.loaded) << "cut at " << length;
        expectBounded(outcome, cut, "cut at " + std::to_string(length));
    }
    EXPECT_TRUE(load(small).loaded);

    // The shipped world's save is large: cut it at a spread of places, and in the header byte by byte.
    const Bytes shipped = newGameSave();
    for (size_t length = 0; length < shipped.size(); length += length < 300 ? 1 : 97) {
        const Bytes cut(shipped.begin(), shipped.begin() + static_cast<std::ptrdiff_t>(length));
        const Outcome outcome = load(cut);
        EXPECT_FALSE(outcome.loaded) << "cut at " << length;
        expectBounded(outcome, cut, "cut at " + std::to_string(length));
    }
    EXPECT_TRUE(load(shipped).loaded);
}

// Every count of the file, and every string length, sits somewhere: set each run of four bytes in turn.
TEST_F(SaveDamage, HugeCountsAnywhereStayBounded) {
    const Bytes small = smallSave();
    for (const uint32_t huge : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        for (size_t at = 0; at + 4 <= small.size(); ++at) {
            Bytes damaged = small;
            for (int i = 0; i < 4; ++i) {
                damaged[at + i] = static_cast<uint8_t>(huge >> (8 * i));
            }
            const Outcome outcome = load(damaged);
            expectBounded(outcome, damaged, "value " + std::to_string(huge) + " at " + std::to_string(at));
        }
    }
}

TEST_F(SaveDamage, RandomByteFlipsStayBounded) {
    std::mt19937 random(20261227);
    const Bytes saves[] = {smallSave(), newGameSave()};
    const int rounds[] = {1500, 150};
    for (int s = 0; s < 2; ++s) {
        const Bytes& good = saves[s];
        for (int round = 0; round < rounds[s]; ++round) {
            Bytes damaged = good;
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int f = 0; f < flips; ++f) {
                damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1 + random() % 255);
            }
            const Outcome outcome = load(damaged);
            expectBounded(outcome, damaged, "save " + std::to_string(s) + " round " + std::to_string(round));
        }
    }
}

TEST_F(SaveDamage, AFailedLoadNeverReplacesTheGoodSave) {
    const Bytes good = smallSave();
    writeBytes(mSavePath, good);
    std::mt19937 random(7);
    for (size_t length = 0; length < good.size(); length += 7) {
        loadAndSave(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
        ASSERT_EQ(readBytes(mSavePath), good) << "cut at " << length;
    }
    // A damaged file that still loads may be saved, but what is then on disk is a save that loads.
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = good;
        damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        loadAndSave(damaged);
        ASSERT_TRUE(loads(mSavePath)) << "round " << round;
        writeBytes(mSavePath, good);
    }
}

// A full storage: the save stops half-way, and the good save must still be there, whole.
TEST_F(SaveDamage, ASaveCutShortByAFullStorageKeepsTheGoodSave) {
    const Bytes good = newGameSave();
    writeBytes(mSavePath, good);
    writeBytes(mDamagedPath, good);
    Game game;
    ASSERT_TRUE(Stream::SaveDataLoader().load(mDamagedPath, game.attribute, game.pipe));
    game.attribute->setTurnIndex(5); // a later state, so a replaced file would differ

    bool written = false;
    {
        Fixtures::FileSizeLimit limit(good.size() / 2);
        written = Stream::SaveDataWriter().write(mSavePath, game.attribute, game.pipe);
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(mSavePath), good);
    EXPECT_TRUE(loads(mSavePath));
    EXPECT_FALSE(fs::exists(mSavePath + ".tmp"));
}

} // namespace
} // namespace Holvaren::Qel
