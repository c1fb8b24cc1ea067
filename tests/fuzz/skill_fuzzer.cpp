// The skill reader on hostile skill files. A file that is not JSON or has no array "root" leaves the
// database as it was; otherwise the database holds one skill per object of "root", field for field what a
// reading of the parsed tree gives, and a second read gives the same skills again rather than more.
#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "FuzzSupport.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "stream/Loader.h"

namespace {

using Holvaren::Qel::Skill::Skill;
using Holvaren::Qel::Skill::SkillDatabase;

struct Expected {
    int id = 0;
    std::string name;
    int type = 0;
    int target = 0;
    std::string message;
    std::string shortMessage;
    int value = 0;
};

constexpr const char* kTypes[] = {"NORMAL", "VASSAL"};
constexpr const char* kTargets[] = {
    "WAR_ATTACK_UP",   "WAR_DEFENSE_UP",     "HP_COST_DOWN",      "ALLEGIANCE_UP",
    "DIPLOMACY_BONUS", "ALALISYS_COST_DOWN", "EQUIP_EXP_UP",      "DURABILITY_SAVE",
    "HP_REPAIR_BONUS", "RPG_BATTLE_ATK_UP",  "RPG_BATTLE_DEF_UP", "ITEM_GET_RATE_UP",
    "RPG_ALL_ATK_UP",  "RPG_ALL_DEF_UP",     "RPG_ALL_REPAIR",    "RPG_AVOID"};

// 1 + the position of the word in the list, 0 when it is not there.
template <size_t N>
int numberOf(const char* const (&words)[N], const std::string& word) {
    for (size_t i = 0; i < N; ++i) {
        if (word == words[i]) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// The skills of the file as a reading of the parsed tree gives them: for each object of "root", the first
// member of each name, when it has the field's type. False when the database must stay as it was.
bool expectedSkills(const uint8_t* data, size_t size, std::vector<Expected>* skills) {
    rapidjson::Document document;
    document.Parse(reinterpret_cast<const char*>(data), size);
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    const auto root = document.FindMember("root");
    if (root == document.MemberEnd() || !root->value.IsArray()) {
        return false;
    }
    for (const auto& element : root->value.GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        auto number = [&element](const char* key) {
            const auto found = element.FindMember(key);
            return found != element.MemberEnd() && found->value.IsInt() ? found->value.GetInt() : 0;
        };
        auto text = [&element](const char* key) {
            const auto found = element.FindMember(key);
            return found != element.MemberEnd() && found->value.IsString()
                       ? std::string(found->value.GetString(), found->value.GetStringLength())
                       : std::string();
        };
        skills->push_back(Expected{number("ID"), text("Name"), numberOf(kTypes, text("Type")),
                                   numberOf(kTargets, text("Target")), text("Message"), text("ShortMessage"),
                                   number("Value")});
    }
    return true;
}

bool matches(const Skill& skill, const Expected& want) {
    return skill.getID() == want.id && skill.getSkillName() == want.name &&
           skill.getSkillType() == want.type && skill.getSkillTarget() == want.target &&
           skill.getMessage() == want.message && skill.getShortMessage() == want.shortMessage &&
           skill.getValue() == want.value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QelFuzz::Input input;
    QelFuzz::writeSandboxFile("res/Data/Skill.json", data, size);

    SkillDatabase database;
    auto* kept = new Skill();
    kept->setID(-5);
    database.add(kept);

    Holvaren::Qel::Stream::Loader loader;
    loader.loadSkill(&database);
    std::vector<Expected> expected;
    if (!expectedSkills(data, size, &expected)) {
        if (database.getCount() != 1 || database.getSkill(0) != kept) {
            QelFuzz::fail("an unreadable skill file changed the database");
        }
        return 0;
    }
    if (database.getCount() != static_cast<int>(expected.size())) {
        QelFuzz::fail("the skill count differs from the objects of root");
    }
    for (int i = 0; i < database.getCount(); ++i) {
        const Skill* skill = database.getSkill(static_cast<unsigned>(i));
        if (skill == nullptr || database.getSkillByID(skill->getID()) == nullptr) {
            QelFuzz::fail("a loaded skill cannot be found by its id");
        }
        if (!matches(*skill, expected[static_cast<size_t>(i)])) {
            QelFuzz::fail("skill " + std::to_string(i) + " differs from the reading of the parsed tree");
        }
    }
    loader.loadSkill(&database);
    if (database.getCount() != static_cast<int>(expected.size())) {
        QelFuzz::fail("reading the skill file twice did not replace the first read");
    }
    return 0;
}
