#include "AppTestSupport.h"

#include "history/HistoryWriter.h"
#include "stage/system/Files.h"

namespace apptest {

bool writeHistory(int n, const Holvaren::Qel::History::History& record) {
    stage::Files::instance().createDirectories(Holvaren::Qel::History::History::getSaveFilePath());
    Holvaren::Qel::History::HistoryWriter writer;
    return writer.write(Holvaren::Qel::History::History::getSaveFullFileName(n), &record);
}

Holvaren::Qel::Scene::MainScene* AppTest::toMainScreen(int nation, const std::string& name) {
    Holvaren::Qel::Scene::NationSelectScene* screen = toNationSelect(name);
    if (screen == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < nation; ++i) {
        EXPECT_TRUE(driver.tap("Panel/BackPanel/NextButton"));
    }
    EXPECT_TRUE(driver.tap("Panel/Submit"));
    return driver.waitForScreen<Holvaren::Qel::Scene::MainScene>();
}

} // namespace apptest
