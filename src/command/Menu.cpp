/*
 * Runs the command menu of the main screen, from the press on a menu button to the command that
 * starts working. A menu button carries a list of sub-menu ids in its user data; pressing it loads
 * a part of that list into the sub-menu icons, and an icon released later builds the command of
 * its id. The command is given its officer, then checked for costs, and enters the tree only if it
 * passes. One button opens no sub-menu but rests the officer and ends his turn.
 */
#include "command/Menu.h"

#include <cstdlib>

#include "command/Aliance.h"
#include "command/Analysis.h"
#include "command/AppointmentAndDismissal.h"
#include "command/AttackAdvise.h"
#include "command/AttackOrder.h"
#include "command/Build.h"
#include "command/BuildAdvise.h"
#include "command/ChangeMaster.h"
#include "command/ChangeTax.h"
#include "command/ChangeVassal.h"
#include "command/CommanderPlan.h"
#include "command/Diplomacy.h"
#include "command/DurabilityUp.h"
#include "command/Move.h"
#include "command/Rebellion.h"
#include "command/Search.h"
#include "command/StatusUp.h"
#include "command/Trade.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "shell/MainScene.h"
#include "stage/layout/Timeline.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/PushButton.h"
#include "turn/PlayerTurn.h"
#include "turn/TurnManager.h"
#include "ui/SubMenuIcon.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Command {

namespace {

using Util::Utility;
using Util::WidgetUtility;

// A list entry as a decimal number; text that is no number, or an entry past the list, reads as 0.
int idAt(const std::vector<std::string>& list, int position) {
    const std::string entry = Utility::itemAt(list, position);
    char* end = nullptr;
    const long value = std::strtol(entry.c_str(), &end, 10);
    // Leading digits are enough: "12abc" reads as 12, while "abc" leaves end at the start and
    // gives 0. The range is tested before the cast, so that a larger number becomes 0 and not some
    // other id.
    return end == entry.c_str() || value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int>(value);
}

// The buttons whose lists hold one block of ids for each post; the others have a single block for
// everyone.
bool opensByPost(const std::string& name) {
    return name == "MenuButton1" || name == "MenuButton3" || name == "MenuButton4";
}

} // namespace

