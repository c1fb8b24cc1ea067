/*
 * Builds the screen that lists the achievements and lets the player read about the obtained ones.
 * init reads two comma-separated lists from the layout's value nodes and makes one plate per name,
 * with the position in the list serving as the achievement type. Each plate's touch handler
 * carries what it needs to fill the shared description text later. The entry clip waits until the
 * scene change has ended, and leaving goes to the title.
 */
#include "shell/AchievementScene.h"

#include <string>
#include <vector>

#include "model/Achievement.h"
#include "shell/TitleScene.h"
#include "stage/layout/Timeline.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Panel.h"
#include "ui/AchievementPlate.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Scene {

namespace {
constexpr const char* kLayout = "res/Scene/AchievementScene.csb";
}

CustomScene* AchievementScene::createScene() {
    return SceneBase::createSceneFrom<AchievementScene>(kLayout);
}

// An object whose init fails is deleted here and never reaches autorelease, so it is not released
// twice. The caller gets nullptr then.
AchievementScene* AchievementScene::create(stage::Node* root) {
    auto* screen = new AchievementScene();
    if (screen->init(root)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool AchievementScene::init(stage::Node* node) {
    if (!SceneBase::init(node)) {
        return false;
    }
    using Util::WidgetUtility;
    setHumanInstance(nullptr);
    mTimeline = WidgetUtility::runAnimation(node, kLayout);
    auto* list = WidgetUtility::findAs<stage::ListBox>(node, "Panel/ListView");
    stage::Node* description = WidgetUtility::find(node, "Panel/DescriptionBack/Text");
    touch(
        WidgetUtility::find(node, "Panel/Back"),
        [this](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Began) {
                back();
            }
        },
        SEType::CANCEL);
    std::vector<std::string> names;
    std::vector<std::string> descriptions;
    // Both lists are matched by position alone: the third name and the third description belong to
    // type 2. A comma inside a text would split it and shift the entries after it.
    WidgetUtility::getUserDataContainer(WidgetUtility::find(mValues, "AchivementName"), &names, ",");
    WidgetUtility::getUserDataContainer(WidgetUtility::find(mValues, "AchivementDescription"), &descriptions,
                                        ",");
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        Plate::AchievementPlate* plate = Plate::AchievementPlate::create(nullptr);
        if (plate == nullptr) {
            continue;
        }
        const auto type = static_cast<Achievement::Type>(i);
        // An achievement not yet obtained still gets its plate, only without a name, so the list
        // shows how many there are.
        if (Achievement::isFlag(type)) {
            plate->setInfo(names[static_cast<size_t>(i)]);
        }
        // The descriptions are captured by value because the local vector ends with init, while
        // the handler runs later. The flag is asked again at each touch, and a plate without it
        // clears the text left by an earlier one.
        touch(
            plate->getPanel(),
            [type, description, descriptions](stage::Node*, stage::TouchPhase phase) {
                if (phase != stage::TouchPhase::Ended) {
                    return;
                }
                Util::WidgetUtility::setText(description, Achievement::isFlag(type)
                                                              ? Util::Utility::itemAt(descriptions, type)
                                                              : std::string());
            },
            SEType::CURSOR);
        if (list != nullptr) {
            list->pushItem(plate);
        }
    }
    return true;
}

void AchievementScene::onEntryFinished() {
    SceneBase::onEntryFinished();
    if (mTimeline != nullptr) {
        mTimeline->playClip("in", false);
    }
}

void AchievementScene::back() {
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

} // namespace Holvaren::Qel::Scene
