/*
 * Plays one round of each running war per call and settles those that are decided. The attackers
 * act first, then the defenders; both go through executeAttack, which takes beaten officers out of
 * the war record and out of the caller's list, so each side's turn sees the losses made before it.
 * A war still undecided stays in the database for the next month. A castle that falls goes through
 * settleTaken before the war record is removed.
 */
#include "turn/WarTransaction.h"

#include <algorithm>

#include "model/Achievement.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/nation/NationUtil.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "model/war/War.h"
#include "model/war/WarDatabase.h"
#include "shell/MainScene.h"
#include "turn/OfficerIdTable.h"
#include "turn/TurnEvent.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Turn {

namespace {

constexpr int EVENT_CASTLE_TAKEN = 30050;
constexpr int EVENT_ATTACK_FAILED = 30051;
constexpr int EVENT_NATION_FALLEN = 30052;
constexpr int EVENT_GAME_OVER_FALLEN = 5001;

enum AttackPolicy : int { POLICY_ATTACK = 0, POLICY_ASSULT = 1, POLICY_TRAP = 2, POLICY_TALK = 3 };

// Ids of officers who are gone or no longer enabled leave the war without a word.
std::vector<int32_t> withoutDisabled(DatabasePipe* pipe, std::vector<int32_t> ids) {
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    // The ids arrive by value, so the filter works on its own copy and the caller has to store the
    // result back in the war. Those that stay keep their order.
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [humans](int32_t id) {
                                 Human::Human* human = humans->getHumanByID(id);
                                 return human == nullptr || !human->isEnableHuman();
                             }),
              ids.end());
    return ids;
}

} // namespace

void WarTransaction::execute() {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr || scene->getPlayerAttr() == nullptr) {
        return;
    }
    DatabasePipe* pipe = scene->getPipe();
    PlayerAttribute* attributes = scene->getPlayerAttr();
    War::WarDatabase* wars = pipe->getWarDatabase();
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    Nation::NationDatabase* nations = pipe->getNationDatabase();

    Human::Human* player = attributes->getSelfHuman();
    const int playerID = attributes->getSelfHumanID();
    // Noted before any war is settled, so the player still gets the report when settling changes
    // the nation he serves. It is 0 when there is no player's officer.
    const int playerNationID = player != nullptr ? player->getMasterID() : 0;

    // A war without its castle, or one a file left settled, cannot be fought or settled.
    std::vector<War::War*> stale;
    // Collected first and removed afterwards, because removing a war while walking the container
    // would disturb the loop.
    for (War::War* war : *wars->getContainer()) {
        if (war->getWarStatus() != War::WAR_STATUS_FIGHTING ||
            castles->getCastleByID(war->getCastleID()) == nullptr) {
            stale.push_back(war);
        }
    }
    for (War::War* war : stale) {
        wars->remove(war);
    }

    // Every war's sides are looked up by id; the table lives for this round only, in which no officer
    // record is destroyed.
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    OfficerIdTable officersByID;

    // Settling removes wars from the list; walk a copy taken now.
    const std::vector<War::War*> walk = *wars->getContainer();
    for (War::War* war : walk) {
        if (war->getWarStatus() != War::WAR_STATUS_FIGHTING) {
            continue;
        }
        // Cannot be null here: wars whose castle is missing were dropped above.
        Castle::Castle* castle = castles->getCastleByID(war->getCastleID());
        // Done before the round, so that targets are drawn only from officers who can still fight.
        war->setAttacker(withoutDisabled(pipe, *war->getAttacker()));
        war->setDefender(withoutDisabled(pipe, *war->getDefender()));

        // The attacking nation may have fallen earlier in this same loop. Its war then fails
        // without another round being played.
        if (nations->getNationByID(war->getAttackerNationID()) == nullptr) {
            war->setWarStatus(War::WAR_STATUS_FAILED);
        } else {
            // These lists mirror the war's id lists as pointers. Whoever is beaten must leave
            // both, which executeAttack sees to.
            std::vector<Human::Human*> attackers;
            std::vector<Human::Human*> defenders;
            officersByID.collect(humans->getRecords(), *war->getAttacker(), &attackers);
            officersByID.collect(humans->getRecords(), *war->getDefender(), &defenders);
            // The attackers' lead matters: they can beat the last defender and bring the castle
            // down before the other side strikes at all.
            executeAttackerTurn(castle, war, &attackers, &defenders);
            executeDefenderTurn(castle, war, &attackers, &defenders);
            // Also ends a war with nobody on either side, where the loops of both turns have
            // nothing to run over.
            if (attackers.empty()) {
                war->setWarStatus(War::WAR_STATUS_FAILED);
            }
            war->setTurnCount(war->getTurnCount() + 1);
            if (war->getTurnCount() > WAR_ROUND_LIMIT - 1) {
                war->setWarStatus(War::WAR_STATUS_FAILED);
            }
        }

        Nation::Nation* attacker = nations->getNationByID(war->getAttackerNationID());
        Nation::Nation* defender = nations->getNationByID(war->getDefenderNationID());
        int resultEvent = 0;
        // Undecided, so the war keeps its record, its remaining officers and its round count until
        // the next call.
        if (war->getWarStatus() == War::WAR_STATUS_FIGHTING) {
            continue;
        }
        if (war->getWarStatus() == War::WAR_STATUS_CASTLE_TAKEN) {
            settleTaken(pipe, castle, war, officersByID);
            resultEvent = EVENT_CASTLE_TAKEN;
        } else {
            resultEvent = EVENT_ATTACK_FAILED;
        }

        // Wars between other nations are settled without a message.
        if (playerNationID == war->getAttackerNationID() || playerNationID == war->getDefenderNationID()) {
            GameEvent::EventOptionParams params;
            params.nations = {attacker, defender};
            params.castles = {castle};
            TurnEvent::show(resultEvent, params, nullptr);
        }
        // The notice about the war goes together with the war itself, and the screen is refreshed
        // to match.
        if (war->isJoin(playerID)) {
            attributes->removeNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED);
            scene->updateNotification();
        }
        // Must stay the last step, because the lines above still read the war's nations and
        // officers.
        wars->remove(war);
    }
}

