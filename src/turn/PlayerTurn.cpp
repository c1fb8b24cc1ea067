/*
 * Runs the start of the player's month: it tests for game over, then counts and saves the turn,
 * and offers at most one event chosen by month, service and post. Each offer method checks its own
 * conditions, prepares an event and hands it to the dialog with a callback. The answer's effects,
 * redraw and second save happen in that callback, which may run after initTurn has returned, so it
 * fetches the running screen again. The mission notification links the months: an accepted post
 * change removes it, and the month 3 offers add it or let it expire.
 */
#include "turn/PlayerTurn.h"

#include "dialog/TutorialDialog.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "model/Achievement.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/nation/NationUtil.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "turn/TurnEvent.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Turn {

namespace {

constexpr int EVENT_GAME_OVER_LIFE = 5000;
constexpr int EVENT_GAME_OVER_OLD_AGE = 5002;
constexpr int EVENT_INVITATION = 30006;
constexpr int EVENT_MISSION = 30100;
constexpr int EVENT_GUARDIAN_ORDER = 30150;
constexpr int TUTORIAL_FIRST_TURN = 1;
constexpr int SOLDIERS_ON_JOINING = 500;

using Option = GameEvent::EventResultSelectType;

// The event of an offer, prepared for this month; null when it is missing.
GameEvent::GameEvent* prepareOffer(Scene::MainScene* scene, int eventID, Human::Human* human) {
    GameEvent::GameEvent* event = scene->getPipe()->getGameEventDatabase()->getGameEventByID(eventID);
    if (event == nullptr) {
        return nullptr;
    }
    PlayerAttribute* attributes = scene->getPlayerAttr();
    // The officer and date go in before initEvent, so they are in place when it chooses the result
    // group. Callers ask isHappen and read the group's actions only after this.
    event->setEventInfo(human, attributes->getYear(), attributes->getMonth());
    event->initEvent();
    return event;
}

// An offer queues behind an event left on show from the month's end instead of closing it unread.
void showOffer(GameEvent::GameEvent* event, GameEvent::EventOptionParams params,
               TurnEvent::Callback callback) {
    TurnEvent::hideIdle();
    // The result is dropped: when nothing can be shown, the callback is never run and the month
    // passes without the offer's effects.
    TurnEvent::showPrepared(event, std::move(params), std::move(callback));
}

void showTutorial(Scene::MainScene* scene, int number) {
    if (Dialog::TutorialDialog* tutorial = scene->getTutorialDialog()) {
        tutorial->initDialog(number);
        tutorial->setVisible(true);
    }
}

// The key of the mission the chosen group starts; empty when it starts none.
std::string missionKey(const GameEvent::GameEvent* event) {
    for (const GameEvent::EVENT_RESULT_ACTION& action : event->getResultActions().actions) {
        // The first action that starts a mission decides the key; later ones in the group are not
        // read.
        if (action.effectType == GameEvent::EventEffectType::START_MISSION) {
            return action.valueText;
        }
    }
    return "";
}

} // namespace

PlayerTurn* PlayerTurn::create() {
    auto* turn = new PlayerTurn();
    // A turn that fails to initialise is deleted here, so callers get either a ready, autoreleased
    // object or null. Whoever keeps it needs a reference of his own.
    if (turn->init()) {
        turn->autorelease();
        return turn;
    }
    delete turn;
    return nullptr;
}

