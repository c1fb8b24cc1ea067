/*
 * Drives the running app by widget paths for the app tests: it decides whether a tap would land,
 * answers whatever waits on the screen, and walks the start-up screens to the main one. Playing on
 * makes one checked tap per call, so a loop can repeat it until the wanted state appears.
 */
#include "AppTestSupport.h"

#include "history/HistoryWriter.h"
#include "stage/loop/TouchRouter.h"
#include "stage/system/Files.h"
#include "stage/widgets/Control.h"

namespace apptest {

bool usable(stage::testkit::Driver& driver, const std::string& path) {
    auto* widget = dynamic_cast<stage::Control*>(driver.find(path));
    return widget != nullptr && stage::TouchRouter::instance().check(widget) == stage::Refusal::None &&
           stage::TouchRouter::instance().coverOf(widget) == nullptr;
}

bool playOn(stage::testkit::Driver& driver, bool rest) {
    // The order is the priority: a choice before its page, events before a tutorial, and the rest
    // button last, so a turn is spent only when nothing else takes a tap.
    for (const char* path : {"EventMessage/Panel/Selector1", "EventMessage/Panel",
                             "Tutorial/Panel/Background/CloseButton", "Main/Menu/MenuButton2"}) {
        if (usable(driver, path) && (rest || std::string(path) != "Main/Menu/MenuButton2")) {
            return static_cast<bool>(driver.tap(path));
        }
    }
    return false;
}

bool untilPlayersTurn(stage::testkit::Driver& driver) {
    for (int i = 0; i < 40; ++i) {
        driver.settle();
        if (usable(driver, "Main/Menu/MenuButton2")) {
            return true;
        }
        playOn(driver, false);
    }
    return false;
}

bool writeHistory(int n, const Holvaren::Qel::History::History& record) {
    // Tests write histories before the launch, so the folder may not exist yet.
    stage::Files::instance().createDirectories(Holvaren::Qel::History::History::getSaveFilePath());
    Holvaren::Qel::History::HistoryWriter writer;
    return writer.write(Holvaren::Qel::History::History::getSaveFullFileName(n), &record);
}

Holvaren::Qel::Scene::MainScene* AppTest::toMainScreen(int nation, const std::string& name) {
    Holvaren::Qel::Scene::NationSelectScene* screen = toNationSelect(name);
    if (screen == nullptr) {
        return nullptr;
    }
    // One tap moves one nation on: 3 taps three times, 0 submits the nation shown first.
    for (int i = 0; i < nation; ++i) {
        EXPECT_TRUE(driver.tap("Panel/BackPanel/NextButton"));
    }
    EXPECT_TRUE(driver.tap("Panel/Submit"));
    return driver.waitForScreen<Holvaren::Qel::Scene::MainScene>();
}

} // namespace apptest
