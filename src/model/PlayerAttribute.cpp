/*
 * Keeps the state of the player's running game, mostly by passing values through to the save
 * header it owns, and writes the play history out at the end. Selected castle, difficulty and game
 * mode are held in the node itself. Choosing the officer looks him up in this node's registry,
 * while reading him back goes through the running screen's registry, so the two depend on
 * different pointers being set. Notices, missions and counters share the header: ending a mission
 * removes its notice, raises a counter and may grant an achievement.
 */
#include "model/PlayerAttribute.h"

#include <algorithm>

#include "history/HistoryWriter.h"
#include "model/Achievement.h"
#include "model/DatabasePipe.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "model/score/Score.h"
#include "shell/MainScene.h"
#include "stage/system/Files.h"
#include "stage/system/Settings.h"
#include "ui/SceneBase.h"
#include "util/Utility.h"

namespace Holvaren::Qel {

namespace {

// The last value a counter can reach by counting: 999998 still goes up to 999999, and further
// calls leave it there.
constexpr int kCounterLimit = 999999;
constexpr const char* kHistoryIDKey = "HistoryID";

} // namespace

PlayerAttribute* PlayerAttribute::create(DatabasePipe* pipe) {
    auto* attributes = new PlayerAttribute();
    if (attributes->init(pipe)) {
        attributes->autorelease();
        return attributes;
    }
    delete attributes;
    return nullptr;
}

// The header and history are made here and not in init, because the setters that init calls
// already write to the header.
PlayerAttribute::PlayerAttribute()
    : mHeader(std::make_unique<Stream::SaveData>()), mHistory(std::make_unique<History::History>()) {}

PlayerAttribute::~PlayerAttribute() = default;

bool PlayerAttribute::init(DatabasePipe* pipe) {
    if (!stage::Node::init()) {
        return false;
    }
    // The registry is stored before the setters run. A null one is accepted, since setSelfHumanID
    // leaves before using it.
    mPipe = pipe;
    setGameMode(GAME_MODE_NORMAL);
    setName("PlayerAttribute");
    setSelectCastle(0);
    // Id 0 stands for no officer: it is stored and the nation name is blanked, with no lookup.
    setSelfHumanID(0);
    setYear(0);
    setDifficulty(Difficulty::NORMAL);
    return true;
}

// The node keeps ownership; the pointer is valid only as long as the node lives.
Stream::SaveData* PlayerAttribute::getSaveDataHeader() {
    return mHeader.get();
}

int PlayerAttribute::getSelectCastle() {
    return mSelectCastle;
}

void PlayerAttribute::setSelectCastle(int castleID) {
    mSelectCastle = castleID;
}

Difficulty::DifficultyState PlayerAttribute::getDifficulty() {
    return mDifficulty;
}

void PlayerAttribute::setDifficulty(Difficulty::DifficultyState difficulty) {
    mDifficulty = difficulty;
}

PlayerAttribute::GameMode PlayerAttribute::getGameMode() {
    return mGameMode;
}

void PlayerAttribute::setGameMode(GameMode mode) {
    mGameMode = mode;
}

// Only the pointer is stored, with no reference taken, so the registry must outlive its use here.
// The header's nation summary is not refreshed by this; that takes another setSelfHumanID call.
void PlayerAttribute::setDatabasePipe(DatabasePipe* pipe) {
    mPipe = pipe;
}

// A null scenario leaves the header's id and title as they were.
void PlayerAttribute::setGameOption(Scenario::Scenario* scenario, unsigned char, unsigned char) {
    if (scenario == nullptr) {
        return;
    }
    mHeader->setScenarioID(scenario->getScenarioID());
    mHeader->setScenarioName(scenario->getTitle());
}

// The id is stored even when no such officer is found. Nation name and castle count are cleared
// before the lookups, so leaving early does not show the previous officer's nation name.
void PlayerAttribute::setSelfHumanID(int humanID) {
    mHeader->setSelectHuman(humanID);
    mHeader->setCacheNationHeadName("");
    mHeader->setCacheCastleCount(0);
    if (humanID == 0 || mPipe == nullptr) {
        return;
    }
    const Human::Human* human = mPipe->getHumanDatabase()->getHumanByID(humanID);
    if (human == nullptr) {
        return;
    }
    // The officer's master id is used as the nation's id. When it matches no nation, the name is
    // blanked and money and fame become 0.
    const Nation::Nation* nation = mPipe->getNationDatabase()->getNationByID(human->getMasterID());
    if (nation != nullptr) {
        mHeader->setCacheNationHeadName(nation->getName());
        mHeader->setCacheMoney(nation->getMoney());
        mHeader->setCacheFame(nation->getFame());
    } else {
        mHeader->setCacheNationHeadName("");
        mHeader->setCacheMoney(0);
        mHeader->setCacheFame(0);
    }
    mHeader->setCacheCastleCount(0);
}

int PlayerAttribute::getSelfHumanID() {
    return mHeader->getSelectHuman();
}

// Uses the registry of the running screen, not the one stored in this node, so the result is null
// whenever no screen with a registry is running, even if setDatabasePipe was called.
Human::Human* PlayerAttribute::getSelfHuman() {
    Scene::SceneBase* screen = Util::Utility::runningSceneBase();
    DatabasePipe* pipe = screen != nullptr ? screen->getPipe() : nullptr;
    if (pipe == nullptr) {
        return nullptr;
    }
    return pipe->getHumanDatabase()->getHumanByID(getSelfHumanID());
}

void PlayerAttribute::setYear(int year) {
    mHeader->setNowYear(year);
}

int PlayerAttribute::getYear() {
    return mHeader->getNowYear();
}

void PlayerAttribute::setMonth(int month) {
    mHeader->setNowMonth(month);
}

int PlayerAttribute::getMonth() {
    return mHeader->getNowMonth();
}

void PlayerAttribute::setTurnIndex(int index) {
    mHeader->setTurnIndex(index);
}

int PlayerAttribute::getTurnIndex() {
    return mHeader->getTurnIndex();
}

void PlayerAttribute::setAttackPolicy(int policy) {
    mHeader->setAttackPolicy(policy);
}

int PlayerAttribute::getAttackPolicy() {
    return mHeader->getAttackPolicy();
}

// The optional keeps a counter that stands at 0 apart from an unknown type, which addCount must
// not write. A new counter type needs a case both here and in writeCounter.
std::optional<int> PlayerAttribute::readCounter(PlayerCountType type) {
    switch (type) {
    case JOIN_BATTLE_COUNT:
        return mHeader->getJoinBattleCount();
    case QUEST_CLEAR_COUNT:
        return mHeader->getQuestClearCount();
    case QUEST_ROUT_COUNT:
        return mHeader->getQuestRoutCount();
    case REBELLION_COUNT:
        return mHeader->getRebellionCount();
    case TURN_COUNT:
        return mHeader->getTurnCount();
    case RPG_BATTLE_WIN_COUNT:
        return mHeader->getRPGBattleWinCount();
    case RPG_BATTLE_ROUTE_COUNT:
        return mHeader->getRPGBattleRouteCount();
    }
    return std::nullopt;
}

void PlayerAttribute::writeCounter(PlayerCountType type, int value) {
    switch (type) {
    case JOIN_BATTLE_COUNT:
        mHeader->setJoinBattleCount(value);
        break;
    case QUEST_CLEAR_COUNT:
        mHeader->setQuestClearCount(value);
        break;
    case QUEST_ROUT_COUNT:
        mHeader->setQuestRoutCount(value);
        break;
    case REBELLION_COUNT:
        mHeader->setRebellionCount(value);
        break;
    case TURN_COUNT:
        mHeader->setTurnCount(value);
        break;
    case RPG_BATTLE_WIN_COUNT:
        mHeader->setRPGBattleWinCount(value);
        break;
    case RPG_BATTLE_ROUTE_COUNT:
        mHeader->setRPGBattleRouteCount(value);
        break;
    }
}

void PlayerAttribute::addCount(PlayerCountType type) {
    const std::optional<int> value = readCounter(type);
    // An unknown type has no value and is skipped; a counter at the limit is left alone instead of
    // growing past it.
    if (value && *value < kCounterLimit) {
        writeCounter(type, *value + 1);
    }
}

int PlayerAttribute::getCount(PlayerCountType type) {
    return readCounter(type).value_or(0);
}

void PlayerAttribute::addNotification(Stream::Notification notification) {
    auto* notices = mHeader->getNotificationContainer();
    if (notification.type == Stream::NOTIFICATION_TYPE_ATTACK_ADVICE) {
        // At most one attack advice is added while another waits; the new one is dropped and the
        // pending one keeps its place and content.
        const bool pending = std::any_of(notices->begin(), notices->end(), [](const Stream::Notification& n) {
            return n.type == Stream::NOTIFICATION_TYPE_ATTACK_ADVICE;
        });
        if (pending) {
            return;
        }
    }
    notices->push_back(std::move(notification));
}

void PlayerAttribute::removeNotification(Stream::NotificationType kind) {
    auto* notices = mHeader->getNotificationContainer();
    // Removes every notice of the kind, not just the first, and keeps the others in order. With no
    // match the erased range is empty and nothing changes.
    notices->erase(std::remove_if(notices->begin(), notices->end(),
                                  [kind](const Stream::Notification& n) { return n.type == kind; }),
                   notices->end());
}

// Returns a copy, so changing the result does not change the pending notice in the header.
Stream::Notification PlayerAttribute::getNotification(Stream::NotificationType kind) {
    for (const Stream::Notification& notice : *mHeader->getNotificationContainer()) {
        if (notice.type == kind) {
            return notice;
        }
    }
    return Stream::Notification();
}

bool PlayerAttribute::isMissionNow() {
    const auto* notices = mHeader->getNotificationContainer();
    return std::any_of(notices->begin(), notices->end(), [](const Stream::Notification& n) {
        return n.type == Stream::NOTIFICATION_TYPE_MISSION;
    });
}

// Only the first mission notice is ended, so isMissionNow can still be true afterwards when
// several are pending. With none pending, nothing is counted.
void PlayerAttribute::endMission() {
    auto* notices = mHeader->getNotificationContainer();
    const auto mission = std::find_if(notices->begin(), notices->end(), [](const Stream::Notification& n) {
        return n.type == Stream::NOTIFICATION_TYPE_MISSION;
    });
    if (mission == notices->end()) {
        return;
    }
    notices->erase(mission);
    // Counted before the screen is looked up, so a mission ended without a running main screen
    // still counts, but grants no achievement.
    addCount(QUEST_CLEAR_COUNT);

    Scene::MainScene* mainScene = Util::Utility::runningMainScene();
    if (mainScene == nullptr) {
        return;
    }
    const int cleared = getCount(QUEST_CLEAR_COUNT);
    // The count is compared for equality, so going from 9 to 10 passes the first test and 11
    // passes neither. The flag test keeps an achievement already held from being granted again.
    if (cleared == 10 && !Achievement::isFlag(Achievement::MISSION_10)) {
        mainScene->gettedAchievement(Achievement::MISSION_10);
    } else if (cleared == 50 && !Achievement::isFlag(Achievement::MISSION_50)) {
        mainScene->gettedAchievement(Achievement::MISSION_50);
    }
}

void PlayerAttribute::addHistory(History::HistoryEvent entry) {
    mHistory->addHisotryData(std::move(entry));
}

std::vector<History::HistoryEvent>* PlayerAttribute::getHistoryEvent() {
    return mHistory->getHisotryContainer();
}

// Does nothing when the running screen yields no officer, so it must be called while a screen
// whose registry holds him is still running.
void PlayerAttribute::outputHistory() {
    const Human::Human* human = getSelfHuman();
    if (human == nullptr) {
        return;
    }
    // The nation comes from this node's registry, unlike the officer. It may be null, which the
    // name assignment below checks.
    const Nation::Nation* nation =
        mPipe != nullptr ? mPipe->getNationDatabase()->getNationByID(human->getMasterID()) : nullptr;

    stage::Settings& settings = stage::Settings::instance();
    // The setting holds the last number written. With no setting the first try is 1; with 3 stored
    // it is 4, and if file 4 already exists the loop moves on to 5.
    int number = settings.getInt(kHistoryIDKey, 0) + 1;
    // A play history is never overwritten, even when the setting fell behind the files on disk.
    while (stage::Files::instance().exists(History::History::getSaveFullFileName(number))) {
        ++number;
    }

    mHistory->setDataVersion(0);
    mHistory->setScore(Score::Score::getScore(this, mPipe));
    mHistory->setFaceID(human->getFace());
    mHistory->setAge(human->getAge());
    mHistory->setPower(human->getPower());
    mHistory->setDiplomacy(human->getDiplomacy());
    mHistory->setIntellect(human->getIntellect());
    mHistory->setEconomy(human->getEconomy());
    mHistory->setLuck(human->getLuck());
    mHistory->setEquipment(human->getEquipment());
    mHistory->setNationID(human->getMasterID());
    if (nation != nullptr) {
        mHistory->setNationName(nation->getName());
    }
    mHistory->setPlayerName(human->getName());

    History::HistoryWriter writer;
    // The number actually used is stored, including any skipped ones. After a failed write the
    // setting stays, so the next call starts its search from the same number.
    if (writer.write(History::History::getSaveFullFileName(number), mHistory.get())) {
        settings.setInt(kHistoryIDKey, number);
    }
}

} // namespace Holvaren::Qel
