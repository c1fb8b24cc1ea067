/*
 * Turns a castle id into two scroll percentages. jumpToCastle finds the screen, the castle and the
 * button in turn and returns before moving anything if one is missing; both axes are computed
 * before the first jump.
 */
#include "util/MapScroller.h"

#include <algorithm>

#include "model/DatabasePipe.h"
#include "model/castle/CastleDatabase.h"
#include "stage/scene/Node.h"
#include "stage/widgets/ScrollBox.h"
#include "ui/SceneBase.h"
#include "util/Utility.h"

namespace Holvaren::Util {

namespace {

// Position of offset within the room the inner area leaves beyond the view, in percent.
float percentOf(float offset, float inner, float view) {
    // Also keeps the division below from seeing a zero or negative room.
    if (!(inner > view)) {
        return 0.0f;
    }
    return offset / (inner - view) * 100.0f;
}

float clampPercent(float percent) {
    return std::max(std::min(percent, 100.0f), 0.0f);
}

} // namespace

void MapScroller::jumpToCastle(int castleID) {
    Qel::Scene::SceneBase* screen = Utility::runningSceneBase();
    if (screen == nullptr || screen->getPipe() == nullptr || screen->getScene() == nullptr) {
        return;
    }
    Qel::Castle::CastleDatabase* castles = screen->getPipe()->getCastleDatabase();
    if (castles == nullptr || castles->getCastleByID(castleID) == nullptr) {
        return;
    }
    stage::Node* map = screen->getScene()->child("MapLayer");
    auto* scroll = map != nullptr ? dynamic_cast<stage::ScrollBox*>(map->child("ScrollView")) : nullptr;
    stage::Node* button = scroll != nullptr ? scroll->child(Utility::format("Castle%d", castleID)) : nullptr;
    if (button == nullptr) {
        return;
    }
    const stage::Size view = map->getContentSize();
    const stage::Size inner = scroll->getInnerSize();
    // Half the view is taken off to get the view's left edge: a button at 1500 in a view of 1000
    // gives 1000, which in an inner width of 3000 is 50 percent.
    const float x = button->getPosition().x - view.width / 2.0f;
    const float y = button->getPosition().y - view.height / 2.0f;
    const float horizontal = percentOf(x, inner.width, view.width);
    // Positions count upwards but the scroll percentage counts down from the top, hence the 100
    // minus. The size test is repeated because percentOf's 0 would otherwise become 100.
    const float vertical =
        inner.height > view.height ? 100.0f - percentOf(y, inner.height, view.height) : 0.0f;
    scroll->jumpToHorizontalPercent(clampPercent(horizontal));
    scroll->jumpToVerticalPercent(clampPercent(vertical));
}

} // namespace Holvaren::Util
