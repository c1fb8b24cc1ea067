#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "history/HistoryEvent.h"
#include "model/human/Human.h"

namespace stage {
class Node;
}

namespace Holvaren::Qel::History {

// The record of one finished life: the officer's final values, his nation and score, and the entries gathered
// during play. Written once as a numbered play-history file and never changed again.
class History {
public:
    History() = default;
    virtual ~History() = default;

    virtual int32_t getDataVersion() const { return mDataVersion; }
    virtual void setDataVersion(int32_t value) { mDataVersion = value; }
    virtual int32_t getScore() const { return mScore; }
    virtual void setScore(int32_t value) { mScore = value; }
    virtual int32_t getFaceID() const { return mFaceID; }
    virtual void setFaceID(int32_t value) { mFaceID = value; }
    virtual int32_t getAge() const { return mAge; }
    virtual void setAge(int32_t value) { mAge = value; }
    virtual int32_t getJob() const { return mJob; }
    virtual void setJob(int32_t value) { mJob = value; }
    virtual int32_t getPower() const { return mPower; }
    virtual void setPower(int32_t value) { mPower = value; }
    virtual int32_t getDiplomacy() const { return mDiplomacy; }
    virtual void setDiplomacy(int32_t value) { mDiplomacy = value; }
    virtual int32_t getIntellect() const { return mIntellect; }
    virtual void setIntellect(int32_t value) { mIntellect = value; }
    virtual int32_t getEconomy() const { return mEconomy; }
    virtual void setEconomy(int32_t value) { mEconomy = value; }
    virtual int32_t getLuck() const { return mLuck; }
    virtual void setLuck(int32_t value) { mLuck = value; }
    virtual int32_t getEquipment() const { return mEquipment; }
    virtual void setEquipment(int32_t value) { mEquipment = value; }
    virtual int32_t getNationID() const { return mNationID; }
    virtual void setNationID(int32_t value) { mNationID = value; }
    virtual std::string getNationName() const { return mNationName; }
    virtual void setNationName(std::string value) { mNationName = std::move(value); }
    virtual std::string getPlayerName() const { return mPlayerName; }
    virtual void setPlayerName(std::string value) { mPlayerName = std::move(value); }

    // The entries in the order they were added.
    std::vector<HistoryEvent>* getHisotryContainer() { return &mEntries; }
    const std::vector<HistoryEvent>* getHisotryContainer() const { return &mEntries; }
    void addHisotryData(HistoryEvent entry) { mEntries.push_back(std::move(entry)); }

    // The writable directory followed by "History/".
    static std::string getSaveFilePath();
    // Full path of play-history file n; whether it exists is not tested.
    static std::string getSaveFullFileName(int n);

    // Rank 0 to 6 of the mean of the five status values.
    Human::HumanStatusRank getStatusRank() const;

    // Display text of one entry, from the texts "AgeTemplate" and "HistoryDescription" under the values node.
    // A missing text counts as empty.
    static std::string getMessage(const HistoryEvent& entry, stage::Node* values);

private:
    std::vector<HistoryEvent> mEntries;
    int32_t mDataVersion = 0;
    int32_t mScore = 0;
    int32_t mFaceID = 0;
    int32_t mAge = 0;
    int32_t mJob = 0;
    int32_t mPower = 0;
    int32_t mDiplomacy = 0;
    int32_t mIntellect = 0;
    int32_t mEconomy = 0;
    int32_t mLuck = 0;
    int32_t mEquipment = 0;
    int32_t mNationID = 0;
    std::string mNationName;
    std::string mPlayerName;
};

} // namespace Holvaren::Qel::History
