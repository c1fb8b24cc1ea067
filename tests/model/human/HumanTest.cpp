/*
 * Checks the officer record Human by itself: defaults, clamped adders, levels, ranks, ages, state
 * tests, inventory, relations, trust and copying. Most tests are tables of start, change and
 * expected result, with values placed on both sides of a limit. A recurring rule is that plain
 * setters may store numbers out of range, while the adders bring the result back within bounds.
 * Relations and trust look alike but differ: a relation is overwritten, while trust accumulates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "model/human/Human.h"

namespace Human = Holvaren::Qel::Human;

namespace {

TEST(HumanRecordTest, NewOfficerHasTheDefaults) {
    Human::Human h;
    EXPECT_EQ(h.getHumanID(), 0);
    EXPECT_EQ(h.getFirstName(), "");
    EXPECT_EQ(h.getState(), Human::STATE_NOT_IN_PLAY);
    EXPECT_EQ(h.getPost(), Human::NONE);
    EXPECT_FALSE(h.getWork());
    EXPECT_FALSE(h.isVassal());
    EXPECT_TRUE(h.getRelation().empty());
    EXPECT_TRUE(h.getTrust().empty());
    EXPECT_TRUE(h.getInventory().empty());
    // clone hands back the same object, so changing the result changes the original.
    EXPECT_EQ(h.clone(), &h);
}

// These values are kept within 0 to 100. The sum has to be clamped before it is narrowed to a
// byte: 20 - 30 = -10 would otherwise be stored as 246, and 80 + 50 = 130 would fit a byte and
// pass the limit of 100. INT_MIN and INT_MAX check the far ends.
TEST(HumanRecordTest, StatusAddersClampAtBothEnds) {
    using Setter = std::function<void(Human::Human&, uint8_t)>;
    using Adder = std::function<void(Human::Human&, int)>;
    using Getter = std::function<int(const Human::Human&)>;
    struct Field {
        const char* name;
        Setter set;
        Adder add;
        Getter get;
    };
    // The member functions are stored as callables taking the officer first, so one loop can drive
    // seven fields with the same steps.
    const Field fields[] = {
        {"power", &Human::Human::setPower, &Human::Human::addPower, &Human::Human::getPower},
        {"diplomacy", &Human::Human::setDiplomacy, &Human::Human::addDiplomacy, &Human::Human::getDiplomacy},
        {"intellect", &Human::Human::setIntellect, &Human::Human::addIntellect, &Human::Human::getIntellect},
        {"economy", &Human::Human::setEconomy, &Human::Human::addEconomy, &Human::Human::getEconomy},
        {"luck", &Human::Human::setLuck, &Human::Human::addLuck, &Human::Human::getLuck},
        {"allegiance", &Human::Human::setAllegiance, &Human::Human::addAllegiance,
         &Human::Human::getAllegiance},
        {"goodAndEvil", &Human::Human::setGoodAndEvil, &Human::Human::addGoodAndEvil,
         &Human::Human::getGoodAndEvil},
    };
    struct Step {
        int start;
        int amount;
        int expected;
    };
    const Step steps[] = {{20, -30, 0}, {80, 50, 100}, {40, 5, 45}, {50, INT_MIN, 0}, {50, INT_MAX, 100}};
    for (const Field& f : fields) {
        for (const Step& s : steps) {
            Human::Human h;
            f.set(h, static_cast<uint8_t>(s.start));
            f.add(h, s.amount);
            EXPECT_EQ(f.get(h), s.expected) << f.name << " " << s.start << " + " << s.amount;
        }
    }
}

// Money stops at 999999, job experience and soldiers at 10000, and the lower end is 0 for each.
// The addition must not overflow an int: 999999 + INT_MAX and INT_MIN - 1 both lie outside its
// range.
TEST(HumanRecordTest, WideAddersClampAtBothEnds) {
    struct Case {
        const char* name;
        std::function<void(Human::Human&, int)> set;
        std::function<void(Human::Human&, int)> add;
        std::function<int(const Human::Human&)> get;
        int start;
        int amount;
        int expected;
    };
    const auto setMoney = [](Human::Human& h, int v) { h.setMoney(v); };
    const auto addMoney = [](Human::Human& h, int v) { h.addMoney(v); };
    const auto getMoney = [](const Human::Human& h) { return h.getMoney(); };
    const auto setJob = [](Human::Human& h, int v) { h.setJobExp(v); };
    const auto addJob = [](Human::Human& h, int v) { h.addJobExp(v); };
    const auto getJob = [](const Human::Human& h) { return h.getJobExp(); };
    const auto setSoldiers = [](Human::Human& h, int v) { h.setMilitaryPower(v); };
    const auto addSoldiers = [](Human::Human& h, int v) { h.addMilitaryPower(v); };
    const auto getSoldiers = [](const Human::Human& h) { return h.getMilitaryPower(); };
    // In the two rows named "from file" the setter stores the extreme value unchanged, and the
    // next add pulls it into range, even when it adds only 1 or -1.
    const Case cases[] = {
        {"money up", setMoney, addMoney, getMoney, 999000, 5000, 999999},
        {"money down", setMoney, addMoney, getMoney, 100, -101, 0},
        {"money no overflow", setMoney, addMoney, getMoney, 999999, INT_MAX, 999999},
        {"money from file above cap", setMoney, addMoney, getMoney, INT_MAX, 1, 999999},
        {"jobExp up", setJob, addJob, getJob, 9990, 20, 10000},
        {"jobExp down", setJob, addJob, getJob, 10, INT_MIN, 0},
        {"soldiers up", setSoldiers, addSoldiers, getSoldiers, 9950, 100, 10000},
        {"soldiers down", setSoldiers, addSoldiers, getSoldiers, 50, -51, 0},
        {"soldiers from file below 0", setSoldiers, addSoldiers, getSoldiers, INT_MIN, -1, 0},
    };
    for (const Case& c : cases) {
        Human::Human h;
        c.set(h, c.start);
        c.add(h, c.amount);
        EXPECT_EQ(c.get(h), c.expected) << c.name;
    }
}

// The flag turns a result below 0 into 1, but a result of exactly 0 stays 0: 300 - 300 gives 0
// even with the flag set. Without it, negative results become 0. The upper limit is 1000 in both
// cases.
TEST(HumanRecordTest, LifeKeepsAliveOnlyWhenAsked) {
    struct Case {
        int start;
        int amount;
        bool keepAlive;
        int expected;
    };
    const Case cases[] = {{300, -5000, true, 1}, {300, -5000, false, 0}, {800, 900, false, 1000},
                          {300, -300, true, 0},  {10, INT_MIN, true, 1}, {INT_MAX, INT_MAX, true, 1000}};
    for (const Case& c : cases) {
        Human::Human h;
        h.setLife(c.start);
        h.addLife(c.amount, c.keepAlive);
        EXPECT_EQ(h.getLife(), c.expected) << c.start << " + " << c.amount;
    }
}

// Each full 100 points buys one level, the rest is kept, and the return value tells whether the
// level rose. The calls build on each other, so their order matters.
TEST(HumanRecordTest, EquipmentExperienceRaisesLevelUpTo100) {
    Human::Human h;
    h.setEquipmentLevel(3);
    h.setEquipmentExp(60);
    // 60 + 250 = 310 makes three levels, 3 to 6, with 10 points left.
    EXPECT_TRUE(h.addExp(250));
    EXPECT_EQ(h.getEquipmentLevel(), 6);
    EXPECT_EQ(h.getEquipmentExp(), 10);

    // 10 + 89 = 99 stays one point short, so nothing rises and the points are kept.
    EXPECT_FALSE(h.addExp(89));
    EXPECT_EQ(h.getEquipmentExp(), 99);
    EXPECT_TRUE(h.addExp(1)); // exactly 100 is a level
    EXPECT_EQ(h.getEquipmentLevel(), 7);
    EXPECT_EQ(h.getEquipmentExp(), 0);
    h.setEquipmentLevel(6);
    // These 99 points feed the case below: 99 + 501 = 600 is worth six levels, but from 98 only
    // two fit under the limit of 100. The surplus hundreds are used up as well, leaving 0.
    h.setEquipmentExp(99);

    h.setEquipmentLevel(98);
    EXPECT_TRUE(h.addExp(501));
    EXPECT_EQ(h.getEquipmentLevel(), 100);
    EXPECT_EQ(h.getEquipmentExp(), 0);

    // At level 100 the hundreds are still consumed without effect: 350 leaves 50, and the result
    // is false because no level was gained.
    EXPECT_FALSE(h.addExp(350));
    EXPECT_EQ(h.getEquipmentLevel(), 100);
    EXPECT_EQ(h.getEquipmentExp(), 50);

    EXPECT_FALSE(h.addExp(INT_MAX)); // consumed in steps, no overflow
    EXPECT_EQ(h.getEquipmentLevel(), 100);
    EXPECT_LT(h.getEquipmentExp(), 100);
}

// The rank comes from the mean of the five status values, with steps just above 15, 30, 40, 60, 80
// and 90. Each pair of neighbours in the table sits on one step, so a changed comparison such as
// >= for > would show.
TEST(HumanRecordTest, StatusRankBoundaries) {
    const std::pair<int, int> cases[] = {{91, 6}, {90, 5}, {81, 5}, {80, 4}, {61, 4}, {60, 3},
                                         {41, 3}, {40, 2}, {31, 2}, {30, 1}, {16, 1}, {15, 0}};
    for (auto [mean, rank] : cases) {
        Human::Human h;
        h.setPower(static_cast<uint8_t>(mean));
        h.setDiplomacy(static_cast<uint8_t>(mean));
        h.setIntellect(static_cast<uint8_t>(mean));
        h.setEconomy(static_cast<uint8_t>(mean));
        h.setLuck(static_cast<uint8_t>(mean));
        EXPECT_EQ(h.getStatusRank(), rank) << "mean " << mean;
    }
    // The exact mean is 454 / 5 = 90.8. Rounding it to 91 would give rank 6, so the division must
    // drop the fraction.
    Human::Human mixed; // (100 + 100 + 100 + 100 + 54) / 5 = 90 in integer division
    mixed.setPower(100);
    mixed.setDiplomacy(100);
    mixed.setIntellect(100);
    mixed.setEconomy(100);
    mixed.setLuck(54);
    EXPECT_EQ(mixed.getStatusRank(), 5);
}

// Before the birth year the age is 0, not negative. The life span is death minus birth, 1560 -
// 1500 = 60, but a death year equal to or before the birth year gives 50 instead.
TEST(HumanRecordTest, AgeAndLifeSpan) {
    Human::Human h;
    h.setBorn(1500);
    h.setNowYear(1490);
    EXPECT_EQ(h.getAge(), 0);
    h.setNowYear(1530);
    EXPECT_EQ(h.getAge(), 30);
    h.setDeath(1560);
    EXPECT_EQ(h.getLifeSpan(), 60);
    h.setDeath(1500);
    EXPECT_EQ(h.getLifeSpan(), 50);
    h.setDeath(1400);
    EXPECT_EQ(h.getLifeSpan(), 50);
}

// States 0, 4 and 5 take an officer out of play, and other values count as enabled, even 200,
// which has no special meaning here. Unhealthy officers, states 2 and 3, remain enabled.
TEST(HumanRecordTest, StateAndMasterPredicates) {
    struct Case {
        uint8_t state;
        bool enabled;
        bool unhealthy;
        bool dead;
    };
    const Case cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false},
                          {3, true, true, false},   {4, false, false, true}, {5, false, false, false},
                          {200, true, false, false}};
    for (const Case& c : cases) {
        Human::Human h;
        h.setState(static_cast<Human::HumanStatus>(c.state));
        EXPECT_EQ(h.isEnableHuman(), c.enabled) << int(c.state);
        EXPECT_EQ(h.isUnhealthy(), c.unhealthy) << int(c.state);
        EXPECT_EQ(h.isDead(), c.dead) << int(c.state);
    }

    Human::Human h;
    h.setMasterID(3);
    h.setPost(Human::GOV_MINISTER);
    h.setJobExp(4500);
    h.setCastleID(7);
    h.setMoney(50);
    h.addItem(9);
    EXPECT_FALSE(h.isRouninn());
    // Losing the master also takes away post and job experience, while castle, money and items
    // stay with the officer. The place index tests rely on the castle staying the same.
    h.rouninn();
    EXPECT_TRUE(h.isRouninn());
    EXPECT_EQ(h.getPost(), Human::NONE);
    EXPECT_EQ(h.getJobExp(), 0);
    EXPECT_EQ(h.getCastleID(), 7);
    EXPECT_EQ(h.getMoney(), 50);
    EXPECT_EQ(h.getInventory().size(), 1u);
    h.dead();
    EXPECT_EQ(h.getState(), Human::STATE_DEAD);

    // A null officer is not in front, and kinds 0 to 2 are. Kind 4 is included to check a value
    // above the last kind of the combat matchup table.
    EXPECT_FALSE(Human::Human::isFrontEquip(nullptr));
    for (int kind = 0; kind < 5; ++kind) {
        Human::Human e;
        e.setEquipment(static_cast<Human::Equip>(kind));
        EXPECT_EQ(Human::Human::isFrontEquip(&e), kind <= 2) << kind;
    }
}

// The sex is not stored separately but follows from the face number: the listed faces give 0 and
// the remaining ones give 1. The loop covers the whole byte range, so a face added to or dropped
// from the list is noticed.
TEST(HumanRecordTest, SexComesFromTheFace) {
    const int male[] = {1, 2, 6, 8, 9, 10, 11, 13, 14, 18, 20, 21, 22, 23, 25, 26, 27, 30, 33, 34, 42};
    for (int face = 0; face < 256; ++face) {
        Human::Human h;
        h.setFace(static_cast<uint8_t>(face));
        const bool isMale = std::find(std::begin(male), std::end(male), face) != std::end(male);
        EXPECT_EQ(h.getSex(), isMale ? 0 : 1) << "face " << face;
    }
}

// One call removes both copies of item 5 and leaves item 3. Removing an item that is not held
// changes nothing.
TEST(HumanRecordTest, InventoryRemovesEveryCopy) {
    Human::Human h;
    h.addItem(5);
    h.addItem(3);
    h.addItem(5);
    h.removeItem(5);
    EXPECT_EQ(h.getInventory(), std::vector<int32_t>{3});
    h.removeItem(99);
    EXPECT_EQ(h.getInventory(), std::vector<int32_t>{3});
}

// A second value for the same officer replaces the first in place, so the list keeps two entries
// in the order they first came. A value of 0 keeps the entry but marks it hidden.
TEST(HumanRecordTest, RelationIsSetNotAddedAndHidesAtZero) {
    Human::Human h;
    h.addHumanRelation(7, 40);
    h.addHumanRelation(8, 256); // cut to its low byte: 0
    h.addHumanRelation(7, 0);
    const std::vector<Human::HumanRelation> relations = h.getRelation();
    ASSERT_EQ(relations.size(), 2u);
    EXPECT_EQ(relations[0].humanID, 7);
    EXPECT_EQ(relations[0].value, 0);
    EXPECT_TRUE(relations[0].hidden);
    EXPECT_EQ(relations[1].value, 0);
    EXPECT_TRUE(relations[1].hidden);
    // Only the low byte is stored, 300 - 256 = 44, and a value other than 0 makes the entry
    // visible again.
    h.addHumanRelation(7, 300);
    EXPECT_EQ(h.getRelation()[0].value, 44);
    EXPECT_FALSE(h.getRelation()[0].hidden);
}

// An officer without an entry gives -1, which keeps unknown apart from a real trust of 0. Sums
// stay within 0 to 100: 70 + 50 gives 100. The first value is clamped too, so -20 starts at 0 and
// 500 starts at 100.
TEST(HumanRecordTest, TrustAccumulatesWithinBounds) {
    Human::Human h;
    EXPECT_EQ(h.getHumanTrustValue(4), -1);
    h.addHumanTrust(4, 70);
    h.addHumanTrust(5, -20);
    h.addHumanTrust(4, 50);
    ASSERT_EQ(h.getTrust().size(), 2u);
    EXPECT_EQ(h.getHumanTrustValue(4), 100);
    EXPECT_EQ(h.getHumanTrustValue(5), 0);
    h.addHumanTrust(4, INT_MIN);
    EXPECT_EQ(h.getHumanTrustValue(4), 0);
    h.addHumanTrust(6, 500);
    EXPECT_EQ(h.getHumanTrustValue(6), 100);
}

// The bulk adders the save loader uses must end exactly where one call per entry ends.
TEST(HumanRecordTest, BulkRelationsAndTrustMatchOneCallPerEntry) {
    // Ids repeat on purpose, so the order inside the batch counts. For relations the last value
    // wins: officer 7 goes 40, 0, then 300 cut to 44, and ends visible. For trust each value adds
    // to the last clamped one: officer 9 goes from 20 to 100, then 50, then 100.
    const std::vector<std::pair<int32_t, int32_t>> entries = {{7, 40},  {8, 256}, {7, 0},    {9, 90},
                                                              {7, 300}, {9, -50}, {10, 500}, {9, 70}};
    Human::Human one;
    Human::Human bulk;
    // Both records start with one entry of each sort, so the bulk calls must also merge with what
    // is already there. Trust for officer 9 exists before the batch and appears in it again.
    one.addHumanRelation(3, 5);
    bulk.addHumanRelation(3, 5);
    one.addHumanTrust(9, 20);
    bulk.addHumanTrust(9, 20);
    for (const auto& [id, value] : entries) {
        one.addHumanRelation(id, value);
        one.addHumanTrust(id, value);
    }
    bulk.addHumanRelations(entries);
    bulk.addHumanTrusts(entries);
    const auto oneRelations = one.getRelation();
    const auto bulkRelations = bulk.getRelation();
    // Stops the test when the sizes differ, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(bulkRelations.size(), oneRelations.size());
    for (size_t i = 0; i < oneRelations.size(); ++i) {
        EXPECT_EQ(bulkRelations[i].humanID, oneRelations[i].humanID) << i;
        EXPECT_EQ(bulkRelations[i].value, oneRelations[i].value) << i;
        EXPECT_EQ(bulkRelations[i].hidden, oneRelations[i].hidden) << i;
    }
    const auto oneTrust = one.getTrust();
    const auto bulkTrust = bulk.getTrust();
    ASSERT_EQ(bulkTrust.size(), oneTrust.size());
    for (size_t i = 0; i < oneTrust.size(); ++i) {
        EXPECT_EQ(bulkTrust[i].humanID, oneTrust[i].humanID) << i;
        EXPECT_EQ(bulkTrust[i].value, oneTrust[i].value) << i;
    }
}

// An officer sees another when both are at the same castle under the same master, or when a
// relation to the other is recorded. The stranger serves the same master at another castle and so
// stays unseen at first.
TEST(HumanRecordTest, BlindnessAndAnalysis) {
    Human::Human self;
    self.setHumanID(1);
    self.setCastleID(10);
    self.setMasterID(2);
    Human::Human colleague;
    colleague.setHumanID(2);
    colleague.setCastleID(10);
    colleague.setMasterID(2);
    Human::Human stranger;
    stranger.setHumanID(3);
    stranger.setCastleID(11);
    stranger.setMasterID(2);

    EXPECT_FALSE(self.isHumanBlind(nullptr));
    EXPECT_FALSE(self.isHumanBlind(&self));
    EXPECT_FALSE(self.isHumanBlind(&colleague));
    EXPECT_TRUE(self.isCanAnlysis(&colleague)) << "sharing a castle does not count as analysed";
    EXPECT_TRUE(self.isHumanBlind(&stranger));
    EXPECT_FALSE(self.isCanAnlysis(nullptr));
    EXPECT_FALSE(self.isCanAnlysis(&self));

    // One relation entry changes both answers: the stranger is no longer unseen, and there is
    // nothing left to analyse. The colleague above is seen as well but has no entry, so analysis
    // remains possible.
    self.addHumanRelation(3, 20);
    EXPECT_FALSE(self.isHumanBlind(&stranger));
    EXPECT_FALSE(self.isCanAnlysis(&stranger));

    // Neither has had a master set, so comparing master ids alone would call them colleagues.
    // Masterless officers must be excluded from that rule.
    Human::Human roninA; // two masterless officers of one castle see nothing of each other
    roninA.setHumanID(4);
    roninA.setCastleID(10);
    Human::Human roninB;
    roninB.setHumanID(5);
    roninB.setCastleID(10);
    EXPECT_TRUE(roninA.isHumanBlind(&roninB));
}

// The copy constructor takes the trust list along, but assignment does not. Code that replaces an
// officer by assignment therefore keeps the trust already held by the target.
TEST(HumanRecordTest, CopyTakesEverythingAssignmentKeepsTrust) {
    Human::Human source;
    source.setHumanID(12);
    source.setFirstName("Aren");
    source.setBorn(1500);
    source.setGuardianID(3);
    source.setPost(Human::MASTER);
    source.addItem(4);
    source.addHumanRelation(9, 30);
    source.addHumanTrust(9, 60);
    source.setVassalState(true);

    Human::Human copy(source);
    EXPECT_EQ(copy.getHumanID(), 12);
    EXPECT_EQ(copy.getName(), "Aren");
    EXPECT_EQ(copy.getHumanTrustValue(9), 60);
    EXPECT_TRUE(copy.isVassal());

    Human::Human target;
    // Gives the target a trust entry of its own before the assignment, so the checks at the end
    // can tell kept trust from copied trust: officer 1 still has 10 and officer 9 stays unknown.
    target.addHumanTrust(1, 10);
    target = source;
    EXPECT_EQ(target.getHumanID(), 12);
    EXPECT_EQ(target.getBorn(), 1500);
    EXPECT_EQ(target.getGuardianID(), 3);
    EXPECT_EQ(target.getPost(), Human::MASTER);
    EXPECT_EQ(target.getInventory(), std::vector<int32_t>{4});
    ASSERT_EQ(target.getRelation().size(), 1u);
    EXPECT_TRUE(target.isVassal());
    EXPECT_EQ(target.getHumanTrustValue(1), 10);
    EXPECT_EQ(target.getHumanTrustValue(9), -1);
}

} // namespace
