#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gameevent/GameEventTypes.h"
#include "model/ModelForward.h"
#include "model/QelData.h"
#include "model/RecordKey.h"

namespace Holvaren::Qel::GameEvent {

// A scripted happening: happen conditions, message pages and weighted groups of result actions.
//
// The event flags and the event date are shared by every event (they are game state; the save file keeps the
// flags). The chosen group, the subject and the page cursor stay in the record between uses: every use starts
// with initEvent (or setExecuteResultIndex) and seekFirstMessage.
class GameEvent : public QelData {
public:
    GameEvent();
    ~GameEvent() override;

    virtual float getHappenRate() const;
    virtual void setHappenRate(float happenRate);
    virtual GameEventType getGameEventType() const;
    virtual void setGameEventType(GameEventType gameEventType);
    virtual std::string getGameEventSubType() const;
    virtual void setGameEventSubType(std::string gameEventSubType);
    virtual int32_t getGameEventID() const;
    virtual void setGameEventID(int32_t gameEventID);
    // The count of id changes of the class, which the id index of the event list watches.
    static const KeyChanges& idChanges();

    // Empties the event flags (the loaders call it before they read).
    static void init();
    // Empties the flags and sets the event date back to year 0, month 0: a fresh process, for tests.
    static void resetSharedState();
    static std::map<int32_t, bool>* getFlagMap();
    // executeEvent calls since the flags were last emptied (a count for the players and tools that watch a
    // game).
    static int32_t getExecuteCount() { return mExecuteCount; }

    // Sets the officer that the status and post conditions test, and the shared event date.
    GameEvent* setEventInfo(Human::Human* human, int year, int month);

    void addParam(PARAM param);
    void addEventHappenCondition(HAPPEN_CONDITION condition);
    void addEventMessageObject(EVENT_MESSAGE_OBJECT message);
    void addResultAction(EVENT_RESULT_ACTIONS actions);
    // Room for the parts a reader is about to add, so that each list is made once at its size.
    void reserveParts(size_t params, size_t conditions, size_t messages, size_t resultGroups);

    const std::vector<HAPPEN_CONDITION>& getHappenConditions() const { return mConditions; }
    std::vector<PARAM>* getParams();

    // True when every condition holds (an event without conditions happens).
    bool isHappen(PlayerAttribute* attr, DatabasePipe* pipe) const;

    // While one lives, the conditions look the player's officer up once instead of at every condition:
    // happen tests change nothing, so a draw over all events may share the lookup. Scopes nest.
    class PlayerLookupScope {
    public:
        explicit PlayerLookupScope(PlayerAttribute* attr);
        ~PlayerLookupScope();
        PlayerLookupScope(const PlayerLookupScope&) = delete;
        PlayerLookupScope& operator=(const PlayerLookupScope&) = delete;

    private:
        bool mWasActive;
        PlayerAttribute* mPreviousAttr;
        Human::Human* mPreviousHuman;
    };

    // Chooses the result group for this use.
    void initEvent();
    void choiceRandomResult();
    void setExecuteResultIndex(int index);
    int getExecuteResultIndex() const;

    // Applies the actions of the chosen group that belong to select (or to every choice). Returns the result
    // of the last action handed to the executor: a granted item's id, a random move's castle id, otherwise 0.
    int executeEvent(PlayerAttribute* attr, DatabasePipe* pipe, Human::Human* subject, Human::Human* target,
                     EventResultSelectType select);

    // A copy of the chosen group; an empty group when the index names none.
    EVENT_RESULT_ACTIONS getResultActions() const;
    // The chosen group itself, null when the index names none: for reads that apply nothing while they hold
    // it (an applied effect may read the events again).
    const EVENT_RESULT_ACTIONS* chosenGroup() const;
    std::vector<EVENT_RESULT_ACTIONS> getFullResultActions() const;

    // Page cursor.
    GameEvent* seekFirstMessage();
    bool next();
    bool isEnd() const;
    // The page at the cursor; a default page past the last one.
    EVENT_MESSAGE_OBJECT getMessageObject() const;
    std::string getMessageAndNext();

    // Questions on the chosen group.
    bool isNoneResultMessage() const;
    // Stores the value of the group's first "BATTLE" action (-1 without one); value may be null.
    bool isBattleEvent(int* value) const;
    bool isJoinVassal() const;

    void setResultRandom(bool resultRandom);
    bool isResultRandom() const;

private:
    bool holds(const HAPPEN_CONDITION& condition, PlayerAttribute* attr, DatabasePipe* pipe) const;

    float mHappenRate = 100.0f;
    GameEventType mGameEventType = GameEventType::NONE;
    std::string mGameEventSubType = "ALL";
    std::vector<PARAM> mParams;
    std::vector<HAPPEN_CONDITION> mConditions;
    std::vector<EVENT_MESSAGE_OBJECT> mMessages;
    std::vector<EVENT_RESULT_ACTIONS> mResultActions;
    uint32_t mMessageCursor = 0;
    RecordKey<GameEvent> mGameEventID;
    Human::Human* mSubjectHuman = nullptr;
    int32_t mExecuteResultIndex = 0;
    bool mResultRandom = false;

    static std::map<int32_t, bool> mFlagMap;
    static int32_t mNowYear;
    static int32_t mExecuteCount;
    static int32_t mNowMonth;
};

} // namespace Holvaren::Qel::GameEvent