// Hands a fallen castle over in a fixed order: the old garrison leaves, the owner changes, the
// master is relieved, a nation left without castles is broken up, and only then do the attackers
// move in.
void WarTransaction::settleTaken(DatabasePipe* pipe, Castle::Castle* castle, War::War* war,
                                 OfficerIdTable& officersByID) {
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    const int castleID = castle->getCastleID();
    const int defenderID = war->getDefenderNationID();

    std::vector<Human::Human*> stationed;
    // Listed before the attackers are stationed here, so that only the old garrison is sent away.
    Human::HumanUtil::createListFromCastleID(pipe, &stationed, castleID, false);
    Human::HumanUtil::awayHuman(pipe, castleID, &stationed);

    castle->setNationID(war->getAttackerNationID());
    // The master's id has to be read before it is cleared below. He falls back to an ordinary
    // post, as the castle he held is gone.
    if (Human::Human* master = humans->getHumanByID(castle->getCastleMasterID())) {
        Human::HumanUtil::grantHumanPost(pipe, master, nullptr, Human::NORMAL);
    }
    castle->setCastleMasterID(0);

    Nation::Nation* defender = pipe->getNationDatabase()->getNationByID(defenderID);
    // Counted after the castle has changed hands, so a nation whose only castle this was comes to
    // 0.
    if (defender != nullptr && castles->getCountByNationID(defenderID) == 0) {
        GameEvent::EventOptionParams params;
        params.nations = {defender};
        // Shown before breakNation runs, while the nation's record is still whole.
        TurnEvent::show(EVENT_NATION_FALLEN, params, nullptr);
        Nation::NationUtil::breakNation(pipe, defenderID);
    }

    std::vector<Human::Human*> attackers;
    // Taken from the war's id list, from which beaten officers have been removed, so only those
    // still standing move in.
    officersByID.collect(humans->getRecords(), *war->getAttacker(), &attackers);
    for (Human::Human* human : attackers) {
        human->setCastleID(castleID);
    }

    // A ruler sent away with his castle's officers no longer serves his nation: it needs a new one.
    if (Nation::Nation* still = pipe->getNationDatabase()->getNationByID(defenderID)) {
        // The nation was looked up afresh by its id instead of through the earlier pointer,
        // because breakNation may have run in between.
        Human::Human* ruler = humans->getHumanByID(still->getHeadID());
        if (ruler != nullptr && ruler->getMasterID() != defenderID) {
            Nation::NationUtil::nextHead(pipe, defenderID, true);
        }
    }
}

// Each attacker strikes a random defender while there are any, and the castle itself once there
// are none. When the last defender falls in mid-round, the attackers still to come start on the
// durability at once.
void WarTransaction::executeAttackerTurn(Castle::Castle* castle, War::War* war,
                                         std::vector<Human::Human*>* attackers,
                                         std::vector<Human::Human*>* defenders) {
    for (size_t i = 0; i < attackers->size(); ++i) {
        Human::Human* human = (*attackers)[i];
        if (castle->getDurability() > 0 && defenders->empty()) {
            int damage = human->getPower();
            // The draw runs from 1 to 100, so a luck of 80 succeeds in 80 cases out of 100 and
            // adds 8; with a power of 60 the damage is then 68 instead of 60.
            if (Util::Utility::random(100) + 1 <= human->getLuck()) {
                damage += human->getLuck() / 10;
            }
            castle->addDurability(-damage);
        } else if (!defenders->empty()) {
            // The index is valid only because the list is known not to be empty in this branch.
            Human::Human* target = (*defenders)[Util::Utility::random(static_cast<int>(defenders->size()))];
            executeAttack(war, human, target, defenders);
        }
        // The castle falls only when its durability and its defenders are both gone. After that
        // neither branch above applies, and the remaining attackers do nothing.
        if (castle->getDurability() <= 0 && defenders->empty()) {
            war->setWarStatus(War::WAR_STATUS_CASTLE_TAKEN);
        }
    }
}

