#include "gameevent/GameEventExecutor.h"

#include <string>

#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventUtil.h"
#include "history/HistoryEvent.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "model/item/Item.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/NationUtil.h"
#include "model/war/WarDatabase.h"
#include "util/Utility.h"

namespace Holvaren::Qel::GameEvent {

namespace {

struct PostWord {
    const char* text;
    Human::HumanPost post;
};

constexpr PostWord kGrantablePosts[] = {
    {"GUARDIAN", Human::HumanPost::GUARDIAN},           {"GOV_COMMANDER", Human::HumanPost::GOV_COMMANDER},
    {"MIL_COMMANDER", Human::HumanPost::MIL_COMMANDER}, {"GOV_MINISTER", Human::HumanPost::GOV_MINISTER},
    {"MIL_MINISTER", Human::HumanPost::MIL_MINISTER},   {"DIPLO_MINISTER", Human::HumanPost::DIPLO_MINISTER},
};

} // namespace

void GameEventExecutor::init(PlayerAttribute* attr_, DatabasePipe* pipe_, Human::Human* subject,
                             Human::Human* target, EventResultSelectType select) {
    attr = attr_;
    pipe = pipe_;
    subjectHuman = subject;
    targetHuman = target;
    selectType = select;
}

int GameEventExecutor::executeEvent(GameEvent* event_, EVENT_RESULT_ACTION action) {
    event = event_;
    if (pipe == nullptr) {
        return 0;
    }
    switch (action.effectType) {
    case EventEffectType::HP:
        return commandHp(std::move(action));
    case EventEffectType::POWER:
        return commandPower(std::move(action));
    case EventEffectType::DIPLOMACY:
        return commandDiplomacy(std::move(action));
    case EventEffectType::INTELLECT:
        return commandIntellect(std::move(action));
    case EventEffectType::ECONOMY:
        return commandEconomy(std::move(action));
    case EventEffectType::LUCK:
        return commandLuck(std::move(action));
    case EventEffectType::MONEY:
        return commandMoney(std::move(action));
    case EventEffectType::GOOD_AND_EVIL:
        return commandGoodAndEvil(std::move(action));
    case EventEffectType::JOB_EXP:
        return commandJobExp(std::move(action));
    case EventEffectType::GRANT_POST:
        return commandGrantPost(std::move(action));
    case EventEffectType::APPOINTMENT:
        return commandAppointment(std::move(action));
    case EventEffectType::DISMISSAL:
        return commandDismissal(std::move(action));
    case EventEffectType::HUMAN_RELATION:
        return commandHumanRelation(std::move(action));
    case EventEffectType::JOIN_VASSAL:
        return commandJoinVassal(std::move(action));
    case EventEffectType::REBELLION:
        return commandRebellion(std::move(action));
    case EventEffectType::GRANT_ITEM:
        return commandGrantItem(std::move(action));
    case EventEffectType::GRANT_CUSTOM_ITEM:
        return commandGrantCustomItem(std::move(action));
    case EventEffectType::END_MISSION:
        return commandEndMission(std::move(action));
    case EventEffectType::HISTORY_LOG:
        return commandHitoryLog(std::move(action));
    case EventEffectType::DEATH:
        return commandDeath(std::move(action));
    case EventEffectType::ROUNIN:
        return commandRounin(std::move(action));
    case EventEffectType::SOLDIER:
        return commandSoldier(std::move(action));
    case EventEffectType::MOVE:
        return commandMove(std::move(action));
    case EventEffectType::MOVE_RANDOM_OTHER_NATION:
        return commandMoveRandomOtherNation(std::move(action));
    case EventEffectType::MOVE_RANDOM_SELF_NATION:
        return commandMoveRandomSelfNation(std::move(action));
    default:
        // The flags are set by the event itself; "BATTLE" and "START_MISSION" are read by their callers.
        return 0;
    }
}

std::vector<Human::Human*> GameEventExecutor::rangeHumans(const EVENT_RESULT_ACTION& action,
                                                          bool targetAsSecond) const {
    std::vector<Human::Human*> humans;
    switch (action.effectRange) {
    case EventEffectRange::SELF:
        if (subjectHuman != nullptr) {
            humans.push_back(subjectHuman);
        }
        break;
    case EventEffectRange::TARGET: {
        Human::Human* target = targetAsSecond ? targetHuman
                                              : (pipe->getHumanDatabase() != nullptr
                                                     ? pipe->getHumanDatabase()->getHumanByID(action.targetID)
                                                     : nullptr);
        if (target != nullptr) {
            humans.push_back(target);
        }
        break;
    }
    case EventEffectRange::CASTLE:
        if (subjectHuman != nullptr) {
            Human::HumanUtil::createListFromCastleID(pipe, &humans, subjectHuman->getCastleID(), false);
        }
        break;
    case EventEffectRange::NATION:
        if (subjectHuman != nullptr) {
            Human::HumanUtil::createListFromNationID(pipe, &humans, subjectHuman->getMasterID(), false);
        }
        break;
    default:
        break;
    }
    return humans;
}

template <class Adder>
int GameEventExecutor::addToRange(const EVENT_RESULT_ACTION& action, Adder adder) {
    for (Human::Human* human : rangeHumans(action, false)) {
        adder(*human, action.value);
    }
    return 0;
}

int GameEventExecutor::commandHp(EVENT_RESULT_ACTION action) {
    for (Human::Human* human : rangeHumans(action, true)) {
        human->addLife(GameEventUtil::getChargedLife(pipe, human, action.value), false);
    }
    return 0;
}

int GameEventExecutor::commandPower(EVENT_RESULT_ACTION action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addPower(v); });
}

