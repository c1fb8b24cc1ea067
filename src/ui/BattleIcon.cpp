/*
 * Draws the balance of a castle's war as a bar: setInfo goes from the running screen to its
 * registry, takes the castle's first war, adds up the soldiers of both sides and turns them into a
 * percentage. The result depends on the mirroring that flipIcon leaves on the panel, so flipIcon
 * has to come before setInfo. The castle given to create is only kept for getCastleID; setInfo
 * uses its own argument.
 */
#include "ui/BattleIcon.h"

#include <vector>

#include "model/DatabasePipe.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/war/War.h"
#include "model/war/WarDatabase.h"
#include "stage/widgets/Control.h"
#include "stage/widgets/ProgressBar.h"
#include "ui/SceneBase.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Icon {

using Util::WidgetUtility;

BattleIcon* BattleIcon::create(int castleID, stage::Node* node) {
    auto* icon = new BattleIcon();
    if (icon->init(castleID, node)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool BattleIcon::init(int castleID, stage::Node* node) {
    if (!Object::init()) {
        return false;
    }
    mCastleID = castleID;
    mNode = node;
    return true;
}

void BattleIcon::flipIcon(bool flip) {
    if (auto* panel = WidgetUtility::findAs<stage::Control>(mNode, "Panel")) {
        panel->setFlippedX(flip);
    }
}

namespace {

// Ids for which the database has no officer add nothing. The total is a float so that the division
// in setInfo keeps its fraction.
float soldiersOf(const std::vector<int32_t>& ids, const Human::HumanDatabase* humans) {
    float total = 0.0f;
    for (int32_t id : ids) {
        if (const Human::Human* human = humans->getHumanByID(id)) {
            total += static_cast<float>(human->getMilitaryPower());
        }
    }
    return total;
}

} // namespace

void BattleIcon::setInfo(int castleID) {
    Scene::SceneBase* screen = Util::Utility::runningSceneBase();
    DatabasePipe* pipe = screen != nullptr ? screen->getPipe() : nullptr;
    if (pipe == nullptr) {
        return;
    }
    std::vector<War::War*> wars;
    pipe->getWarDatabase()->getWarByCastleID(castleID, &wars);
    if (wars.empty() || wars.front() == nullptr) {
        return;
    }
    const War::War* war = wars.front();
    const float attack = soldiersOf(*war->getAttacker(), pipe->getHumanDatabase());
    const float defence = soldiersOf(*war->getDefender(), pipe->getHumanDatabase());
    const float sum = attack + defence;
    // The share of nobody against nobody is undefined; an even bar says "no side ahead".
    const float share = sum > 0.0f ? attack / sum * 100.0f : 50.0f;

    auto* panel = WidgetUtility::findAs<stage::Control>(mNode, "Panel");
    auto* bar = WidgetUtility::findAs<stage::ProgressBar>(panel, "LoadingBar");
    if (bar == nullptr) {
        return;
    }
    // With 3000 attacking and 1000 defending soldiers the share is 75, and a mirrored panel gets
    // 100 - 75 = 25. A flip made after this leaves the old percentage until setInfo runs again.
    bar->setPercent(panel->isFlippedX() ? 100.0f - share : share);
}

void BattleIcon::setVisible(bool visible) {
    Object::setVisible(visible);
    WidgetUtility::setVisible(mNode, visible);
}

} // namespace Holvaren::Qel::Icon
