/*
 * Plays the story screen once and hands over to the title. init() wires two triggers to leave(), a
 * touch on the panel and the timeline's last frame, and queues the music as an action of the
 * screen itself. leave() cancels or stops that music before it changes the scene, and mLeft makes
 * whichever trigger comes second do nothing.
 */
#include "shell/StoryScene.h"

#include "shell/TitleScene.h"
#include "stage/actions/Chain.h"
#include "stage/actions/Invoke.h"
#include "stage/actions/Wait.h"
#include "stage/layout/Timeline.h"
#include "util/HVSound.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Scene {

namespace {
constexpr const char* kLayout = "res/Scene/StoryScene.csb";
constexpr float kMusicDelay = 4.0f;
} // namespace

CustomScene* StoryScene::createScene() {
    return SceneBase::createSceneFrom<StoryScene>(kLayout);
}

StoryScene* StoryScene::create(stage::Node* root) {
    auto* screen = new StoryScene();
    if (screen->init(root)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool StoryScene::init(stage::Node* node) {
    if (!SceneBase::init(node)) {
        return false;
    }
    stage::Node* panel = Util::WidgetUtility::find(node, "Panel");
    mTimeline = Util::WidgetUtility::runAnimation(node, kLayout);
    touch(
        panel,
        [this](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Began) {
                leave();
            }
        },
        SEType::NONE);
    // Without a timeline there is no last frame to wait for, and the touch on the panel is the way
    // out.
    if (mTimeline != nullptr) {
        mTimeline->setLastFrameCallback([this] { leave(); });
        mTimeline->playFromFrame(0, false);
    }
    Util::HVSound::getInstance()->preloadBackgroundMusic(BGM_TOWN_OF_DEATH);
    run(stage::Chain::create({stage::Wait::create(kMusicDelay), stage::Invoke::create([] {
                                  Util::HVSound::getInstance()->playBackgroundMusic(BGM_TOWN_OF_DEATH, false);
                              })}));
    return true;
}

void StoryScene::leave() {
    if (mLeft) {
        return;
    }
    // Set before the scene change, so a touch and a last frame that come close together cannot
    // create two title screens.
    mLeft = true;
    stopActions(); // the delayed music must not start over the title
    Util::HVSound::getInstance()->stopBackgroundMusic();
    Util::Utility::changeScene(TitleScene::createScene(), true);
}

} // namespace Holvaren::Qel::Scene
