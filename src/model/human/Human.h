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

    virtual int32_t getNowYear() const { return mFields.nowYear; }
    virtual void setNowYear(int32_t value) { mFields.nowYear = value; }
    virtual int32_t getHumanID() const { return mHumanID.get(); }
    virtual void setHumanID(int32_t value) { mHumanID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mHumanID)::changes(); }
    virtual int32_t getMasterID() const { return mMasterID; }
    // Castle and nation changes are noted in the place journal.
    virtual void setMasterID(int32_t value);
    virtual int32_t getParentID() const { return mFields.parentID; }
    virtual void setParentID(int32_t value) { mFields.parentID = value; }
    virtual int32_t getFactionID() const { return mFields.factionID; }
    virtual void setFactionID(int32_t value) { mFields.factionID = value; }
    virtual std::string getFamilyName() const { return mFamilyName; }
    virtual void setFamilyName(std::string value) { mFamilyName = std::move(value); }
    virtual std::string getFirstName() const { return mFirstName; }
    virtual void setFirstName(std::string value) { mFirstName = std::move(value); }
    virtual int16_t getBorn() const { return mFields.born; }
    virtual void setBorn(int16_t value) { mFields.born = value; }
    virtual int16_t getDeath() const { return mFields.death; }
    virtual void setDeath(int16_t value) { mFields.death = value; }
    virtual uint8_t getPower() const { return mFields.power; }
    virtual void setPower(uint8_t value) { mFields.power = value; }
    virtual uint8_t getDiplomacy() const { return mFields.diplomacy; }
    virtual void setDiplomacy(uint8_t value) { mFields.diplomacy = value; }
    virtual uint8_t getIntellect() const { return mFields.intellect; }
    virtual void setIntellect(uint8_t value) { mFields.intellect = value; }
    virtual uint8_t getEconomy() const { return mFields.economy; }
    virtual void setEconomy(uint8_t value) { mFields.economy = value; }
    virtual uint8_t getGoodAndEvil() const { return mFields.goodAndEvil; }
    virtual void setGoodAndEvil(uint8_t value) { mFields.goodAndEvil = value; }
    virtual int32_t getMilitaryPower() const { return mFields.militaryPower; }
    virtual void setMilitaryPower(int32_t value) { mFields.militaryPower = value; }
    virtual int32_t getLife() const { return mFields.life; }
    virtual void setLife(int32_t value) { mFields.life = value; }
    virtual Equip getEquipment() const { return mFields.equipment; }
    virtual void setEquipment(Equip value) { mFields.equipment = value; }
    virtual uint8_t getEquipmentLevel() const { return mFields.equipmentLevel; }
    virtual void setEquipmentLevel(uint8_t value) { mFields.equipmentLevel = value; }
    virtual int32_t getEquipmentExp() const { return mFields.equipmentExp; }
    virtual void setEquipmentExp(int32_t value) { mFields.equipmentExp = value; }
    virtual uint8_t getAllegiance() const { return mFields.allegiance; }
    virtual void setAllegiance(uint8_t value) { mFields.allegiance = value; }
    virtual int32_t getOfficialPay() const { return mFields.officialPay; }
    virtual void setOfficialPay(int32_t value) { mFields.officialPay = value; }
    virtual HumanStatus getState() const { return mFields.state; }
    virtual void setState(HumanStatus value) { mFields.state = value; }
    virtual uint8_t getLuck() const { return mFields.luck; }
    virtual void setLuck(uint8_t value) { mFields.luck = value; }
    virtual HumanPost getPost() const { return mFields.post; }
    virtual void setPost(HumanPost value) { mFields.post = value; }
    virtual int32_t getSkill() const { return mFields.skill; }
    virtual void setSkill(int32_t value) { mFields.skill = value; }
    virtual int32_t getCastleID() const { return mCastleID; }
    virtual void setCastleID(int32_t value);
    virtual bool getWork() const { return mFields.work; }
    virtual void setWork(bool value) { mFields.work = value; }
    virtual int32_t getToCastleID() const { return mFields.toCastleID; }
    virtual void setToCastleID(int32_t value) { mFields.toCastleID = value; }
    virtual int32_t getMoney() const { return mFields.money; }
    virtual void setMoney(int32_t value) { mFields.money = value; }
    virtual int32_t getEquipItem1() const { return mFields.equipItem1; }
    virtual void setEquipItem1(int32_t value) { mFields.equipItem1 = value; }
    virtual int32_t getEquipItem2() const { return mFields.equipItem2; }
    virtual void setEquipItem2(int32_t value) { mFields.equipItem2 = value; }
    virtual uint8_t getPersonality() const { return mFields.personality; }
    virtual void setPersonality(uint8_t value) { mFields.personality = value; }
    virtual uint8_t getFace() const { return mFields.face; }
    virtual void setFace(uint8_t value) { mFields.face = value; }
    virtual int32_t getJobExp() const { return mFields.jobExp; }
    virtual void setJobExp(int32_t value) { mFields.jobExp = value; }
    virtual int32_t getFirstVassal() const { return mFields.firstVassal; }
    virtual void setFirstVassal(int32_t value) { mFields.firstVassal = value; }
    virtual int32_t getSecondVassal() const { return mFields.secondVassal; }
    virtual void setSecondVassal(int32_t value) { mFields.secondVassal = value; }
    virtual HumanJob getJob() const { return mFields.job; }
    virtual void setJob(HumanJob value) { mFields.job = value; }
    virtual int32_t getGuardianID() const { return mFields.guardianID; }
    virtual void setGuardianID(int32_t value) { mFields.guardianID = value; }

    // The fields whose setters store the value and nothing else, handed over at once by the world readers
    // and writers (some fifty setter calls per officer otherwise).
    struct Fields {
        int32_t nowYear = 0;
        int32_t parentID = 0;
        int32_t factionID = 0;
        int16_t born = 0;
        int16_t death = 0;
        uint8_t power = 0;
        uint8_t diplomacy = 0;
        uint8_t intellect = 0;
        uint8_t economy = 0;
        uint8_t goodAndEvil = 0;
        int32_t militaryPower = 0;
        int32_t life = 0;
        Equip equipment = EQUIP_0;
        uint8_t equipmentLevel = 0;
        int32_t equipmentExp = 0;
        uint8_t allegiance = 0;
        int32_t officialPay = 0;
        HumanStatus state = STATE_NOT_IN_PLAY;
        uint8_t luck = 0;
        HumanPost post = NONE;
        int32_t skill = 0;
        bool work = false;
        int32_t toCastleID = 0;
        int32_t money = 0;
        int32_t equipItem1 = 0;
        int32_t equipItem2 = 0;
        uint8_t personality = 0;
        uint8_t face = 0;
        int32_t jobExp = 0;
        int32_t firstVassal = 0;
        int32_t secondVassal = 0;
        HumanJob job = JOB_NONE;
        int32_t guardianID = 0;
    };
    const Fields& getFields() const { return mFields; }
    void setFields(const Fields& fields) { mFields = fields; }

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
        return mFields.state != STATE_NOT_IN_PLAY && mFields.state != STATE_DEAD &&
               mFields.state != STATE_GONE;
    }
    int64_t yearsSinceBirth() const { return static_cast<int64_t>(mFields.nowYear) - mFields.born; }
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

    Fields mFields;
    RecordKey<Human> mHumanID;
    int32_t mMasterID = 0;
    std::string mFamilyName;
    std::string mFirstName;
    int32_t mCastleID = 0;

    std::vector<HumanRelation> mRelation;
    std::vector<HumanTrust> mTrust;
    std::vector<int32_t> mInventory;
    bool mVassal = false;
};

} // namespace Holvaren::Qel::Human
