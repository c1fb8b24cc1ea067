#pragma once

#include "model/QelData.h"
#include "model/RecordKey.h"

#include <cstdint>
#include <vector>

namespace Holvaren::Qel::War {

// How a war stands. One byte in files; any byte value may come from one.
enum WarStatus : int32_t {
    WAR_STATUS_FIGHTING = 0,
    WAR_STATUS_CASTLE_TAKEN = 1,
    WAR_STATUS_FAILED = 2,
};

// A siege in progress: attackers of one nation before a castle of another.
class War : public QelData {
public:
    War() = default;
    War(const War&) = default;
    War& operator=(const War&) = default;
    ~War() override;

    virtual int32_t getWarID() const { return mWarID.get(); }
    virtual void setWarID(int32_t value) { mWarID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mWarID)::changes(); }
    // The castle under attack.
    virtual int32_t getCastleID() const { return mCastleID; }
    virtual void setCastleID(int32_t value) { mCastleID = value; }
    // The castle the attack came from.
    virtual int32_t getSrcCastleID() const { return mSrcCastleID; }
    virtual void setSrcCastleID(int32_t value) { mSrcCastleID = value; }
    virtual int32_t getTurnCount() const { return mTurnCount; }
    virtual void setTurnCount(int32_t value) { mTurnCount = value; }
    virtual int32_t getAttackerNationID() const { return mAttackerNationID; }
    virtual void setAttackerNationID(int32_t value) { mAttackerNationID = value; }
    virtual int32_t getDefenderNationID() const { return mDefenderNationID; }
    virtual void setDefenderNationID(int32_t value) { mDefenderNationID = value; }
    virtual WarStatus getWarStatus() const { return mWarStatus; }
    virtual void setWarStatus(WarStatus value) { mWarStatus = value; }

    // Officer ids, in the order they joined. They change only through the methods below, which note each
    // change for the index of the officers at war.
    const std::vector<int32_t>* getAttacker() const { return &mAttacker.ids; }
    const std::vector<int32_t>* getDefender() const { return &mDefender.ids; }
    void addAttacker(int32_t humanID);
    void addDefender(int32_t humanID);
    void setAttacker(std::vector<int32_t> humanIDs);
    void setDefender(std::vector<int32_t> humanIDs);
    // The count of changes of any war's sides, and of wars destroyed, which the index of the officers at war
    // watches.
    static const KeyChanges& memberChanges() { return sMemberChanges; }

    // True when the officer stands on either side. Inline: the rules ask it of every war for most officers.
    bool isJoin(int32_t humanID) const {
        for (int32_t id : mAttacker.ids) {
            if (id == humanID) {
                return true;
            }
        }
        for (int32_t id : mDefender.ids) {
            if (id == humanID) {
                return true;
            }
        }
        return false;
    }
    // Erases the officer's first entry among the attackers, else among the defenders; false when neither
    // side lists the officer.
    bool remove(int32_t humanID);

private:
    RecordKey<War> mWarID;
    int32_t mCastleID = 0;
    int32_t mSrcCastleID = 0;
    int32_t mTurnCount = 0;
    int32_t mAttackerNationID = 0;
    int32_t mDefenderNationID = 0;
    WarStatus mWarStatus = WAR_STATUS_FIGHTING;
    // One side's ids; a copy assignment of the war is a change of them.
    struct Side {
        std::vector<int32_t> ids;
        Side() = default;
        Side(const Side&) = default;
        Side& operator=(const Side& other) {
            ids = other.ids;
            sMemberChanges.note();
            return *this;
        }
        ~Side() = default;
    };
    inline static KeyChanges sMemberChanges;
    Side mAttacker;
    Side mDefender;
};

} // namespace Holvaren::Qel::War