int GameEventExecutor::commandDiplomacy(EVENT_RESULT_ACTION action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addDiplomacy(v); });
}

int GameEventExecutor::commandIntellect(EVENT_RESULT_ACTION action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addIntellect(v); });
}

int GameEventExecutor::commandEconomy(EVENT_RESULT_ACTION action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addEconomy(v); });
}

int GameEventExecutor::commandLuck(EVENT_RESULT_ACTION action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addLuck(v); });
}

int GameEventExecutor::commandMoney(EVENT_RESULT_ACTION action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addMoney(v); });
}

int GameEventExecutor::commandGoodAndEvil(EVENT_RESULT_ACTION action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addGoodAndEvil(v); });
}

int GameEventExecutor::commandJobExp(EVENT_RESULT_ACTION action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addJobExp(v); });
}

int GameEventExecutor::commandSoldier(EVENT_RESULT_ACTION action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addMilitaryPower(v); });
}

int GameEventExecutor::commandGrantPost(EVENT_RESULT_ACTION action) {
    if (subjectHuman == nullptr) {
        return 0;
    }
    for (const PostWord& word : kGrantablePosts) {
        if (action.valueText == word.text) {
            Human::HumanUtil::grantHumanPost(pipe, subjectHuman, targetHuman, word.post);
            break;
        }
    }
    return 0;
}

int GameEventExecutor::commandAppointment(EVENT_RESULT_ACTION) {
    if (subjectHuman != nullptr && targetHuman != nullptr) {
        Human::HumanUtil::appointmentHuman(pipe, subjectHuman->getMasterID(), targetHuman);
    }
    return 0;
}

int GameEventExecutor::commandDismissal(EVENT_RESULT_ACTION) {
    if (subjectHuman != nullptr && targetHuman != nullptr) {
        Human::HumanUtil::dismissalHuman(pipe, subjectHuman->getMasterID(), targetHuman);
    }
    return 0;
}

int GameEventExecutor::commandHumanRelation(EVENT_RESULT_ACTION action) {
    if (subjectHuman != nullptr && targetHuman != nullptr) {
        subjectHuman->addHumanRelation(targetHuman->getHumanID(), action.value);
    }
    return 0;
}

int GameEventExecutor::commandJoinVassal(EVENT_RESULT_ACTION) {
    if (subjectHuman != nullptr && targetHuman != nullptr) {
        targetHuman->setMasterID(subjectHuman->getHumanID());
        targetHuman->setState(Human::STATE_HEALTHY);
    }
    return 0;
}

int GameEventExecutor::commandRebellion(EVENT_RESULT_ACTION action) {
    if (subjectHuman == nullptr || action.valueText.empty()) {
        return 0;
    }
    std::vector<std::string> names;
    Util::Utility::split(&names, action.valueText, ",");
    if (names.empty()) {
        return 0;
    }
    const int pick = Util::Utility::random(static_cast<int>(names.size()));
    Nation::NationUtil::executeRebelion(pipe, subjectHuman, names[static_cast<size_t>(pick)]);
    return 0;
}

int GameEventExecutor::commandGrantItem(EVENT_RESULT_ACTION action) {
    Item::ItemDatabase* items = pipe->getItemDatabase();
    if (subjectHuman == nullptr || items == nullptr) {
        return 0;
    }
    Item::Item* item = items->getItemByID(action.value);
    if (item == nullptr) {
        return 0;
    }
    subjectHuman->addItem(item->getItemID());
    return item->getItemID();
}

