/*
 * Drives the new game screens the way a player would and checks what they show, what they keep and
 * what ends up in the save. The tests reach a screen through toCharacterMake or toNationSelect,
 * tap or type into widgets found by path, and wait for the next screen after a submit or back
 * before reading its model. Random numbers come from one seeded sequence, so the seed is set
 * before the first screen opens. That lets one test replay the draws by hand and another compare a
 * save byte for byte with the one qel-tool writes.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "shell/MainScene.h"
#include "stage/widgets/ScrollBox.h"
#include "stream/SaveData.h"

namespace {

namespace Scene = Holvaren::Qel::Scene;
namespace Human = Holvaren::Qel::Human;
using Holvaren::Qel::Scene::CharacterMakeScene;
using Holvaren::Qel::Scene::MainScene;
using Holvaren::Qel::Scene::NationSelectScene;

// Reads in binary mode so that no byte is translated on the way. A file that cannot be opened
// gives an empty vector, not an error.
std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Ends in a slash so that a widget name can follow directly. Each use wraps it in std::string,
// since a char pointer and a literal cannot be added.
const char* kStatus = "Panel/BackPanel/StatusPanel/";

using CharacterMake = apptest::AppTest;

// The rest and the five ranks share a budget of 25. Plus moves one point from the rest to a rank
// and minus moves it back, so the sum stays the same through all the taps here.
TEST_F(CharacterMake, PointsMoveBetweenTheRestAndTheRanksWithinTheBudget) {
    CharacterMakeScene* screen = toCharacterMake();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(driver.text(std::string(kStatus) + "RestPointText"), "Points left: 25");
    EXPECT_TRUE(driver.tap(std::string(kStatus) + "PowerPanel/Button_1")); // minus at 0: nothing
    EXPECT_EQ(driver.text(std::string(kStatus) + "RestPointText"), "Points left: 25");
    // The 26th tap still reaches the button, so the driver reports true, but with no points left
    // the rank stays at 25 and the rest at 0.
    for (int i = 0; i < 26; ++i) { // one more than the budget
        EXPECT_TRUE(driver.tap(std::string(kStatus) + "LuckPanel/Button_2"));
    }
    EXPECT_EQ(driver.text(std::string(kStatus) + "LuckText"), "25");
    EXPECT_FLOAT_EQ(driver.percent(std::string(kStatus) + "LuckPanel/Bar"), 100.0f);
    EXPECT_EQ(driver.text(std::string(kStatus) + "RestPointText"), "Points left: 0");
    EXPECT_TRUE(driver.tap(std::string(kStatus) + "LuckPanel/Button_1"));
    EXPECT_TRUE(driver.tap(std::string(kStatus) + "EconomyPanel/Button_2"));
    EXPECT_EQ(driver.text(std::string(kStatus) + "LuckText"), "24");
    EXPECT_EQ(driver.text(std::string(kStatus) + "EconomyText"), "1");
    // The bar shows the rank as a share of the 25 points: 1 / 25 is 4 percent, and the 25 reached
    // above was 100.
    EXPECT_FLOAT_EQ(driver.percent(std::string(kStatus) + "EconomyPanel/Bar"), 4.0f);
    // Plus and minus act when the touch ends; a touch that only begins changes nothing.
    EXPECT_TRUE(driver.press(std::string(kStatus) + "EconomyPanel/Button_1"));
    EXPECT_EQ(screen->getRank(Human::PARAM_ECONOMY), 1);
}

TEST_F(CharacterMake, SubmitTurnsRanksIntoValuesAndBackRestoresThem) {
    CharacterMakeScene* screen = toCharacterMake();
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 25; ++i) {
        EXPECT_TRUE(driver.tap(std::string(kStatus) + "PowerPanel/Button_2"));
    }
    // Taken while this screen is still the running one, to compare with the officer handed to the
    // next screen and with the one that comes back.
    const int face = screen->getHumanInstance()->getFace();
    EXPECT_TRUE(driver.tap("Panel/Submit"));
    NationSelectScene* nation = driver.waitForScreen<NationSelectScene>();
    ASSERT_NE(nation, nullptr);
    const Human::Human* officer = nation->getHumanInstance();
    // The expected values fit 3 * rank + 1: rank 25 gives 76, and the four ranks left at 0 give 1,
    // so no value of the officer is 0.
    EXPECT_EQ(officer->getPower(), 76);
    EXPECT_EQ(officer->getIntellect(), 1);
    EXPECT_EQ(officer->getDiplomacy(), 1);
    EXPECT_EQ(officer->getEconomy(), 1);
    EXPECT_EQ(officer->getLuck(), 1);
    EXPECT_EQ(officer->getLife(), 500);
    EXPECT_EQ(officer->getMoney(), 100);
    EXPECT_EQ(officer->getFace(), face);

    // Going back has to turn values into ranks again: (76 - 1) / 3 is 25, which leaves nothing of
    // the budget. The screen is waited for anew instead of using the first pointer.
    EXPECT_TRUE(driver.tap("Panel/Back"));
    CharacterMakeScene* again = driver.waitForScreen<CharacterMakeScene>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getHumanInstance()->getFace(), face);
    EXPECT_EQ(again->getRank(Human::PARAM_POWER), 25);
    EXPECT_EQ(driver.text(std::string(kStatus) + "PowerText"), "25");
    EXPECT_EQ(driver.text(std::string(kStatus) + "RestPointText"), "Points left: 0");
    // No name was typed in this test, so the field has to come back empty.
    EXPECT_EQ(driver.text("Panel/BackPanel/NamePanel/PlayerName"), "");
}

TEST_F(CharacterMake, DrawsAreTheFaceAtOpeningThenEachShuffleInTurn) {
    // The seed must be set before the screen opens, because the title and the opening already draw
    // from the sequence.
    driver.seed(424242);
    CharacterMakeScene* screen = toCharacterMake();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(driver.tap("Panel/BackPanel/ShuffleFaceButton"));
    EXPECT_TRUE(driver.tap("Panel/BackPanel/ShuffleParamsButton"));
    const int face = screen->getHumanInstance()->getFace();
    int ranks[5] = {screen->getRank(Human::PARAM_POWER), screen->getRank(Human::PARAM_INTELLECT),
                    screen->getRank(Human::PARAM_DIPLOMACY), screen->getRank(Human::PARAM_ECONOMY),
                    screen->getRank(Human::PARAM_LUCK)};
    // A shuffle of the ranks spends the whole budget, so nothing is left over and the five ranks
    // add up to 25.
    EXPECT_EQ(screen->getRestPoint(), 0);
    EXPECT_EQ(ranks[0] + ranks[1] + ranks[2] + ranks[3] + ranks[4], 25);

    // Starts the same sequence again and takes the numbers in the order the app took them. The
    // results of the screen are already copied into locals. One draw more or less anywhere before
    // the shuffles would shift everything after it and fail the test.
    srand48(424242);
    lrand48(); // the title's login: the registration name's two numbers
    lrand48();
    lrand48(); // the face of the opening
    // The remainder runs from 0 to 42, so adding 1 gives faces 1 to 43. This is the fourth number:
    // the face button was tapped before the button for the ranks.
    EXPECT_EQ(face, static_cast<int>(lrand48() % 43) + 1);
    int replay[5] = {};
    for (int i = 0; i < 25; ++i) {
        // Each of the 25 points takes one number and goes to the rank it picks, so the order of
        // the ranks in this array must match that of the screen.
        ++replay[lrand48() % 5]; // power, intellect, diplomacy, economy, luck
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ranks[i], replay[i]) << i;
    }
    EXPECT_GE(face, 1);
    EXPECT_LE(face, 43);
}

// The characters %, $, - and [ are dropped wherever they stand, while the closing bracket stays:
// "%$-[x]" becomes "x]". Bytes that are not valid UTF-8 and a name of 10000 letters pass
// unchanged.
TEST_F(CharacterMake, NamesAreTakenAsTypedWithoutFourCharacters) {
    struct Case {
        std::string typed;
        std::string kept;
    } cases[] = {
        {"", ""},
        {"%$-[x]", "x]"},
        {"\xff\xfe", "\xff\xfe"},
        {"A-na %of$ [the] Coast", "Ana of the] Coast"},
        {std::string(10000, 'q'), std::string(10000, 'q')},
    };
    bool first = true;
    for (const Case& c : cases) {
        // Only the first 20 characters go into the trace, which keeps the longest name out of a
        // failure message.
        SCOPED_TRACE(c.typed.substr(0, 20));
        // A case ends on the nation screen, so the app is restarted before the next one. The first
        // case uses the fresh app of the fixture.
        if (!first) {
            driver.restart();
        }
        first = false;
        ASSERT_NE(toCharacterMake(), nullptr);
        EXPECT_TRUE(driver.type("Panel/BackPanel/NamePanel/PlayerName", c.typed));
        EXPECT_TRUE(driver.tap("Panel/Submit"));
        NationSelectScene* nation = driver.waitForScreen<NationSelectScene>();
        ASSERT_NE(nation, nullptr);
        EXPECT_EQ(nation->getHumanInstance()->getFirstName(), c.kept);
        // The whole text goes into the first name, spaces included; nothing is split off as a
        // family name.
        EXPECT_EQ(nation->getHumanInstance()->getFamilyName(), "");
    }
}

using NationSelect = apptest::AppTest;

// The choices form a ring of 0, which stands for no lord, and the nation ids up to the highest.
// Prev from 0 gives the highest, and next from there gives 0 again.
TEST_F(NationSelect, PrevAndNextWrapThroughNoLord) {
    NationSelectScene* screen = toNationSelect();
    ASSERT_NE(screen, nullptr);
    const int highest = screen->getPipe()->getNationDatabase()->getMaxNationID();
    const std::string placeholder = driver.text("Panel/BackPanel/NationNamePanel/Text");
    EXPECT_EQ(placeholder, "Masterless");
    EXPECT_EQ(driver.text("Panel/BackPanel/NamePanel/Text"), "None");
    EXPECT_TRUE(driver.tap("Panel/BackPanel/PrevButton"));
    EXPECT_EQ(screen->getSelectNation(), highest);
    const auto* nation = screen->getPipe()->getNationDatabase()->getNationByID(highest);
    EXPECT_EQ(driver.text("Panel/BackPanel/NationNamePanel/Text"), nation->getName());
    EXPECT_TRUE(driver.tap("Panel/BackPanel/NextButton"));
    EXPECT_EQ(screen->getSelectNation(), 0);
    EXPECT_EQ(driver.text("Panel/BackPanel/NationNamePanel/Text"), placeholder);
    // Without a nation the status panel must fall back to zeros and the lowest wording, not keep
    // the figures of the nation shown just before.
    EXPECT_EQ(driver.text("Panel/BackPanel/StatusPanel/SoldierText"), "0");
    EXPECT_FLOAT_EQ(driver.percent("Panel/BackPanel/StatusPanel/SoldierBar"), 0.0f);
    EXPECT_EQ(driver.text("Panel/BackPanel/StatusPanel/AvgHumanStatuswText"), "Hopeless");
    EXPECT_TRUE(driver.tap("Panel/BackPanel/NextButton"));
    EXPECT_EQ(screen->getSelectNation(), 1);
}

TEST_F(NationSelect, ACastleShowsItsNationAndTheMapGoesToTheRulersCastle) {
    NationSelectScene* screen = toNationSelect();
    ASSERT_NE(screen, nullptr);
    Holvaren::Qel::DatabasePipe* pipe = screen->getPipe();
    // A castle of nation 3 that is not its ruler's.
    const auto* nation = pipe->getNationDatabase()->getNationByID(3);
    // The ruler's castle is found in two steps: the nation names its head, and the head's officer
    // record names the castle he is in.
    const int rulerCastle = pipe->getHumanDatabase()->getHumanByID(nation->getHeadID())->getCastleID();
    // In both variables 0 means that none has been found yet, so the first match in database order
    // is kept.
    int tapped = 0;
    int masterless = 0;
    for (int i = 0; i < pipe->getCastleDatabase()->getCount(); ++i) {
        const auto* castle = pipe->getCastleDatabase()->getCastle(static_cast<unsigned>(i));
        if (castle->getNationID() == 3 && castle->getCastleID() != rulerCastle && tapped == 0) {
            tapped = castle->getCastleID();
        }
        if (castle->getNationID() == 0 && masterless == 0) {
            masterless = castle->getCastleID();
        }
    }
    // The test cannot go on without a second castle of nation 3, whereas a castle without a lord
    // is optional and checked only when there is one.
    ASSERT_NE(tapped, 0);
    auto* map = driver.get<stage::ScrollBox>("Panel/MapPanel/MiniMapLayer/ScrollView");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(driver.tap("Panel/MapPanel/MiniMapLayer/ScrollView/Castle" + std::to_string(tapped)));
    EXPECT_EQ(screen->getSelectNation(), 3);
    EXPECT_EQ(driver.text("Panel/BackPanel/NationNamePanel/Text"), nation->getName());
    // The position after the tap is the reference. If the tap had scrolled to the tapped castle
    // instead of the ruler's, the jump that follows could move the map.
    const float vertical = map->verticalPercent();
    screen->jumpToCastle(rulerCastle);
    EXPECT_FLOAT_EQ(map->verticalPercent(), vertical); // already there
    EXPECT_FLOAT_EQ(map->horizontalPercent(), 0.0f);   // the map is no wider than its view
    EXPECT_GE(vertical, 0.0f);
    EXPECT_LE(vertical, 100.0f);
    if (masterless != 0) {
        EXPECT_TRUE(driver.tap("Panel/MapPanel/MiniMapLayer/ScrollView/Castle" + std::to_string(masterless)));
        EXPECT_EQ(screen->getSelectNation(), 0);
        EXPECT_FLOAT_EQ(map->verticalPercent(), vertical); // no lord does not move the map
    }
    screen->jumpToCastle(9999); // no such castle: nothing moves
    EXPECT_FLOAT_EQ(map->verticalPercent(), vertical);
}

// Plays a new game through the screens and has the main screen save it when its build ends.
class NewGameBytes : public apptest::AppTest {
protected:
    // Returns the file name of the automatic save, or an empty string when one of the two screens
    // is not reached, which callers check first. The selection starts at 0, so tapping next as
    // many times as the nation's id selects that nation.
    std::string playAndSave(int64_t seed, int nation) {
        driver.seed(seed);
        NationSelectScene* screen = toNationSelect();
        if (screen == nullptr) {
            return "";
        }
        for (int i = 0; i < nation; ++i) {
            EXPECT_TRUE(driver.tap("Panel/BackPanel/NextButton"));
        }
        EXPECT_EQ(screen->getSelectNation(), nation);
        EXPECT_TRUE(driver.tap("Panel/Submit"));
        MainScene* main = driver.waitForScreen<MainScene>();
        if (main == nullptr) {
            return "";
        }
        main->save();
        return Holvaren::Qel::Stream::SaveData::getAutoSaveFullFilename();
    }
};

TEST_F(NewGameBytes, TheScreensSaveWhatQelToolNewGameWrites) {
    // Covers a start without a lord and one with a lord, each with its own seed.
    for (int nation : {0, 3}) {
        SCOPED_TRACE(nation);
        const int64_t seed = 20261227 + nation;
        const std::string saved = playAndSave(seed, nation);
        ASSERT_FALSE(saved.empty());
        const std::string expected = driver.home() + "/tool-" + std::to_string(nation) + ".qls";
        // The tool gets the same seed, nation and resources as the screens, so equal bytes mean
        // that both take the same draws in the same order. The directory macros must be string
        // literals, since they are joined to the text beside them.
        const std::string command = std::string(QEL_BINARY_DIR "/tools/qel-tool new-game --seed ") +
                                    std::to_string(seed) + " --nation " + std::to_string(nation) + " --out " +
                                    expected + " --res " QEL_SOURCE_DIR "/res > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(bytesOf(saved), bytesOf(expected));
        // Restarted only after both files are read, so that the next nation begins from a fresh
        // app.
        driver.restart();
    }
}

TEST_F(NewGameBytes, TheOfficerIsPlacedAtTheRulersCastleBornSixteenYearsBeforeTheStart) {
    const std::string saved = playAndSave(7, 3);
    ASSERT_FALSE(saved.empty());
    // The main scene is still running after the save, so the officer is checked in the live model
    // and not read back from the file.
    auto* main = Holvaren::Util::Utility::runningMainScene();
    ASSERT_NE(main, nullptr);
    Holvaren::Qel::PlayerAttribute* attributes = main->getPlayerAttr();
    Holvaren::Qel::DatabasePipe* pipe = main->getPipe();
    const Human::Human* officer = attributes->getSelfHuman();
    ASSERT_NE(officer, nullptr);
    EXPECT_EQ(officer->getHumanID(), 10020);
    EXPECT_EQ(officer->getFirstName(), "Player");
    EXPECT_EQ(officer->getMasterID(), 3);
    EXPECT_EQ(officer->getPost(), Human::NORMAL);
    EXPECT_EQ(officer->getMilitaryPower(), 500);
    const auto* nation = pipe->getNationDatabase()->getNationByID(3);
    EXPECT_EQ(officer->getCastleID(),
              pipe->getHumanDatabase()->getHumanByID(nation->getHeadID())->getCastleID());
    EXPECT_EQ(attributes->getYear(), 1352);
    EXPECT_EQ(attributes->getMonth(), 1);
    EXPECT_EQ(officer->getBorn(), 1352 - 16);
    // The year of death is drawn, so only its range is checked: born in 1336, he dies between 1386
    // and 1415.
    EXPECT_GE(officer->getDeath() - officer->getBorn(), 50);
    EXPECT_LE(officer->getDeath() - officer->getBorn(), 79);
}

} // namespace
