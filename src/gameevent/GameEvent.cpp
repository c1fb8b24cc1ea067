/*
 * Judges whether a scripted event can happen, draws one of its weighted result groups, steps
 * through its message pages and applies the drawn group. setEventInfo has to come before isHappen,
 * because the status, post and date tests read what it stores. initEvent leaves the index of a
 * group behind; executeEvent and the questions on the result reach the group through chosenGroup,
 * so they agree as long as that index stands. Flag actions are written straight into the shared
 * flag map, where later FLAG conditions find them, while the other actions go to a
 * GameEventExecutor.
 */
#include "gameevent/GameEvent.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gameevent/GameEventExecutor.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "stage/system/Log.h"
#include "stream/Notification.h"
#include "util/Utility.h"

namespace Holvaren::Qel::GameEvent {

// An id without an entry counts as off, just like an entry that holds false; FLG_OFF stores false
// and does not erase the entry.
std::map<int32_t, bool> GameEvent::mFlagMap;
// Calls of executeEvent that find no group are counted too.
int32_t GameEvent::mExecuteCount = 0;
// Written through setEventInfo of any one event and read by the DATE conditions of all, so the
// last call decides the date for every event.
int32_t GameEvent::mNowYear = 0;
int32_t GameEvent::mNowMonth = 0;

namespace {

// The officer value a status code compares; false for a code outside the table.
bool statusValue(const Human::Human& human, HappenStatusType code, int64_t* value, bool* upper) {
    // Codes 1 to 10 ask for at least the condition's value and codes 12 to 21 for at most that
    // value, over the same ten officer values in the same order. Code 14 becomes 14 - 11 = 3 and
    // so reads diplomacy as code 3 does, but with upper false. Code 11 belongs to neither half.
    int raw = static_cast<int>(code);
    *upper = raw >= 1 && raw <= 10;
    if (!*upper) {
        if (raw < 12 || raw > 21) {
            return false;
        }
        raw -= 11;
    }
    switch (raw) {
    case 1:
        *value = human.getLife();
        return true;
    case 2:
        *value = human.getPower();
        return true;
    case 3:
        *value = human.getDiplomacy();
        return true;
    case 4:
        *value = human.getIntellect();
        return true;
    case 5:
        *value = human.getEconomy();
        return true;
    case 6:
        *value = human.getLuck();
        return true;
    case 7:
        *value = human.getGoodAndEvil();
        return true;
    case 8:
        *value = human.getMilitaryPower();
        return true;
    case 9:
        *value = human.getAllegiance();
        return true;
    case 10:
        *value = human.getJobExp();
        return true;
    default:
        return false;
    }
}

// The player's officer of the innermost PlayerLookupScope.
struct PlayerLookup {
    // Tells an open scope from none. While it is set, a null human is an answer already looked up,
    // not a sign to look again.
    bool active = false;
    PlayerAttribute* attr = nullptr;
    Human::Human* human = nullptr;
};
PlayerLookup gPlayerLookup;

Human::Human* playerHuman(PlayerAttribute* attr) {
    if (attr == nullptr) {
        return nullptr;
    }
    // The stored officer answers only for the attributes it was looked up with; a question about
    // other attributes goes to those directly.
    if (gPlayerLookup.active && gPlayerLookup.attr == attr) {
        return gPlayerLookup.human;
    }
    return attr->getSelfHuman();
}

// The nation id a condition names: -1 is the player's nation (absent without a player's officer).
bool conditionNation(int32_t value, PlayerAttribute* attr, int32_t* nationID) {
    if (value != -1) {
        *nationID = value;
        return true;
    }
    // An officer's master id is compared with nation ids throughout the conditions, so the
    // player's master id serves as the player's nation.
    Human::Human* player = playerHuman(attr);
    if (player == nullptr) {
        return false;
    }
    *nationID = player->getMasterID();
    return true;
}

// Null when the pipe, the nation database or, for -1, the player's officer is missing; otherwise
// whatever the database answers. A record in hand therefore proves that pipe is not null.
Nation::Nation* conditionNationRecord(int32_t value, PlayerAttribute* attr, DatabasePipe* pipe) {
    int32_t nationID = 0;
    if (pipe == nullptr || pipe->getNationDatabase() == nullptr || !conditionNation(value, attr, &nationID)) {
        return nullptr;
    }
    return pipe->getNationDatabase()->getNationByID(nationID);
}

// The value -1 is answered before the pipe is tested, so the player's officer is found even
// without a human database.
Human::Human* conditionHuman(int32_t value, PlayerAttribute* attr, DatabasePipe* pipe) {
    if (value == -1) {
        return playerHuman(attr);
    }
    if (pipe == nullptr || pipe->getHumanDatabase() == nullptr) {
        return nullptr;
    }
    return pipe->getHumanDatabase()->getHumanByID(value);
}

} // namespace

// The initializers save the outer lookup before the body replaces it. Null attributes still make
// an active scope, with a null officer.
GameEvent::PlayerLookupScope::PlayerLookupScope(PlayerAttribute* attr)
    : mWasActive(gPlayerLookup.active), mPreviousAttr(gPlayerLookup.attr),
      mPreviousHuman(gPlayerLookup.human) {
    gPlayerLookup = PlayerLookup{true, attr, attr != nullptr ? attr->getSelfHuman() : nullptr};
}

// Puts back what the constructor saved, so nested scopes have to end in the reverse order of their
// start, as local variables do.
GameEvent::PlayerLookupScope::~PlayerLookupScope() {
    gPlayerLookup = PlayerLookup{mWasActive, mPreviousAttr, mPreviousHuman};
}

GameEvent::GameEvent() = default;

GameEvent::~GameEvent() {
    // Lookups kept by id watch this count: an event at a freed one's address must not pass for it.
    decltype(mGameEventID)::note();
}

float GameEvent::getHappenRate() const {
    return mHappenRate;
}

void GameEvent::setHappenRate(float happenRate) {
    mHappenRate = happenRate;
}

GameEventType GameEvent::getGameEventType() const {
    return mGameEventType;
}

void GameEvent::setGameEventType(GameEventType gameEventType) {
    mGameEventType = gameEventType;
}

std::string GameEvent::getGameEventSubType() const {
    return mGameEventSubType;
}

void GameEvent::setGameEventSubType(std::string gameEventSubType) {
    mGameEventSubType = std::move(gameEventSubType);
}

int32_t GameEvent::getGameEventID() const {
    return mGameEventID.get();
}

void GameEvent::setGameEventID(int32_t gameEventID) {
    mGameEventID.set(gameEventID);
}

const KeyChanges& GameEvent::idChanges() {
    return decltype(mGameEventID)::changes();
}

// The event date keeps its value here; only the flags and the count start anew.
void GameEvent::init() {
    mFlagMap.clear();
    mExecuteCount = 0;
}

void GameEvent::resetSharedState() {
    mFlagMap.clear();
    mExecuteCount = 0;
    mNowYear = 0;
    mNowMonth = 0;
}

// This is the live map, not a copy: a flag written through it is seen by the next FLAG condition.
std::map<int32_t, bool>* GameEvent::getFlagMap() {
    return &mFlagMap;
}

// The officer is kept in this event alone and is not owned, so it has to stay alive for as long as
// conditions are tested with it. Returning the event lets a caller chain the next call.
GameEvent* GameEvent::setEventInfo(Human::Human* human, int year, int month) {
    mSubjectHuman = human;
    mNowYear = year;
    mNowMonth = month;
    return this;
}

void GameEvent::addParam(PARAM param) {
    mParams.push_back(std::move(param));
}

void GameEvent::addEventHappenCondition(HAPPEN_CONDITION condition) {
    mConditions.push_back(std::move(condition));
}

void GameEvent::addEventMessageObject(EVENT_MESSAGE_OBJECT message) {
    mMessages.push_back(std::move(message));
}

void GameEvent::addResultAction(EVENT_RESULT_ACTIONS actions) {
    mResultActions.push_back(std::move(actions));
}

// The announced counts are added to the present sizes because reserve takes a total: with 2 params
// held and 3 announced, room is made for 5.
void GameEvent::reserveParts(size_t params, size_t conditions, size_t messages, size_t resultGroups) {
    mParams.reserve(mParams.size() + params);
    mConditions.reserve(mConditions.size() + conditions);
    mMessages.reserve(mMessages.size() + messages);
    mResultActions.reserve(mResultActions.size() + resultGroups);
}

std::vector<PARAM>* GameEvent::getParams() {
    return &mParams;
}

bool GameEvent::isHappen(PlayerAttribute* attr, DatabasePipe* pipe) const {
    // Every condition is judged, without an early exit.
    size_t held = 0;
    for (const HAPPEN_CONDITION& condition : mConditions) {
        if (holds(condition, attr, pipe)) {
            ++held;
        }
    }
    return held == mConditions.size();
}

// Which fields of the condition count depends on its type: value is a threshold for STATUS, a
// nation id for LIVE_NATION and an officer id for LIVE_HUMAN.
bool GameEvent::holds(const HAPPEN_CONDITION& c, PlayerAttribute* attr, DatabasePipe* pipe) const {
    switch (c.type) {
    case HappenConditionType::DATE: {
        const int32_t y = mNowYear;
        const int32_t m = mNowMonth;
        // Both end months count when the window lies within one year: months 3 to 5 hold in months
        // 3, 4 and 5 of that year.
        if (c.beginYear == y && c.endYear == y) {
            return c.beginMonth <= m && m <= c.endMonth;
        }
        if (c.beginYear < y && y < c.endYear) {
            return m >= c.beginMonth || m <= c.endMonth;
        }
        return false;
    }
    case HappenConditionType::FLAG: {
        // find leaves the map as it is, whereas operator[] would add an entry for every flag that
        // is merely asked about.
        const auto found = mFlagMap.find(c.flagID);
        const bool on = found != mFlagMap.end() && found->second;
        return c.needState ? on : !on;
    }
    case HappenConditionType::STATUS: {
        if (mSubjectHuman == nullptr) {
            return false;
        }
        int64_t value = 0;
        bool upper = false;
        if (!statusValue(*mSubjectHuman, c.statusType, &value, &upper)) {
            return false;
        }
        // Both directions include the threshold. With a value of 70, code 2 holds for a power of
        // 70 or more and code 13 for 70 or less, so at exactly 70 both hold.
        return upper ? value >= c.value : value <= c.value;
    }
    case HappenConditionType::POST:
        return mSubjectHuman != nullptr && static_cast<int32_t>(mSubjectHuman->getPost()) == c.post;
    // Not the plain opposite of POST: without a subject officer both fail.
    case HappenConditionType::NOT_POST:
        return mSubjectHuman != nullptr && static_cast<int32_t>(mSubjectHuman->getPost()) != c.post;
    case HappenConditionType::NOW_MISSION: {
        if (attr == nullptr) {
            return false;
        }
        const Stream::Notification notice = attr->getNotification(Stream::NOTIFICATION_TYPE_MISSION);
        // The text is compared whichever mission state is asked for, so a condition that names a
        // text and wants no running mission still needs that text in the notice. An empty text
        // skips the comparison.
        if (!c.text.empty() && c.text != notice.text1) {
            return false;
        }
        if (!c.nowMission) {
            return !attr->isMissionNow();
        }
        // A running mission alone is not enough from here on: the player's officer must be in the
        // castle whose id the notice carries in param1. Without a castle database castle stays
        // null and the condition fails.
        Castle::Castle* castle = nullptr;
        if (pipe != nullptr && pipe->getCastleDatabase() != nullptr) {
            castle = pipe->getCastleDatabase()->getCastleByID(notice.param1);
        }
        Human::Human* player = playerHuman(attr);
        return attr->isMissionNow() && notice.type == Stream::NOTIFICATION_TYPE_MISSION &&
               castle != nullptr && player != nullptr && player->getCastleID() == castle->getCastleID();
    }
    case HappenConditionType::EMPTY_POST: {
        if (pipe == nullptr) {
            return false;
        }
        // Each word selects a post, and the condition holds when the lookup finds nobody in it.
        // The words must match exactly, and a text that is none of the five ends at the true
        // below.
        if (c.text == "MIL_COMMANDER") {
            return Human::HumanUtil::getCommander(attr, pipe, c.value, Human::HumanPost::MIL_COMMANDER) ==
                   nullptr;
        }
        if (c.text == "GOV_COMMANDER") {
            return Human::HumanUtil::getCommander(attr, pipe, c.value, Human::HumanPost::GOV_COMMANDER) ==
                   nullptr;
        }
        if (c.text == "MIL_MINISTER") {
            return Human::HumanUtil::getMinister(attr, pipe, c.value, Human::HumanPost::MIL_MINISTER) ==
                   nullptr;
        }
        if (c.text == "GOV_MINISTER") {
            return Human::HumanUtil::getMinister(attr, pipe, c.value, Human::HumanPost::GOV_MINISTER) ==
                   nullptr;
        }
        if (c.text == "DIPLO_MINISTER") {
            return Human::HumanUtil::getMinister(attr, pipe, c.value, Human::HumanPost::DIPLO_MINISTER) ==
                   nullptr;
        }
        return true;
    }
    case HappenConditionType::LIVE_HUMAN: {
        const Human::Human* human = conditionHuman(c.value, attr, pipe);
        // Both a record and a state other than dead are needed, so an officer who is not found
        // does not count as living.
        return human != nullptr && human->getState() != Human::STATE_DEAD;
    }
    case HappenConditionType::LIVE_NATION:
        return conditionNationRecord(c.value, attr, pipe) != nullptr;
    case HappenConditionType::CONTROL_CASTLE: {
        const Nation::Nation* nation = conditionNationRecord(c.value, attr, pipe);
        // A nation that is not null has already proved the pipe, so only the castle database is
        // left to test.
        if (nation == nullptr || pipe->getCastleDatabase() == nullptr) {
            return false;
        }
        const Castle::Castle* castle = pipe->getCastleDatabase()->getCastleByID(c.castleID);
        return castle != nullptr && castle->getNationID() == nation->getNationID();
    }
    case HappenConditionType::MEMBER_OF_NATION: {
        const Human::Human* human = conditionHuman(c.humanID, attr, pipe);
        const Nation::Nation* nation = conditionNationRecord(c.value, attr, pipe);
        return human != nullptr && nation != nullptr && human->getMasterID() == nation->getNationID();
    }
    case HappenConditionType::EMPTY_VASSAL: {
        if (pipe == nullptr) {
            return false;
        }
        // No field of the condition is read; it holds as soon as the created list has one officer.
        std::vector<Human::Human*> vassals;
        Human::HumanUtil::createVassalHuman(pipe, &vassals, true);
        return !vassals.empty();
    }
    default:
        // "StayCastle" and unknown kinds never hold.
        return false;
    }
}

void GameEvent::initEvent() {
    choiceRandomResult();
}

void GameEvent::choiceRandomResult() {
    // A single group is taken without a draw, so even a weight of 0 does not keep it from being
    // chosen. Without groups, index 0 names nothing and chosenGroup returns null.
    if (mResultActions.size() <= 1) {
        mExecuteResultIndex = 0;
        return;
    }
    // Added up in 64 bits so that large weights do not overflow before the total is clamped.
    int64_t sum = 0;
    for (const EVENT_RESULT_ACTIONS& group : mResultActions) {
        sum += group.happenRate;
    }
    // The sum is drawn on as it stands, also a negative one (random still draws then, 0 to |sum| - 1); only a
    // sum beyond 32 bits, which damaged data alone could give, is held at the nearest bound.
    const int bound = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    const int64_t r = Util::Utility::random(bound);
    int64_t running = 0;
    for (size_t i = 0; i < mResultActions.size(); ++i) {
        // The first group whose running total exceeds the draw wins. Weights 30, 50 and 20 sum to
        // 100: a draw of 29 takes group 0, a draw of 30 takes group 1 (30 > 30 fails, 80 > 30
        // holds) and a draw of 80 takes group 2. If no total exceeds the draw, the index keeps the
        // value it had before the call.
        running += mResultActions[i].happenRate;
        if (running > r) {
            mExecuteResultIndex = static_cast<int32_t>(i);
            return;
        }
    }
}

// Stored without a range test; an index outside the groups makes chosenGroup return null, and
// executeEvent then applies nothing.
void GameEvent::setExecuteResultIndex(int index) {
    mExecuteResultIndex = index;
}

int GameEvent::getExecuteResultIndex() const {
    return mExecuteResultIndex;
}

const EVENT_RESULT_ACTIONS* GameEvent::chosenGroup() const {
    // The sign is tested before the cast, since a negative index turned into size_t would become a
    // huge number.
    if (mExecuteResultIndex < 0 || static_cast<size_t>(mExecuteResultIndex) >= mResultActions.size()) {
        return nullptr;
    }
    return &mResultActions[static_cast<size_t>(mExecuteResultIndex)];
}

// The officers for the effects are the ones passed in here. The subject stored by setEventInfo
// serves the conditions only and is not read.
int GameEvent::executeEvent(PlayerAttribute* attr, DatabasePipe* pipe, Human::Human* subject,
                            Human::Human* target, EventResultSelectType select) {
    ++mExecuteCount;
    if (chosenGroup() == nullptr) {
        return 0;
    }
    // The group is applied where it stands, by position. No effect reads the events again, and the executor
    // needs this event itself (the texts of a history line), so a copy of the group would not make a reload
    // safe. Should an effect ever free or renumber events, which moves the count of id changes, the rest of
    // the group is left unapplied rather than read from freed memory.
    const uint64_t changes = idChanges().count();
    // Copied beforehand, so that the log line below does not read an event that an effect may have
    // freed.
    const int32_t eventID = getGameEventID();
    const size_t group = static_cast<size_t>(mExecuteResultIndex);
    GameEventExecutor executor;
    executor.init(attr, pipe, subject, target, select);
    int result = 0;
    // Group and action are looked up by index again at each step, so no reference is carried from
    // one effect to the next.
    for (size_t i = 0; group < mResultActions.size() && i < mResultActions[group].actions.size(); ++i) {
        const EVENT_RESULT_ACTION& action = mResultActions[group].actions[i];
        if (action.selectType != EventResultSelectType::NORMAL && action.selectType != select) {
            continue;
        }
        // Flag actions leave result untouched: after an item grant that returned 12, a following
        // FLG_ON still lets the call return 12.
        if (action.effectType == EventEffectType::FLG_ON) {
            mFlagMap[action.value] = true;
        } else if (action.effectType == EventEffectType::FLG_OFF) {
            mFlagMap[action.value] = false;
        } else {
            result = executor.executeEvent(this, action);
            // This has to come before the loop test runs again, because that test reads members of
            // this event. The count belongs to the class and can be read even if the event itself
            // is gone.
            if (idChanges().count() != changes) {
                stage::Log::debug("GameEvent: the events changed while event " + std::to_string(eventID) +
                                  " was applied; the rest of its group is left");
                break;
            }
        }
    }
    return result;
}

EVENT_RESULT_ACTIONS GameEvent::getResultActions() const {
    const EVENT_RESULT_ACTIONS* chosen = chosenGroup();
    return chosen != nullptr ? *chosen : EVENT_RESULT_ACTIONS{};
}

std::vector<EVENT_RESULT_ACTIONS> GameEvent::getFullResultActions() const {
    return mResultActions;
}

GameEvent* GameEvent::seekFirstMessage() {
    mMessageCursor = 0;
    return this;
}

// True means that the cursor has passed the last page. With two pages, the first call after
// seekFirstMessage returns false and the second true; further calls stay at the end.
bool GameEvent::next() {
    if (!isEnd()) {
        ++mMessageCursor;
    }
    return isEnd();
}

bool GameEvent::isEnd() const {
    return mMessageCursor >= mMessages.size();
}

EVENT_MESSAGE_OBJECT GameEvent::getMessageObject() const {
    if (isEnd()) {
        return EVENT_MESSAGE_OBJECT{};
    }
    return mMessages[mMessageCursor];
}

// An empty string comes back at the end but also for a page whose text is empty, so only isEnd
// tells the two apart.
std::string GameEvent::getMessageAndNext() {
    if (isEnd()) {
        return "";
    }
    return mMessages[mMessageCursor++].text;
}

// Actions tied to one choice are looked at as well, since no choice is known here; a single
// non-empty template is enough for false.
bool GameEvent::isNoneResultMessage() const {
    const EVENT_RESULT_ACTIONS* chosen = chosenGroup();
    if (chosen == nullptr) {
        return true;
    }
    for (const EVENT_RESULT_ACTION& action : chosen->actions) {
        if (!action.resultTemplate.empty()) {
            return false;
        }
    }
    return true;
}

// The return value decides, not the number: a BATTLE action could itself carry -1.
bool GameEvent::isBattleEvent(int* value) const {
    const EVENT_RESULT_ACTIONS* chosen = chosenGroup();
    if (chosen != nullptr) {
        for (const EVENT_RESULT_ACTION& action : chosen->actions) {
            if (action.effectType == EventEffectType::BATTLE) {
                if (value != nullptr) {
                    *value = action.value;
                }
                return true;
            }
        }
    }
    if (value != nullptr) {
        *value = -1;
    }
    return false;
}

bool GameEvent::isJoinVassal() const {
    const EVENT_RESULT_ACTIONS* chosen = chosenGroup();
    if (chosen == nullptr) {
        return false;
    }
    for (const EVENT_RESULT_ACTION& action : chosen->actions) {
        if (action.effectType == EventEffectType::JOIN_VASSAL) {
            return true;
        }
    }
    return false;
}

// The mark is only kept for those who ask; initEvent draws a group whatever it says.
void GameEvent::setResultRandom(bool resultRandom) {
    mResultRandom = resultRandom;
}

bool GameEvent::isResultRandom() const {
    return mResultRandom;
}

} // namespace Holvaren::Qel::GameEvent