int GameEventExecutor::commandGrantCustomItem(EVENT_RESULT_ACTION action) {
    Item::ItemDatabase* items = pipe->getItemDatabase();
    if (subjectHuman == nullptr || items == nullptr) {
        return 0;
    }
    Item::Item* item = items->createCustomItem(action.value, subjectHuman->getLuck());
    if (item == nullptr) {
        return 0;
    }
    subjectHuman->addItem(item->getItemID());
    return item->getItemID();
}

int GameEventExecutor::commandEndMission(EVENT_RESULT_ACTION) {
    if (attr != nullptr) {
        attr->endMission();
    }
    return 0;
}

int GameEventExecutor::commandHitoryLog(EVENT_RESULT_ACTION action) {
    if (attr == nullptr) {
        return 0;
    }
    History::HistoryEvent entry;
    entry.year = attr->getYear();
    entry.month = attr->getMonth();
    entry.type = action.value2Text;
    entry.text1 =
        GameEventUtil::convertStringWithParam(attr, pipe, action.valueText, event, EventOptionParams{});
    attr->addHistory(entry);
    return 0;
}

int GameEventExecutor::commandDeath(EVENT_RESULT_ACTION action) {
    for (Human::Human* human : rangeHumans(action, false)) {
        Human::HumanUtil::grantHumanPost(pipe, human, nullptr, Human::HumanPost::NONE);
        human->dead();
    }
    return 0;
}

int GameEventExecutor::commandRounin(EVENT_RESULT_ACTION action) {
    for (Human::Human* human : rangeHumans(action, false)) {
        Human::HumanUtil::grantHumanPost(pipe, human, nullptr, Human::HumanPost::NONE);
        human->rouninn();
    }
    return 0;
}

bool GameEventExecutor::canMove(const EVENT_RESULT_ACTION& action) const {
    switch (action.effectRange) {
    case EventEffectRange::SELF:
    case EventEffectRange::CASTLE:
    case EventEffectRange::NATION:
        return subjectHuman != nullptr;
    case EventEffectRange::TARGET:
        // The second officer answers the war test; the officer named by targetID is the one who moves.
        return targetHuman != nullptr && pipe->getHumanDatabase() != nullptr &&
               pipe->getHumanDatabase()->getHumanByID(action.targetID) != nullptr;
    default:
        return false;
    }
}

void GameEventExecutor::moveRange(const EVENT_RESULT_ACTION& action, int castleID) {
    if (!canMove(action)) {
        return;
    }
    // One officer decides for the whole range: the second officer for TARGET, the subject otherwise.
    const Human::Human* tested = action.effectRange == EventEffectRange::TARGET ? targetHuman : subjectHuman;
    War::WarDatabase* wars = pipe->getWarDatabase();
    if (wars != nullptr && wars->isWar(tested->getHumanID())) {
        return;
    }
    for (Human::Human* human : rangeHumans(action, false)) {
        human->setCastleID(castleID);
    }
}

int GameEventExecutor::commandMove(EVENT_RESULT_ACTION action) {
    moveRange(action, action.value);
    return 0;
}

int GameEventExecutor::moveToRandomCastleOf(const EVENT_RESULT_ACTION& action, int nationID) {
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    if (castles == nullptr) {
        return 0;
    }
    std::vector<Castle::Castle*> list;
    castles->createCastlesByNationID(&list, nationID);
    if (list.empty()) {
        return 0;
    }
    Castle::Castle* destination =
        list[static_cast<size_t>(Util::Utility::random(static_cast<int>(list.size())))];
    moveRange(action, destination->getCastleID());
    return destination->getCastleID();
}

int GameEventExecutor::commandMoveRandomOtherNation(EVENT_RESULT_ACTION action) {
    if (!canMove(action)) {
        return 0;
    }
    std::vector<int32_t> nations;
    Nation::NationUtil::createListNeighborhoodNationID(pipe, &nations, action.value);
    if (nations.empty()) {
        return 0;
    }
    const int pick = Util::Utility::random(static_cast<int>(nations.size()));
    return moveToRandomCastleOf(action, nations[static_cast<size_t>(pick)]);
}

int GameEventExecutor::commandMoveRandomSelfNation(EVENT_RESULT_ACTION action) {
    if (!canMove(action)) {
        return 0;
    }
    return moveToRandomCastleOf(action, action.value);
}

} // namespace Holvaren::Qel::GameEvent