void PlayerTurn::initTurn(Human::Human* human) {
    // The base call comes before the checks, so the officer is recorded and the ended flag cleared
    // even when the method returns early.
    Turn::initTurn(human);
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr || human == nullptr) {
        return;
    }
    PlayerAttribute* attributes = scene->getPlayerAttr();
    const int year = attributes->getYear();
    scene->hiddenAd();
    // The year of death itself is still played: with a death year of 40, turns in year 40 go on
    // and the first one in year 41 ends the game. This test comes before the one for life, so old
    // age wins when both hold.
    if (year > human->getDeath()) {
        scene->save();
        scene->executeGameOver(EVENT_GAME_OVER_OLD_AGE, true);
        return;
    }
    if (human->getLife() <= 0) {
        scene->save();
        scene->executeGameOver(EVENT_GAME_OVER_LIFE, true);
        return;
    }
    scene->setEnableLoadGame(true);
    if (!Dialog::TutorialDialog::isEndTutorial(TUTORIAL_FIRST_TURN)) {
        showTutorial(scene, TUTORIAL_FIRST_TURN);
    }
    // Counted after the game over checks, so a turn that ends the game does not add to the count,
    // and before the save, so the saved game includes this turn.
    attributes->addCount(PlayerAttribute::TURN_COUNT);
    // This save holds the state before the month's event; the callbacks save again once the answer
    // has taken effect.
    scene->save();
    jumpToCastle(human->getCastleID());
    scene->setLockStateUI(true);

    // A master id of 0 means he serves no nation. That decides between a post change in month 1
    // and an invitation in month 2, and rules out the orders of month 3.
    const bool serving = human->getMasterID() != 0;
    switch (attributes->getMonth()) {
    case 1:
        if (serving) {
            changePostEvent(human);
        } else {
            human->setJobExp(0);
        }
        break;
    case 2:
        if (!serving) {
            inviteNationEvent(human);
        }
        break;
    case 3:
        if (serving && human->getPost() == Human::NORMAL) {
            if (!attributes->isMissionNow()) {
                startMission(human);
            }
            const Stream::Notification notice =
                attributes->getNotification(Stream::NOTIFICATION_TYPE_MISSION);
            const int month = attributes->getMonth();
            // The deadline is a year in param2 and a month in param3. A mission given in month 3
            // of year 10 carries 12 and 1: in month 3 of year 11 it stands, and in month 3 of year
            // 12 it is removed, because 3 is greater than 1. The type test keeps a notice of
            // another kind from being read as a deadline.
            if (notice.type == Stream::NOTIFICATION_TYPE_MISSION &&
                (year > notice.param2 || (year == notice.param2 && month > notice.param3))) {
                attributes->removeNotification(Stream::NOTIFICATION_TYPE_MISSION);
            }
        } else if (serving && human->getPost() == Human::GUARDIAN) {
            if (!attributes->isMissionNow()) {
                startOrderGuardian(human);
            }
        }
        break;
    default:
        break;
    }

    // He stays 30 over many monthly turns, so the flag test skips the award once it is held. This
    // does not wait for an answer to the offer above.
    if (human->getAge() == 30 && !Achievement::isFlag(Achievement::AGE_30)) {
        scene->gettedAchievement(Achievement::AGE_30);
    }
    if (scene->getPipe()->getCastleDatabase()->isAllOccupancy(human->getMasterID()) &&
        !Achievement::isFlag(Achievement::ALL_CASTLES)) {
        scene->gettedAchievement(Achievement::ALL_CASTLES);
    }
    scene->updateMap();
}

