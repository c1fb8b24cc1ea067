/*
 * Carries out one result action of an event on officers, items, castles, the mission or the
 * history. init stores the people and databases involved and has to come first; executeEvent then
 * picks a command by effect type, and most commands that can reach several officers find them
 * through the range helpers. Depending on the command, a TARGET range means either the second
 * officer given to init or the officer whose id the action carries. The result is 0 except for a
 * granted item's id or a randomly drawn castle's id.
 */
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

// The posts an event may grant, each under the word an action carries for it; a word that is not
// listed here grants nothing.
constexpr PostWord kGrantablePosts[] = {
    {"GUARDIAN", Human::HumanPost::GUARDIAN},           {"GOV_COMMANDER", Human::HumanPost::GOV_COMMANDER},
    {"MIL_COMMANDER", Human::HumanPost::MIL_COMMANDER}, {"GOV_MINISTER", Human::HumanPost::GOV_MINISTER},
    {"MIL_MINISTER", Human::HumanPost::MIL_MINISTER},   {"DIPLO_MINISTER", Human::HumanPost::DIPLO_MINISTER},
};

} // namespace

// The pointers are borrowed, not owned. GameEvent::executeEvent makes a new executor for each
// call, so no officer carries over from one event to the next.
void GameEventExecutor::init(PlayerAttribute* attr_, DatabasePipe* pipe_, Human::Human* subject,
                             Human::Human* target, EventResultSelectType select) {
    attr = attr_;
    pipe = pipe_;
    subjectHuman = subject;
    targetHuman = target;
    selectType = select;
}

int GameEventExecutor::executeEvent(GameEvent* event_, const EVENT_RESULT_ACTION& action) {
    // Kept for commandHitoryLog, whose text is filled in with the help of the event.
    event = event_;
    // The only test of pipe for all the commands, which use it without asking again. A command
    // reached by another way would need this test first.
    if (pipe == nullptr) {
        return 0;
    }
    switch (action.effectType) {
    case EventEffectType::HP:
        return commandHp(action);
    case EventEffectType::POWER:
        return commandPower(action);
    case EventEffectType::DIPLOMACY:
        return commandDiplomacy(action);
    case EventEffectType::INTELLECT:
        return commandIntellect(action);
    case EventEffectType::ECONOMY:
        return commandEconomy(action);
    case EventEffectType::LUCK:
        return commandLuck(action);
    case EventEffectType::MONEY:
        return commandMoney(action);
    case EventEffectType::GOOD_AND_EVIL:
        return commandGoodAndEvil(action);
    case EventEffectType::JOB_EXP:
        return commandJobExp(action);
    case EventEffectType::GRANT_POST:
        return commandGrantPost(action);
    case EventEffectType::APPOINTMENT:
        return commandAppointment(action);
    case EventEffectType::DISMISSAL:
        return commandDismissal(action);
    case EventEffectType::HUMAN_RELATION:
        return commandHumanRelation(action);
    case EventEffectType::JOIN_VASSAL:
        return commandJoinVassal(action);
    case EventEffectType::REBELLION:
        return commandRebellion(action);
    case EventEffectType::GRANT_ITEM:
        return commandGrantItem(action);
    case EventEffectType::GRANT_CUSTOM_ITEM:
        return commandGrantCustomItem(action);
    case EventEffectType::END_MISSION:
        return commandEndMission(action);
    case EventEffectType::HISTORY_LOG:
        return commandHitoryLog(action);
    case EventEffectType::DEATH:
        return commandDeath(action);
    case EventEffectType::ROUNIN:
        return commandRounin(action);
    case EventEffectType::SOLDIER:
        return commandSoldier(action);
    case EventEffectType::MOVE:
        return commandMove(action);
    case EventEffectType::MOVE_RANDOM_OTHER_NATION:
        return commandMoveRandomOtherNation(action);
    case EventEffectType::MOVE_RANDOM_SELF_NATION:
        return commandMoveRandomSelfNation(action);
    default:
        // The flags are set by the event itself; "BATTLE" and "START_MISSION" are read by their callers.
        return 0;
    }
}

// Every range but SELF is treated as TARGET here, so callers ask only for those two. With
// targetAsSecond the answer is the officer given to init, otherwise the one named by targetID;
// either may be null.
Human::Human* GameEventExecutor::singleOfRange(const EVENT_RESULT_ACTION& action, bool targetAsSecond) const {
    if (action.effectRange == EventEffectRange::SELF) {
        return subjectHuman;
    }
    if (targetAsSecond) {
        return targetHuman;
    }
    return pipe->getHumanDatabase() != nullptr ? pipe->getHumanDatabase()->getHumanByID(action.targetID)
                                               : nullptr;
}

