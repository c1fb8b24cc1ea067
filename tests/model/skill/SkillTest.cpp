/*
 * Checks how a JSON list of skills is read into a SkillDatabase, and how that database finds, owns
 * and lets go of its skills. The file tests write res/Data/Skill.json below a temporary folder,
 * point the shared Files instance at it, run loadSkill and compare the records by position and by
 * ID. Files and Log are process-wide, so the fixture sets them up before each test and resets them
 * afterwards. The last two tests touch no files: they build skills by hand and follow them through
 * removal and list replacement.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "model/fixtures/TempFolder.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stream/Loader.h"

namespace Skill = Holvaren::Qel::Skill;
using Holvaren::Qel::Stream::Loader;
using Holvaren::Qel::Test::TempFolder;

namespace {

// Returns an owning raw pointer: each caller passes it to a database or a list that takes over its
// release. Fields not set here keep the defaults of Skill.
Skill::Skill* makeSkill(int id, int value = 0) {
    auto* skill = new Skill::Skill();
    skill->setID(id);
    skill->setValue(value);
    return skill;
}

class SkillFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Files::instance().setDataRoot(folder.path());
        stage::Log::instance().clear();
    }
    void TearDown() override {
        stage::Files::instance().reset();
        stage::Log::instance().clear();
    }
    void writeSkillFile(const std::string& json) {
        // The directories must exist before the write; the loop over unusable files deletes res
        // between its cases.
        std::filesystem::create_directories(folder.file("res/Data"));
        folder.write("res/Data/Skill.json", json);
    }

    // Declared first and so destroyed last; TearDown has by then already turned Files away from
    // the folder.
    TempFolder folder;
    Skill::SkillDatabase database;
    Loader loader;
};

TEST_F(SkillFileTest, ReadsEveryKeyInFileOrderAndReplacesOldSkills) {
    // A skill that is not in the file shows whether a load clears what was there before.
    database.add(makeSkill(99));
    writeSkillFile(R"({"root": [
        {"ID": 3, "Name": "Iron", "Type": "NORMAL", "Target": "HP_COST_DOWN", "Message": "Long text",
         "ShortMessage": "Short", "Value": 20},
        {"ID": 16, "Name": "Shadow", "Type": "VASSAL", "Target": "RPG_AVOID", "Message": "",
         "ShortMessage": "", "Value": 0},
        {"ID": 3, "Name": "Second three", "Type": "NORMAL", "Target": "WAR_ATTACK_UP", "Message": "m",
         "ShortMessage": "s", "Value": 5}
    ]})");

    loader.loadSkill(&database);
    loader.loadSkill(&database); // a second load replaces, not appends

    // If the loads appended, the count would be 1 + 3 + 3 = 7.
    ASSERT_EQ(database.getCount(), 3);
    EXPECT_EQ(database.getSkillByID(99), nullptr);
    const Skill::Skill* first = database.getSkill(0);
    EXPECT_EQ(first->getID(), 3);
    EXPECT_EQ(first->getSkillName(), "Iron");
    EXPECT_EQ(first->getSkillType(), Skill::NORMAL);
    EXPECT_EQ(first->getSkillTarget(), Skill::HP_COST_DOWN);
    EXPECT_EQ(first->getMessage(), "Long text");
    EXPECT_EQ(first->getShortMessage(), "Short");
    EXPECT_EQ(first->getValue(), 20);
    EXPECT_EQ(database.getSkill(1)->getSkillType(), Skill::VASSAL);
    EXPECT_EQ(database.getSkill(1)->getSkillTarget(), Skill::RPG_AVOID);
    EXPECT_EQ(database.getSkillByID(3), first) << "the first of two equal ids wins";
    EXPECT_EQ(database.getMaxID(), 16);
}

TEST_F(SkillFileTest, EveryTargetWordMapsToItsNumberAndNearMissesToNone) {
    // The order matters: the word at position i must map to the number i + 1, so WAR_ATTACK_UP is
    // 1 and RPG_AVOID is 16. Words are matched exactly, so each has to stay spelled as it is here.
    const char* words[] = {"WAR_ATTACK_UP",   "WAR_DEFENSE_UP",     "HP_COST_DOWN",      "ALLEGIANCE_UP",
                           "DIPLOMACY_BONUS", "ALALISYS_COST_DOWN", "EQUIP_EXP_UP",      "DURABILITY_SAVE",
                           "HP_REPAIR_BONUS", "RPG_BATTLE_ATK_UP",  "RPG_BATTLE_DEF_UP", "ITEM_GET_RATE_UP",
                           "RPG_ALL_ATK_UP",  "RPG_ALL_DEF_UP",     "RPG_ALL_REPAIR",    "RPG_AVOID"};
    std::string json = R"({"root": [)";
    for (const char* word : words) {
        // The trailing comma is valid JSON only because two more rows are appended after the loop.
        json += std::string(R"({"Target": ")") + word + R"("},)";
    }
    // Lower case and a trailing space are the near misses, tried on both the target and the type.
    json += R"({"Target": "war_attack_up", "Type": "normal"}, {"Target": "RPG_AVOID ", "Type": "VASSAL "}]})";
    writeSkillFile(json);

    loader.loadSkill(&database);

    ASSERT_EQ(database.getCount(), 18);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(database.getSkill(i)->getSkillTarget(), i + 1) << words[i];
    }
    for (int i = 16; i < 18; ++i) {
        EXPECT_EQ(database.getSkill(i)->getSkillTarget(), Skill::TARGET_NONE);
        EXPECT_EQ(database.getSkill(i)->getSkillType(), Skill::SKILL_TYPE_NONE);
    }
}

TEST_F(SkillFileTest, MissingOrMistypedKeysKeepDefaultsAndNonObjectsAreSkipped) {
    writeSkillFile(R"({"root": [
        {"ID": 4, "Value": 12},
        7, "text", null, [1, 2],
        {"ID": "5", "Name": 3, "Type": 1, "Target": true, "Message": {}, "ShortMessage": [], "Value": 1.5},
        {"ID": 6, "Name": "Big", "Value": 5000000000}
    ]})");

    loader.loadSkill(&database);

    // Of seven array elements, four are not objects and are skipped. An object whose keys are all
    // mistyped still becomes a record, made of defaults.
    ASSERT_EQ(database.getCount(), 3);
    const Skill::Skill* partial = database.getSkill(0);
    EXPECT_EQ(partial->getID(), 4);
    EXPECT_EQ(partial->getValue(), 12);
    EXPECT_EQ(partial->getSkillName(), "");
    EXPECT_EQ(partial->getSkillTarget(), Skill::TARGET_NONE);
    const Skill::Skill* mistyped = database.getSkill(1);
    // The string "5" is not converted to a number, just as 1.5 below is not cut to 1.
    EXPECT_EQ(mistyped->getID(), 0);
    EXPECT_EQ(mistyped->getSkillName(), "");
    EXPECT_EQ(mistyped->getMessage(), "");
    EXPECT_EQ(mistyped->getValue(), 0);
    EXPECT_EQ(database.getSkill(2)->getSkillName(), "Big");
    // Cut to 32 bits, 5000000000 would show up as 705032704; the name in the same object is still
    // read.
    EXPECT_EQ(database.getSkill(2)->getValue(), 0) << "a value beyond 32 bits is mistyped";
}

TEST_F(SkillFileTest, UnusableFileLeavesDatabaseUnchangedWithOneDebugLine) {
    struct Case {
        const char* what;
        const char* json; // null: no file at all
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"not JSON", "{\"root\": [ {\"ID\": 1 "},
        {"no root", R"({"skills": []})"},
        {"root not an array", R"({"root": {"ID": 1}})"},
        {"document is an array", R"([{"ID": 1}])"},
    };
    for (const Case& c : cases) {
        // Each case starts without the file of the case before it.
        std::filesystem::remove_all(folder.file("res"));
        if (c.json != nullptr) {
            writeSkillFile(c.json);
        }
        Skill::SkillDatabase kept;
        kept.add(makeSkill(8, 30));
        // Cleared so that the single debug line counted below belongs to this case alone.
        stage::Log::instance().clear();

        loader.loadSkill(&kept);

        ASSERT_EQ(kept.getCount(), 1) << c.what;
        EXPECT_EQ(kept.getSkill(0)->getValue(), 30) << c.what;
        EXPECT_EQ(stage::Log::instance().debugLines().size(), 1u) << c.what;
    }
}

TEST_F(SkillFileTest, DeliveredSkillFileLoadsCompletely) {
    // Replaces the temporary root from SetUp, so the skill file of the source tree is read.
    stage::Files::instance().setDataRoot(QEL_SOURCE_DIR);
    loader.loadSkill(&database);
    // Must stop the test here, since the loop would pass unnoticed on an empty database.
    ASSERT_GT(database.getCount(), 0);
    for (int i = 0; i < database.getCount(); ++i) {
        const Skill::Skill* skill = database.getSkill(i);
        EXPECT_GT(skill->getID(), 0);
        EXPECT_FALSE(skill->getSkillName().empty());
        EXPECT_NE(skill->getSkillTarget(), Skill::TARGET_NONE) << skill->getSkillName();
    }
    EXPECT_TRUE(stage::Log::instance().debugLines().empty());
}

TEST(SkillDatabaseTest, PositionsIdsAndRemoval) {
    Skill::SkillDatabase database;
    EXPECT_EQ(database.getMaxID(), 0);
    EXPECT_EQ(database.getSkill(0), nullptr);
    Skill::Skill* a = makeSkill(-4);
    Skill::Skill* b = makeSkill(2);
    database.add(a);
    EXPECT_EQ(database.getMaxID(), 0) << "ids below 1 give 0";
    database.add(b);
    EXPECT_EQ(database.getSkill(1), b);
    EXPECT_EQ(database.getSkill(2), nullptr);
    // As unsigned, -1 is 4294967295, which has to fail the range check instead of reaching before
    // the list.
    EXPECT_EQ(database.getSkill(static_cast<unsigned>(-1)), nullptr);
    EXPECT_EQ(database.getSkillByID(7), nullptr);

    database.removeBySkillID(2);
    EXPECT_EQ(database.getCount(), 1);
    EXPECT_EQ(b->getID(), 2) << "a removed skill stays alive for its holders";
    database.remove(a);
    // Removing a skill that is no longer listed has no effect.
    database.remove(a);
    EXPECT_EQ(database.getCount(), 0);
    database.add(b); // re-added after removal: owned once, freed once
    database.clear();
    EXPECT_EQ(database.getCount(), 0);
}

TEST(SkillDatabaseTest, SetResourcesAdoptsTheGivenList) {
    Skill::SkillDatabase database;
    Skill::Skill* kept = makeSkill(1);
    database.add(kept);
    database.add(makeSkill(2));
    // Releasing the old list before adopting the new one would free the very list being passed in.
    database.setResources(database.getContainer());
    EXPECT_EQ(database.getCount(), 2) << "the list already held is kept as it is";

    auto* list = new std::vector<Skill::Skill*>{makeSkill(5), kept};
    database.setResources(list);
    // The vector itself is adopted, not copied, so the test must not delete it.
    EXPECT_EQ(database.getContainer(), list);
    EXPECT_EQ(database.getCount(), 2);
    EXPECT_EQ(database.getSkillByID(1), kept) << "a skill in both lists survives";
    EXPECT_EQ(database.getSkillByID(2), nullptr);

    std::vector<Skill::Skill*> loose{makeSkill(9), nullptr};
    // The vector lives on the stack: its skills are released and it is emptied, but it is not
    // itself deleted. The null entry must be tolerated.
    Skill::SkillDatabase::releaseResrouceAll(&loose);
    EXPECT_TRUE(loose.empty());
}

} // namespace