Menu* Menu::create(stage::Node* node) {
    auto* menu = new Menu();
    if (menu->init(node)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

// Binds the menu to the nodes below node and sets up the handlers for the menu buttons and the
// close button. The icons get theirs in createSubMenu, when their ids are known.
bool Menu::init(stage::Node* node) {
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    stage::Node* buttons = WidgetUtility::find(node, "Menu");
    stage::Node* subMenu = WidgetUtility::find(node, "SubMenu");
    if (Scene::SceneBase* screen = Utility::runningSceneBase()) {
        WidgetUtility::getUserDataContainer(WidgetUtility::find(screen->getValues(), "CommandDescription"),
                                            &mDescriptions, ",");
    }
    for (int n = 0; n < SUB_MENU_BUTTONS; ++n) {
        Icon::SubMenuIcon* icon =
            Icon::SubMenuIcon::create(WidgetUtility::find(subMenu, Utility::format("SubMenuButton%d", n)), 0);
        // An icon that could not be made is left out, which shortens the list; createSubMenu then
        // fills none of the icons.
        if (icon != nullptr) {
            attach(icon);
            mSubMenuIcons.push_back(icon);
        }
    }
    // The handlers sit on nodes the menu does not own, so they hold a watch and do nothing once
    // the menu is gone.
    stage::Watch<Menu> self(this);
    if (buttons != nullptr) {
        for (stage::Node* child : buttons->children()) {
            // The node may have other children, such as decoration; only push buttons get the
            // handler.
            if (dynamic_cast<stage::PushButton*>(child) == nullptr) {
                continue;
            }
            touch(
                child,
                [self](stage::Node* button, stage::TouchPhase phase) {
                    if (Menu* menu = self.get()) {
                        menu->onMenuButton(button, phase);
                    }
                },
                SEType::CURSOR);
        }
    }
    touch(
        WidgetUtility::find(subMenu, "CloseButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (Menu* menu = self.get()) {
                menu->onClose(phase);
            }
        },
        SEType::CANCEL);
    return true;
}

void Menu::setEnabled(bool enabled) {
    Object::setEnabled(enabled);
    // Called on every computer turn: the buttons' node, which the menu's node keeps, is looked up once.
    stage::Control* buttons = mButtons.get();
    if (buttons == nullptr) {
        buttons = WidgetUtility::findAs<stage::Control>(mNode, "Menu");
        // A failed search stores null, so the next call searches again.
        mButtons.reset(buttons);
    }
    if (buttons != nullptr) {
        buttons->setEnabled(enabled);
    }
}

// Does nothing when the scene, its animation or the clip is missing, so callers need no check.
void Menu::playClip(const char* name) {
    Scene::MainScene* scene = Utility::runningMainScene();
    if (scene != nullptr && scene->getAnimation() != nullptr && scene->getAnimation()->hasClip(name)) {
        scene->getAnimation()->playClip(name, false);
    }
}

void Menu::onMenuButton(stage::Node* button, stage::TouchPhase phase) {
    if (phase != stage::TouchPhase::Ended || button == nullptr) {
        return;
    }
    // Tested before anything opens: this button acts at once and has no sub-menu.
    if (button->getName() == "MenuButton2") {
        rest();
        return;
    }
    Scene::MainScene* scene = Utility::runningMainScene();
    const Human::Human* player = scene != nullptr && scene->getPlayerAttr() != nullptr
                                     ? scene->getPlayerAttr()->getSelfHuman()
                                     : nullptr;
    playClip("submenu_in");
    if (auto* subMenu = WidgetUtility::findAs<stage::Control>(mNode, "SubMenu")) {
        subMenu->setEnabled(true);
    }
    // The button's name decides whether the post counts. Without a player's officer the post is
    // NONE.
    createSubMenu(WidgetUtility::getUserData(button), opensByPost(button->getName()),
                  player != nullptr ? player->getPost() : Human::NONE);
}

void Menu::onClose(stage::TouchPhase phase) {
    if (phase != stage::TouchPhase::Ended) {
        return;
    }
    playClip("submenu_out");
    if (auto* subMenu = WidgetUtility::findAs<stage::Control>(mNode, "SubMenu")) {
        subMenu->setEnabled(false);
    }
}

// The skill's bonus is a percentage and comes before the halving for ill health, and both drop
// fractions. If REST_LIFE were 10, a bonus of 50 would give 15, and a sick officer would get 7.
int Menu::restAmount(const Human::Human* human) {
    if (human == nullptr) {
        return 0;
    }
    int amount = REST_LIFE;
    DatabasePipe* pipe = nullptr;
    if (Scene::SceneBase* screen = Utility::runningSceneBase()) {
        pipe = screen->getPipe();
    }
    const Skill::Skill* skill =
        pipe != nullptr ? pipe->getSkillDatabase()->getSkillByID(human->getSkill()) : nullptr;
    if (skill != nullptr && skill->getSkillTarget() == Skill::HP_REPAIR_BONUS) {
        const float base = static_cast<float>(REST_LIFE);
        amount = static_cast<int>(base + base * static_cast<float>(skill->getValue()) / 100.0f);
    }
    if (human->getState() == Human::STATE_UNHEALTHY || human->getState() == Human::STATE_SICK) {
        amount /= 2;
    }
    return amount;
}

void Menu::rest() {
    Scene::MainScene* scene = Utility::runningMainScene();
    Turn::TurnManager* manager = scene != nullptr ? scene->getTurnManager() : nullptr;
    Turn::Turn* turn = manager != nullptr ? manager->getNowTurn() : nullptr;
    Human::Human* player = scene != nullptr ? scene->getPlayerAttr()->getSelfHuman() : nullptr;
    // Only the player's own turn, while it runs, can be rested away.
    if (dynamic_cast<Turn::PlayerTurn*>(turn) == nullptr || turn->isEnd() || player == nullptr) {
        return;
    }
    // The life is added before the header is refreshed, so that the header shows the new amount.
    player->addLife(restAmount(player), false);
    scene->updateHeader();
    turn->end();
    scene->setLockStateUI(false);
}

// Loads one block of the id list into the icons and binds each icon to the officer found at this
// opening.
void Menu::createSubMenu(const std::string& ids, bool byPost, Human::HumanPost post) {
    std::vector<std::string> list;
    Utility::split(&list, ids, ",");
    // The post's number picks the block. If there were 4 icons, post 2 would read the entries 8 to
    // 11, and the remainder by 4 would put them on icons 0 to 3.
    const int first = byPost ? static_cast<int>(post) * SUB_MENU_BUTTONS : 0;
    Scene::MainScene* scene = Utility::runningMainScene();
    Human::Human* player = scene != nullptr && scene->getPlayerAttr() != nullptr
                               ? scene->getPlayerAttr()->getSelfHuman()
                               : nullptr;
    stage::Watch<Menu> self(this);
    for (int i = first; i < first + SUB_MENU_BUTTONS; ++i) {
        // Stops in the first round when icons are missing, since the index below counts on a full
        // set.
        if (mSubMenuIcons.size() < static_cast<size_t>(SUB_MENU_BUTTONS)) {
            return;
        }
        Icon::SubMenuIcon* icon = mSubMenuIcons[static_cast<size_t>(i % SUB_MENU_BUTTONS)];
        // A list that ends early gives id 0 for the rest, for which createCommand makes nothing.
        icon->setSubMenu(idAt(list, i));
        stage::Watch<Icon::SubMenuIcon> watched(icon);
        touch(
            icon->getButton(),
            [self, watched, player](stage::Node*, stage::TouchPhase phase) {
                Menu* menu = self.get();
                Icon::SubMenuIcon* target = watched.get();
                if (menu != nullptr && target != nullptr) {
                    menu->onSubMenu(target, player, phase);
                }
            },
            SEType::CURSOR);
    }
}

// Turns a sub-menu id into a new command, or null for an id without one. Several ids share a class
// and differ in the type passed to it. A new id needs a case here, a place in a button's list and
// a text at the same position in the descriptions.
Command* Menu::createCommand(int subMenuID) {
    switch (subMenuID) {
    case 1:
        return StatusUp::create(StatusUpType::INTELLECT);
    case 2:
        return StatusUp::create(StatusUpType::POWER);
    case 3:
        return StatusUp::create(StatusUpType::DIPLOMACY);
    case 4:
        return Analysis::create();
    case 5:
        return Search::create(SearchType::NORMAL);
    case 6:
        return Search::create(SearchType::ROBBER);
    case 7:
        return Rebellion::create();
    case 8:
        return Move::create();
    case 9:
        return Build::create();
    case 10:
        return Trade::create();
    case 11:
        return AttackAdvise::create();
    case 12:
        return ChangeTax::create();
    case 13:
        return Diplomacy::create();
    case 14:
        return AttackOrder::create();
    case 15:
        return BuildAdvise::create();
    case 16:
        return Aliance::create();
    case 17:
        return DurabilityUp::create();
    case 18:
        return CommanderPlan::create(CommanderPlanType::POLICY);
    case 19:
        return CommanderPlan::create(CommanderPlanType::DEFENSE);
    case 20:
        return AppointmentAndDismissal::create(AppointmentAndDismissalType::APPOINTMENT);
    case 21:
        return AppointmentAndDismissal::create(AppointmentAndDismissalType::DISMISSAL);
    case 22:
        return ChangeMaster::create(ChangeMasterType::CASTLE_MASTER);
    case 23:
        return ChangeMaster::create(ChangeMasterType::COMMANDER);
    case 24:
        return ChangeMaster::create(ChangeMasterType::MINISTER);
    case 25:
        return ChangeVassal::create();
    default:
        return nullptr;
    }
}

// Pressing an icon shows its description, and releasing it issues the command; other touch phases
// are ignored. The id is also the position of the description's text.
void Menu::onSubMenu(Icon::SubMenuIcon* icon, Human::Human* human, stage::TouchPhase phase) {
    const int id = icon->getSubMenuID();
    Scene::MainScene* scene = Utility::runningMainScene();
    if (phase == stage::TouchPhase::Began) {
        if (scene != nullptr) {
            scene->setInformationString(Utility::itemAt(mDescriptions, id), false);
        }
        return;
    }
    if (phase != stage::TouchPhase::Ended) {
        return;
    }
    if (Command* command = createCommand(id)) {
        // The officer must be set before getError, which holds the event's costs against him.
        command->setHuman(human);
        if (command->getError() != COMMAND_ERROR_NONE) {
            // A refused command is never attached, so it runs no phase and is left to the release
            // pool.
            command->showCommandError();
        } else {
            // Entering the tree starts the per-frame update, and with it the command's first
            // phase.
            attach(command);
        }
    }
    // Plays on each release, also after a refusal or for an id without a command.
    playClip("submenu_out");
}

} // namespace Holvaren::Qel::Command
