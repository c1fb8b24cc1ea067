// The skill reader on hostile skill files. A file that is not JSON or has no array "root" leaves the
// database as it was; otherwise the database holds one skill per object of "root", and a second read gives
// the same skills again rather than more.
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "FuzzSupport.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "stream/Loader.h"

namespace {

using Holvaren::Qel::Skill::Skill;
using Holvaren::Qel::Skill::SkillDatabase;

// The number of skills the file should give, or -1 when the database must stay as it was.
int expectedCount(const uint8_t* data, size_t size) {
    rapidjson::Document document;
    document.Parse(reinterpret_cast<const char*>(data), size);
    if (document.HasParseError() || !document.IsObject()) {
        return -1;
    }
    const auto root = document.FindMember("root");
    if (root == document.MemberEnd() || !root->value.IsArray()) {
        return -1;
    }
    int objects = 0;
    for (const auto& element : root->value.GetArray()) {
        objects += element.IsObject() ? 1 : 0;
    }
    return objects;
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
    const int expected = expectedCount(data, size);
    if (expected < 0) {
        if (database.getCount() != 1 || database.getSkill(0) != kept) {
            QelFuzz::fail("an unreadable skill file changed the database");
        }
        return 0;
    }
    if (database.getCount() != expected) {
        QelFuzz::fail("the skill count differs from the objects of root");
    }
    for (int i = 0; i < database.getCount(); ++i) {
        const Skill* skill = database.getSkill(static_cast<unsigned>(i));
        if (skill == nullptr || database.getSkillByID(skill->getID()) == nullptr) {
            QelFuzz::fail("a loaded skill cannot be found by its id");
        }
    }
    loader.loadSkill(&database);
    if (database.getCount() != expected) {
        QelFuzz::fail("reading the skill file twice did not replace the first read");
    }
    return 0;
}
