#include "dialog/HumanDetailDialog.h"

#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "shell/MainScene.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Dialog {

HumanDetailDialog* HumanDetailDialog::create(stage::Node* node, Human::Human* human) {
    auto* dialog = new HumanDetailDialog();
    if (dialog->init(node, human)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool HumanDetailDialog::init(stage::Node* node, Human::Human* human) {
    if (!Object::init() || !bindLayout(node, CSB_HUMAN_DETAIL)) {
        return false;
    }
    setInfo(human, false);
    return true;
}

void HumanDetailDialog::setInfo(Human::Human* human, bool blind) {
    mHuman = human;
    mBlind = blind;
}

void HumanDetailDialog::showOnRunningScreen(Human::Human* human) {
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    if (human == nullptr || screen == nullptr || screen->getPlayerAttr() == nullptr) {
        return;
    }
    HumanDetailDialog* dialog = screen->getHumanDetailDialog();
    const Human::Human* self = screen->getPlayerAttr()->getSelfHuman();
    if (dialog == nullptr || self == nullptr) {
        return;
    }
    dialog->setInfo(human, self->isHumanBlind(human));
    dialog->setVisible(true);
}

} // namespace Holvaren::Qel::Dialog
