#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "history/History.h"
#include "history/HistoryEvent.h"
#include "model/difficulty/Difficulty.h"
#include "stage/scene/Node.h"
#include "stream/SaveData.h"

namespace Holvaren::Qel {

class DatabasePipe;

namespace Human {
class Human;
}
namespace Scenario {
class Scenario;
}

// The player's running game: his officer, the calendar and turn position, the play counters, the pending
// notices, the running mission, the war policy and the life's play history. Everything that is saved lives in
// the save header; this node only adds the registry it works on and a few values of the running session.
class PlayerAttribute : public stage::Node {
public:
    enum GameMode : int32_t {
        GAME_MODE_NORMAL = 0,
    };

    // One counter of the save header.
    enum PlayerCountType : int32_t {
        JOIN_BATTLE_COUNT = 0,
        QUEST_CLEAR_COUNT = 1,
        QUEST_ROUT_COUNT = 2,
        REBELLION_COUNT = 3,
        TURN_COUNT = 4,
        RPG_BATTLE_WIN_COUNT = 5,
        RPG_BATTLE_ROUTE_COUNT = 6,
    };

    // The registry may be null and handed over later with setDatabasePipe.
    static PlayerAttribute* create(DatabasePipe* pipe);

    PlayerAttribute();
    ~PlayerAttribute() override;

    using stage::Node::init;
    virtual bool init(DatabasePipe* pipe);
    virtual Stream::SaveData* getSaveDataHeader();
    virtual int getSelectCastle();
    virtual void setSelectCastle(int castleID);
    virtual Difficulty::DifficultyState getDifficulty();
    virtual void setDifficulty(Difficulty::DifficultyState difficulty);
    virtual GameMode getGameMode();
    virtual void setGameMode(GameMode mode);

    void setDatabasePipe(DatabasePipe* pipe);
    DatabasePipe* getDatabasePipe() const { return mPipe; }
    // Copies the scenario's id and title into the save header; the two bytes are not used.
    void setGameOption(Scenario::Scenario* scenario, unsigned char, unsigned char);

    // Sets the player's officer and refreshes the header's summary of his nation from this node's registry.
    void setSelfHumanID(int humanID);
    int getSelfHumanID();
    // The player's officer in the running screen's registry; null when there is none.
    Human::Human* getSelfHuman();

    void setYear(int year);
    int getYear();
    void setMonth(int month);
    int getMonth();
    void setTurnIndex(int index);
    int getTurnIndex();

    void setAttackPolicy(int policy);
    int getAttackPolicy();

    // Counters stop at 999999; types outside the table change nothing and read as 0.
    void addCount(PlayerCountType type);
    int getCount(PlayerCountType type);

    // A notice of kind 0 (attack advice) is dropped while one is pending; every other kind is appended.
    void addNotification(Stream::Notification notification);
    void removeNotification(Stream::NotificationType kind);
    // The first notice of that kind, or a fresh notice of kind -1.
    Stream::Notification getNotification(Stream::NotificationType kind);
    bool isMissionNow();
    // Ends the first running mission, counts it and grants the mission achievements on the running main
    // screen.
    void endMission();

    void addHistory(History::HistoryEvent entry);
    std::vector<History::HistoryEvent>* getHistoryEvent();
    // Fills the play history from the player's officer and writes it as the next numbered file; only a
    // successful write advances the setting "HistoryID".
    void outputHistory();
    // The play-history record of this game (what outputHistory filled last).
    const History::History* getHistory() const { return mHistory.get(); }

private:
    // The counter's value, or nullopt for a type outside the table.
    std::optional<int> readCounter(PlayerCountType type);
    void writeCounter(PlayerCountType type, int value);

    DatabasePipe* mPipe = nullptr;
    std::unique_ptr<Stream::SaveData> mHeader;
    std::unique_ptr<History::History> mHistory;
    int mSelectCastle = 0;
    Difficulty::DifficultyState mDifficulty = Difficulty::NORMAL;
    GameMode mGameMode = GAME_MODE_NORMAL;
};

} // namespace Holvaren::Qel
