/*
 * Shows the siege of one castle and lets the player, if his officer fights in it, set his policy
 * or withdraw. init wires the buttons; initDialog fills the plates from the castle's first war,
 * disables the policy buttons and has selectButton enable them again only for a player who takes
 * part. selectButton writes the policy straight to the player's attributes, while executeAway
 * changes the war, applies the withdrawal event and saves. The scene, database and attributes are
 * looked up from the running scene at each use, not kept in the dialog.
 */
#include "dialog/WarDialog.h"

#include <string>
#include <vector>

#include "dialog/EventMessageDialog.h"
#include "dialog/TutorialDialog.h"
#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/war/War.h"
#include "model/war/WarDatabase.h"
#include "shell/MainScene.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/PushButton.h"
#include "stream/Notification.h"
#include "ui/WarPlate.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

namespace {

// Serves both as the number of plates on each side and as the number of policy buttons, so
// changing it affects both.
constexpr int kSides = 4;
constexpr int kMonthLimit = 10;
// Must stay equal to TUTORIAL_WAR in TutorialDialog.h.
constexpr int kTutorial = 7;
constexpr int kWithdrawalEvent = 30070;
constexpr int kFallenEvent = 5001;
constexpr int kDimmed = 190;
constexpr stage::Rgb kWhite{255, 255, 255};
constexpr stage::Rgb kYellow{255, 255, 0};

stage::PushButton* policyButton(stage::Node* root, int n) {
    return WidgetUtility::findAs<stage::PushButton>(root, Utility::format("Panel/Background/Button%d", n));
}

// After the withdrawal's event: a life spent there ends the game; the screen is refreshed either way.
void afterWithdrawal() {
    // Looked up afresh, because this can run later as the message dialog's callback, when another
    // scene may be running.
    Scene::MainScene* screen = Utility::runningMainScene();
    if (screen == nullptr) {
        return;
    }
    PlayerAttribute* attr = screen->getPlayerAttr();
    const Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;
    if (player != nullptr && player->getLife() <= 0) {
        screen->executeGameOver(kFallenEvent, false);
    }
    screen->updateMap();
    screen->updateHeader();
    screen->updateNotification();
}

} // namespace

WarDialog* WarDialog::create(stage::Node* node) {
    auto* dialog = new WarDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool WarDialog::init(stage::Node* node) {
    if (!Object::init() || !bindLayout(node, CSB_BATTLE)) {
        return false;
    }
    stage::Watch<WarDialog> self(this);
    touch(
        WidgetUtility::find(mRoot, "Panel/CloseButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (self && phase == stage::TouchPhase::Ended) {
                self->setVisible(false);
            }
        },
        SEType::CANCEL);
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    for (const char* side : {"Attacker%d", "Defender%d"}) {
        // The first letter of the name pattern picks the list: "Attacker%d" fills mAttackers, the
        // other pattern mDefenders.
        stage::RetainVector<Plate::WarPlate>& plates = side[0] == 'A' ? mAttackers : mDefenders;
        for (int n = 1; n <= kSides; ++n) {
            Plate::WarPlate* plate =
                Plate::WarPlate::create(WidgetUtility::find(background, Utility::format(side, n)));
            // A plate that could not be made is skipped, so a list may hold fewer than four;
            // initDialog therefore checks the list's size and not kSides.
            if (plate == nullptr) {
                continue;
            }
            attach(plate);
            plates.pushBack(plate);
            // Whichever plate's button is touched, executeAway withdraws the player's own officer.
            touch(
                plate->getAwayButton(),
                [self](stage::Node*, stage::TouchPhase phase) {
                    if (self && phase == stage::TouchPhase::Ended) {
                        self->executeAway();
                    }
                },
                SEType::CURSOR);
        }
    }
    for (int n = 1; n <= kSides; ++n) {
        touch(
            policyButton(mRoot, n),
            [self, n](stage::Node*, stage::TouchPhase phase) {
                if (self && phase == stage::TouchPhase::Ended) {
                    // Buttons count from 1 and policies from 0, so "Button3" selects 2, TRAP.
                    self->selectButton(static_cast<WarButtonType>(n - 1));
                }
            },
            SEType::CURSOR);
    }
    return true;
}

