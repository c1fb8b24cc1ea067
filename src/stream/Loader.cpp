#include "stream/Loader.h"

#include <optional>
#include <string>
#include <utility>

#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "stage/Files.h"
#include "stage/Log.h"

namespace Holvaren::Qel::Stream {

namespace {

constexpr const char* kSkillFile = "res/Data/Skill.json";

constexpr std::pair<const char*, Skill::SkillTarget> kTargetWords[] = {
    {"WAR_ATTACK_UP", Skill::WAR_ATTACK_UP},         {"WAR_DEFENSE_UP", Skill::WAR_DEFENSE_UP},
    {"HP_COST_DOWN", Skill::HP_COST_DOWN},           {"ALLEGIANCE_UP", Skill::ALLEGIANCE_UP},
    {"DIPLOMACY_BONUS", Skill::DIPLOMACY_BONUS},     {"ALALISYS_COST_DOWN", Skill::ALALISYS_COST_DOWN},
    {"EQUIP_EXP_UP", Skill::EQUIP_EXP_UP},           {"DURABILITY_SAVE", Skill::DURABILITY_SAVE},
    {"HP_REPAIR_BONUS", Skill::HP_REPAIR_BONUS},     {"RPG_BATTLE_ATK_UP", Skill::RPG_BATTLE_ATK_UP},
    {"RPG_BATTLE_DEF_UP", Skill::RPG_BATTLE_DEF_UP}, {"ITEM_GET_RATE_UP", Skill::ITEM_GET_RATE_UP},
    {"RPG_ALL_ATK_UP", Skill::RPG_ALL_ATK_UP},       {"RPG_ALL_DEF_UP", Skill::RPG_ALL_DEF_UP},
    {"RPG_ALL_REPAIR", Skill::RPG_ALL_REPAIR},       {"RPG_AVOID", Skill::RPG_AVOID},
};

const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    const auto found = object.FindMember(key);
    return found != object.MemberEnd() ? &found->value : nullptr;
}

std::optional<int> intMember(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    if (value == nullptr || !value->IsInt()) {
        return std::nullopt;
    }
    return value->GetInt();
}

std::optional<std::string> stringMember(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    if (value == nullptr || !value->IsString()) {
        return std::nullopt;
    }
    return std::string(value->GetString(), value->GetStringLength());
}

Skill::SkillType skillTypeOf(const std::string& word) {
    if (word == "NORMAL") {
        return Skill::NORMAL;
    }
    if (word == "VASSAL") {
        return Skill::VASSAL;
    }
    return Skill::SKILL_TYPE_NONE;
}

Skill::SkillTarget skillTargetOf(const std::string& word) {
    for (const auto& [text, target] : kTargetWords) {
        if (word == text) {
            return target;
        }
    }
    return Skill::TARGET_NONE;
}

} // namespace

Loader::Loader() = default;

Loader::~Loader() = default;

void Loader::loadSkill(Skill::SkillDatabase* database) {
    if (database == nullptr) {
        return;
    }
    const stage::Files& files = stage::Files::instance();
    const std::optional<std::string> text =
        files.exists(kSkillFile) ? files.readText(kSkillFile) : std::optional<std::string>();
    if (!text) {
        stage::Log::debug(std::string("Skill file cannot be read: ") + kSkillFile);
        return;
    }
    mDocument.Parse(text->c_str(), text->size());
    if (mDocument.HasParseError()) {
        stage::Log::debug(std::string("Skill file is not valid JSON: ") + kSkillFile);
        return;
    }
    const rapidjson::Value* root = mDocument.IsObject() ? member(mDocument, "root") : nullptr;
    if (root == nullptr || !root->IsArray()) {
        stage::Log::debug(std::string("Skill file has no array \"root\": ") + kSkillFile);
        return;
    }

    database->clear();
    for (const rapidjson::Value& element : root->GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        auto* skill = new Skill::Skill();
        if (auto id = intMember(element, "ID")) {
            skill->setID(*id);
        }
        if (auto name = stringMember(element, "Name")) {
            skill->setSkillName(*name);
        }
        if (auto type = stringMember(element, "Type")) {
            skill->setSkillType(skillTypeOf(*type));
        }
        if (auto target = stringMember(element, "Target")) {
            skill->setSkillTarget(skillTargetOf(*target));
        }
        if (auto message = stringMember(element, "Message")) {
            skill->setMessage(*message);
        }
        if (auto shortMessage = stringMember(element, "ShortMessage")) {
            skill->setShortMessage(*shortMessage);
        }
        if (auto value = intMember(element, "Value")) {
            skill->setValue(*value);
        }
        database->add(skill);
    }
}

} // namespace Holvaren::Qel::Stream
