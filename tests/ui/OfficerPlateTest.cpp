/*
 * Runs the four kinds of officer plate through the same checks, then tests what is special to
 * each. The Kind table hides their different create and fill signatures, and the path helpers hide
 * their different layouts, so the shared tests are loops over kinds(). Each round calls reset(),
 * makes a plate on a fresh set of slots, fills it and reads the result through the driver. Face
 * taps are judged by the sound played and by the officer sheet they open.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiKitSupport.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/TextLabel.h"
#include "ui/ChangeHumanPlate.h"
#include "ui/MultiChangeHumanPlate.h"
#include "ui/WarChangeHumanPlate.h"
#include "ui/WarPlate.h"

namespace uikit {
namespace {

using Qel::Human::Human;
using Qel::Plate::ChangeHumanPlate;
using Qel::Plate::MultiChangeHumanPlate;
using Qel::Plate::WarChangeHumanPlate;
using Qel::Plate::WarPlate;

// The four officer plates through one face: how to make one on its slot, fill it, and where its face is.
struct Kind {
    const char* name;
    const char* slots;  // fixture layout with the dialog's slots
    const char* slot;   // one slot of it
    const char* values; // the node that holds the texts ("" for the slot itself)
    // The three functions of an entry belong together: fill and human cast the object back with
    // static_cast, which is valid only for a plate made by the same entry's create.
    std::function<Qel::Object*(stage::Node*)> create;
    std::function<void(Qel::Object*, Human*)> fill;
    std::function<Human*(Qel::Object*)> human;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The two create functions that also take an officer get nullptr, which lets all four
// kinds start without one.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"change", "res/Objects/ChangeHumanSlots.csb", "HumanPanel2", "",
         [](stage::Node* n) { return ChangeHumanPlate::create(n); },
         [](Qel::Object* p, Human* h) { static_cast<ChangeHumanPlate*>(p)->setInfo(h, false); },
         [](Qel::Object* p) { return static_cast<ChangeHumanPlate*>(p)->getHuman(); }},
        {"vassal", "res/Objects/VassalSlots.csb", "HumanPanel3", "Panel",
         [](stage::Node* n) { return MultiChangeHumanPlate::create(n, nullptr); },
         [](Qel::Object* p, Human* h) { static_cast<MultiChangeHumanPlate*>(p)->setInfo(h); },
         [](Qel::Object* p) { return static_cast<MultiChangeHumanPlate*>(p)->getHuman(); }},
        {"reserve", "res/Objects/ReserveSlots.csb", "HumanPanel4", "Panel",
         [](stage::Node* n) { return WarChangeHumanPlate::create(n, nullptr); },
         [](Qel::Object* p, Human* h) { static_cast<WarChangeHumanPlate*>(p)->setInfo(h); },
         [](Qel::Object* p) { return static_cast<WarChangeHumanPlate*>(p)->getHuman(); }},
        {"war", "res/Objects/WarSlots.csb", "Defender4", "Panel",
         [](stage::Node* n) { return WarPlate::create(n); },
         [](Qel::Object* p, Human* h) { static_cast<WarPlate*>(p)->setInfo(h); },
         [](Qel::Object* p) { return static_cast<WarPlate*>(p)->getHuman(); }},
    };
    return all;
}

class OfficerPlateTest : public UiKitTest {
protected:
    // Gives each test a running main screen, the one that tests later reach through
    // runningScreen<KitMainScene>() to change the player's officer.
    void SetUp() override { showMain(); }
    // The plate on the kind's slot, made as its dialog makes it.
    Qel::Object* make(const Kind& kind) {
        // The slots must be placed first, because the plate's node is looked up beneath "Slots".
        // The plate object is attached to the root and not to its slot.
        place(kind.slots, "Slots");
        Qel::Object* plate = kind.create(driver.node(slotPath(kind)));
        driver.root()->attach(plate);
        return plate;
    }
    static std::string slotPath(const Kind& kind) { return std::string("Slots/") + kind.slot; }
    // Builds the path of a value node. For "change", whose values string is empty, "NameText"
    // becomes "Slots/HumanPanel2/NameText"; for "war" it becomes "Slots/Defender4/Panel/NameText".
    static std::string at(const Kind& kind, const std::string& name) {
        return slotPath(kind) + (*kind.values ? std::string("/") + kind.values : "") + "/" + name;
    }
    // Collects each visible child except "FaceFrame", which is decoration and not a face.
    // Comparing the whole list also catches an old face left visible beside the new one.
    std::vector<std::string> shownFaces(const Kind& kind) {
        std::vector<std::string> names;
        for (stage::Node* child : driver.node(at(kind, "Face/Panel"))->children()) {
            if (child->isVisible() && child->getName() != "FaceFrame") {
                names.push_back(child->getName());
            }
        }
        return names;
    }
    // Separates the rounds of a loop inside one test. Old slots are detached so that "Slots/..."
    // finds the new ones, recorded sounds are cleared so that a count of 1 means this round, and
    // the sheet is hidden and emptied so that an earlier tap cannot pass for the current one.
    void reset() {
        if (stage::Node* slots = driver.find("Slots")) {
            slots->detach();
        }
        driver.audio().clearCalls();
        sheet->setVisible(false);
        sheet->setInfo(nullptr, false);
    }
};

TEST_F(OfficerPlateTest, EmptySlotShowsFaceZeroBlanksAndZeros) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        reset();
        Qel::Object* plate = make(kind);
        ASSERT_NE(plate, nullptr);
        kind.fill(plate, nullptr); // a war plate keeps the layout's texts until its first fill
        EXPECT_EQ(kind.human(plate), nullptr);
        EXPECT_EQ(shownFaces(kind), std::vector<std::string>{"Face0"});
        EXPECT_EQ(driver.text(at(kind, "NameText")), "");
        // A war plate has other value nodes than the rest: attack and soldiers in place of power
        // and intellect.
        const bool war = std::string(kind.name) == "war";
        EXPECT_EQ(driver.text(at(kind, war ? "AttackText" : "PowerText")), "0");
        EXPECT_EQ(driver.text(at(kind, war ? "SoldierBack/Text" : "IntellectText")), "0");

        // Tapping an empty slot's face still sounds, but there is no officer for the sheet to
        // show.
        ASSERT_TRUE(driver.tap(at(kind, "Face/Panel")));
        EXPECT_EQ(effectCount(Holvaren::SE_CURSOR1), 1);
        EXPECT_FALSE(sheetShown());
        // Not each kind has to have this button. Where it exists, clearing a slot that is already
        // empty sounds and changes nothing.
        if (driver.exists(at(kind, "ClearButton"))) {
            ASSERT_TRUE(driver.tap(at(kind, "ClearButton")));
            EXPECT_EQ(effectCount(Holvaren::SE_CANCEL5), 1);
            EXPECT_EQ(kind.human(plate), nullptr);
        }
    }
}

TEST_F(OfficerPlateTest, FaceTapShowsTheOfficerAsThePlayerMaySeeHim) {
    // Dara serves the player's nation in his castle; Gal rules another nation and is a stranger.
    struct Seen {
        int id;
        bool blind;
    };
    for (const Kind& kind : kinds()) {
        // Four kinds times two officers give eight rounds. Officer 4 must open a full sheet and
        // officer 7 a blind one, whichever plate was tapped.
        for (Seen seen : {Seen{4, false}, Seen{7, true}}) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(seen.id));
            reset();
            Qel::Object* plate = make(kind);
            kind.fill(plate, world.human(seen.id));
            // The face node is named after the officer's id, so officer 4 shows "Face4" and no
            // other face.
            EXPECT_EQ(shownFaces(kind), std::vector<std::string>{"Face" + std::to_string(seen.id)});
            ASSERT_TRUE(driver.tap(at(kind, "Face/Panel")));
            EXPECT_EQ(effectCount(Holvaren::SE_CURSOR1), 1);
            ASSERT_TRUE(sheetShown());
            EXPECT_EQ(sheet->getHuman(), world.human(seen.id));
            EXPECT_EQ(sheet->isBlind(), seen.blind);
        }
    }
}

TEST_F(OfficerPlateTest, FaceTapWithoutThePlayersOfficerOnlySounds) {
    // No officer has the id 999, so the player's own officer cannot be found. It is set once
    // before the loop because reset() does not touch it. Officer 7 is the one whose sheet opened
    // blind in the test above; here the tap may only sound.
    Utility::runningScreen<KitMainScene>()->setPlayerHumanID(999);
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        reset();
        Qel::Object* plate = make(kind);
        kind.fill(plate, world.human(7));
        ASSERT_TRUE(driver.tap(at(kind, "Face/Panel")));
        EXPECT_EQ(effectCount(Holvaren::SE_CURSOR1), 1);
        EXPECT_FALSE(sheetShown());
    }
}

TEST_F(OfficerPlateTest, HidingThePlateHidesTheSlotAndFillingKeepsItHidden) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        reset();
        Qel::Object* plate = make(kind);
        plate->setVisible(false);
        EXPECT_FALSE(plate->isVisible());
        EXPECT_FALSE(driver.node(slotPath(kind))->isVisible());
        // Filling a hidden plate must update its texts without showing the slot. The name is read
        // while the slot is still hidden, then becomes visible with no second fill.
        kind.fill(plate, world.human(2));
        EXPECT_FALSE(driver.node(slotPath(kind))->isVisible());
        EXPECT_EQ(driver.text(at(kind, "NameText")), "Bel");
        plate->setVisible(true);
        EXPECT_TRUE(driver.isShown(at(kind, "NameText")));
    }
}

TEST_F(OfficerPlateTest, ExchangePlateShowsEveryValueAndKeepsTheBlindFlag) {
    place("res/Objects/ChangeHumanSlots.csb", "Slots");
    ChangeHumanPlate* plate = ChangeHumanPlate::create(driver.node("Slots/HumanPanel"));
    EXPECT_TRUE(plate->isBlind());    // the empty slot
    Human* officer = world.human(12); // Lys, diplomacy minister
    officer->setEquipment(Qel::Human::EQUIP_3);
    plate->setInfo(officer, true);
    EXPECT_TRUE(plate->isBlind());
    // Pairs of node and expected text for officer 12. The rank and equipment are names looked up
    // for the officer's values, while the others are plain numbers.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"NameText", "Lys"},   {"EquipText", "Archers"}, {"RankText", "Minister of Diplomacy"},
        {"PowerText", "30"},   {"DiplomacyText", "85"},  {"IntellectText", "60"},
        {"EconomyText", "55"}, {"LuckText", "50"},       {"SoldierText", "700"},
    };
    for (const auto& [node, text] : expected) {
        EXPECT_EQ(driver.text(std::string("Slots/HumanPanel/") + node), text) << node;
    }
    // A value outside the sheet's lists names nothing.
    officer->setEquipment(static_cast<Qel::Human::Equip>(9));
    // The same call checks two things: the blind flag follows the new argument, and the unknown
    // equipment blanks the text instead of leaving "Archers" from the previous fill.
    plate->setInfo(officer, false);
    EXPECT_FALSE(plate->isBlind());
    EXPECT_EQ(driver.text("Slots/HumanPanel/EquipText"), "");
    plate->setVisibleFrame(false);
    EXPECT_FALSE(driver.isShown("Slots/HumanPanel/Frame"));
    plate->setVisibleFrame(true);
    EXPECT_TRUE(driver.isShown("Slots/HumanPanel/Frame"));
}

// Creating the plate with an officer fills it at once, with no setInfo() call. The mark is a
// separate state from the officer: it starts hidden and changes only through setVisibleFrame().
TEST_F(OfficerPlateTest, VassalSlotClearKeepsTheMark) {
    place("res/Objects/VassalSlots.csb", "Slots");
    MultiChangeHumanPlate* plate =
        MultiChangeHumanPlate::create(driver.node("Slots/HumanPanel1"), world.human(5));
    driver.root()->attach(plate);
    EXPECT_FALSE(plate->isVisibleFrame()); // although the layout shows "Frame"
    EXPECT_EQ(plate->getPanel(), driver.node("Slots/HumanPanel1/Panel"));
    EXPECT_EQ(driver.text("Slots/HumanPanel1/Panel/NameText"), "Edo");
    EXPECT_EQ(driver.text("Slots/HumanPanel1/Panel/DiplomacyText"), "45");
    // The mark is set before clearing, otherwise the later checks could not tell a kept mark from
    // one that was never there.
    plate->setVisibleFrame(true);
    ASSERT_TRUE(driver.tap("Slots/HumanPanel1/Panel/ClearButton"));
    EXPECT_EQ(effectCount(Holvaren::SE_CANCEL5), 1);
    EXPECT_EQ(plate->getHuman(), nullptr);
    EXPECT_EQ(driver.text("Slots/HumanPanel1/Panel/NameText"), "");
    EXPECT_EQ(driver.text("Slots/HumanPanel1/Panel/EconomyText"), "0");
    EXPECT_TRUE(plate->isVisibleFrame());
    EXPECT_TRUE(driver.isShown("Slots/HumanPanel1/Panel/Frame"));
    plate->setVisibleFrame(false);
    EXPECT_FALSE(driver.isShown("Slots/HumanPanel1/Panel/Frame"));
    plate->setVisibleClearButton(false);
    // A hidden button takes no touch, so the tap itself reports false.
    EXPECT_FALSE(driver.tap("Slots/HumanPanel1/Panel/ClearButton"));
}

TEST_F(OfficerPlateTest, ReserveSlotBarsAndAYellowNameThatOutlivesARefill) {
    place("res/Objects/ReserveSlots.csb", "Slots");
    Human* officer = world.human(4); // Dara, military commander
    // The three values are chosen to give different bar lengths. Power 64 and intellect 37 are
    // shown as percentages directly, while 2500 soldiers give 25, which makes 10000 a full bar.
    officer->setPower(64);
    officer->setIntellect(37);
    officer->setMilitaryPower(2500);
    WarChangeHumanPlate* plate = WarChangeHumanPlate::create(driver.node("Slots/HumanPanel2"), officer);
    driver.root()->attach(plate);
    const std::string panel = "Slots/HumanPanel2/Panel/";
    EXPECT_FLOAT_EQ(driver.percent(panel + "PowerBar"), 64.0f);
    EXPECT_FLOAT_EQ(driver.percent(panel + "IntellectBar"), 37.0f);
    EXPECT_FLOAT_EQ(driver.percent(panel + "SoldierBar"), 25.0f);
    EXPECT_EQ(driver.text(panel + "SoldierText"), "2500");
    EXPECT_EQ(driver.text(panel + "RankText"), "Military Commander");
    EXPECT_EQ(driver.text(panel + "EquipText"), "Knights");

    // Reads the label's colour afresh at each call. A marked name is yellow, seen here as blue 0,
    // and an unmarked one has blue at 255.
    auto nameColor = [&] { return driver.get<stage::TextLabel>(panel + "NameText")->getTextColor(); };
    EXPECT_FALSE(plate->isVisibleFrame());
    plate->setVisibleFrame(true);
    EXPECT_TRUE(plate->isVisibleFrame());
    EXPECT_EQ(nameColor().b, 0);
    // Clearing removes the officer and empties the bars and rank, but the mark stays with the
    // slot.
    ASSERT_TRUE(driver.tap(panel + "ClearButton"));
    EXPECT_EQ(plate->getHuman(), nullptr);
    EXPECT_FLOAT_EQ(driver.percent(panel + "PowerBar"), 0.0f);
    EXPECT_FLOAT_EQ(driver.percent(panel + "SoldierBar"), 0.0f);
    EXPECT_EQ(driver.text(panel + "RankText"), "");
    EXPECT_TRUE(plate->isVisibleFrame());
    // The refill rewrites the name label, and this must not reset its colour while the mark is on.
    plate->setInfo(world.human(2));
    EXPECT_EQ(driver.text(panel + "NameText"), "Bel");
    EXPECT_EQ(nameColor().b, 0); // still marked
    plate->setVisibleFrame(false);
    EXPECT_EQ(nameColor().b, 255);
    EXPECT_EQ(nameColor().g, 255);
}

TEST_F(OfficerPlateTest, WarPlateSkillSoldiersAndAwayButton) {
    auto* skill = new Qel::Skill::Skill();
    skill->setID(3);
    skill->setShortMessage("Charge");
    // The skill must be in the database before the plate is filled: the officer carries only the
    // id 3, and the plate looks up "Charge" by it.
    world.pipe()->getSkillDatabase()->add(skill);
    place("res/Objects/WarSlots.csb", "Slots");
    WarPlate* plate = WarPlate::create(driver.node("Slots/Attacker1"));
    driver.root()->attach(plate);
    const std::string panel = "Slots/Attacker1/Panel/";
    EXPECT_EQ(driver.text(panel + "NameText"), "Name"); // the layout's own until the first fill

    Human* self = world.human(kSelf);
    self->setSkill(3);
    // 10000 soldiers fill the durability bar exactly, giving 100 percent.
    self->setMilitaryPower(10000);
    plate->setInfo(self);
    EXPECT_EQ(driver.text(panel + "SkillBack/Text"), "Charge");
    EXPECT_EQ(driver.text(panel + "AttackText"), "80");
    EXPECT_EQ(driver.text(panel + "DefenseText"), "60");
    EXPECT_EQ(driver.text(panel + "SoldierBack/Text"), "10000");
    EXPECT_FLOAT_EQ(driver.percent(panel + "SoldierBack/DurabilityBar"), 100.0f);
    EXPECT_EQ(plate->getAwayButton(), driver.node(panel + "AwayButton"));
    EXPECT_EQ(plate->getPanel(), driver.node("Slots/Attacker1/Panel"));

    // One way to fill the plate and the away button and skill text expected afterwards. Opacity
    // tells the two disabled states apart: 120 with an officer in the slot, 150 when it is empty.
    struct Away {
        const char* what;
        std::function<void()> fill;
        bool enabled;
        int opacity;
        const char* skill;
    };
    // The cases share one plate and run in this order, so each also checks that nothing is left
    // over from the one before. For example, "empty" must remove the "---" of the officer before
    // it.
    const Away cases[] = {
        {"own officer", [&] { plate->setInfo(self); }, true, 255, "Charge"},
        {"another officer", [&] { plate->setInfo(world.human(7)); }, false, 120, "---"}, // skill 0: none
        {"empty", [&] { plate->setInfo(nullptr); }, false, 150, ""},
        {"no player's officer",
         [&] {
             // The id stays at 999 for the next case too. The skill is still "Charge", because
             // naming it does not depend on who the player is.
             Utility::runningScreen<KitMainScene>()->setPlayerHumanID(999);
             plate->setInfo(self);
         },
         false, 120, "Charge"},
        {"no registry",
         [&] {
             // With no running scene the plate cannot reach the skill names, so even an officer
             // with skill 3 shows "---". The scene is put back at once because the checks after
             // the fill run on the normal screen.
             stage::SceneRoot* running = Utility::getRunningScene();
             Utility::setRunningScene(nullptr);
             plate->setInfo(self);
             Utility::setRunningScene(running);
         },
         false, 120, "---"},
    };
    for (const Away& c : cases) {
        SCOPED_TRACE(c.what);
        c.fill();
        EXPECT_EQ(driver.enabled(panel + "AwayButton"), c.enabled);
        EXPECT_EQ(driver.opacity(panel + "AwayButton"), c.opacity);
        EXPECT_EQ(driver.text(panel + "SkillBack/Text"), c.skill);
    }
}

} // namespace
} // namespace uikit