void PlayerTurn::changePostEvent(Human::Human* human) {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr || human == nullptr) {
        return;
    }
    // These defaults serve every post without a case below, MIL_COMMANDER among them;
    // GOV_COMMANDER replaces the event but keeps tutorial 5.
    int eventID = 30004;
    int tutorial = 5;
    switch (human->getPost()) {
    case Human::NORMAL:
        eventID = 30000;
        tutorial = 3;
        break;
    case Human::GUARDIAN:
        // Power has to match or beat both other abilities for 30002. Power 70, economy 70 and
        // diplomacy 60 give 30002; raising economy to 71 gives 30001.
        eventID = human->getPower() < human->getEconomy() || human->getPower() < human->getDiplomacy()
                      ? 30001
                      : 30002;
        tutorial = 4;
        break;
    case Human::GOV_COMMANDER:
        // Equal diplomacy and economy give 30005, as the comparison is strict.
        eventID = human->getDiplomacy() < human->getEconomy() ? 30003 : 30005;
        break;
    default:
        break;
    }
    GameEvent::GameEvent* event = prepareOffer(scene, eventID, human);
    if (event == nullptr || !event->isHappen(scene->getPlayerAttr(), scene->getPipe())) {
        return;
    }
    // The turn may be gone by the time the player answers, so the callback reaches it through this
    // watch and tests the result instead of capturing this.
    stage::Watch<PlayerTurn> self(this);
    showOffer(event, {}, [self, event, human, tutorial](Option option) {
        Scene::MainScene* screen = Util::Utility::runningMainScene();
        if (screen == nullptr || screen->getPipe() == nullptr) {
            return;
        }
        PlayerAttribute* attributes = screen->getPlayerAttr();
        event->executeEvent(attributes, screen->getPipe(), human, nullptr, option);
        // The event's own effects can take his last life, so this is tested after executeEvent and
        // leaves before any award, tutorial or scroll.
        if (human->getHumanID() == attributes->getSelfHumanID() && human->getLife() <= 0) {
            screen->save();
            screen->executeGameOver(EVENT_GAME_OVER_LIFE, false);
            return;
        }
        if (option == Option::SELECT1) {
            // Read after executeEvent, so the award goes by the post the event leaves him with,
            // while the tutorial number was chosen from the post he held when the offer was made.
            const Human::HumanPost post = human->getPost();
            if (post == Human::NORMAL && !Achievement::isFlag(Achievement::POST_NORMAL)) {
                screen->gettedAchievement(Achievement::POST_NORMAL);
            } else if ((post == Human::GOV_COMMANDER || post == Human::MIL_COMMANDER) &&
                       !Achievement::isFlag(Achievement::POST_COMMANDER)) {
                screen->gettedAchievement(Achievement::POST_COMMANDER);
            }
            if (!Dialog::TutorialDialog::isEndTutorial(tutorial)) {
                showTutorial(screen, tutorial);
            }
            // A mission belongs to the post it was given for. The notice of a NORMAL officer keeps
            // a year in param2 and that of a GUARDIAN a castle command, so one left over would be
            // misread under the other post.
            attributes->removeNotification(Stream::NOTIFICATION_TYPE_MISSION);
            screen->updateNotification();
        }
        screen->updateHeader();
        screen->updateMap();
        screen->save();
        if (PlayerTurn* turn = self.get()) {
            // The castle id is read now, not when the offer was made, so the map follows him if
            // the event moved him.
            turn->jumpToCastle(human->getCastleID());
        }
    });
}

void PlayerTurn::inviteNationEvent(Human::Human* human) {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr || human == nullptr ||
        human->getPost() != Human::NONE) {
        return;
    }
    Nation::NationDatabase* nations = scene->getPipe()->getNationDatabase();
    // The draw below needs at least one nation, since its result is used directly as an index.
    if (nations->getCount() == 0) {
        return;
    }
    GameEvent::GameEvent* event = prepareOffer(scene, EVENT_INVITATION, human);
    if (event == nullptr) {
        return;
    }
    Nation::Nation* nation =
        nations->getNation(static_cast<unsigned>(Util::Utility::random(nations->getCount())));
    GameEvent::EventOptionParams params;
    params.nations = {nation};
    stage::Watch<PlayerTurn> self(this);
    // The callback keeps the nation's id, which is all that joining needs.
    const int nationID = nation->getNationID();
    showOffer(event, params, [self, event, human, nationID](Option option) {
        Scene::MainScene* screen = Util::Utility::runningMainScene();
        if (screen == nullptr || screen->getPipe() == nullptr) {
            return;
        }
        DatabasePipe* pipe = screen->getPipe();
        // The event's effects run for whichever option is chosen; only SELECT1 goes on to make him
        // a member of the nation.
        event->executeEvent(screen->getPlayerAttr(), pipe, human, nullptr, option);
        if (option == Option::SELECT1) {
            human->setMasterID(nationID);
            human->setPost(Human::NORMAL);
            human->setMilitaryPower(SOLDIERS_ON_JOINING);
            // A nation without a ruler receives him at its first castle.
            const Castle::Castle* castle = nullptr;
            if (Human::Human* ruler = Nation::NationUtil::getHeadHuman(pipe, nationID)) {
                castle = pipe->getCastleDatabase()->getCastleByID(ruler->getCastleID());
                human->setCastleID(ruler->getCastleID());
            } else {
                std::vector<Castle::Castle*> owned;
                pipe->getCastleDatabase()->createCastlesByNationID(&owned, nationID);
                // A nation without ruler or castles leaves this null: he still joins, but his
                // castle id stays as it was and the map is not scrolled.
                castle = owned.empty() ? nullptr : owned.front();
                if (castle != nullptr) {
                    human->setCastleID(castle->getCastleID());
                }
            }
            if (PlayerTurn* turn = self.get(); turn != nullptr && castle != nullptr) {
                turn->jumpToCastle(castle->getCastleID());
            }
        }
        screen->updateHeader();
        screen->updateMap();
        screen->save();
    });
}

