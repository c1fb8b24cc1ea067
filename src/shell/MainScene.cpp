#include "shell/MainScene.h"

#include "dialog/CastleDetailDialog.h"
#include "dialog/EventMessageDialog.h"
#include "dialog/HumanDetailDialog.h"
#include "dialog/ItemInventoryDialog.h"
#include "dialog/RPGBattleDialog.h"
#include "dialog/TutorialDialog.h"
#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "stage/layout/Timeline.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "stage/system/Log.h"
#include "stage/widgets/Control.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/ScrollBox.h"
#include "stream/Notification.h"
#include "stream/SaveData.h"
#include "stream/SaveDataWriter.h"
#include "util/HVSound.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Scene {

using Util::Utility;
using Util::WidgetUtility;

namespace {

constexpr const char* kMainLayout = "res/Scene/MainScene.csb";
constexpr const char* kMainTimeline = "res/Objects/05_Main.csb";
constexpr int kCastleCount = 55;
constexpr Achievement::Type kFinishedLifeAchievement = Achievement::LIFE_FINISHED;

} // namespace

MainScene::~MainScene() = default;

MainScene* MainScene::create(stage::Node* root) {
    auto* screen = new MainScene();
    if (screen->init(root)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

CustomScene* MainScene::createScene() {
    return SceneBase::createSceneFrom<MainScene>(kMainLayout);
}

bool MainScene::init(stage::Node* root) {
    if (!SceneBase::init(root)) {
        return false;
    }
    PlayerAttribute* attributes = PlayerAttribute::create(nullptr);
    if (attributes == nullptr) {
        return false;
    }
    mPlayerAttr = attributes;
    attach(attributes);
    mNextScene = NEXT_SCENE_NONE;
    hiddenAd();
    return true;
}

void MainScene::setDatabasePipe(DatabasePipe* pipe) {
    mPipe = pipe;
    if (mPlayerAttr != nullptr) {
        mPlayerAttr->setDatabasePipe(pipe);
    }
}

void MainScene::setPlayerAttribute(PlayerAttribute* attributes) {
    if (mPlayerAttr != nullptr && mPlayerAttr != attributes) {
        mPlayerAttr->detach();
    }
    mPlayerAttr = attributes;
}

void MainScene::setPlayerHumanID(int humanID) {
    if (mPlayerAttr != nullptr) {
        mPlayerAttr->setSelfHumanID(humanID);
    }
}

void MainScene::onEntryFinished() {
    SceneBase::onEntryFinished();
    if (mBuilt) {
        return;
    }
    mBuilt = true;
    stage::Node* root = getScene();

    mAnimation = WidgetUtility::loadAnimation(kMainTimeline);
    if (mAnimation != nullptr && root != nullptr) {
        root->run(mAnimation);
    }

    mHumanDetailDialog =
        adoptDialog(Dialog::HumanDetailDialog::create(WidgetUtility::find(root, "HumanDetail"), nullptr));
    mMessageDialog =
        adoptDialog(Dialog::EventMessageDialog::create(WidgetUtility::find(root, "EventMessage")));
    mCastleDetailDialog =
        adoptDialog(Dialog::CastleDetailDialog::create(WidgetUtility::find(root, "CastleDetail"), nullptr));

    mTurnManager = createTurnManager();

    mRPGBattleDialog = adoptDialog(Dialog::RPGBattleDialog::create(WidgetUtility::find(root, "RPGBattle")));
    mItemInventoryDialog =
        adoptDialog(Dialog::ItemInventoryDialog::create(WidgetUtility::find(root, "ItemInventory")));

    mTutorialDialog = adoptDialog(Dialog::TutorialDialog::create(WidgetUtility::find(root, "Tutorial")));

    buildMap();
    stage::Watch<MainScene> self(this);
    touch(
        WidgetUtility::find(root, "Main/Config"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (MainScene* screen = self.get(); screen != nullptr && phase == stage::TouchPhase::Ended) {
                screen->onConfig();
            }
        },
        SEType::CURSOR);

    setLockStateUI(true);
    if (mAnimation != nullptr) {
        mAnimation->playClip("in", false);
    }
    updateHeader();
    updateMap();
    if (auto* list = WidgetUtility::findAs<stage::ListBox>(root, "Main/Notification")) {
        list->setScrollBarEnabled(false);
    }
    startUpdates();
    Util::HVSound::getInstance()->playBackgroundMusic(BGM_MAIN, true);
    hiddenAd();
}

void MainScene::buildMap() {
    stage::Node* map = WidgetUtility::find(getScene(), "MapLayer/ScrollView");
    Castle::CastleDatabase* castles = mPipe != nullptr ? mPipe->getCastleDatabase() : nullptr;
    stage::Watch<MainScene> self(this);
    for (int i = 1; i <= kCastleCount; ++i) {
        stage::Node* button = WidgetUtility::find(map, Utility::format("Castle%d", i));
        const Castle::Castle* castle = castles != nullptr ? castles->getCastleByID(i) : nullptr;
        if (castle != nullptr) {
            WidgetUtility::setText(WidgetUtility::find(map, Utility::format("Name%d", i)),
                                   castle->getCastleName());
        }
        touch(
            button,
            [self, i](stage::Node*, stage::TouchPhase phase) {
                if (MainScene* screen = self.get(); screen != nullptr && phase == stage::TouchPhase::Ended) {
                    screen->onCastle(i);
                }
            },
            SEType::CURSOR);
        touch(
            WidgetUtility::find(button, "War/Panel"),
            [self, i](stage::Node*, stage::TouchPhase phase) {
                if (MainScene* screen = self.get(); screen != nullptr && phase == stage::TouchPhase::Ended) {
                    screen->onBattleIcon(i);
                }
            },
            SEType::CURSOR);
    }
}

// The war dialog and the options come with their dialogs; until then a tap only sounds.
void MainScene::onCastle(int castleID) {
    if (mCastleDetailDialog == nullptr || mPipe == nullptr) {
        return;
    }
    mCastleDetailDialog->setVisible(true);
    mCastleDetailDialog->setCastle(mPipe->getCastleDatabase()->getCastleByID(castleID));
}

void MainScene::onBattleIcon(int) {}

void MainScene::onConfig() {}

void MainScene::onFrame(float dt) {
    SceneBase::onFrame(dt);
    if (mSwitchStarted || (mNextScene != NEXT_SCENE_TITLE && mNextScene != NEXT_SCENE_ENDING)) {
        return;
    }
    // Acted on once: the value stays readable, the update stops.
    mSwitchStarted = true;
    stopUpdates();
    CustomScene* next = createNextScene(mNextScene);
    if (next == nullptr) {
        stage::Log::debug(Utility::format("MainScene: no screen to switch to for %d", mNextScene));
        return;
    }
    Utility::changeScene(next, true);
}

Turn::TurnManager* MainScene::createTurnManager() {
    return nullptr;
}

CustomScene* MainScene::createNextScene(NextScene) {
    return nullptr;
}

void MainScene::setInformationString(const std::string& text, bool force) {
    stage::Node* bar = WidgetUtility::find(getScene(), "Main/MessageBar");
    if (bar == nullptr) {
        return;
    }
    if ((bar->getOpacity() == 0 || force) && mAnimation != nullptr) {
        mAnimation->playClip("message_in", false);
    }
    WidgetUtility::setText(bar->child("Text"), text);
}

void MainScene::setLockStateUI(bool enabled) {
    if (auto* map = WidgetUtility::findAs<stage::Control>(getScene(), "MapLayer/ScrollView")) {
        map->setEnabled(enabled);
    }
}

void MainScene::setVisibleHeader(bool visible) {
    stage::Node* main = WidgetUtility::find(getScene(), "Main");
    WidgetUtility::setVisible(WidgetUtility::find(main, "Header"), visible);
    WidgetUtility::setVisible(WidgetUtility::find(main, "Notification"), visible);
}

void MainScene::setVisibleFooter(bool visible) {
    stage::Node* main = WidgetUtility::find(getScene(), "Main");
    for (const char* name : {"Menu", "SubMenu", "Config", "MessageBar"}) {
        WidgetUtility::setVisible(WidgetUtility::find(main, name), visible);
    }
}

void MainScene::updateHeader() {}

void MainScene::updateMap() {
    if (mPipe == nullptr || mPlayerAttr == nullptr) {
        return;
    }
    stage::Node* map = WidgetUtility::find(getScene(), "MapLayer/ScrollView");
    if (map == nullptr) {
        return;
    }
    Human::Human* self = mPlayerAttr->getSelfHuman();
    if (self != nullptr) {
        stage::Node* button = map->child(Utility::format("Castle%d", self->getCastleID()));
        stage::Node* marker = map->child("SelfIcon");
        if (button != nullptr && marker != nullptr) {
            marker->setPosition(button->getPosition());
        }
    }
    for (int i = 1; i <= kCastleCount; ++i) {
        stage::Node* button = map->child(Utility::format("Castle%d", i));
        std::vector<Human::Human*> rouninn;
        Human::HumanUtil::createRouninnListByCastleID(mPipe, &rouninn, 0, i);
        WidgetUtility::setVisible(WidgetUtility::find(button, "Zaiya"), !rouninn.empty());
    }
}

void MainScene::updateNotification() {}

Icon::BattleIcon* MainScene::getBattleIcon(int) {
    return nullptr;
}

void MainScene::gettedAchievement(Achievement::Type type) {
    Stream::Notification notice;
    notice.type = Stream::NOTIFICATION_TYPE_ACHIEVEMENT;
    notice.param1 = type;
    Achievement::onFlag(type);
    if (mPlayerAttr != nullptr) {
        mPlayerAttr->removeNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT);
        mPlayerAttr->addNotification(notice);
    }
}

void MainScene::save() {
    // The save made before the game was over stays: the finished life must not be continued.
    if (mGameOver) {
        return;
    }
    Stream::SaveDataWriter writer;
    writer.write(Stream::SaveData::getAutoSaveFullFilename(), mPlayerAttr, mPipe);
}

void MainScene::executeGameOver(int eventID, bool toEnding) {
    if (mGameOver) {
        return;
    }
    mGameOver = true;
    setLockStateUI(true);
    GameEvent::GameEventDatabase* events = mPipe != nullptr ? mPipe->getGameEventDatabase() : nullptr;
    GameEvent::GameEvent* event = events != nullptr ? events->getGameEventByID(eventID) : nullptr;
    if (event == nullptr || mMessageDialog == nullptr) {
        // The life ends all the same.
        finishGameOver(toEnding);
        return;
    }
    event->initEvent();
    stage::Watch<MainScene> self(this);
    mMessageDialog->initDialog(event, GameEvent::EventOptionParams(),
                               [self, toEnding](GameEvent::EventResultSelectType) {
                                   if (MainScene* screen = self.get()) {
                                       screen->finishGameOver(toEnding);
                                   }
                               });
    mMessageDialog->setVisible(true);
}

void MainScene::finishGameOver(bool toEnding) {
    if (mPlayerAttr != nullptr) {
        mPlayerAttr->outputHistory();
    }
    if (!Achievement::isFlag(kFinishedLifeAchievement)) {
        gettedAchievement(kFinishedLifeAchievement);
    }
    setEnableLoadGame(false);
    setNextScene(toEnding ? NEXT_SCENE_ENDING : NEXT_SCENE_TITLE);
}

} // namespace Holvaren::Qel::Scene
