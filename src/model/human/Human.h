#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/QelData.h"
#include "model/RecordKey.h"
#include "model/human/HumanTypes.h"

namespace Holvaren::Qel::Human {

// An officer. Setters store values unchanged; the add* operations apply the bounds of the game.
class Human final : public QelData {
public:
    // A new officer is noted in the place journal: he may take the address of one that is gone.
    Human();
    Human(const Human& other);
    // Copies every accessor field, the inventory, the relations and the vassal flag; keeps this trust list.
    Human& operator=(const Human& other);
    ~Human() override = default;

    virtual int32_t getNowYear() const { return mNowYear; }
    virtual void setNowYear(int32_t value) { mNowYear = value; }
    virtual int32_t getHumanID() const { return mHumanID.get(); }
    virtual void setHumanID(int32_t value) { mHumanID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mHumanID)::changes(); }
    virtual int32_t getMasterID() const { return mMasterID; }
    // Castle and nation changes are noted in the place journal.
    virtual void setMasterID(int32_t value);
    virtual int32_t getParentID() const { return mParentID; }
    virtual void setParentID(int32_t value) { mParentID = value; }
    virtual int32_t getFactionID() const { return mFactionID; }
    virtual void setFactionID(int32_t value) { mFactionID = value; }
    virtual std::string getFamilyName() const { return mFamilyName; }
    virtual void setFamilyName(std::string value) { mFamilyName = std::move(value); }
    virtual std::string getFirstName() const { return mFirstName; }
    virtual void setFirstName(std::string value) { mFirstName = std::move(value); }
    virtual int16_t getBorn() const { return mBorn; }
    virtual void setBorn(int16_t value) { mBorn = value; }
    virtual int16_t getDeath() const { return mDeath; }
    virtual void setDeath(int16_t value) { mDeath = value; }
    virtual uint8_t getPower() const { return mPower; }
    virtual void setPower(uint8_t value) { mPower = value; }
    virtual uint8_t getDiplomacy() const { return mDiplomacy; }
    virtual void setDiplomacy(uint8_t value) { mDiplomacy = value; }
    virtual uint8_t getIntellect() const { return mIntellect; }
    virtual void setIntellect(uint8_t value) { mIntellect = value; }
    virtual uint8_t getEconomy() const { return mEconomy; }
    virtual void setEconomy(uint8_t value) { mEconomy = value; }
    virtual uint8_t getGoodAndEvil() const { return mGoodAndEvil; }
    virtual void setGoodAndEvil(uint8_t value) { mGoodAndEvil = value; }
    virtual int32_t getMilitaryPower() const { return mMilitaryPower; }
    virtual void setMilitaryPower(int32_t value) { mMilitaryPower = value; }
    virtual int32_t getLife() const { return mLife; }
    virtual void setLife(int32_t value) { mLife = value; }
    virtual Equip getEquipment() const { return mEquipment; }
    virtual void setEquipment(Equip value) { mEquipment = value; }
    virtual uint8_t getEquipmentLevel() const { return mEquipmentLevel; }
    virtual void setEquipmentLevel(uint8_t value) { mEquipmentLevel = value; }
    virtual int32_t getEquipmentExp() const { return mEquipmentExp; }
    virtual void setEquipmentExp(int32_t value) { mEquipmentExp = value; }
    virtual uint8_t getAllegiance() const { return mAllegiance; }
    virtual void setAllegiance(uint8_t value) { mAllegiance = value; }
    virtual int32_t getOfficialPay() const { return mOfficialPay; }
    virtual void setOfficialPay(int32_t value) { mOfficialPay = value; }
    virtual HumanStatus getState() const { return mState; }
    virtual void setState(HumanStatus value) { mState = value; }
    virtual uint8_t getLuck() const { return mLuck; }
    virtual void setLuck(uint8_t value) { mLuck = value; }
    virtual HumanPost getPost() const { return mPost; }
    virtual void setPost(HumanPost value) { mPost = value; }
    virtual int32_t getSkill() const { return mSkill; }
    virtual void setSkill(int32_t value) { mSkill = value; }
    virtual int32_t getCastleID() const { return mCastleID; }
    virtual void setCastleID(int32_t value);
    virtual bool getWork() const { return mWork; }
    virtual void setWork(bool value) { mWork = value; }
    virtual int32_t getToCastleID() const { return mToCastleID; }
    virtual void setToCastleID(int32_t value) { mToCastleID = value; }
    virtual int32_t getMoney() const { return mMoney; }
    virtual void setMoney(int32_t value) { mMoney = value; }
    virtual int32_t getEquipItem1() const { return mEquipItem1; }
    virtual void setEquipItem1(int32_t value) { mEquipItem1 = value; }
    virtual int32_t getEquipItem2() const { return mEquipItem2; }
    virtual void setEquipItem2(int32_t value) { mEquipItem2 = value; }
    virtual uint8_t getPersonality() const { return mPersonality; }
    virtual void setPersonality(uint8_t value) { mPersonality = value; }
    virtual uint8_t getFace() const { return mFace; }
    virtual void setFace(uint8_t value) { mFace = value; }
    virtual int32_t getJobExp() const { return mJobExp; }
    virtual void setJobExp(int32_t value) { mJobExp = value; }
    virtual int32_t getFirstVassal() const { return mFirstVassal; }
    virtual void setFirstVassal(int32_t value) { mFirstVassal = value; }
    virtual int32_t getSecondVassal() const { return mSecondVassal; }
    virtual void setSecondVassal(int32_t value) { mSecondVassal = value; }
    virtual HumanJob getJob() const { return mJob; }
    virtual void setJob(HumanJob value) { mJob = value; }
    virtual int32_t getGuardianID() const { return mGuardianID; }
    virtual void setGuardianID(int32_t value) { mGuardianID = value; }