// CASTLE and NATION are taken from where the subject is now, so without a subject they give an
// empty list, as an unknown range does. The list is a separate vector, which lets callers change
// castle or master while they walk it.
std::vector<Human::Human*> GameEventExecutor::rangeHumans(const EVENT_RESULT_ACTION& action,
                                                          bool targetAsSecond) const {
    std::vector<Human::Human*> humans;
    switch (action.effectRange) {
    case EventEffectRange::SELF:
    case EventEffectRange::TARGET:
        if (Human::Human* human = singleOfRange(action, targetAsSecond)) {
            humans.push_back(human);
        }
        break;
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

// SELF and TARGET concern one officer at most and are handled without building a list; a missing
// officer means that each is not called.
template <class Each>
void GameEventExecutor::forEachInRange(const EVENT_RESULT_ACTION& action, bool targetAsSecond,
                                       Each each) const {
    if (action.effectRange == EventEffectRange::SELF || action.effectRange == EventEffectRange::TARGET) {
        if (Human::Human* human = singleOfRange(action, targetAsSecond)) {
            each(*human);
        }
        return;
    }
    for (Human::Human* human : rangeHumans(action, targetAsSecond)) {
        each(*human);
    }
}

// Shared by the commands that add a plain number to one officer value. TARGET means the officer
// named by targetID here, unlike in commandHp, and each officer in range gets the full
// action.value, not a share of it.
template <class Adder>
int GameEventExecutor::addToRange(const EVENT_RESULT_ACTION& action, Adder adder) {
    forEachInRange(action, false, [&](Human::Human& human) { adder(human, action.value); });
    return 0;
}

// TARGET means the second officer given to init. The amount is worked out for each officer
// separately, because getChargedLife takes the officer as well as the action's value.
int GameEventExecutor::commandHp(const EVENT_RESULT_ACTION& action) {
    forEachInRange(action, true, [&](Human::Human& human) {
        human.addLife(GameEventUtil::getChargedLife(pipe, &human, action.value), false);
    });
    return 0;
}

int GameEventExecutor::commandPower(const EVENT_RESULT_ACTION& action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addPower(v); });
}

int GameEventExecutor::commandDiplomacy(const EVENT_RESULT_ACTION& action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addDiplomacy(v); });
}

int GameEventExecutor::commandIntellect(const EVENT_RESULT_ACTION& action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addIntellect(v); });
}

int GameEventExecutor::commandEconomy(const EVENT_RESULT_ACTION& action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addEconomy(v); });
}

int GameEventExecutor::commandLuck(const EVENT_RESULT_ACTION& action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addLuck(v); });
}

int GameEventExecutor::commandMoney(const EVENT_RESULT_ACTION& action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addMoney(v); });
}

int GameEventExecutor::commandGoodAndEvil(const EVENT_RESULT_ACTION& action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addGoodAndEvil(v); });
}

int GameEventExecutor::commandJobExp(const EVENT_RESULT_ACTION& action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addJobExp(v); });
}

int GameEventExecutor::commandSoldier(const EVENT_RESULT_ACTION& action) {
    return addToRange(action, [](Human::Human& h, int v) { h.addMilitaryPower(v); });
}

int GameEventExecutor::commandGrantPost(const EVENT_RESULT_ACTION& action) {
    if (subjectHuman == nullptr) {
        return 0;
    }
    // The comparison is exact, and the search stops at the first match; a text without a match
    // leaves all posts as they are. The second officer is passed on as it is, null included.
    for (const PostWord& word : kGrantablePosts) {
        if (action.valueText == word.text) {
            Human::HumanUtil::grantHumanPost(pipe, subjectHuman, targetHuman, word.post);
            break;
        }
    }
    return 0;
}

// The second officer is appointed under the subject's master id, so the subject acts for the
// nation it belongs to and not for itself. Both officers are needed.
int GameEventExecutor::commandAppointment(const EVENT_RESULT_ACTION&) {
    if (subjectHuman != nullptr && targetHuman != nullptr) {
        Human::HumanUtil::appointmentHuman(pipe, subjectHuman->getMasterID(), targetHuman);
    }
    return 0;
}

// The counterpart of commandAppointment, with the same pair of officers and again the subject's
// master id.
int GameEventExecutor::commandDismissal(const EVENT_RESULT_ACTION&) {
    if (subjectHuman != nullptr && targetHuman != nullptr) {
        Human::HumanUtil::dismissalHuman(pipe, subjectHuman->getMasterID(), targetHuman);
    }
    return 0;
}

int GameEventExecutor::commandHumanRelation(const EVENT_RESULT_ACTION& action) {
    if (subjectHuman != nullptr && targetHuman != nullptr) {
        // Only the subject's relation to the second officer is changed; the other direction is
        // left alone.
        subjectHuman->addHumanRelation(targetHuman->getHumanID(), action.value);
    }
    return 0;
}

int GameEventExecutor::commandJoinVassal(const EVENT_RESULT_ACTION&) {
    if (subjectHuman != nullptr && targetHuman != nullptr) {
        // The second officer comes under the subject personally: if the subject has id 7 and
        // master 3, the new master id is 7, not 3 as an appointment would pass on. The state is
        // set as well, whatever it was before.
        targetHuman->setMasterID(subjectHuman->getHumanID());
        targetHuman->setState(Human::STATE_HEALTHY);
    }
    return 0;
}

