/*
 * Checks a status bar that copies an officer's figures, state and post, or the game date, into the
 * labels, bars and slider of a layout. Each test shows a screen and calls makeHeader, which binds
 * a header to the "Header" node, attaches it and tells it its screen. From there setStatus carries
 * values from an officer record to the widgets, and the driver reads them back by path. The face
 * tests tap the portrait instead and look at the officer sheet that the tap opens.
 */
#include <string>

#include <gtest/gtest.h>

#include "UiKitSupport.h"
#include "stage/widgets/TextLabel.h"
#include "ui/Header.h"

namespace uikit {
namespace {

using Qel::Header;
using Qel::Human::Human;

class HeaderTest : public UiKitTest {
protected:
    Header* makeHeader(Qel::Scene::SceneBase* screen) {
        Header* header = Header::create(driver.node("Header"));
        screen->attach(header);
        // The date is read through this link, so a header without it has no game to ask while the
        // running screen holds none.
        header->setScene(screen);
        return header;
    }
    stage::Rgba nameColor() { return driver.get<stage::TextLabel>("Header/PlayerName")->getTextColor(); }
};

TEST_F(HeaderTest, ShowsTheOfficerAtEveryBound) {
    KitMainScene* screen = showMain();
    Header* header = makeHeader(screen);
    Human* self = world.human(kSelf);

    struct Case {
        int life, soldiers, goodAndEvil;
        Qel::Human::HumanStatus state;
        const char* lifeText;
        const char* soldierText;
        float lifeBar, soldierBar;
        int slider;
        // Magenta means green 0 with red and blue at 255; otherwise the three are 255, which is
        // white.
        bool magenta;
    };
    // Bars are percentages of the maximum: 350 of 1000 gives 35, 500 of 10000 gives 5. The first
    // two rows differ in state alone, so the colour must follow the state and not the low life.
    const Case cases[] = {
        {350, 500, 50, Qel::Human::STATE_UNHEALTHY, "350/1000", "500/10000", 35.0f, 5.0f, 50, true},
        {350, 500, 50, Qel::Human::STATE_HEALTHY, "350/1000", "500/10000", 35.0f, 5.0f, 50, false},
        {1000, 10000, 100, Qel::Human::STATE_SICK, "1000/1000", "10000/10000", 100.0f, 100.0f, 100, true},
        {0, 0, 0, Qel::Human::STATE_DEAD, "0/1000", "0/10000", 0.0f, 0.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifeText);
        self->setLife(c.life);
        self->setMilitaryPower(c.soldiers);
        self->setGoodAndEvil(static_cast<uint8_t>(c.goodAndEvil));
        self->setState(c.state);
        // The setters above change the record and leave the widgets as they were; this call copies
        // the new values over.
        header->setStatus(self);
        EXPECT_EQ(driver.text("Header/LifeText"), c.lifeText);
        EXPECT_EQ(driver.text("Header/SoldierText"), c.soldierText);
        EXPECT_FLOAT_EQ(driver.percent("Header/LifeBar"), c.lifeBar);
        EXPECT_FLOAT_EQ(driver.percent("Header/SoldierBar"), c.soldierBar);
        EXPECT_FLOAT_EQ(driver.percent("Header/Slider"), static_cast<float>(c.slider));
        const stage::Rgba color = nameColor();
        EXPECT_EQ(color.g, c.magenta ? 0 : 255);
        EXPECT_EQ(color.r, 255);
        EXPECT_EQ(color.b, 255);
    }
    // These come from the officer's fixture record, which the loop leaves alone.
    EXPECT_EQ(driver.text("Header/PlayerName"), "Aren");
    EXPECT_EQ(driver.text("Header/MoneyText"), "100");
    EXPECT_EQ(driver.text("Header/PowerText"), "80");
    EXPECT_EQ(driver.text("Header/DiplomacyText"), "70");
    EXPECT_EQ(driver.text("Header/IntellectText"), "60");
    EXPECT_EQ(driver.text("Header/EconomyText"), "50");
    EXPECT_EQ(driver.text("Header/LuckText"), "40");
    EXPECT_TRUE(driver.isShown("Header/Face/Panel/Face1"));
    EXPECT_FALSE(driver.isShown("Header/Face/Panel/Face0"));
    EXPECT_TRUE(driver.isShown("Header/Face/Panel/FaceFrame"));
    // The slider only shows: the player cannot drag it.
    EXPECT_FALSE(driver.slide("Header/Slider", 10));
}

TEST_F(HeaderTest, PostTextIsTheFirstPostWithoutLordAndTheDateWithOne) {
    KitMainScene* screen = showMain();
    screen->getPlayerAttr()->setYear(1352);
    screen->getPlayerAttr()->setMonth(1);
    Header* header = makeHeader(screen);
    Human* self = world.human(kSelf);

    // Master 0 stands for no lord, so the label names the post. With master 1 the same label shows
    // the date.
    self->setMasterID(0);
    header->setStatus(self);
    EXPECT_EQ(driver.text("Header/HumanPostText"), "Masterless");
    self->setMasterID(1);
    header->setStatus(self);
    EXPECT_EQ(driver.text("Header/HumanPostText"), "Year 1352 Month 1");

    // No officer (a damaged continue): nothing changes.
    self->setMoney(12345);
    header->setStatus(nullptr);
    header->setBaseInfo(nullptr);
    EXPECT_EQ(driver.text("Header/MoneyText"), "100");
}

TEST_F(HeaderTest, DateComesFromTheBarsScreenWhileTheRunningOneHoldsNoGame) {
    KitMainScene* screen = showMain();
    screen->getPlayerAttr()->setYear(1360);
    screen->getPlayerAttr()->setMonth(3);
    // Another screen takes over below, so the test holds its own references to this screen and to
    // the label. Each retain is paired with a release at the end.
    screen->retain();
    Header* header = makeHeader(screen);
    stage::Node* post = driver.node("Header/HumanPostText");
    post->retain();

    showPlain(); // what runs during the fade away from the main screen
    header->setStatus(world.human(kSelf));
    EXPECT_EQ(dynamic_cast<stage::TextLabel*>(post)->getText(), "Year 1360 Month 3");

    header->setScene(nullptr);
    // With the link cut, the new year has no way to the label, and the old date stays instead of
    // being blanked.
    screen->getPlayerAttr()->setYear(1361);
    header->setStatus(world.human(kSelf));
    EXPECT_EQ(dynamic_cast<stage::TextLabel*>(post)->getText(), "Year 1360 Month 3");
    post->release();
    screen->release();
}

TEST_F(HeaderTest, FaceTapOpensTheSheetOfThePlayersOwnOfficer) {
    KitMainScene* screen = showMain();
    makeHeader(screen);
    // Press and release are sent apart because the sound belongs to the first and the sheet to the
    // second.
    ASSERT_TRUE(driver.press("Header/Face/Panel"));
    EXPECT_EQ(effectCount(Holvaren::SE_CURSOR1), 1);
    EXPECT_FALSE(sheetShown()); // it opens when the touch ends
    ASSERT_TRUE(driver.release("Header/Face/Panel"));
    ASSERT_TRUE(sheetShown());
    EXPECT_EQ(sheet->getHuman(), world.human(kSelf));
    EXPECT_FALSE(sheet->isBlind());
}

TEST_F(HeaderTest, FaceTapWithoutMainScreenSheetOrOfficerOnlySounds) {
    enum class Missing { MainScreen, Sheet, Officer };
    for (Missing missing : {Missing::MainScreen, Missing::Sheet, Missing::Officer}) {
        SCOPED_TRACE(static_cast<int>(missing));
        // Without this the sound count would add up over the cases, and the second one would read
        // 2 instead of 1.
        driver.audio().clearCalls();
        Qel::Scene::SceneBase* screen = nullptr;
        if (missing == Missing::MainScreen) {
            screen = showPlain();
        } else {
            KitMainScene* main = showMain(missing != Missing::Sheet);
            if (missing == Missing::Officer) {
                // No officer has this ID, so the main screen and its sheet exist but there is
                // nobody to show.
                main->setPlayerHumanID(999);
            }
            screen = main;
        }
        makeHeader(screen);
        ASSERT_TRUE(driver.tap("Header/Face/Panel"));
        EXPECT_EQ(effectCount(Holvaren::SE_CURSOR1), 1);
        if (missing == Missing::Officer) {
            EXPECT_FALSE(sheetShown());
            EXPECT_EQ(sheet->getHuman(), nullptr);
        }
        // The pointer is dropped so that the next case does not start with the sheet of a screen
        // that is being replaced.
        sheet = nullptr;
    }
}

} // namespace
} // namespace uikit
