#include "gameevent/GameEventReader.h"

#include <optional>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "stage/Files.h"
#include "stage/Log.h"

namespace Holvaren::Qel::GameEvent {

namespace {

using Json = rapidjson::Value;

// Deeper documents are refused before parsing: the parsed tree is released recursively.
constexpr int kMaxDepth = 64;

template <class T>
struct Word {
    const char* text;
    T value;
};

template <class T, size_t N>
T lookup(const Word<T> (&table)[N], const Json& value, T fallback) {
    if (!value.IsString()) {
        return fallback;
    }
    for (const Word<T>& word : table) {
        if (value.GetStringLength() == std::char_traits<char>::length(word.text) &&
            std::char_traits<char>::compare(value.GetString(), word.text, value.GetStringLength()) == 0) {
            return word.value;
        }
    }
    return fallback;
}

constexpr Word<GameEventType> kEventTypes[] = {
    {"NONE", GameEventType::NONE},     {"COMMAND", GameEventType::COMMAND}, {"TURN", GameEventType::TURN},
    {"NORMAL", GameEventType::NORMAL}, {"ENDING", GameEventType::ENDING},
};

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

const Json* member(const Json& object, const char* key) {
    const auto found = object.FindMember(key);
    return found != object.MemberEnd() ? &found->value : nullptr;
}

void readInt(const Json& object, const char* key, int32_t* field) {
    const Json* value = member(object, key);
    if (value != nullptr && value->IsInt()) {
        *field = value->GetInt();
    }
}

void readString(const Json& object, const char* key, std::string* field) {
    const Json* value = member(object, key);
    if (value != nullptr && value->IsString()) {
        field->assign(value->GetString(), value->GetStringLength());
    }
}

template <class T, size_t N>
void readWord(const Json& object, const char* key, const Word<T> (&table)[N], T* field, T fallback) {
    const Json* value = member(object, key);
    if (value != nullptr) {
        *field = lookup(table, *value, fallback);
    }
}

// Walks an array member; anything else counts as empty.
template <class F>
void forEach(const Json& object, const char* key, F visit) {
    const Json* value = member(object, key);
    if (value == nullptr || !value->IsArray()) {
        return;
    }
    for (const Json& element : value->GetArray()) {
        visit(element);
    }
}

PARAM readParam(const Json& object) {
    PARAM param;
    readWord(object, "Type", kParamTypes, &param.type, EventParamType::NONE);
    readInt(object, "ID", &param.id);
    readInt(object, "Value", &param.value);
    return param;
}

// The first deciding key present gives the kind; false when the object has none of them.
bool readCondition(const Json& object, HAPPEN_CONDITION* c) {
    if (object.HasMember("BeginYear")) {
        c->type = HappenConditionType::DATE;
        readInt(object, "BeginYear", &c->beginYear);
        readInt(object, "BeginMonth", &c->beginMonth);
        readInt(object, "EndYear", &c->endYear);
        readInt(object, "EndMonth", &c->endMonth);
    } else if (object.HasMember("Flg")) {
        c->type = HappenConditionType::FLAG;
        readInt(object, "Flg", &c->flagID);
        std::string state;
        readString(object, "NeedState", &state);
        c->needState = state == "ON";
    } else if (object.HasMember("Status")) {
        c->type = HappenConditionType::STATUS;
        readWord(object, "Status", kStatusTypes, &c->statusType, HappenStatusType::NONE);
        readInt(object, "Value", &c->value);
    } else if (object.HasMember("StayCastle")) {
        c->type = HappenConditionType::STAY_CASTLE;
        readInt(object, "StayCastle", &c->castleID);
    } else if (object.HasMember("Post")) {
        c->type = HappenConditionType::POST;
        readWord(object, "Post", kPosts, &c->post, 0);
    } else if (object.HasMember("NotPost")) {
        c->type = HappenConditionType::NOT_POST;
        readWord(object, "NotPost", kPosts, &c->post, 0);
    } else if (object.HasMember("NowMission")) {
        c->type = HappenConditionType::NOW_MISSION;
        std::string now;
        readString(object, "NowMission", &now);
        c->nowMission = now == "TRUE";
        readString(object, "MissionType", &c->text);
    } else if (object.HasMember("EmptyPost")) {
        c->type = HappenConditionType::EMPTY_POST;
        readString(object, "EmptyPost", &c->text);
        readInt(object, "NationID", &c->value);
    } else if (object.HasMember("LiveHuman")) {
        c->type = HappenConditionType::LIVE_HUMAN;
        readInt(object, "LiveHuman", &c->value);
    } else if (object.HasMember("LiveNation")) {
        c->type = HappenConditionType::LIVE_NATION;
        readInt(object, "LiveNation", &c->value);
    } else if (object.HasMember("ControlCastle")) {
        c->type = HappenConditionType::CONTROL_CASTLE;
        readInt(object, "ControlCastle", &c->castleID);
        readInt(object, "NationID", &c->value);
    } else if (object.HasMember("MemberOfNation")) {
        c->type = HappenConditionType::MEMBER_OF_NATION;
        readInt(object, "MemberOfNation", &c->humanID);
        readInt(object, "NationID", &c->value);
    } else if (object.HasMember("EmptyVassal")) {
        c->type = HappenConditionType::EMPTY_VASSAL;
    } else {
        return false;
    }
    return true;
}

EVENT_MESSAGE_OBJECT readPage(const Json& object) {
    EVENT_MESSAGE_OBJECT page;
    readWord(object, "Type", kMessageTypes, &page.type, EventMessageType::NONE);
    const Json* value = member(object, "Value");
    if (value != nullptr && value->IsString()) {
        page.text.assign(value->GetString(), value->GetStringLength());
    } else if (value != nullptr && value->IsArray()) {
        const auto texts = value->GetArray();
        if (texts.Size() > 0 && texts[0].IsString()) {
            page.text.assign(texts[0].GetString(), texts[0].GetStringLength());
        }
        if (texts.Size() > 1 && texts[1].IsString()) {
            page.femaleText.assign(texts[1].GetString(), texts[1].GetStringLength());
        }
    }
    readString(object, "Name", &page.name);
    readInt(object, "Face", &page.face);
    readInt(object, "Back", &page.back);
    if (page.type == EventMessageType::MESSAGE_WITH_SELECTABLE) {
        forEach(object, "Selector", [&page](const Json& selector) {
            if (selector.IsString()) {
                page.selectors.emplace_back(selector.GetString(), selector.GetStringLength());
            }
        });
    }
    return page;
}

// An integer goes to the number, a text to the text; any other type is passed over.
void readIntOrText(const Json& object, const char* key, int32_t* number, std::string* text) {
    const Json* value = member(object, key);
    if (value == nullptr) {
        return;
    }
    if (value->IsInt()) {
        *number = value->GetInt();
    } else if (value->IsString()) {
        text->assign(value->GetString(), value->GetStringLength());
    }
}

EVENT_RESULT_ACTION readAction(const Json& object) {
    EVENT_RESULT_ACTION action;
    readWord(object, "SelectType", kSelectTypes, &action.selectType, EventResultSelectType::NORMAL);
    readWord(object, "EffectType", kEffectTypes, &action.effectType, EventEffectType::NONE);
    readInt(object, "TargetID", &action.targetID);
    readIntOrText(object, "Value", &action.value, &action.valueText);
    readIntOrText(object, "Value2", &action.value2, &action.value2Text);
    readWord(object, "Color", kColors, &action.color, EventColor{});
    readString(object, "Template", &action.resultTemplate);
    readWord(object, "EffectRange", kRanges, &action.effectRange, EventEffectRange::SELF);
    return action;
}

EVENT_RESULT_ACTIONS readGroup(const Json& value) {
    EVENT_RESULT_ACTIONS group;
    if (!value.IsArray()) {
        return group; // kept as an empty group, so the positions of the others do not move
    }
    for (const Json& element : value.GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        if (element.HasMember("HappenRate")) {
            readInt(element, "HappenRate", &group.happenRate);
        } else {
            group.actions.push_back(readAction(element));
        }
    }
    return group;
}

GameEvent* readEvent(const Json& object) {
    const Json* id = member(object, "ID");
    if (id == nullptr || !id->IsInt()) {
        return nullptr;
    }
    auto* event = new GameEvent();
    event->setGameEventID(id->GetInt());
    const Json* type = member(object, "Type");
    if (type != nullptr) {
        event->setGameEventType(lookup(kEventTypes, *type, GameEventType::NONE));
    }
    const Json* subType = member(object, "SubType");
    if (subType != nullptr && subType->IsString()) {
        event->setGameEventSubType(std::string(subType->GetString(), subType->GetStringLength()));
    }
    const Json* rate = member(object, "HappenRate");
    if (rate != nullptr && rate->IsInt()) {
        event->setHappenRate(static_cast<float>(rate->GetInt()));
    }
    forEach(object, "Param", [event](const Json& element) {
        if (element.IsObject()) {
            event->addParam(readParam(element));
        }
    });
    forEach(object, "Happen", [event](const Json& element) {
        HAPPEN_CONDITION condition;
        if (element.IsObject() && readCondition(element, &condition)) {
            event->addEventHappenCondition(std::move(condition));
        }
    });
    forEach(object, "Message", [event](const Json& element) {
        if (element.IsObject()) {
            event->addEventMessageObject(readPage(element));
        }
    });
    forEach(object, "Result", [event](const Json& element) { event->addResultAction(readGroup(element)); });
    return event;
}

// Nesting depth of arrays and objects, strings skipped; stops counting once beyond the limit.
bool tooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            if (ch == '\\') {
                ++i;
            } else if (ch == '"') {
                inString = false;
            }
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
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

bool GameEventReader::parse(GameEventDatabase* db, const std::string& text, bool append,
                            const std::string& name) {
    if (db == nullptr) {
        return false;
    }
    if (tooDeep(text)) {
        stage::Log::debug("GameEventReader: " + name + ": nested too deeply, not read");
        return false;
    }
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        stage::Log::debug("GameEventReader: " + name + ": not valid JSON (" +
                          rapidjson::GetParseError_En(document.GetParseError()) + " at " +
                          std::to_string(document.GetErrorOffset()) + ")");
        return false;
    }
    const Json* root = document.IsObject() ? member(document, "root") : nullptr;
    if (root == nullptr || !root->IsArray()) {
        stage::Log::debug("GameEventReader: " + name + ": no array \"root\", not read");
        return false;
    }
    if (!append) {
        db->clear();
    }
    for (const Json& element : root->GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        if (GameEvent* event = readEvent(element)) {
            db->add(event);
        }
    }
    return true;
}

bool GameEventReader::read(GameEventDatabase* db, const std::string& path, bool append) {
    if (db == nullptr) {
        return false;
    }
    const std::optional<std::string> text = stage::Files::instance().readText(path);
    if (!text) {
        stage::Log::debug("GameEventReader: " + path + ": cannot be read");
        return false;
    }
    return parse(db, *text, append, path);
}

bool GameEventReader::readAll(GameEventDatabase* db) {
    bool all = true;
    bool first = true;
    for (const char* path : kFiles) {
        all = read(db, path, !first) && all;
        first = false;
    }
    return all;
}

} // namespace Holvaren::Qel::GameEvent