// The text is a list of names separated by commas, of which one is drawn for the new rebellion.
// With "A,B,C" the draw is 0, 1 or 2, and 1 takes "B". An empty text ends the command before
// anything is split or drawn.
int GameEventExecutor::commandRebellion(const EVENT_RESULT_ACTION& action) {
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

// The item must exist in the database already; its id is added to the subject. A result of 0 says
// that the subject, the database or the item was missing.
int GameEventExecutor::commandGrantItem(const EVENT_RESULT_ACTION& action) {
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

int GameEventExecutor::commandGrantCustomItem(const EVENT_RESULT_ACTION& action) {
    Item::ItemDatabase* items = pipe->getItemDatabase();
    if (subjectHuman == nullptr || items == nullptr) {
        return 0;
    }
    // A new item is made for this grant, and the subject's luck goes into its making. Its id comes
    // from the created record and need not equal action.value, so that id is the one to add and to
    // return.
    Item::Item* item = items->createCustomItem(action.value, subjectHuman->getLuck());
    if (item == nullptr) {
        return 0;
    }
    subjectHuman->addItem(item->getItemID());
    return item->getItemID();
}

// Needs no officer: the mission belongs to the player's attributes.
int GameEventExecutor::commandEndMission(const EVENT_RESULT_ACTION&) {
    if (attr != nullptr) {
        attr->endMission();
    }
    return 0;
}

int GameEventExecutor::commandHitoryLog(const EVENT_RESULT_ACTION& action) {
    if (attr == nullptr) {
        return 0;
    }
    History::HistoryEvent entry;
    // The date comes from the player's attributes and not from the event date that setEventInfo
    // stores.
    entry.year = attr->getYear();
    entry.month = attr->getMonth();
    // The kind of entry is in the action's second text, while the first text holds the line to be
    // shown.
    entry.type = action.value2Text;
    // The option lists are left empty, so placeholders that name a record by its position in those
    // lists find none here.
    entry.text1 =
        GameEventUtil::convertStringWithParam(attr, pipe, action.valueText, event, EventOptionParams{});
    attr->addHistory(entry);
    return 0;
}

int GameEventExecutor::commandDeath(const EVENT_RESULT_ACTION& action) {
    // The list is complete before the first officer changes, so losing a post or dying cannot drop
    // somebody from the range halfway.
    for (Human::Human* human : rangeHumans(action, false)) {
        Human::HumanUtil::grantHumanPost(pipe, human, nullptr, Human::HumanPost::NONE);
        human->dead();
    }
    return 0;
}

int GameEventExecutor::commandRounin(const EVENT_RESULT_ACTION& action) {
    // Takes the same steps as commandDeath, with the post going first, but ends in rouninn and not
    // in dead.
    for (Human::Human* human : rangeHumans(action, false)) {
        Human::HumanUtil::grantHumanPost(pipe, human, nullptr, Human::HumanPost::NONE);
        human->rouninn();
    }
    return 0;
}

// Tells whether there is anybody to test and to move. The random moves ask it before they draw, so
// a move that cannot take place uses up no random number.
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

// Moves the whole range or nobody. canMove comes first because it guarantees that the officer
// picked for the war test is not null.
void GameEventExecutor::moveRange(const EVENT_RESULT_ACTION& action, int castleID) {
    if (!canMove(action)) {
        return;
    }
    // One officer decides for the whole range: the second officer for TARGET, the subject otherwise.
    const Human::Human* tested = action.effectRange == EventEffectRange::TARGET ? targetHuman : subjectHuman;
    War::WarDatabase* wars = pipe->getWarDatabase();
    // If the deciding officer is at war, everyone stays, including officers in the range who are
    // not at war themselves. Without a war database the move goes ahead.
    if (wars != nullptr && wars->isWar(tested->getHumanID())) {
        return;
    }
    // The range is gathered in full before any castle id changes; for CASTLE this matters, since
    // the subject's own castle defines who belongs to it.
    for (Human::Human* human : rangeHumans(action, false)) {
        human->setCastleID(castleID);
    }
}

int GameEventExecutor::commandMove(const EVENT_RESULT_ACTION& action) {
    // The castle id is taken from the action without a lookup, and the result is 0 even when
    // officers moved.
    moveRange(action, action.value);
    return 0;
}

// Draws one castle of the nation for the whole range, so the officers stay together. A nation
// without castles gives 0 and moves nobody.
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
    // The war test inside may keep everyone in place, yet the castle's id is still returned: the
    // result names the castle drawn and does not prove a move.
    moveRange(action, destination->getCastleID());
    return destination->getCastleID();
}

// Two draws follow each other, first a neighbouring nation of the one in action.value, then a
// castle of that nation. Each nation is therefore equally likely however many castles it has: with
// nations of 1 and 9 castles, the single castle is drawn half of the time.
int GameEventExecutor::commandMoveRandomOtherNation(const EVENT_RESULT_ACTION& action) {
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

// The nation is the one action.value names; the subject's own master id is not consulted.
int GameEventExecutor::commandMoveRandomSelfNation(const EVENT_RESULT_ACTION& action) {
    if (!canMove(action)) {
        return 0;
    }
    return moveToRandomCastleOf(action, action.value);
}

} // namespace Holvaren::Qel::GameEvent