void WarDialog::initDialog(Castle::Castle* castle) {
    if (castle == nullptr) {
        return;
    }
    mCastle = castle;
    // Emptied first, because a war with two attackers fills only two plates and would leave the
    // last castle's officers in the others.
    for (Plate::WarPlate* plate : mAttackers) {
        plate->setInfo(nullptr);
    }
    for (Plate::WarPlate* plate : mDefenders) {
        plate->setInfo(nullptr);
    }
    Scene::MainScene* screen = Utility::runningMainScene();
    DatabasePipe* pipe = screen != nullptr ? screen->getPipe() : nullptr;
    PlayerAttribute* attr = screen != nullptr ? screen->getPlayerAttr() : nullptr;
    const Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;

    std::vector<War::War*> wars;
    if (pipe != nullptr) {
        pipe->getWarDatabase()->getWarByCastleID(castle->getCastleID(), &wars);
    }
    const War::War* war = wars.empty() ? nullptr : wars.front();
    bool takesPart = false;
    // Uses pipe without a check: it is called only when a war was found, and that needs a pipe.
    // Officers beyond the last plate are not read.
    auto show = [&](const std::vector<int32_t>& ids, stage::RetainVector<Plate::WarPlate>& plates) {
        size_t next = 0;
        for (int32_t id : ids) {
            if (next >= plates.size()) {
                break;
            }
            Human::Human* human = pipe->getHumanDatabase()->getHumanByID(id);
            // An officer gone from the records leaves his plate empty.
            plates.at(next++)->setInfo(human);
            // The null test matters: without it a missing officer would match a missing player and
            // count as taking part.
            takesPart = takesPart || (human != nullptr && human == player);
        }
    };
    if (war != nullptr) {
        show(*war->getAttacker(), mAttackers);
        show(*war->getDefender(), mDefenders);
    }

    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    stage::Node* turns = WidgetUtility::find(background, "TurnCountText");
    // The pattern comes from the node's user data and not from its text, so it survives each
    // overwriting of the text.
    WidgetUtility::setText(turns, Utility::format(WidgetUtility::getUserData(turns),
                                                  war != nullptr ? war->getTurnCount() : 0, kMonthLimit));
    WidgetUtility::setText(WidgetUtility::find(background, "TitleImage/Text"), castle->getCastleName());
    if (auto* bar = WidgetUtility::findAs<stage::ProgressBar>(background, "DurabilityBack/DurabilityBar")) {
        const int most = castle->getMaxDurability();
        // Dividing as double keeps the fraction: 150 of 200 gives 75 percent, where integer
        // division would give 0. A castle with no maximum shows an empty bar instead of dividing
        // by zero.
        bar->setPercent(most > 0
                            ? static_cast<float>(static_cast<double>(castle->getDurability()) / most * 100.0)
                            : 0.0f);
    }
    WidgetUtility::setText(WidgetUtility::find(background, "DurabilityBack/Text"),
                           Utility::format("%d/%d", castle->getDurability(), castle->getMaxDurability()));

    // Asked before initDialog, which marks the tutorial as seen.
    if (!TutorialDialog::isEndTutorial(kTutorial) && screen != nullptr &&
        screen->getTutorialDialog() != nullptr) {
        screen->getTutorialDialog()->initDialog(kTutorial);
        screen->getTutorialDialog()->setVisible(true);
    }
    // Disabled first on every call, so buttons enabled for an earlier siege do not stay usable in
    // one where the player has no part. For a player who fights, selectButton then shows his
    // stored policy and stores the same value again.
    disableButtons();
    if (takesPart && attr != nullptr) {
        selectButton(static_cast<WarButtonType>(attr->getAttackPolicy()));
    }
}

