#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "model/QelData.h"
#include "model/RecordKey.h"

namespace Holvaren::Qel::Skill {

// Kind of a skill; no rule reads it.
enum SkillType : int32_t {
    SKILL_TYPE_NONE = 0,
    NORMAL = 1,
    VASSAL = 2,
};

// Which rule of the game a skill changes; 0 changes nothing.
enum SkillTarget : int32_t {
    TARGET_NONE = 0,
    WAR_ATTACK_UP = 1,
    WAR_DEFENSE_UP = 2,
    HP_COST_DOWN = 3,
    ALLEGIANCE_UP = 4,
    DIPLOMACY_BONUS = 5,
    ALALISYS_COST_DOWN = 6,
    EQUIP_EXP_UP = 7,
    DURABILITY_SAVE = 8,
    HP_REPAIR_BONUS = 9,
    RPG_BATTLE_ATK_UP = 10,
    RPG_BATTLE_DEF_UP = 11,
    ITEM_GET_RATE_UP = 12,
    RPG_ALL_ATK_UP = 13,
    RPG_ALL_DEF_UP = 14,
    RPG_ALL_REPAIR = 15,
    RPG_AVOID = 16,
};

// One skill of the skill file; officers name it by id.
class Skill : public QelData {
public:
    Skill() = default;
    ~Skill() override;

    virtual int32_t getID() const { return mID.get(); }
    virtual void setID(int32_t value) { mID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mID)::changes(); }
    virtual std::string getSkillName() const { return mSkillName; }
    virtual void setSkillName(std::string value) { mSkillName = std::move(value); }
    virtual SkillType getSkillType() const { return mSkillType; }
    virtual void setSkillType(SkillType value) { mSkillType = value; }
    virtual std::string getMessage() const { return mMessage; }
    virtual void setMessage(std::string value) { mMessage = std::move(value); }
    virtual std::string getShortMessage() const { return mShortMessage; }
    virtual void setShortMessage(std::string value) { mShortMessage = std::move(value); }
    virtual SkillTarget getSkillTarget() const { return mSkillTarget; }
    virtual void setSkillTarget(SkillTarget value) { mSkillTarget = value; }
    virtual int32_t getValue() const { return mValue; }
    virtual void setValue(int32_t value) { mValue = value; }

private:
    RecordKey<Skill> mID;
    std::string mSkillName;
    SkillType mSkillType = SKILL_TYPE_NONE;
    std::string mMessage;
    std::string mShortMessage;
    SkillTarget mSkillTarget = TARGET_NONE;
    int32_t mValue = 0;
};

} // namespace Holvaren::Qel::Skill
