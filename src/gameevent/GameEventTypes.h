#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Holvaren::Qel::GameEvent {

// What kind of happening an event is; callers look events up or draw them by it.
enum class GameEventType : int32_t {
    NONE = 0,
    COMMAND = 1,
    TURN = 2,
    NORMAL = 3,
    ENDING = 4,
};

// The choice the player made in the event dialog (0 when the last page offered none), and on a result action
// the choice it belongs to (0: always).
enum class EventResultSelectType : int32_t {
    NORMAL = 0,
    SELECT1 = 1,
    SELECT2 = 2,
    SELECT3 = 3,
};

enum class HappenConditionType : int32_t {
    NONE = 0,
    DATE = 1,
    FLAG = 2,
    STATUS = 3,
    STAY_CASTLE = 4,
    POST = 5,
    NOT_POST = 6,
    NOW_MISSION = 7,
    EMPTY_POST = 8,
    LIVE_HUMAN = 9,
    LIVE_NATION = 10,
    CONTROL_CASTLE = 11,
    MEMBER_OF_NATION = 12,
    EMPTY_VASSAL = 13,
};

// Codes of a status condition: UPPER holds at or above the threshold, LOWER at or below it. 11 is unused.
enum class HappenStatusType : int32_t {
    NONE = 0,
    HP_UPPER = 1,
    POWER_UPPER = 2,
    DIPLOMACY_UPPER = 3,
    INTELLECT_UPPER = 4,
    ECONOMY_UPPER = 5,
    LUCK_UPPER = 6,
    GOOD_AND_EVIL_UPPER = 7,
    SOLDIER_UPPER = 8,
    ALLEGIANCE_UPPER = 9,
    JOB_EXP_UPPER = 10,
    HP_LOWER = 12,
    POWER_LOWER = 13,
    DIPLOMACY_LOWER = 14,
    INTELLECT_LOWER = 15,
    ECONOMY_LOWER = 16,
    LUCK_LOWER = 17,
    GOOD_AND_EVIL_LOWER = 18,
    SOLDIER_LOWER = 19,
    ALLEGIANCE_LOWER = 20,
    JOB_EXP_LOWER = 21,
};

enum class EventMessageType : int32_t {
    NONE = 0,
    MESSAGE = 1,
    MESSAGE_WITH_SELECTABLE = 2,
};

enum class EventEffectType : int32_t {
    NONE = 0,
    FLG_ON = 1,
    FLG_OFF = 2,
    HP = 3,
    POWER = 4,
    DIPLOMACY = 5,
    INTELLECT = 6,
    ECONOMY = 7,
    LUCK = 8,
    MONEY = 9,
    GOOD_AND_EVIL = 10,
    JOB_EXP = 11,
    GRANT_POST = 12,
    APPOINTMENT = 13,
    DISMISSAL = 14,
    HUMAN_RELATION = 15,
    BATTLE = 16,
    JOIN_VASSAL = 17,
    REBELLION = 18,
    GRANT_ITEM = 19,
    GRANT_CUSTOM_ITEM = 20,
    START_MISSION = 21,
    END_MISSION = 22,
    HISTORY_LOG = 23,
    DEATH = 24,
    ROUNIN = 25,
    SOLDIER = 26,
    MOVE = 27,
    MOVE_RANDOM_OTHER_NATION = 28,
    MOVE_RANDOM_SELF_NATION = 29,
};

// Whom an effect works on.
enum class EventEffectRange : int32_t {
    SELF = 0,
    TARGET = 1,
    CASTLE = 2,
    NATION = 3,
};

// The record kind a text parameter names.
enum class EventParamType : int32_t {
    NONE = -1,
    NATION = 0,
    CASTLE = 1,
    HUMAN = 2,
    ITEM = 3,
};

// Colour of a result line (red, green, blue).
struct EventColor {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
};

inline bool operator==(const EventColor& a, const EventColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// One happen condition. Which fields count depends on the kind.
struct HAPPEN_CONDITION {
    HappenConditionType type = HappenConditionType::NONE;
    int32_t beginYear = 0;
    int32_t beginMonth = 0;
    int32_t endYear = 0;
    int32_t endMonth = 0;
    int32_t flagID = 0;
    bool needState = false;
    bool nowMission = false;
    int32_t castleID = 0;
    int32_t humanID = 0; // -1: the player's officer
    HappenStatusType statusType = HappenStatusType::NONE;
    int32_t value = 0;
    std::string text;
    int32_t post = 0; // a Human::HumanPost value
};

// One page of the event dialog. name and the texts are templates.
struct EVENT_MESSAGE_OBJECT {
    EventMessageType type = EventMessageType::NONE;
    std::string name;
    std::string text;
    std::string femaleText;
    std::vector<std::string> selectors;
    int32_t face = -1; // -1 the player's officer, below -1 an officer of the option list, else a picture
    int32_t back = 0;
};

// One result action of a group.
struct EVENT_RESULT_ACTION {
    EventResultSelectType selectType = EventResultSelectType::NORMAL;
    EventEffectType effectType = EventEffectType::NONE;
    EventEffectRange effectRange = EventEffectRange::SELF;
    int32_t targetID = 0;
    int32_t value = 0;
    int32_t value2 = 0;
    std::string valueText;
    std::string value2Text;
    EventColor color;
    std::string resultTemplate; // empty: no result line
};

// One weighted group of result actions.
struct EVENT_RESULT_ACTIONS {
    std::vector<EVENT_RESULT_ACTION> actions;
    int32_t happenRate = 1;
};

// Ties the placeholder "${nation%d}" (and its kin) numbered id to a record.
struct PARAM {
    EventParamType type = EventParamType::NONE;
    int32_t id = 0;
    int32_t value = 0; // record id; -1: entry number id of the caller's option list
};

} // namespace Holvaren::Qel::GameEvent
