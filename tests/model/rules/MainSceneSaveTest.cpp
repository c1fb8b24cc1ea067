/*
 * Saves a running main scene built on a fixture world and compares the raw bytes of the auto-save
 * file with a layout written out by hand. Both tests create the home, the world and the scene in
 * that order, and read the file back after save(). The offsets are plain numbers, so adding,
 * moving or resizing a header field means changing them here too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "model/fixtures/FixtureWorld.h"
#include "model/fixtures/RunningMainScene.h"
#include "model/fixtures/TestHome.h"
#include "stream/SaveData.h"

namespace Holvaren::Qel::Scene {
namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MainSceneSaveTest, SaveOfAFreshGameStartsWithTheHeaderOf139Bytes) {
    Fixtures::TestHome home;
    Fixtures::FixtureWorld world;
    Fixtures::RunningMainScene running(world.pipe());
    running.screen()->save();

    const std::vector<uint8_t> bytes = readFile(Stream::SaveData::getAutoSaveFullFilename());
    // The comparisons below use fixed iterator offsets, so a shorter file has to stop the test
    // here rather than be read past its end.
    ASSERT_GT(bytes.size(), 143u);
    std::vector<uint8_t> header = {'q', 'e', 'l'};
    header.resize(3 + 4 * 12, 0); // version, officer, scenario, its name, date, turn, name, four summaries
    // Three letters and twelve 4-byte fields fill 51 bytes, so this counter takes bytes 51 to 54,
    // low byte first.
    header.insert(header.end(), {1, 0, 0, 0});  // the turn counter starts at 1
    header.resize(header.size() + 4 * 9, 0);    // the other counters, the policy, the reserves
    header.insert(header.end(), {0, 0, 0, 0});  // no notices
    header.insert(header.end(), {40, 0, 0, 0}); // the reserved block
    header.resize(header.size() + 40, 0);
    ASSERT_EQ(header.size(), 139u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 139), header);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 139, bytes.begin() + 143),
              (std::vector<uint8_t>{3, 0, 0, 0})); // then the nations
}

TEST(MainSceneSaveTest, SaveRecordsThePlayersGame) {
    Fixtures::TestHome home;
    Fixtures::FixtureWorld world;
    Fixtures::RunningMainScene running(world.pipe());
    running.screen()->setPlayerHumanID(4);
    running.attributes()->setYear(201);
    running.screen()->save();
    const std::vector<uint8_t> bytes = readFile(Stream::SaveData::getAutoSaveFullFilename());
    ASSERT_GT(bytes.size(), 23u);
    // The officer follows the letters and the version, at 3 + 4 = 7. The date is the fifth field,
    // at 3 + 4 * 4 = 19, and 201 still fits its lowest byte.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 7, bytes.begin() + 11),
              (std::vector<uint8_t>{4, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 19, bytes.begin() + 23),
              (std::vector<uint8_t>{201, 0, 0, 0}));
}

} // namespace
} // namespace Holvaren::Qel::Scene
