/*
 * Brings lives to their end through the real screens and checks what remains of them: the ending,
 * the history file, the list with its detail, the achievement and the share address. A test either
 * plays a game and lets the ending write its file, or writes history files itself and sets
 * HistoryID, the number of the last life. The ending shows the life of that number, and the list
 * starts from it downwards. Widgets are reached by path on the running screen, so each change of
 * screen is waited for and checked before the next tap.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "dialog/EventMessageDialog.h"
#include "history/History.h"
#include "history/HistoryLoader.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "shell/AchievementScene.h"
#include "shell/EndingScene.h"
#include "shell/HistoryScene.h"
#include "stage/loop/TouchRouter.h"
#include "stage/system/AudioPlayer.h"
#include "stage/system/Settings.h"
#include "stage/system/UrlSink.h"
#include "stage/widgets/Control.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Pager.h"
#include "stream/SaveData.h"
#include "stream/SaveDataLoader.h"
#include "util/ResourceConstants.h"

namespace {

namespace History = Holvaren::Qel::History;
using Holvaren::Qel::Scene::AchievementScene;
using Holvaren::Qel::Scene::EndingScene;
using Holvaren::Qel::Scene::HistoryScene;
using Holvaren::Qel::Scene::MainScene;
using Holvaren::Qel::Scene::TitleScene;
using Holvaren::Util::Utility;

// The fixed statuses differ from one another, so a text or bar that shows the wrong field is
// noticed. The power and the equipment are left to the caller, for values out of range or an item
// that does not exist.
History::History life(const std::string& name, int power, int equipment = 1) {
    History::History record;
    record.setPlayerName(name);
    record.setScore(1234);
    record.setFaceID(7);
    record.setAge(66);
    record.setPower(power);
    record.setDiplomacy(40);
    record.setIntellect(50);
    record.setEconomy(60);
    record.setLuck(70);
    record.setEquipment(equipment);
    record.setNationName("Varn");
    History::HistoryEvent entry;
    entry.year = 1360;
    entry.month = 2;
    entry.type = "MESSAGE";
    entry.text1 = name + " took a castle.";
    record.addHisotryData(entry);
    // The second event changes only the text, so both share the date and type. Each life built
    // here has exactly two events, which the detail test counts on.
    entry.text1 = name + " made peace.";
    record.addHisotryData(entry);
    return record;
}

class EndOfLife : public apptest::AppTest {
protected:
    // The life ends of old age through the main screen's game over; its event is paged away.
    EndingScene* endLife(MainScene* main) {
        // The main screen is left during this call's aftermath, so callers must not use the
        // pointer they passed in once the ending is up.
        main->executeGameOver(5002, true);
        // Looks for the ending before each round, so no tap is sent after it has opened. The
        // result of the tap is not checked: a refused one costs one of the 20 rounds, not the
        // test. If the rounds run out, the wait below decides, and callers check its result for
        // null.
        for (int i = 0; i < 20 && Utility::runningScreen<EndingScene>() == nullptr; ++i) {
            driver.settle(5.0f);
            if (driver.find("EventMessage/Panel") != nullptr && driver.isShown("EventMessage/Panel")) {
                driver.tap("EventMessage/Panel");
            }
        }
        return driver.waitForScreen<EndingScene>();
    }
    // Joins the visible texts of each child into one string, with " | " between them. A child
    // without visible text still gives an empty string, so an index here is the row's number in
    // the list. A missing list gives no rows.
    std::vector<std::string> rows(const std::string& list) {
        std::vector<std::string> texts;
        auto* box = driver.get<stage::ListBox>(list);
        if (box == nullptr) {
            return texts;
        }
        for (int i = 0; i < box->childCount(); ++i) {
            std::string row;
            for (const auto& shown : driver.visibleTexts()) {
                // Searching backwards from position 0 makes this a prefix test. The closing slash
                // keeps rows apart: without it, "#1" would also match the texts of "#10".
                if (shown.path.rfind(list + "/#" + std::to_string(i) + "/", 0) == 0) {
                    row += (row.empty() ? "" : " | ") + shown.text;
                }
            }
            texts.push_back(row);
        }
        return texts;
    }
};

TEST_F(EndOfLife, TheEndingShowsTheLifeJustEndedAndTheListsKeepIt) {
    MainScene* main = toMainScreen(3);
    ASSERT_NE(main, nullptr);
    // Turned on by hand so that the hidden continue button further down shows that the ending
    // cleared it, not that it was never set.
    driver.settings().setBool("IsEnableLoad", true);
    EndingScene* ending = endLife(main);
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(driver.settings().getInt("HistoryID", 0), 1);
    History::History written;
    // The saved file is the measure for the screen below, because the score and the statuses
    // depend on how the game was dealt and played.
    ASSERT_TRUE(History::HistoryLoader().load(History::History::getSaveFullFileName(1), &written));
    EXPECT_EQ(driver.text("Panel/DetailPanel/NameText"), "Player");
    EXPECT_EQ(driver.text("Panel/DetailPanel/NameText"), written.getPlayerName());
    EXPECT_EQ(driver.text("Panel/DetailPanel/NationNameText"), written.getNationName());
    EXPECT_EQ(driver.text("Panel/DetailPanel/ScoreText"), std::to_string(written.getScore()));
    EXPECT_EQ(driver.text("Panel/DetailPanel/PowerText"), std::to_string(written.getPower()));
    // The bar takes the status itself as its percentage, without scaling.
    EXPECT_FLOAT_EQ(driver.percent("Panel/DetailPanel/PowerBar"), static_cast<float>(written.getPower()));
    // The number in the setting is the row in the achievement list: this one is looked up again
    // below as #14.
    EXPECT_TRUE(driver.settings().getBool("Achievement14", false));

    ASSERT_TRUE(driver.tap("Panel"));
    auto* title = driver.waitForScreen<TitleScene>();
    ASSERT_NE(title, nullptr);
    // A title reached from an ending does not ask to connect, so a single tap opens its menu
    // without the wait that toTitleMenu makes for the login.
    EXPECT_FALSE(title->getMustConnect());
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
    ASSERT_TRUE(driver.tap("Panel"));
    EXPECT_FALSE(driver.isShown("Panel/Panel/Button2")); // the finished life cannot be continued
    ASSERT_TRUE(driver.tap("Panel/Panel/Button3"));
    ASSERT_NE(driver.waitForScreen<HistoryScene>(), nullptr);
    const std::vector<std::string> list = rows("Panel/ListView");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NE(list[0].find("Player"), std::string::npos) << list[0];
    EXPECT_NE(list[0].find("Age " + std::to_string(written.getAge())), std::string::npos) << list[0];
    ASSERT_TRUE(driver.tap("Panel/ListView/#0/Panel"));
    driver.settle();
    EXPECT_TRUE(driver.isShown("Panel/HistoryDetail"));
    // One row for each event in the saved record, however many the game wrote.
    EXPECT_EQ(driver.get<stage::ListBox>("Panel/HistoryDetail/Panel/Background/ListView")->childCount(),
              static_cast<int>(written.getHisotryContainer()->size()));

    ASSERT_TRUE(driver.tap("Panel/HistoryDetail/Panel/CloseButton"));
    driver.settle();
    ASSERT_TRUE(driver.tap("Panel/Back"));
    ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
    ASSERT_TRUE(driver.tap("Panel"));
    ASSERT_TRUE(driver.tap("Panel/Panel/Button4"));
    ASSERT_NE(driver.waitForScreen<AchievementScene>(), nullptr);
    EXPECT_EQ(driver.text("Panel/ListView/#14/Panel/Text"), "A Life Complete");
    ASSERT_TRUE(driver.tap("Panel/ListView/#14/Panel"));
    EXPECT_NE(driver.text("Panel/DescriptionBack/Text"), "");
    // Tapped after #14 on purpose: its description is still on the screen, so the check shows that
    // the text is replaced and not merely unset.
    ASSERT_TRUE(driver.tap("Panel/ListView/#0/Panel")); // not obtained
    EXPECT_EQ(driver.text("Panel/DescriptionBack/Text"), "");
}

TEST_F(EndOfLife, AWholeLifeThroughTheScreens) {
    MainScene* main = toMainScreen(3);
    ASSERT_NE(main, nullptr);
    for (int i = 0; i < 20 && !apptest::usable(driver, "Main/Menu/MenuButton2"); ++i) {
        driver.settle();
        // Asked again because settling may have brought the player's turn. Playing on would then
        // rest, and the date checked below would no longer be the first month.
        if (!apptest::usable(driver, "Main/Menu/MenuButton2")) {
            apptest::playOn(driver);
        }
    }
    ASSERT_TRUE(apptest::usable(driver, "Main/Menu/MenuButton2"));
    std::vector<std::string> shown = driver.visibleStrings();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Player"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Year 1352 Month 1"), shown.end());
    // A training from the first menu button, paged through; the rests follow.
    bool trained = false;
    // Takes at least two rounds: one opens the submenu, a later one picks its command. The command
    // is tried first, since the menu button would otherwise be tapped again while the submenu is
    // open. Anything else on the screen is answered without resting, so the turn is not spent
    // before the training.
    for (int i = 0; i < 20 && !trained; ++i) {
        driver.settle();
        if (apptest::usable(driver, "Main/SubMenu/SubMenuButton0/Panel/Command1")) {
            trained = static_cast<bool>(driver.tap("Main/SubMenu/SubMenuButton0/Panel/Command1"));
        } else if (apptest::usable(driver, "Main/Menu/MenuButton1")) {
            driver.tap("Main/Menu/MenuButton1");
        } else {
            apptest::playOn(driver, false);
        }
    }
    ASSERT_TRUE(trained);
    // Pages the training's events away without resting, so the year read below is still the one in
    // which he trained.
    for (int i = 0; i < 10 && !apptest::usable(driver, "Main/Menu/MenuButton2"); ++i) {
        driver.settle();
        apptest::playOn(driver, false);
    }
    // The test brings the end of his life near, once: the year after this one.
    Holvaren::Qel::PlayerAttribute* attributes = main->getPlayerAttr();
    // Counted from the current year: while it is 1352, the death falls in 1353. The sum is an int,
    // hence the cast to the 16 bits that the setter is given.
    attributes->getSelfHuman()->setDeath(static_cast<int16_t>(attributes->getYear() + 1));
    // Here playing on may rest, so turns pass and events are answered in the same loop. The limit
    // of 400 rounds ends the test with a failure if the life never does.
    for (int i = 0; i < 400 && Utility::runningScreen<EndingScene>() == nullptr; ++i) {
        driver.settle();
        apptest::playOn(driver);
    }
    ASSERT_NE(driver.waitForScreen<EndingScene>(), nullptr);
    EXPECT_EQ(driver.settings().getInt("HistoryID", 0), 1);
    History::History written;
    ASSERT_TRUE(History::HistoryLoader().load(History::History::getSaveFullFileName(1), &written));
    EXPECT_EQ(written.getPlayerName(), "Player");
    EXPECT_EQ(driver.text("Panel/DetailPanel/NameText"), "Player");
    EXPECT_EQ(driver.text("Panel/DetailPanel/ScoreText"), std::to_string(written.getScore()));
    EXPECT_EQ(driver.text("Panel/DetailPanel/NationNameText"), written.getNationName());
    // The default is true, so this holds only if the ending really stored false.
    EXPECT_FALSE(driver.settings().getBool("IsEnableLoad", true));
}

// The typed name, after the removal of "%", "$", "-" and "[", byte for byte on every way it goes.
class NameOfALife : public EndOfLife,
                    public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(NameOfALife, ReachesTheBarTheSaveAContinueTheHistoryAndItsList) {
    // The first of the pair is typed, the second is what has to arrive at every place.
    const std::string& kept = GetParam().second;
    MainScene* main = toMainScreen(0, GetParam().first);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(apptest::untilPlayersTurn(driver));
    EXPECT_EQ(driver.text("Main/Header/PlayerName"), kept);
    // Loaded into a fresh pipe and fresh attributes, so the name compared comes from the file and
    // not from the game still running.
    Holvaren::Qel::DatabasePipe* pipe = Holvaren::Qel::DatabasePipe::create();
    Holvaren::Qel::PlayerAttribute* attributes = Holvaren::Qel::PlayerAttribute::create(pipe);
    ASSERT_TRUE(Holvaren::Qel::Stream::SaveDataLoader().load(
        Holvaren::Qel::Stream::SaveData::getAutoSaveFullFilename(), attributes, pipe));
    EXPECT_EQ(attributes->getSelfHuman()->getFirstName(), kept);

    // The restart drops the running game, so the continue has to take the name from the save. The
    // ending then writes that loaded name, which puts the history at the end of the whole chain.
    driver.restart();
    ASSERT_NE(toTitleMenu<TitleScene>(), nullptr);
    ASSERT_TRUE(driver.tap("Panel/Panel/Button2"));
    MainScene* continued = driver.waitForScreen<MainScene>();
    ASSERT_NE(continued, nullptr);
    EXPECT_EQ(continued->getPlayerAttr()->getSelfHuman()->getFirstName(), kept);
    ASSERT_NE(endLife(continued), nullptr);
    History::History written;
    ASSERT_TRUE(History::HistoryLoader().load(History::History::getSaveFullFileName(1), &written));
    EXPECT_EQ(written.getPlayerName(), kept);
    ASSERT_TRUE(driver.tap("Panel"));
    ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
    ASSERT_TRUE(driver.tap("Panel"));
    ASSERT_TRUE(driver.tap("Panel/Panel/Button3"));
    ASSERT_NE(driver.waitForScreen<HistoryScene>(), nullptr);
    EXPECT_EQ(driver.text("Panel/ListView/#0/Panel/NameText"), kept);
}

// An empty name stays empty, 10000 bytes are not cut short, and two bytes that are not valid UTF-8
// pass unchanged. From "%$-[x]" the first four characters go, and the closing bracket stays: "x]".
INSTANTIATE_TEST_SUITE_P(Names, NameOfALife,
                         ::testing::Values(std::make_pair(std::string(), std::string()),
                                           std::make_pair(std::string(10000, 'n'), std::string(10000, 'n')),
                                           std::make_pair(std::string("\xff\xfe"), std::string("\xff\xfe")),
                                           std::make_pair(std::string("%$-[x]"), std::string("x]"))));

TEST_F(EndOfLife, AFailedHistoryWriteStillShowsThisLifeNotTheLastFilesLife) {
    ASSERT_TRUE(apptest::writeHistory(1, life("Old", 10)));
    // With 1 as the last number, the new life would be written as number 2, the name that is
    // blocked below.
    driver.settings().setInt("HistoryID", 1);
    // A folder where the next history file would go: its write fails.
    std::filesystem::create_directories(History::History::getSaveFullFileName(2));
    MainScene* main = toMainScreen(0, "Newer");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(endLife(main), nullptr);
    // The number moves on only after a successful write, so it still names a file that exists.
    // That file holds "Old", so the ending must take this life from the game and not from the
    // number.
    EXPECT_EQ(driver.settings().getInt("HistoryID", 0), 1);
    EXPECT_EQ(driver.text("Panel/DetailPanel/NameText"), "Newer");
    auto* ending = Utility::runningScreen<EndingScene>();
    EXPECT_NE(ending->shareUrl().find("Newer"), std::string::npos);
}

TEST_F(EndOfLife, TheEndingTurnsAPageEvery401FramesAndStopsOnTheLast) {
    ASSERT_TRUE(apptest::writeHistory(3, life("Mara", 57, 99)));
    // The ending can be opened without playing a life, because it reads the file that this number
    // names.
    driver.settings().setInt("HistoryID", 3);
    launch();
    driver.step();
    Utility::changeScene(EndingScene::createScene(), false);
    ASSERT_NE(driver.waitForScreen<EndingScene>(), nullptr);
    EXPECT_EQ(driver.text("Panel/DetailPanel/NameText"), "Mara");
    EXPECT_EQ(driver.text("Panel/DetailPanel/EquipNameText"), ""); // no equipment 99
    EXPECT_EQ(driver.audio().music(), Holvaren::BGM_ENDING);
    auto* pages = driver.get<stage::Pager>("Panel/PageView");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->pageCount(), 3);
    int turned = -1;
    // Frames are counted from the moment the screen is up. Page 0 holds through frame 400, page 1
    // comes at 401 and page 2 at 802; the loop ends at 807, five frames after the second turn.
    for (int frame = 1; frame <= 401 * 2 + 5; ++frame) {
        driver.step();
        if (frame == 400) {
            EXPECT_EQ(pages->currentPage(), 0);
        }
        if (frame == 401) {
            EXPECT_EQ(pages->currentPage(), 1);
        }
        // The tune has changed by now, while the first page is still showing.
        if (frame == 160) {
            EXPECT_EQ(driver.audio().music(), Holvaren::BGM_TOWN_OF_DEATH);
        }
        turned = pages->currentPage();
    }
    EXPECT_EQ(turned, 2); // the last page shows before the 30 s timeline ends the screen
    ASSERT_NE(Utility::runningScreen<EndingScene>(), nullptr);
    // The screen was still running after frame 807, so these five seconds have to carry it over
    // the end of its timeline and back to the title.
    driver.run(5.0f);
    EXPECT_EQ(Utility::runningScreen<EndingScene>(), nullptr);
    EXPECT_NE(Utility::runningScreen<TitleScene>(), nullptr);
}

TEST_F(EndOfLife, TheShareAddressEncodesTheNameByteForByte) {
    ASSERT_TRUE(apptest::writeHistory(1, life("A b&c=d%e\xc3\xa9", 57)));
    driver.settings().setInt("HistoryID", 1);
    launch();
    driver.step();
    Utility::changeScene(EndingScene::createScene(), false);
    ASSERT_NE(driver.waitForScreen<EndingScene>(), nullptr);
    driver.urls();
    ASSERT_TRUE(driver.tap("Panel/DetailPanel/TweetButton"));
    ASSERT_EQ(driver.urls().opened().size(), 1u);
    const std::string url = driver.urls().opened()[0];
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    // Traced through: the space becomes "+", "&" becomes %26, "=" becomes %3D and "%" becomes %25,
    // while the two bytes of the last letter give %C3 and %A9. Left as they are, "&" would end the
    // status parameter inside the name and "%" would start a false escape.
    EXPECT_NE(url.find("status=A+b%26c%3Dd%25e%C3%A9+lived"), std::string::npos) << url;
    // The score that the record was built with.
    EXPECT_NE(url.find("1234"), std::string::npos) << url;
}

TEST_F(EndOfLife, TheHistoryListsThePresentFilesNewestFirstWhateverTheNumber) {
    ASSERT_TRUE(apptest::writeHistory(1, life("First", 10)));
    ASSERT_TRUE(apptest::writeHistory(5, life("Fifth", 90)));
    {
        // The inner block closes the stream, so the bytes are in the file before the list reads
        // it.
        std::ofstream damaged(History::History::getSaveFullFileName(3), std::ios::binary);
        damaged << "not a history";
    }
    // Neither may be listed: the first must not count as a second number 5, and the second is no
    // history at all.
    std::ofstream(History::History::getSaveFilePath() + "history05.qhd") << "x";
    std::ofstream(History::History::getSaveFilePath() + "notes.txt") << "x";
    // The largest int as the last number: trying each number downwards from here would take far
    // too long, so the list has to come from the files present.
    driver.settings().setInt("HistoryID", 2147483647);
    ASSERT_NE(toTitleMenu<TitleScene>(), nullptr);
    ASSERT_TRUE(driver.tap("Panel/Panel/Button3"));
    ASSERT_NE(driver.waitForScreen<HistoryScene>(3.0f), nullptr);
    EXPECT_EQ(HistoryScene::listHistoryNumbers(2147483647), (std::vector<int>{5, 3, 1}));
    // The number is an upper bound: 4 leaves out 5. The damaged file 3 is still listed, because
    // its contents do not matter for the numbering.
    EXPECT_EQ(HistoryScene::listHistoryNumbers(4), (std::vector<int>{3, 1}));
    const std::vector<std::string> list = rows("Panel/ListView");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(list[0].find("Fifth"), std::string::npos);
    EXPECT_EQ(list[1].find("First"), std::string::npos); // the damaged file: an empty row
    EXPECT_NE(list[2].find("First"), std::string::npos);

    // The detail of the newest, then of the oldest: only that life's rows.
    ASSERT_TRUE(driver.tap("Panel/ListView/#0/Panel"));
    driver.settle();
    EXPECT_EQ(driver.text("Panel/HistoryDetail/Panel/Background/NameText"), "Fifth");
    EXPECT_FLOAT_EQ(driver.percent("Panel/HistoryDetail/Panel/Background/PowerBar"), 90.0f);
    ASSERT_TRUE(driver.tap("Panel/HistoryDetail/Panel/CloseButton"));
    driver.settle();
    // Life 1 is row #2, since the damaged file keeps its place as row #1.
    ASSERT_TRUE(driver.tap("Panel/ListView/#2/Panel"));
    driver.settle();
    EXPECT_EQ(driver.text("Panel/HistoryDetail/Panel/Background/NameText"), "First");
    auto* entries = driver.get<stage::ListBox>("Panel/HistoryDetail/Panel/Background/ListView");
    // Two events belong to this life alone; rows left over from the life shown before would make
    // four.
    ASSERT_EQ(entries->childCount(), 2);
    EXPECT_NE(
        driver.text("Panel/HistoryDetail/Panel/Background/ListView/#0/Text").find("First took a castle."),
        std::string::npos);
}

TEST_F(EndOfLife, DetailBarsHoldDamagedValuesToTheirRange) {
    // Power is the largest int and luck lies below zero, so one record tests both ends of the
    // range.
    History::History wild = life("Wild", 2147483647);
    wild.setLuck(-40);
    ASSERT_TRUE(apptest::writeHistory(1, wild));
    driver.settings().setInt("HistoryID", 1);
    ASSERT_NE(toTitleMenu<TitleScene>(), nullptr);
    ASSERT_TRUE(driver.tap("Panel/Panel/Button3"));
    ASSERT_NE(driver.waitForScreen<HistoryScene>(), nullptr);
    ASSERT_TRUE(driver.tap("Panel/ListView/#0/Panel"));
    driver.settle();
    // The text shows the stored number as it is, while the bars are held to 0 to 100: 2147483647
    // fills its bar and -40 leaves its bar empty.
    EXPECT_EQ(driver.text("Panel/HistoryDetail/Panel/Background/PowerText"), "2147483647");
    EXPECT_FLOAT_EQ(driver.percent("Panel/HistoryDetail/Panel/Background/PowerBar"), 100.0f);
    EXPECT_FLOAT_EQ(driver.percent("Panel/HistoryDetail/Panel/Background/LuckBar"), 0.0f);
}

} // namespace
