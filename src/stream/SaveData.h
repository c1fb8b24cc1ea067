/*
 * Holds the values stored at the head of a save behind plain getters and setters that check
 * nothing. On saving, SaveDataWriter::writeSaveDataHeader takes each value through its getter; on
 * loading, SaveDataLoader passes the object to loadHeader. The order of the fields here is not the
 * order in the file, which the writer sets, so a new value needs a place in the writer and in the
 * header reader too. The path functions are static and need no object.
 */
#pragma once

#include "model/QelData.h"
#include "stream/Notification.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Holvaren::Qel::Stream {

// The player's side of a running game: the head of the automatic save file, with the pending notices.
class SaveData : public QelData {
public:
    SaveData() = default;

    // The getters are virtual and the writer calls them, so an override in a derived class changes
    // what is stored.
    virtual int32_t getDataVersion() const { return mDataVersion; }
    virtual void setDataVersion(int32_t value) { mDataVersion = value; }
    virtual int32_t getScenarioID() const { return mScenarioID; }
    virtual void setScenarioID(int32_t value) { mScenarioID = value; }
    virtual std::string getScenarioName() const { return mScenarioName; }
    virtual void setScenarioName(std::string value) { mScenarioName = std::move(value); }
    // Id of the player's officer.
    virtual int32_t getSelectHuman() const { return mSelectHuman; }
    virtual void setSelectHuman(int32_t value) { mSelectHuman = value; }
    // SaveDataLoader hands this year to the world sections, so it has to be right before they are
    // read.
    virtual int32_t getNowYear() const { return mNowYear; }
    virtual void setNowYear(int32_t value) { mNowYear = value; }
    virtual int32_t getNowMonth() const { return mNowMonth; }
    virtual void setNowMonth(int32_t value) { mNowMonth = value; }
    // Position of the next officer to act in the month's turn order.
    virtual int32_t getTurnIndex() const { return mTurnIndex; }
    virtual void setTurnIndex(int32_t value) { mTurnIndex = value; }
    // This and the next three values are copies kept in the header, where loadHeaderOnly can reach
    // them without any database. Nothing here refreshes them; whoever changes the source has to
    // call the setter.
    virtual std::string getCacheNationHeadName() const { return mCacheNationHeadName; }
    virtual void setCacheNationHeadName(std::string value) { mCacheNationHeadName = std::move(value); }
    virtual int32_t getCacheCastleCount() const { return mCacheCastleCount; }
    virtual void setCacheCastleCount(int32_t value) { mCacheCastleCount = value; }
    virtual int32_t getCacheMoney() const { return mCacheMoney; }
    virtual void setCacheMoney(int32_t value) { mCacheMoney = value; }
    virtual int32_t getCacheFame() const { return mCacheFame; }
    virtual void setCacheFame(int32_t value) { mCacheFame = value; }
    virtual int32_t getJoinBattleCount() const { return mJoinBattleCount; }
    virtual void setJoinBattleCount(int32_t value) { mJoinBattleCount = value; }
    virtual int32_t getTurnCount() const { return mTurnCount; }
    virtual void setTurnCount(int32_t value) { mTurnCount = value; }
    virtual int32_t getQuestRoutCount() const { return mQuestRoutCount; }
    virtual void setQuestRoutCount(int32_t value) { mQuestRoutCount = value; }
    virtual int32_t getRPGBattleWinCount() const { return mRPGBattleWinCount; }
    virtual void setRPGBattleWinCount(int32_t value) { mRPGBattleWinCount = value; }
    virtual int32_t getRPGBattleRouteCount() const { return mRPGBattleRouteCount; }
    virtual void setRPGBattleRouteCount(int32_t value) { mRPGBattleRouteCount = value; }
    virtual int32_t getQuestClearCount() const { return mQuestClearCount; }
    virtual void setQuestClearCount(int32_t value) { mQuestClearCount = value; }
    virtual int32_t getRebellionCount() const { return mRebellionCount; }
    virtual void setRebellionCount(int32_t value) { mRebellionCount = value; }
    // The player's war policy: 0 plain attack, 1 assault, 2 trap, 3 persuasion.
    virtual int32_t getAttackPolicy() const { return mAttackPolicy; }
    // Takes any number: keeping to 0 to 3 is up to the caller.
    virtual void setAttackPolicy(int32_t value) { mAttackPolicy = value; }
    // The three reserve values are written to the file like the others, so dropping one would
    // shift the bytes that follow it.
    virtual int32_t getReserveParam2() const { return mReserveParam2; }
    virtual void setReserveParam2(int32_t value) { mReserveParam2 = value; }
    virtual int32_t getReserveParam3() const { return mReserveParam3; }
    virtual void setReserveParam3(int32_t value) { mReserveParam3 = value; }
    virtual int32_t getReserveParam4() const { return mReserveParam4; }
    virtual void setReserveParam4(int32_t value) { mReserveParam4 = value; }

    // The folder of the saves: the writable directory followed by "SaveData/".
    static std::string getSaveFilePath();
    // The automatic save file, "auto_savedata.qls" in that folder.
    static std::string getAutoSaveFullFilename();
    // A numbered save, "savedata<n>.qls" in that folder.
    static std::string getSaveFullFileName(int n);

    // Pending notices in the order added; callers change the list in place.
    std::vector<Notification>* getNotificationContainer() { return &mNotificationContainer; }
    // Both overloads return the address of the member, so the result is not null and is valid only
    // as long as this object. The writer uses this one, and relies on that by reading the size
    // without a test.
    const std::vector<Notification>* getNotificationContainer() const { return &mNotificationContainer; }

private:
    // Stored right after the three opening bytes of a save, ahead of the other fields.
    int32_t mDataVersion = 0;
    int32_t mScenarioID = 0;
    std::string mScenarioName;
    int32_t mSelectHuman = 0;
    int32_t mNowYear = 0;
    int32_t mNowMonth = 0;
    int32_t mTurnIndex = 0;
    std::string mCacheNationHeadName;
    int32_t mCacheCastleCount = 0;
    int32_t mCacheMoney = 0;
    int32_t mCacheFame = 0;
    int32_t mJoinBattleCount = 0;
    // Starts at 1 while the other numbers start at 0, so a fresh object already counts its first
    // turn.
    int32_t mTurnCount = 1;
    int32_t mQuestRoutCount = 0;
    int32_t mRPGBattleWinCount = 0;
    int32_t mRPGBattleRouteCount = 0;
    // In the file this count stands before the two RPG battle counts, not after them as here.
    int32_t mQuestClearCount = 0;
    int32_t mRebellionCount = 0;
    int32_t mAttackPolicy = 0;
    int32_t mReserveParam2 = 0;
    int32_t mReserveParam3 = 0;
    int32_t mReserveParam4 = 0;
    // Stored after the fixed fields with its count in front, since its length varies.
    std::vector<Notification> mNotificationContainer;
};

} // namespace Holvaren::Qel::Stream
