#pragma once

#include "model/QelData.h"
#include "model/RecordKey.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Holvaren::Qel::Nation {

// A castle the nation means to attack.
struct NATION_ATTACK_TARGET {
    int32_t nationID = 0; // owner of the castle when the target was recorded
    int32_t castleID = 0; // key within one nation's list
    int32_t value = 0;    // weight; stored, not read by any rule
};

class Nation : public QelData {
public:
    static constexpr int32_t MAX_MONEY = 9999999;

    Nation() = default;

    virtual int32_t getNationID() const { return mNationID.get(); }
    virtual void setNationID(int32_t value) { mNationID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mNationID)::changes(); }
    // Officer id of the ruler; 0 when the nation has none.
    virtual int32_t getHeadID() const { return mHeadID; }
    virtual void setHeadID(int32_t value) { mHeadID = value; }
    virtual std::string getName() const { return mName; }
    virtual void setName(std::string value) { mName = std::move(value); }
    virtual uint8_t getFame() const { return mFame; }
    virtual void setFame(uint8_t value) { mFame = value; }
    virtual int32_t getMoney() const { return mMoney; }
    virtual void setMoney(int32_t value) { mMoney = value; }
    virtual int32_t getPoint() const { return mPoint; }
    virtual void setPoint(int32_t value) { mPoint = value; }
    virtual int32_t getTradeCastleID() const { return mTradeCastleID; }
    virtual void setTradeCastleID(int32_t value) { mTradeCastleID = value; }

    // Money clamped to 0..MAX_MONEY.
    void addMoney(int32_t amount);
    // Updates the first target on that castle, or appends a new one.
    void addTarget(int32_t nationID, int32_t castleID, int32_t value);
    // Erases every target on that castle.
    void removeAttackTarget(int32_t castleID);
    // The list for callers that may change it; addTarget checks it against its index afterwards.
    std::vector<NATION_ATTACK_TARGET>* getTargetContainer();
    const std::vector<NATION_ATTACK_TARGET>* getTargetContainer() const { return &mTargets; }

private:
    RecordKey<Nation> mNationID;
    int32_t mHeadID = 0;
    std::string mName;
    uint8_t mFame = 0;
    int32_t mMoney = 0;
    int32_t mPoint = 0;
    int32_t mTradeCastleID = 0;
    std::vector<NATION_ATTACK_TARGET> mTargets;
    // The first position of each castle among the targets, for addTarget on long lists (a loaded save), and
    // the castles as indexed. Compared with the list after a hand-out or a removal, with its length always,
    // and at the position found; a castle changed in place elsewhere through a list held from before is not
    // seen.
    std::unordered_map<int32_t, size_t> mTargetIndex;
    std::vector<int32_t> mIndexedCastles;
    bool mTargetsHandedOut = false;
};

} // namespace Holvaren::Qel::Nation