void WarTransaction::executeDefenderTurn(Castle::Castle*, War::War* war,
                                         std::vector<Human::Human*>* attackers,
                                         std::vector<Human::Human*>* defenders) {
    for (size_t i = 0; i < defenders->size(); ++i) {
        // Tested before each strike, since the defender before may have beaten the last attacker.
        // If the very last defender does so, the loop ends without this test, and execute notices
        // the empty list.
        if (attackers->empty()) {
            war->setWarStatus(War::WAR_STATUS_FAILED);
            return;
        }
        Human::Human* target = (*attackers)[Util::Utility::random(static_cast<int>(attackers->size()))];
        executeAttack(war, (*defenders)[i], target, attackers);
    }
}

// Carries out one strike and its consequences. The list passed as targetSide belongs to the caller
// and is shortened in place when the target is beaten; the acting side's list is not passed in, so
// the caller's loop index stays good.
void WarTransaction::executeAttack(War::War* war, Human::Human* actor, Human::Human* target,
                                   std::vector<Human::Human*>* targetSide) {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPlayerAttr() == nullptr) {
        return;
    }
    DatabasePipe* pipe = scene->getPipe();
    PlayerAttribute* attributes = scene->getPlayerAttr();
    const int playerID = attributes->getSelfHumanID();
    // The attack policy steers only the player's own officer; everyone else deals plain damage.
    const bool actorIsPlayer = actor->getHumanID() == playerID;

    if (actorIsPlayer) {
        switch (attributes->getAttackPolicy()) {
        case POLICY_ATTACK:
            Human::HumanUtil::executeDamage(pipe, actor, target);
            break;
        case POLICY_ASSULT:
            Human::HumanUtil::executeAssult(pipe, actor, target);
            break;
        case POLICY_TRAP:
            // The only one of the four that is given the whole opposing side and not just the
            // target.
            Human::HumanUtil::executeTrap(pipe, actor, target, targetSide);
            break;
        case POLICY_TALK:
            Human::HumanUtil::executeTalk(pipe, actor, target);
            break;
        // With an unknown policy no strike is made, yet the experience, the wound roll and the
        // check for a beaten target below still follow.
        default:
            break;
        }
    } else {
        Human::HumanUtil::executeDamage(pipe, actor, target);
    }

    addExp(actor);

    // Luck lowers the chance of an extra wound: a luck of 80 gives 30 - 8 = 22 cases in 100, a
    // luck of 0 gives 30. The wound costs twice the actor's power, so 120 life at a power of 60.
    const int chance = 30 - target->getLuck() / 10;
    if (Util::Utility::random(100) < chance) {
        target->addLife(-2 * actor->getPower(), false);
    }

    // Running out of either life or soldiers puts the officer out of this war. The record and the
    // list must both drop him, or he could still be picked as a target or move into the castle.
    if (target->getLife() <= 0 || target->getMilitaryPower() <= 0) {
        war->remove(target->getHumanID());
        Human::HumanUtil::removeHumanFromList(targetSide, target);
        if (actorIsPlayer) {
            attributes->addCount(PlayerAttribute::QUEST_ROUT_COUNT);
            const int count = attributes->getCount(PlayerAttribute::QUEST_ROUT_COUNT);
            // Compared for equality, so each step is met once as the count climbs. At a count of
            // 7, say, grant falls through to ROUT_50, but counted is false and nothing is awarded.
            const bool counted = count == 1 || count == 10 || count == 50;
            const Achievement::Type grant = count == 1    ? Achievement::FIRST_ROUT
                                            : count == 10 ? Achievement::ROUT_10
                                                          : Achievement::ROUT_50;
            if (counted && !Achievement::isFlag(grant)) {
                scene->gettedAchievement(grant);
            }
        }
    }
    // Losing all soldiers takes the player's officer out of the war but not out of the game; only
    // losing his life ends it.
    if (target->getLife() <= 0 && target->getHumanID() == playerID) {
        scene->executeGameOver(EVENT_GAME_OVER_FALLEN, false);
    }
}

void WarTransaction::addExp(Human::Human* human) {
    // Gives 3 to 12 points before any bonus.
    int experience = Util::Utility::random(10) + 3;
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    DatabasePipe* pipe = scene != nullptr ? scene->getPipe() : nullptr;
    const Skill::Skill* skill =
        pipe != nullptr ? pipe->getSkillDatabase()->getSkillByID(human->getSkill()) : nullptr;
    // Without a screen, a pipe or a matching skill the plain amount is kept.
    if (skill != nullptr && skill->getSkillTarget() == Skill::EQUIP_EXP_UP) {
        const float base = static_cast<float>(experience);
        // The skill's value is a percentage on top, with the fraction cut off: 12 points and a
        // value of 20 make 14.4, counted as 14.
        experience = static_cast<int>(base + base * static_cast<float>(skill->getValue()) / 100.0f);
    }
    human->addExp(experience);
}

} // namespace Holvaren::Qel::Turn
