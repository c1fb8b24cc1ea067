/*
 * Lists the saved play histories, newest number first, and opens one in a detail dialog. The
 * numbers come from the file names in the save folder, limited by the "HistoryID" setting. For
 * each one only the header is read to fill its plate; the full file is loaded when the plate is
 * touched. The list is built once the scene change has ended, with the dialog made before the
 * plates that open it.
 */
#include "shell/HistoryScene.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "dialog/HistoryDetailDialog.h"
#include "history/History.h"
#include "history/HistoryLoader.h"
#include "shell/TitleScene.h"
#include "stage/layout/Timeline.h"
#include "stage/system/Settings.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Panel.h"
#include "ui/HistoryPlate.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Scene {

namespace {
constexpr const char* kLayout = "res/Scene/HistoryScene.csb";

// n when name is exactly the file name of play history n, else 0.
int numberOfFile(const std::string& name) {
    constexpr std::string_view prefix = "history";
    constexpr std::string_view suffix = ".qhd";
    // Prefix and suffix take 11 characters, so a name must be longer than that. This leaves at
    // least one character in digits, which the check of digits[0] relies on. "history.qhd" gives 0
    // and "history12.qhd" gives 12.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return 0;
    }
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // A leading zero is refused so that each number has a single file name: "history012.qhd" does
    // not count as 12. Ten digits at most also keep stoll within the range of long long.
    if (digits.size() > 10 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    const long long number = std::stoll(digits);
    // Ten digits can still exceed an int: 2147483647 is accepted, 2147483648 gives 0.
    return number <= 0x7fffffffLL ? static_cast<int>(number) : 0;
}
} // namespace

CustomScene* HistoryScene::createScene() {
    return SceneBase::createSceneFrom<HistoryScene>(kLayout);
}

HistoryScene* HistoryScene::create(stage::Node* root) {
    auto* screen = new HistoryScene();
    if (screen->init(root)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool HistoryScene::init(stage::Node* node) {
    if (!SceneBase::init(node)) {
        return false;
    }
    setHumanInstance(nullptr);
    return true;
}

// Collects the numbers from 1 to newest that have a file, in descending order. Gaps are simply
// absent, and a newest of 0 gives an empty list.
std::vector<int> HistoryScene::listHistoryNumbers(int newest) {
    std::vector<int> numbers;
    std::error_code error;
    // The overloads with an error code do not throw. A folder that cannot be opened gives an empty
    // list, and an error on the way ends the loop with the numbers found so far.
    for (std::filesystem::directory_iterator it(History::History::getSaveFilePath(), error), end;
         !error && it != end; it.increment(error)) {
        const int number = numberOfFile(it->path().filename().string());
        if (number >= 1 && number <= newest) {
            numbers.push_back(number);
        }
    }
    // A directory is read in no particular order, so 3, 12, 7 has to be sorted into 12, 7, 3.
    std::sort(numbers.begin(), numbers.end(), [](int a, int b) { return a > b; });
    return numbers;
}

void HistoryScene::onEntryFinished() {
    SceneBase::onEntryFinished();
    using Util::WidgetUtility;
    mTimeline = WidgetUtility::runAnimation(mUIObject, kLayout);
    if (mTimeline != nullptr && mUIObject != nullptr) {
        mTimeline->playClip("in", false);
    }
    stage::Node* backButton = WidgetUtility::find(mUIObject, "Panel/Back");
    auto* list = WidgetUtility::findAs<stage::ListBox>(mUIObject, "Panel/ListView");
    // Made once and shared by the plates; openHistory fills it again for each record.
    mHistoryDetailDialog =
        Dialog::HistoryDetailDialog::create(WidgetUtility::find(mUIObject, "Panel/HistoryDetail"));
    if (mHistoryDetailDialog != nullptr) {
        attach(mHistoryDetailDialog);
    }
    touch(
        backButton,
        [this](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Began) {
                back();
            }
        },
        SEType::CANCEL);
    // The files are listed rather than probed number by number: a damaged "HistoryID" near 2^31 would
    // otherwise hold the screen for minutes.
    for (const int number : listHistoryNumbers(stage::Settings::instance().getInt("HistoryID", 0))) {
        History::History record;
        History::HistoryLoader loader;
        // The plate needs just face, name, age and rank, so the header is enough and the screen
        // does not load every full history on entry.
        loader.loadHeaderOnly(History::History::getSaveFullFileName(number), &record);
        Plate::HistoryPlate* plate = Plate::HistoryPlate::create(nullptr);
        if (plate == nullptr) {
            continue;
        }
        plate->setInfo(record.getFaceID(), record.getPlayerName(), record.getAge(), record.getStatusRank());
        touch(
            plate->getPanel(),
            [this, number](stage::Node*, stage::TouchPhase phase) {
                if (phase == stage::TouchPhase::Ended) {
                    openHistory(number);
                }
            },
            SEType::CURSOR);
        // mPlates takes the plate whether or not the list box was found.
        mPlates.pushBack(plate);
        if (list != nullptr) {
            list->pushItem(plate);
        }
    }
}

void HistoryScene::back() {
    if (mTimeline != nullptr) {
        mTimeline->playClip("out", false);
    }
    CustomScene* scene = TitleScene::createScene();
    if (scene != nullptr) {
        if (auto* title = dynamic_cast<TitleScene*>(scene->getBaseLayer()); title != nullptr) {
            title->setMustConnect(false);
        }
    }
    Util::Utility::changeScene(scene, true);
}

void HistoryScene::openHistory(int number) {
    History::History record;
    History::HistoryLoader loader;
    loader.load(History::History::getSaveFullFileName(number), &record);
    if (mHistoryDetailDialog != nullptr) {
        // Filled before it is made visible, so the dialog does not appear with the contents of the
        // history opened before.
        mHistoryDetailDialog->initDialog(&record);
        mHistoryDetailDialog->setVisible(true);
    }
}

} // namespace Holvaren::Qel::Scene