void WarDialog::disableButtons() {
    for (int n = 1; n <= kSides; ++n) {
        if (stage::PushButton* button = policyButton(mRoot, n)) {
            button->setOpacity(kDimmed);
            button->setEnabled(false);
        }
    }
}

void WarDialog::selectButton(WarButtonType button) {
    const int index = static_cast<int>(button);
    // Resets all the buttons before one is highlighted, which removes the former highlight and
    // also undoes disableButtons.
    for (int n = 1; n <= kSides; ++n) {
        if (stage::PushButton* b = policyButton(mRoot, n)) {
            b->setTitleColor(kWhite);
            b->setOpacity(255);
            b->setEnabled(true);
        }
    }
    Scene::MainScene* screen = Utility::runningMainScene();
    std::vector<std::string> descriptions;
    if (screen != nullptr) {
        // The texts are in policy order, so the item at index 2 describes the policy of "Button3".
        WidgetUtility::getUserDataContainer(WidgetUtility::find(screen->getValues(), "WarPolicy"),
                                            &descriptions, ",");
    }
    // initDialog passes a stored number cast to the enum, so the index may lie outside 0 to 3.
    // Then no button is highlighted and the description stays as it was.
    if (index >= 0 && index < kSides) {
        if (stage::PushButton* b = policyButton(mRoot, index + 1)) {
            b->setTitleColor(kYellow);
        }
        WidgetUtility::setText(WidgetUtility::find(mRoot, "Panel/Background/DescriptionText"),
                               Utility::itemAt(descriptions, index));
    }
    if (screen != nullptr && screen->getPlayerAttr() != nullptr) {
        screen->getPlayerAttr()->setAttackPolicy(index);
    }
}

void WarDialog::executeAway() {
    Scene::MainScene* screen = Utility::runningMainScene();
    DatabasePipe* pipe = screen != nullptr ? screen->getPipe() : nullptr;
    PlayerAttribute* attr = screen != nullptr ? screen->getPlayerAttr() : nullptr;
    Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;
    std::vector<War::War*> wars;
    if (pipe != nullptr && player != nullptr) {
        pipe->getWarDatabase()->getWarByHumanID(player->getHumanID(), &wars);
    }
    // Past this check pipe, player, attr and screen are all non-null, since a war is found only
    // when each of them exists. The lines below use them without further tests and depend on this
    // return.
    if (wars.empty()) {
        setVisible(false);
        return;
    }
    wars.front()->remove(player->getHumanID());
    GameEvent::GameEvent* event = pipe->getGameEventDatabase()->getGameEventByID(kWithdrawalEvent);
    if (event != nullptr) {
        event->initEvent();
        event->executeEvent(attr, pipe, player, nullptr, GameEvent::EventResultSelectType::NORMAL);
    }
    attr->removeNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED);
    screen->updateNotification();
    // Saved after the officer has left, the event has been applied and the notice removed, so the
    // save holds the whole withdrawal. The message that follows only reports it, and closing the
    // game while it is open does not bring the war back.
    screen->save();
    EventMessageDialog* messages = screen->getMessageDialog();
    // With a message to show, afterWithdrawal is left to the message dialog's callback. Without an
    // event or a message dialog it has to run here, or the game-over check and the refresh of map
    // and header would be lost. The callback captures nothing, so it does not depend on this
    // dialog, which is hidden by then.
    if (event != nullptr && messages != nullptr) {
        messages->initDialog(event, GameEvent::EventOptionParams(),
                             [](GameEvent::EventResultSelectType) { afterWithdrawal(); });
        messages->setVisible(true);
    } else {
        afterWithdrawal();
    }
    setVisible(false);
}

} // namespace Holvaren::Qel::Dialog
