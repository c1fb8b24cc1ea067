/*
 * Reads event files by parsing the whole JSON text into a tree and then picking values out of it,
 * as the yardstick for the one-pass reader. TreeEventReader::parse checks the nesting depth first,
 * then the syntax, then the "root" array, and touches the database only after all three pass. From
 * there readEvent builds one event per object and leaves its lists to readParam, readCondition,
 * readPage and readGroup, each of which finds its keys through Members. Wrong types are passed
 * over silently, so fields keep their defaults. TreeEventReader::describe turns the resulting
 * database into text for comparison.
 */
#include "gameevent/reference/TreeEventReader.h"

#include <sstream>

#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "stage/system/Log.h"

namespace Holvaren::Qel::GameEvent {

namespace {

using Json = rapidjson::Value;

// Arrays and objects count alike, and depth 64 itself is still read.
constexpr int kMaxDepth = 64;

// One row of a table that maps a word in the file to its value in the program.
template <class T>
struct Word {
    std::string_view text;
    T value;
};

// Returns the fallback both for a value that is not a string and for a word the table lacks, so a
// caller cannot tell these two apart. The comparison is exact, upper and lower case included.
template <class T, size_t N>
T lookup(const Word<T> (&table)[N], const Json& value, T fallback) {
    if (!value.IsString()) {
        return fallback;
    }
    // Taking the length along lets a zero byte inside the text count, so "NORMAL" followed by a
    // zero byte does not match NORMAL.
    const std::string_view text(value.GetString(), value.GetStringLength());
    for (const Word<T>& word : table) {
        if (word.text == text) {
            return word.value;
        }
    }
    return fallback;
}

constexpr Word<GameEventType> kEventTypes[] = {
    {"NONE", GameEventType::NONE},     {"COMMAND", GameEventType::COMMAND}, {"TURN", GameEventType::TURN},
    {"NORMAL", GameEventType::NORMAL}, {"ENDING", GameEventType::ENDING},
};

// NONE has no row because readParam falls back to it for any unknown word.
constexpr Word<EventParamType> kParamTypes[] = {
    {"NATION", EventParamType::NATION},
    {"CASTLE", EventParamType::CASTLE},
    {"HUMAN", EventParamType::HUMAN},
    {"ITEM", EventParamType::ITEM},
};

constexpr Word<HappenStatusType> kStatusTypes[] = {
    {"HP_UPPER", HappenStatusType::HP_UPPER},
    {"POWER_UPPER", HappenStatusType::POWER_UPPER},
    {"DIPLOMACY_UPPER", HappenStatusType::DIPLOMACY_UPPER},
    {"INTELLECT_UPPER", HappenStatusType::INTELLECT_UPPER},
    {"ECONOMY_UPPER", HappenStatusType::ECONOMY_UPPER},
    {"LUCK_UPPER", HappenStatusType::LUCK_UPPER},
    {"GOOD_AND_EVIL_UPPER", HappenStatusType::GOOD_AND_EVIL_UPPER},
    {"SOLDIER_UPPER", HappenStatusType::SOLDIER_UPPER},
    {"ALLEGIANCE_UPPER", HappenStatusType::ALLEGIANCE_UPPER},
    {"JOB_EXP_UPPER", HappenStatusType::JOB_EXP_UPPER},
    {"HP_LOWER", HappenStatusType::HP_LOWER},
    {"POWER_LOWER", HappenStatusType::POWER_LOWER},
    {"DIPLOMACY_LOWER", HappenStatusType::DIPLOMACY_LOWER},
    {"INTELLECT_LOWER", HappenStatusType::INTELLECT_LOWER},
    {"ECONOMY_LOWER", HappenStatusType::ECONOMY_LOWER},
    {"LUCK_LOWER", HappenStatusType::LUCK_LOWER},
    {"GOOD_AND_EVIL_LOWER", HappenStatusType::GOOD_AND_EVIL_LOWER},
    {"SOLDIER_LOWER", HappenStatusType::SOLDIER_LOWER},
    {"ALLEGIANCE_LOWER", HappenStatusType::ALLEGIANCE_LOWER},
    {"JOB_EXP_LOWER", HappenStatusType::JOB_EXP_LOWER},
};

// These numbers are what a condition's post field carries. None of them is 0, which readCondition
// uses for a word that is not listed.
constexpr Word<int32_t> kPosts[] = {
    {"NORMAL", 1},       {"GUARDIAN", 2},     {"GOV_COMMANDER", 3},  {"MIL_COMMANDER", 4},
    {"GOV_MINISTER", 5}, {"MIL_MINISTER", 6}, {"DIPLO_MINISTER", 7}, {"MASTER", 8},
};

constexpr Word<EventMessageType> kMessageTypes[] = {
    {"MESSAGE", EventMessageType::MESSAGE},
    {"MESSAGE_WITH_SELECTABLE", EventMessageType::MESSAGE_WITH_SELECTABLE},
};

constexpr Word<EventResultSelectType> kSelectTypes[] = {
    {"NORMAL", EventResultSelectType::NORMAL},
    {"SELECT1", EventResultSelectType::SELECT1},
    {"SELECT2", EventResultSelectType::SELECT2},
    {"SELECT3", EventResultSelectType::SELECT3},
};

// A new effect word needs a row here, since a word without one reads as NONE and no message tells
// of it.
constexpr Word<EventEffectType> kEffectTypes[] = {
    {"FLG_ON", EventEffectType::FLG_ON},
    {"FLG_OFF", EventEffectType::FLG_OFF},
    {"HP", EventEffectType::HP},
    {"POWER", EventEffectType::POWER},
    {"DIPLOMACY", EventEffectType::DIPLOMACY},
    {"INTELLECT", EventEffectType::INTELLECT},
    {"ECONOMY", EventEffectType::ECONOMY},
    {"LUCK", EventEffectType::LUCK},
    {"MONEY", EventEffectType::MONEY},
    {"GOOD_AND_EVIL", EventEffectType::GOOD_AND_EVIL},
    {"JOB_EXP", EventEffectType::JOB_EXP},
    {"GRANT_POST", EventEffectType::GRANT_POST},
    {"APPOINTMENT", EventEffectType::APPOINTMENT},
    {"DISMISSAL", EventEffectType::DISMISSAL},
    {"HUMAN_RELATION", EventEffectType::HUMAN_RELATION},
    {"BATTLE", EventEffectType::BATTLE},
    {"JOIN_VASSAL", EventEffectType::JOIN_VASSAL},
    {"REBELLION", EventEffectType::REBELLION},
    {"GRANT_ITEM", EventEffectType::GRANT_ITEM},
    {"GRANT_CUSTOM_ITEM", EventEffectType::GRANT_CUSTOM_ITEM},
    {"START_MISSION", EventEffectType::START_MISSION},
    {"END_MISSION", EventEffectType::END_MISSION},
    {"HISTORY_LOG", EventEffectType::HISTORY_LOG},
    {"DEATH", EventEffectType::DEATH},
    {"ROUNIN", EventEffectType::ROUNIN},
    {"SOLDIER", EventEffectType::SOLDIER},
    {"MOVE", EventEffectType::MOVE},
    {"MOVE_RANDOM_OTHER_NATION", EventEffectType::MOVE_RANDOM_OTHER_NATION},
    {"MOVE_RANDOM_SELF_NATION", EventEffectType::MOVE_RANDOM_SELF_NATION},
};

constexpr Word<EventEffectRange> kRanges[] = {
    {"SELF", EventEffectRange::SELF},
    {"TARGET", EventEffectRange::TARGET},
    {"CASTLE", EventEffectRange::CASTLE},
    {"NATION", EventEffectRange::NATION},
};

constexpr Word<EventColor> kColors[] = {
    {"RED", {211, 88, 113}},   {"GREEN", {160, 202, 90}},  {"MAGENTA", {100, 74, 119}},
    {"YELLOW", {255, 255, 0}}, {"WHITE", {255, 255, 255}}, {"BLACK", {0, 0, 0}},
};

// The values of the keys one kind of object reads, found in a single walk over its members. Each slot holds
// the first member of that name, as a search by name would find it; absent keys stay null.
template <size_t N>
class Members {
public:
    // The object must really be a JSON object, which the callers check first, because GetObject
    // demands it.
    Members(const Json& object, const std::string_view (&keys)[N]) {
        // Counts the keys still to be found, so the walk can end early once every slot is filled.
        size_t missing = N;
        for (const auto& entry : object.GetObject()) {
            const std::string_view name(entry.name.GetString(), entry.name.GetStringLength());
            for (size_t i = 0; i < N; ++i) {
                if (keys[i] != name) {
                    continue;
                }
                // A later member of the same name finds the slot taken and is ignored: of
                // "HappenRate": 4 and "HappenRate": 5 the 4 stays.
                if (mValues[i] == nullptr) {
                    mValues[i] = &entry.value;
                    if (--missing == 0) {
                        return; // what follows can only repeat a key already taken
                    }
                }
                // The names in a key list are distinct, so no further key can match this member.
                break;
            }
        }
    }
    // The index is not checked; callers pass the enum constants that belong to the same key list.
    const Json* operator[](size_t key) const { return mValues[key]; }

private:
    // These point into the parsed document and own nothing, so a Members object must not outlive
    // it.
    const Json* mValues[N] = {};
};

void readInt(const Json* value, int32_t* field) {
    // IsInt holds just for whole numbers that fit 32 bits. For 2147483648, 1.0 or "5" the field
    // keeps the value it had.
    if (value != nullptr && value->IsInt()) {
        *field = value->GetInt();
    }
}

void readString(const Json* value, std::string* field) {
    if (value != nullptr && value->IsString()) {
        // Assigning by length keeps a zero byte that the text may contain; assigning the bare
        // pointer would stop there.
        field->assign(value->GetString(), value->GetStringLength());
    }
}

bool isText(const Json* value, std::string_view text) {
    // Used for ON and TRUE as strings: a JSON true or 1 is not the text and gives false.
    return value != nullptr && value->IsString() &&
           std::string_view(value->GetString(), value->GetStringLength()) == text;
}

template <class T, size_t N>
void readWord(const Json* value, const Word<T> (&table)[N], T* field, T fallback) {
    // An absent key leaves the field's default, while a key that is present with an unknown word
    // or a wrong type sets the fallback. The two can differ, so the null check must stay outside
    // lookup.
    if (value != nullptr) {
        *field = lookup(table, *value, fallback);
    }
}

// Walks an array value; anything else counts as empty.
template <class F>
void forEach(const Json* value, F visit) {
    if (value == nullptr || !value->IsArray()) {
        return;
    }
    for (const Json& element : value->GetArray()) {
        visit(element);
    }
}

// How many elements of an array value have the type, to size a list without trusting anything but the
// document itself.
size_t countOf(const Json* value, rapidjson::Type type) {
    size_t count = 0;
    if (value != nullptr && value->IsArray()) {
        for (const Json& element : value->GetArray()) {
            count += element.GetType() == type ? 1 : 0;
        }
    }
    return count;
}

// The constants are positions in the key list below, so both must be kept in the same order. An
// enum inside a struct converts to size_t by itself yet keeps its names scoped, which lets several
// lists have a Type or Value.
struct ParamKey {
    enum : size_t { Type, ID, Value, Count };
};
constexpr std::string_view kParamKeys[] = {"Type", "ID", "Value"};
// Catches a key added on one side alone. It compares the counts, not the order, so two swapped
// names would compile.
static_assert(std::size(kParamKeys) == ParamKey::Count);

PARAM readParam(const Json& object) {
    const Members<ParamKey::Count> in(object, kParamKeys);
    PARAM param;
    readWord(in[ParamKey::Type], kParamTypes, &param.type, EventParamType::NONE);
    readInt(in[ParamKey::ID], &param.id);
    readInt(in[ParamKey::Value], &param.value);
    return param;
}

// The order here only ties the constants to the names below. Which key decides the kind is settled
// by the chain in readCondition.
struct ConditionKey {
    enum : size_t {
        BeginYear,
        BeginMonth,
        EndYear,
        EndMonth,
        Flg,
        NeedState,
        Status,
        Value,
        StayCastle,
        Post,
        NotPost,
        NowMission,
        MissionType,
        EmptyPost,
        NationID,
        LiveHuman,
        LiveNation,
        ControlCastle,
        MemberOfNation,
        EmptyVassal,
        Count
    };
};
constexpr std::string_view kConditionKeys[] = {
    "BeginYear", "BeginMonth", "EndYear",       "EndMonth",       "Flg",
    "NeedState", "Status",     "Value",         "StayCastle",     "Post",
    "NotPost",   "NowMission", "MissionType",   "EmptyPost",      "NationID",
    "LiveHuman", "LiveNation", "ControlCastle", "MemberOfNation", "EmptyVassal",
};
static_assert(std::size(kConditionKeys) == ConditionKey::Count);

// The first deciding key present gives the kind; false when the object has none of them.
bool readCondition(const Json& object, HAPPEN_CONDITION* c) {
    using K = ConditionKey;
    const Members<K::Count> in(object, kConditionKeys);
    // The order of these tests is the precedence, whatever order the file uses: {"EndMonth": 3,
    // "BeginYear": 1600, "Flg": 2} is a DATE and its Flg is ignored. Presence is enough, even when
    // the value has a wrong type.
    if (in[K::BeginYear] != nullptr) {
        c->type = HappenConditionType::DATE;
        readInt(in[K::BeginYear], &c->beginYear);
        // The other three bounds are optional, and each one missing keeps the condition's default.
        readInt(in[K::BeginMonth], &c->beginMonth);
        readInt(in[K::EndYear], &c->endYear);
        readInt(in[K::EndMonth], &c->endMonth);
    } else if (in[K::Flg] != nullptr) {
        c->type = HappenConditionType::FLAG;
        readInt(in[K::Flg], &c->flagID);
        // Anything but the text ON, a missing NeedState included, asks for the flag to be off.
        c->needState = isText(in[K::NeedState], "ON");
    } else if (in[K::Status] != nullptr) {
        c->type = HappenConditionType::STATUS;
        // An unknown status word still gives a STATUS condition, with NONE as its status, so the
        // condition is not lost from the event.
        readWord(in[K::Status], kStatusTypes, &c->statusType, HappenStatusType::NONE);
        readInt(in[K::Value], &c->value);
    } else if (in[K::StayCastle] != nullptr) {
        c->type = HappenConditionType::STAY_CASTLE;
        readInt(in[K::StayCastle], &c->castleID);
    } else if (in[K::Post] != nullptr) {
        c->type = HappenConditionType::POST;
        // The post becomes a number here, while EmptyPost below keeps its word as text.
        readWord(in[K::Post], kPosts, &c->post, 0);
    } else if (in[K::NotPost] != nullptr) {
        c->type = HappenConditionType::NOT_POST;
        readWord(in[K::NotPost], kPosts, &c->post, 0);
    } else if (in[K::NowMission] != nullptr) {
        c->type = HappenConditionType::NOW_MISSION;
        c->nowMission = isText(in[K::NowMission], "TRUE");
        // The mission's name shares the text field with the post name of EMPTY_POST; the kind
        // tells which one it is.
        readString(in[K::MissionType], &c->text);
    } else if (in[K::EmptyPost] != nullptr) {
        c->type = HappenConditionType::EMPTY_POST;
        readString(in[K::EmptyPost], &c->text);
        // For EMPTY_POST, CONTROL_CASTLE and MEMBER_OF_NATION the nation goes into value. NationID
        // alone does not decide a kind.
        readInt(in[K::NationID], &c->value);
    } else if (in[K::LiveHuman] != nullptr) {
        c->type = HappenConditionType::LIVE_HUMAN;
        readInt(in[K::LiveHuman], &c->value);
    } else if (in[K::LiveNation] != nullptr) {
        c->type = HappenConditionType::LIVE_NATION;
        readInt(in[K::LiveNation], &c->value);
    } else if (in[K::ControlCastle] != nullptr) {
        c->type = HappenConditionType::CONTROL_CASTLE;
        readInt(in[K::ControlCastle], &c->castleID);
        readInt(in[K::NationID], &c->value);
    } else if (in[K::MemberOfNation] != nullptr) {
        c->type = HappenConditionType::MEMBER_OF_NATION;
        readInt(in[K::MemberOfNation], &c->humanID);
        readInt(in[K::NationID], &c->value);
    } else if (in[K::EmptyVassal] != nullptr) {
        // Only the key's presence counts, so its value is not looked at.
        c->type = HappenConditionType::EMPTY_VASSAL;
    } else {
        // readEvent drops such an object, so {} adds no condition to the event.
        return false;
    }
    return true;
}

struct PageKey {
    enum : size_t { Type, Value, Name, Face, Back, Selector, Count };
};
constexpr std::string_view kPageKeys[] = {"Type", "Value", "Name", "Face", "Back", "Selector"};
static_assert(std::size(kPageKeys) == PageKey::Count);

// Value comes in two forms: one text for everybody, or an array whose second entry is the text for
// a female character.
EVENT_MESSAGE_OBJECT readPage(const Json& object) {
    const Members<PageKey::Count> in(object, kPageKeys);
    EVENT_MESSAGE_OBJECT page;
    readWord(in[PageKey::Type], kMessageTypes, &page.type, EventMessageType::NONE);
    const Json* value = in[PageKey::Value];
    if (value != nullptr && value->IsString()) {
        page.text.assign(value->GetString(), value->GetStringLength());
    } else if (value != nullptr && value->IsArray()) {
        const auto texts = value->GetArray();
        // Both entries are checked on their own. From [1, "she", "third"] the number leaves text
        // at its default, femaleText becomes "she" and the third entry is not read.
        if (texts.Size() > 0 && texts[0].IsString()) {
            page.text.assign(texts[0].GetString(), texts[0].GetStringLength());
        }
        if (texts.Size() > 1 && texts[1].IsString()) {
            page.femaleText.assign(texts[1].GetString(), texts[1].GetStringLength());
        }
    }
    readString(in[PageKey::Name], &page.name);
    readInt(in[PageKey::Face], &page.face);
    readInt(in[PageKey::Back], &page.back);
    // The type is already read at this point, so it makes no difference whether Selector stands
    // before or after Type in the file. A page of another type loses its selectors.
    if (page.type == EventMessageType::MESSAGE_WITH_SELECTABLE) {
        page.selectors.reserve(countOf(in[PageKey::Selector], rapidjson::kStringType));
        forEach(in[PageKey::Selector], [&page](const Json& selector) {
            // Entries that are not texts are left out and the rest move up: ["a", 2, ["b"], "c"]
            // gives a and c.
            if (selector.IsString()) {
                page.selectors.emplace_back(selector.GetString(), selector.GetStringLength());
            }
        });
    }
    return page;
}

// An integer goes to the number, a text to the text; any other type is passed over.
void readIntOrText(const Json* value, int32_t* number, std::string* text) {
    if (value == nullptr) {
        return;
    }
    // Just one of the two targets is written, and the other keeps its default, so a text value
    // leaves the number untouched.
    if (value->IsInt()) {
        *number = value->GetInt();
    } else if (value->IsString()) {
        text->assign(value->GetString(), value->GetStringLength());
    }
}

// A group element is either its group's weight or one action.
struct ActionKey {
    enum : size_t {
        HappenRate,
        SelectType,
        EffectType,
        TargetID,
        Value,
        Value2,
        Color,
        Template,
        EffectRange,
        Count
    };
};
constexpr std::string_view kActionKeys[] = {"HappenRate", "SelectType", "EffectType", "TargetID",   "Value",
                                            "Value2",     "Color",      "Template",   "EffectRange"};
static_assert(std::size(kActionKeys) == ActionKey::Count);

// Takes the members already looked up, since readGroup has to see HappenRate before it knows that
// the element is an action.
EVENT_RESULT_ACTION readAction(const Members<ActionKey::Count>& in) {
    using K = ActionKey;
    EVENT_RESULT_ACTION action;
    readWord(in[K::SelectType], kSelectTypes, &action.selectType, EventResultSelectType::NORMAL);
    readWord(in[K::EffectType], kEffectTypes, &action.effectType, EventEffectType::NONE);
    readInt(in[K::TargetID], &action.targetID);
    readIntOrText(in[K::Value], &action.value, &action.valueText);
    readIntOrText(in[K::Value2], &action.value2, &action.value2Text);
    // An unknown colour word gives a default EventColor, and a missing one leaves the action's own
    // default.
    readWord(in[K::Color], kColors, &action.color, EventColor{});
    readString(in[K::Template], &action.resultTemplate);
    // An unknown range falls back to SELF, so a misspelt word still gives an action with a range.
    readWord(in[K::EffectRange], kRanges, &action.effectRange, EventEffectRange::SELF);
    return action;
}

EVENT_RESULT_ACTIONS readGroup(const Json& value) {
    EVENT_RESULT_ACTIONS group;
    if (!value.IsArray()) {
        return group; // kept as an empty group, so the positions of the others do not move
    }
    // Counts weight objects too, so this can reserve slightly more than the actions need, but
    // never less.
    group.actions.reserve(countOf(&value, rapidjson::kObjectType));
    for (const Json& element : value.GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        const Members<ActionKey::Count> in(element, kActionKeys);
        // The key alone makes the element a weight: {"HappenRate": "x"} adds no action and leaves
        // the rate as it was. Other keys beside it are ignored, and of several such elements the
        // last with an integer wins.
        if (in[ActionKey::HappenRate] != nullptr) {
            readInt(in[ActionKey::HappenRate], &group.happenRate);
        } else {
            group.actions.push_back(readAction(in));
        }
    }
    return group;
}

struct EventKey {
    enum : size_t { ID, Type, SubType, HappenRate, Param, Happen, Message, Result, Count };
};
constexpr std::string_view kEventKeys[] = {"ID",    "Type",   "SubType", "HappenRate",
                                           "Param", "Happen", "Message", "Result"};
static_assert(std::size(kEventKeys) == EventKey::Count);

// Returns a new event that the caller must take over, or null when the object has no usable ID.
GameEvent* readEvent(const Json& object) {
    using K = EventKey;
    const Members<K::Count> in(object, kEventKeys);
    const Json* id = in[K::ID];
    // Checked before anything is allocated, so the early return leaves nothing behind. An ID of
    // 1.0 or 2147483648 is refused here as well.
    if (id == nullptr || !id->IsInt()) {
        return nullptr;
    }
    auto* event = new GameEvent();
    event->setGameEventID(id->GetInt());
    const Json* type = in[K::Type];
    if (type != nullptr) {
        // A type that is present but unknown becomes NONE; without the key the event keeps its own
        // default.
        event->setGameEventType(lookup(kEventTypes, *type, GameEventType::NONE));
    }
    const Json* subType = in[K::SubType];
    if (subType != nullptr && subType->IsString()) {
        event->setGameEventSubType(std::string(subType->GetString(), subType->GetStringLength()));
    }
    const Json* rate = in[K::HappenRate];
    if (rate != nullptr && rate->IsInt()) {
        // Only integers are taken, though the event stores a float. Above 16777216 a float cannot
        // hold every integer, so large rates may be rounded.
        event->setHappenRate(static_cast<float>(rate->GetInt()));
    }
    forEach(in[K::Param], [event](const Json& element) {
        if (element.IsObject()) {
            event->addParam(readParam(element));
        }
    });
    forEach(in[K::Happen], [event](const Json& element) {
        HAPPEN_CONDITION condition;
        // The object check must come first, because readCondition walks the members.
        if (element.IsObject() && readCondition(element, &condition)) {
            event->addEventHappenCondition(std::move(condition));
        }
    });
    forEach(in[K::Message], [event](const Json& element) {
        if (element.IsObject()) {
            event->addEventMessageObject(readPage(element));
        }
    });
    // Nothing is filtered here, unlike in the three lists above: a number or {} in Result also
    // adds a group, an empty one.
    forEach(in[K::Result], [event](const Json& element) { event->addResultAction(readGroup(element)); });
    return event;
}

// Nesting depth of arrays and objects, strings skipped; stops counting once beyond the limit. Strings are
// jumped over by searching for their closing quote (one preceded by an even run of backslashes), which keeps
// this pre-check small beside the parse itself.
bool tooDeep(const std::string& text) {
    // Stray closing brackets can push this below zero. The parser stops at the first of them, so
    // what follows is not descended into.
    int depth = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char ch = *at++;
        if (ch == '"') {
            // Limits the backward search for backslashes to this string's own characters.
            const char* const start = at;
            for (;;) {
                const void* quote = std::memchr(at, '"', static_cast<size_t>(end - at));
                if (quote == nullptr) {
                    // No further bracket can count, so the depth is fine and the parser is left to
                    // report the open string.
                    return false; // an open string runs to the end
                }
                const char* const close = static_cast<const char*>(quote);
                const char* run = close;
                // Walks back over the backslashes right before the quote. One of them, as in a\",
                // escapes the quote and the search goes on; two, as in a\\", are an escaped
                // backslash and the quote closes the string.
                while (run > start && run[-1] == '\\') {
                    --run;
                }
                at = close + 1;
                if ((close - run) % 2 == 0) {
                    break;
                }
            }
        } else if (ch == '[' || ch == '{') {
            // Tested after counting, so 64 open brackets pass and the 65th ends the scan.
            if (++depth > kMaxDepth) {
                return true;
            }
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

bool TreeEventReader::parse(GameEventDatabase* db, const std::string& text, bool append,
                            const std::string& name) {
    if (db == nullptr) {
        return false;
    }
    // This looks at the whole text before any parsing, so a text that is both damaged and too deep
    // is reported as too deep, even if the damage comes first.
    if (tooDeep(text)) {
        // The line carries the other reader's name because the test filters the log by that prefix
        // and compares the lines word for word.
        stage::Log::debug("GameEventReader: " + name + ": nested too deeply, not read");
        return false;
    }
    // The depth is checked above, so the parser's recursion is bounded; the reader under test parses the
    // same way, so damaged files are worded alike.
    rapidjson::Document document;
    // The length is passed along, so the text is not measured up to its first zero byte.
    document.Parse<rapidjson::kParseNoFlags>(text.data(), text.size());
    if (document.HasParseError()) {
        stage::Log::debug("GameEventReader: " + name + ": not valid JSON (" +
                          rapidjson::GetParseError_En(document.GetParseError()) + " at " +
                          std::to_string(document.GetErrorOffset()) + ")");
        return false;
    }
    const Json* root = nullptr;
    if (document.IsObject()) {
        // FindMember returns the first member of that name, so a second "root" is ignored, even if
        // the first is not an array.
        const auto found = document.FindMember("root");
        root = found != document.MemberEnd() ? &found->value : nullptr;
    }
    // Covers a document that is no object, a missing "root" and a "root" of another type with one
    // message.
    if (root == nullptr || !root->IsArray()) {
        stage::Log::debug("GameEventReader: " + name + ": no array \"root\", not read");
        return false;
    }
    // Clearing waits until the document has been accepted, so each refusal above leaves the
    // earlier events in place.
    if (!append) {
        db->clear();
    }
    for (const Json& element : root->GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        // An object without a usable ID is passed over, and the events after it are still read.
        if (GameEvent* event = readEvent(element)) {
            db->add(event);
        }
    }
    return true;
}

// Writes every field the reader can set, so two databases filled from the same text can be
// compared as strings. A field added to the readers must be added here too, or a difference in it
// goes unnoticed.
std::vector<std::string> TreeEventReader::describe(const GameEventDatabase& db) {
    std::vector<std::string> lines;
    for (int i = 0; i < db.getCount(); ++i) {
        GameEvent* event = db.getGameEvent(static_cast<unsigned>(i));
        std::ostringstream out;
        // Enums are written as numbers and texts in square brackets, which makes an empty text or
        // a trailing space visible in a failed comparison.
        out << "event " << event->getGameEventID() << " type " << static_cast<int>(event->getGameEventType())
            << " sub [" << event->getGameEventSubType() << "] rate " << event->getHappenRate() << '\n';
        for (const PARAM& param : *event->getParams()) {
            out << " param " << static_cast<int>(param.type) << ' ' << param.id << ' ' << param.value << '\n';
        }
        for (const HAPPEN_CONDITION& c : event->getHappenConditions()) {
            out << " if " << static_cast<int>(c.type) << ' ' << c.beginYear << '/' << c.beginMonth << '-'
                << c.endYear << '/' << c.endMonth << " flag " << c.flagID << ' ' << c.needState << " mission "
                << c.nowMission << " castle " << c.castleID << " human " << c.humanID << " status "
                << static_cast<int>(c.statusType) << " value " << c.value << " text [" << c.text << "] post "
                << c.post << '\n';
        }
        // Pages are reached through the event's own message position. The loop rewinds it first
        // and leaves it at the end, so describing a database moves that position although the
        // database is const.
        for (event->seekFirstMessage(); !event->isEnd(); event->next()) {
            const EVENT_MESSAGE_OBJECT page = event->getMessageObject();
            out << " page " << static_cast<int>(page.type) << " [" << page.name << "] [" << page.text << "] ["
                << page.femaleText << "] face " << page.face << " back " << page.back;
            for (const std::string& selector : page.selectors) {
                out << " <" << selector << '>';
            }
            out << '\n';
        }
        // Goes through all groups, empty ones included, so a group lost or shifted by a reader
        // shows up.
        for (const EVENT_RESULT_ACTIONS& group : event->getFullResultActions()) {
            out << " group " << group.happenRate << '\n';
            for (const EVENT_RESULT_ACTION& a : group.actions) {
                // The colour parts are cast to int because a stream prints byte-sized types as
                // characters.
                out << "  do " << static_cast<int>(a.selectType) << ' ' << static_cast<int>(a.effectType)
                    << ' ' << static_cast<int>(a.effectRange) << " target " << a.targetID << " value "
                    << a.value << " [" << a.valueText << "] " << a.value2 << " [" << a.value2Text
                    << "] colour " << int(a.color.r) << ',' << int(a.color.g) << ',' << int(a.color.b) << " ["
                    << a.resultTemplate << "]\n";
            }
        }
        lines.push_back(out.str());
    }
    return lines;
}

} // namespace Holvaren::Qel::GameEvent