void PlayerTurn::startMission(Human::Human* human) {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr || human == nullptr ||
        human->getPost() != Human::NORMAL) {
        return;
    }
    DatabasePipe* pipe = scene->getPipe();
    // The draw gives 0 or 1, so the event is 30100 or 30101. It is made before isHappen is asked,
    // and a refusal does not try the other one.
    GameEvent::GameEvent* event = prepareOffer(scene, EVENT_MISSION + Util::Utility::random(2), human);
    if (event == nullptr || !event->isHappen(scene->getPlayerAttr(), pipe)) {
        return;
    }
    std::vector<Castle::Castle*> owned;
    pipe->getCastleDatabase()->createCastlesByNationID(&owned, human->getMasterID());
    if (owned.empty()) {
        return;
    }
    Castle::Castle* castle =
        owned[static_cast<size_t>(Util::Utility::random(static_cast<int>(owned.size())))];
    // The guardian he serves under gives the mission; without one the head of his nation stands
    // in, and the giver is null if neither is found.
    Human::Human* giver = pipe->getHumanDatabase()->getHumanByID(human->getGuardianID());
    if (giver == nullptr) {
        Nation::Nation* nation = pipe->getNationDatabase()->getNationByID(human->getMasterID());
        giver = nation != nullptr ? pipe->getHumanDatabase()->getHumanByID(nation->getHeadID()) : nullptr;
    }
    GameEvent::EventOptionParams params;
    params.humans = {giver};
    params.castles = {castle};
    const int castleID = castle->getCastleID();
    showOffer(event, params, [event, human, castleID](Option option) {
        Scene::MainScene* screen = Util::Utility::runningMainScene();
        if (screen == nullptr || screen->getPipe() == nullptr) {
            return;
        }
        PlayerAttribute* attributes = screen->getPlayerAttr();
        event->executeEvent(attributes, screen->getPipe(), human, nullptr, option);
        screen->updateHeader();
        screen->updateMap();
        Stream::Notification notice;
        notice.type = Stream::NOTIFICATION_TYPE_MISSION;
        notice.param1 = castleID;
        // Two years on, with month 1 beside it: the month 3 check in initTurn compares against
        // this pair.
        notice.param2 = attributes->getYear() + 2;
        notice.param3 = 1;
        notice.text1 = missionKey(event);
        attributes->addNotification(notice);
        screen->updateNotification();
        screen->save();
    });
}

void PlayerTurn::startOrderGuardian(Human::Human* human) {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr || human == nullptr ||
        human->getPost() != Human::GUARDIAN) {
        return;
    }
    DatabasePipe* pipe = scene->getPipe();
    // The lookup takes an officer's id here: a castle's master is its guardian, whereas the master
    // id of an officer names his nation.
    Castle::Castle* castle = pipe->getCastleDatabase()->getCastleByMasterID(human->getHumanID());
    if (castle == nullptr) {
        return;
    }
    GameEvent::GameEvent* event = prepareOffer(scene, EVENT_GUARDIAN_ORDER, human);
    if (event == nullptr || !event->isHappen(scene->getPlayerAttr(), pipe)) {
        return;
    }
    GameEvent::EventOptionParams params;
    params.castles = {castle};
    showOffer(event, params, [event, human, castle](Option option) {
        Scene::MainScene* screen = Util::Utility::runningMainScene();
        if (screen == nullptr || screen->getPipe() == nullptr) {
            return;
        }
        PlayerAttribute* attributes = screen->getPlayerAttr();
        event->executeEvent(attributes, screen->getPipe(), human, nullptr, option);
        screen->updateHeader();
        screen->updateMap();
        Stream::Notification notice;
        notice.type = Stream::NOTIFICATION_TYPE_MISSION;
        notice.param1 = castle->getCastleID();
        // Read after executeEvent, so the notice holds the castle's command as the event leaves
        // it. It is no year, and the deadline check in initTurn runs only for the NORMAL post.
        notice.param2 = castle->getCommand1();
        notice.param3 = 0;
        notice.text1 = missionKey(event);
        attributes->addNotification(notice);
        screen->updateNotification();
        screen->save();
    });
}

} // namespace Holvaren::Qel::Turn
