#include "turn/Turn.h"

#include <algorithm>

#include "model/DatabasePipe.h"
#include "model/castle/CastleDatabase.h"
#include "shell/MainScene.h"
#include "stage/widgets/ScrollBox.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Turn {

void Turn::initTurn(Human::Human* human) {
    mHuman = human;
    mEnded = false;
}

void Turn::jumpToCastle(int castleID) {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr || scene->getScene() == nullptr ||
        scene->getPipe()->getCastleDatabase()->getCastleByID(castleID) == nullptr) {
        return;
    }
    stage::Node* layer = scene->getScene()->child("MapLayer");
    auto* view = layer != nullptr ? dynamic_cast<stage::ScrollBox*>(layer->child("ScrollView")) : nullptr;
    stage::Node* button =
        view != nullptr ? view->child(Util::Utility::format("Castle%d", castleID)) : nullptr;
    if (button == nullptr) {
        return;
    }
    const stage::Size viewSize = layer->getContentSize();
    const stage::Size inner = view->getInnerSize();
    const float x = button->getPosition().x - viewSize.width / 2.0f;
    const float y = button->getPosition().y - viewSize.height / 2.0f;
    // An axis the view already shows whole does not scroll.
    const float spanX = inner.width - viewSize.width;
    const float spanY = inner.height - viewSize.height;
    const float horizontal = spanX > 0.0f ? std::clamp(x / spanX * 100.0f, 0.0f, 100.0f) : 0.0f;
    const float vertical = spanY > 0.0f ? std::clamp(100.0f - y / spanY * 100.0f, 0.0f, 100.0f) : 0.0f;
    view->jumpToHorizontalPercent(horizontal);
    view->jumpToVerticalPercent(vertical);
}

} // namespace Holvaren::Qel::Turn