    // Without a copy or a virtual call, for the save writer.
    const std::string& getFamilyNameRef() const { return mFamilyName; }
    const std::string& getFirstNameRef() const { return mFirstName; }
    const std::vector<HumanRelation>& getRelation() const { return mRelation; }
    const std::vector<HumanTrust>& getTrust() const { return mTrust; }
    const std::vector<int32_t>& getInventory() const { return mInventory; }
    bool isVassal() const { return mVassal; }
    void setVassalState(bool vassal) { mVassal = vassal; }

    void dead();
    bool isDead() const;
    // State none of 0, 4, 5.
    bool isEnableHuman() const;
    bool isUnhealthy() const;
    bool isRouninn() const;
    // Masterless: nation 0, no post, no merit. Castle, money, items and vassals stay.
    void rouninn();
    // Equipment 0, 1 or 2; false for null.
    static bool isFrontEquip(const Human* human);

    // nowYear - born, at least 0.
    int32_t getAge() const;
    // isEnableHuman and nowYear - born (not clamped) without the virtual calls, for the walks over every
    // officer: no record class overrides the getters.
    bool isEnabledDirect() const {
        return mState != STATE_NOT_IN_PLAY && mState != STATE_DEAD && mState != STATE_GONE;
    }
    int64_t yearsSinceBirth() const { return static_cast<int64_t>(mNowYear) - mBorn; }
    // death - born when born < death, else 50.
    int32_t getLifeSpan() const;
    int32_t getNowPower() const { return getPower(); }
    int32_t getNowDiplomacy() const { return getDiplomacy(); }
    int32_t getNowIntellect() const { return getIntellect(); }
    int32_t getNowEconomy() const { return getEconomy(); }
    int32_t getNowGoodAndEvil() const { return getGoodAndEvil(); }
    std::string getName() const { return getFirstName(); }

    // Equipment experience; each 100 raises the level (at most 100). True when the level changed.
    bool addExp(int amount);
    HumanStatusRank getStatusRank() const;
    // Clamped to 1000 above; a result below 0 becomes 1 when keepAlive, else 0.
    void addLife(int amount, bool keepAlive);
    // Each clamped to 0..100.
    void addPower(int amount);
    void addDiplomacy(int amount);
    void addIntellect(int amount);
    void addEconomy(int amount);
    void addLuck(int amount);
    void addAllegiance(int amount);
    void addGoodAndEvil(int amount);
    // 0..999999.
    void addMoney(int amount);
    // 0..10000.
    void addJobExp(int amount);
    // 0..10000.
    void addMilitaryPower(int amount);

    void addItem(int itemID);
    // Removes every entry with that id.
    void removeItem(int itemID);

    // 0 male, 1 female, decided by the face.
    int getSex() const;

    // Sets the relation (value cut to one byte); details stay hidden while it is 0.
    void addHumanRelation(int humanID, int value);
    // Adds to the trust, clamped to 0..100; a new entry starts from the clamped amount.
    void addHumanTrust(int humanID, int amount);
    // The same as one addHumanRelation / addHumanTrust call per entry, in order, but in linear time: a save
    // read from storage may list thousands of entries.
    void addHumanRelations(const std::vector<std::pair<int32_t, int32_t>>& entries);
    void addHumanTrusts(const std::vector<std::pair<int32_t, int32_t>>& entries);
    // -1 when there is no entry.
    int getHumanTrustValue(int humanID) const;
    bool isHumanBlind(const Human* other) const;
    bool isCanAnlysis(const Human* other) const;

private:
    const HumanRelation* findRelation(int32_t humanID) const;

    int32_t mNowYear = 0;
    RecordKey<Human> mHumanID;
    int32_t mMasterID = 0;
    int32_t mParentID = 0;
    int32_t mFactionID = 0;
    std::string mFamilyName;
    std::string mFirstName;
    int16_t mBorn = 0;
    int16_t mDeath = 0;
    uint8_t mPower = 0;
    uint8_t mDiplomacy = 0;
    uint8_t mIntellect = 0;
    uint8_t mEconomy = 0;
    uint8_t mGoodAndEvil = 0;
    int32_t mMilitaryPower = 0;
    int32_t mLife = 0;
    Equip mEquipment = EQUIP_0;
    uint8_t mEquipmentLevel = 0;
    int32_t mEquipmentExp = 0;
    uint8_t mAllegiance = 0;
    int32_t mOfficialPay = 0;
    HumanStatus mState = STATE_NOT_IN_PLAY;
    uint8_t mLuck = 0;
    HumanPost mPost = NONE;
    int32_t mSkill = 0;
    int32_t mCastleID = 0;
    bool mWork = false;
    int32_t mToCastleID = 0;
    int32_t mMoney = 0;
    int32_t mEquipItem1 = 0;
    int32_t mEquipItem2 = 0;
    uint8_t mPersonality = 0;
    uint8_t mFace = 0;
    int32_t mJobExp = 0;
    int32_t mFirstVassal = 0;
    int32_t mSecondVassal = 0;
    HumanJob mJob = JOB_NONE;
    int32_t mGuardianID = 0;

    std::vector<HumanRelation> mRelation;
    std::vector<HumanTrust> mTrust;
    std::vector<int32_t> mInventory;
    bool mVassal = false;
};

} // namespace Holvaren::Qel::Human
