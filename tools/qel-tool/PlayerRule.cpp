/*
 * Decides one frame of play by going from the most pressing thing on the screen to the least: an
 * event page, then the tutorial, then the officer's own turn. Between calls act() remembers the
 * pause, whether training was tried this turn and which sub-menu entry to tap next, so training
 * takes two taps in separate calls. newTurn() has to be called when the player's turn changes, or
 * training is not tried again.
 */
#include "qel-tool/PlayerRule.h"

#include <string>

#include "command/Command.h"
#include "command/Menu.h"
#include "dialog/EventMessageDialog.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "shell/MainScene.h"
#include "stage/loop/TouchRouter.h"
#include "stage/scene/NodePath.h"
#include "stage/widgets/Control.h"
#include "turn/PlayerTurn.h"
#include "turn/TurnManager.h"
#include "util/Utility.h"

namespace QelTool {

using namespace Holvaren::Qel;
using Holvaren::Util::Utility;

namespace {

// A node counts as shown only if its whole chain of parents is visible too, since a hidden panel
// leaves its children's own flags set.
bool isShown(stage::Node* root, const std::string& path) {
    const stage::Node* node = stage::NodePath::find(root, path);
    if (node == nullptr) {
        return false;
    }
    for (const stage::Node* at = node; at != nullptr; at = at->parent()) {
        if (!at->isVisible()) {
            return false;
        }
    }
    return true;
}

// A path that leads nowhere or to a node that is no control gives a null cast and so false, like a
// tap that was not delivered.
bool tapAt(stage::Node* root, const std::string& path) {
    auto* control = dynamic_cast<stage::Control*>(stage::NodePath::find(root, path));
    return control != nullptr && stage::TouchRouter::instance().tap(control).delivered();
}

} // namespace

PlayerRule::Step PlayerRule::act(Scene::MainScene* screen) {
    if (screen == nullptr) {
        return Step::NONE;
    }
    if (mPause > 0) {
        --mPause;
        return Step::NONE;
    }
    stage::Node* root = screen->getScene();
    auto shown = [root](const std::string& path) { return isShown(root, path); };
    auto tap = [this, root](const std::string& path) {
        // The pause starts even when the tap is not delivered, so a failed tap is not repeated on
        // the next frame.
        mPause = kTapPause;
        return tapAt(root, path);
    };
    Dialog::EventMessageDialog* dialog = screen->getMessageDialog();
    if (dialog != nullptr && dialog->getCurrentEvent() != nullptr && shown("EventMessage/Panel")) {
        if (dialog->isClosing()) {
            return Step::NONE;
        }
        int last = 0;
        for (int n = 1; n <= 3; ++n) {
            if (shown(Utility::format("EventMessage/Panel/Selector%d", n))) {
                last = n;
            }
        }
        if (last > 0) {
            // With a choice of 3 and two selectors shown, `last` is 2 and selector 2 is tapped.
            const int pick =
                mChoice <= last && shown(Utility::format("EventMessage/Panel/Selector%d", mChoice)) ? mChoice
                                                                                                    : last;
            tap(Utility::format("EventMessage/Panel/Selector%d", pick));
        } else {
            tap("EventMessage/Panel");
        }
        return Step::TAPPED;
    }
    if (shown("Tutorial/Panel/Background/CloseButton")) {
        tap("Tutorial/Panel/Background/CloseButton");
        return Step::TAPPED;
    }
    Turn::TurnManager* manager = screen->getTurnManager();
    Command::Menu* menu = screen->getMenu();
    if (manager == nullptr || menu == nullptr || manager->getTurnPhase() != Turn::PlayerWait ||
        !menu->isEnabled()) {
        return Step::NONE;
    }
    auto* turn = dynamic_cast<Turn::PlayerTurn*>(manager->getNowTurn());
    if (turn == nullptr || turn->isEnd()) {
        return Step::NONE;
    }
    for (const stage::Node* child : menu->children()) {
        if (dynamic_cast<const Command::Command*>(child) != nullptr) {
            return Step::NONE; // a command is running
        }
    }
    if (mPendingTraining != 0) {
        const int id = mPendingTraining;
        // Cleared before the search, so the entry is tried once. If it is not shown, the next call
        // goes on to rest, because mTrained is already set.
        mPendingTraining = 0;
        for (int n = 0; n < Command::Menu::SUB_MENU_BUTTONS; ++n) {
            const std::string path = Utility::format("Main/SubMenu/SubMenuButton%d/Panel/Command%d", n, id);
            if (shown(path)) {
                return tap(path) ? Step::COMMAND : Step::TAPPED;
            }
        }
        return Step::NONE;
    }
    const Human::Human* player = screen->getPlayerAttr()->getSelfHuman();
    if (!mTrained && player != nullptr && player->getLife() >= 500) {
        // Set before the tap, so a tap that fails does not hold the turn up with retries.
        mTrained = true;
        // Power 2, intellect 1, diplomacy 3: the highest, ties in that order.
        int id = 2;
        // The strict comparisons keep the earlier one on a tie: power 60, intellect 70 and
        // diplomacy 70 give id 1.
        int best = player->getPower();
        if (player->getIntellect() > best) {
            best = player->getIntellect();
            id = 1;
        }
        if (player->getDiplomacy() > best) {
            id = 3;
        }
        if (tap("Main/Menu/MenuButton1")) {
            mPendingTraining = id;
        }
        return Step::TAPPED;
    }
    return tap("Main/Menu/MenuButton2") ? Step::REST : Step::TAPPED;
}

void PlayerRule::newTurn() {
    mTrained = false;
    mPendingTraining = 0;
}

} // namespace QelTool
