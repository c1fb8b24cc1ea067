#include "shell/MainScene.h"

#include "model/PlayerAttribute.h"
#include "stream/Notification.h"
#include "stream/SaveData.h"
#include "stream/SaveDataWriter.h"

namespace Holvaren::Qel::Scene {

MainScene* MainScene::create(stage::Node* root) {
    auto* screen = new MainScene();
    if (screen->init(root)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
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
    Stream::SaveDataWriter writer;
    writer.write(Stream::SaveData::getAutoSaveFullFilename(), mPlayerAttr, mPipe);
}

} // namespace Holvaren::Qel::Scene
