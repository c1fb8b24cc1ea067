#pragma once

#include <cstdint>

namespace Holvaren::Qel::Human {

// Office held; a higher value is a higher post.
enum HumanPost : int32_t {
    NONE = 0,
    NORMAL = 1,
    GUARDIAN = 2,
    GOV_COMMANDER = 3,
    MIL_COMMANDER = 4,
    GOV_MINISTER = 5,
    MIL_MINISTER = 6,
    DIPLO_MINISTER = 7,
    MASTER = 8,
};

// Condition of an officer. Read from files as one byte, so any value may appear.
enum HumanStatus : uint8_t {
    STATE_NOT_IN_PLAY = 0,
    STATE_HEALTHY = 1,
    STATE_UNHEALTHY = 2,
    STATE_SICK = 3,
    STATE_DEAD = 4,
    STATE_GONE = 5,
};

// Kind of troops, 0 to 3; files may hold any byte.
enum Equip : int32_t {
    EQUIP_0 = 0,
    EQUIP_1 = 1,
    EQUIP_2 = 2,
    EQUIP_3 = 3,
};

// Carried and stored only.
enum HumanJob : int32_t {
    JOB_NONE = 0,
};

// Which officer value an operation means.
enum HumanParamType : int32_t {
    PARAM_POWER = 0,
    PARAM_DIPLOMACY = 1,
    PARAM_INTELLECT = 2,
    PARAM_ECONOMY = 3,
    PARAM_GOOD_AND_EVIL = 4,
    PARAM_MILITARY_POWER = 5,
    PARAM_ALLEGIANCE = 6,
    PARAM_LUCK = 7,
};

// Rank 0 to 6 of an officer's mean status value.
enum HumanStatusRank : int32_t {
    RANK_0 = 0,
    RANK_1 = 1,
    RANK_2 = 2,
    RANK_3 = 3,
    RANK_4 = 4,
    RANK_5 = 5,
    RANK_6 = 6,
};

// What one officer knows of another. The other's details stay hidden while the value is 0.
struct HumanRelation {
    int32_t humanID = 0;
    uint8_t value = 0;
    bool hidden = true;
};

struct HumanTrust {
    int32_t humanID = 0;
    uint8_t value = 0;
};

} // namespace Holvaren::Qel::Human
