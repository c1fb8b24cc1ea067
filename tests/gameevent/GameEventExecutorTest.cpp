/*
 * Runs event actions on a small game world and checks what they change in officers, castles,
 * nations, items and missions, and which number the execution returns. Most tests build actions
 * with the two helpers and pass them to apply, which wraps them in a fresh event, lets it settle
 * on its group and executes it; one test reads its event from a file instead. Each test gets its
 * own world, but changes add up within a test, so the order of the calls matters. Random results
 * are predicted by drawing from a seed first and then seeding again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "gameevent/GameEventReader.h"
#include "gameevent/GameEventTypes.h"
#include "gameevent/GameEventUtil.h"
#include "gameevent/fixtures/EventWorld.h"
#include "history/HistoryEvent.h"
#include "model/item/Item.h"
#include "model/item/ItemDatabase.h"

namespace Holvaren::Qel::GameEvent {
namespace {

using Test::EventWorld;

// Without a range the action falls on the subject, the first officer of the execution.
EVENT_RESULT_ACTION act(EventEffectType effect, int value, EventEffectRange range = EventEffectRange::SELF) {
    EVENT_RESULT_ACTION a;
    a.effectType = effect;
    a.value = value;
    a.effectRange = range;
    return a;
}

EVENT_RESULT_ACTION textAct(EventEffectType effect, std::string text) {
    EVENT_RESULT_ACTION a;
    a.effectType = effect;
    a.valueText = std::move(text);
    return a;
}

class GameEventExecutorTest : public ::testing::Test {
protected:
    void SetUp() override { GameEvent::resetSharedState(); }
    void TearDown() override { GameEvent::resetSharedState(); }

    // Applies the actions as one event's only group with selection 0.
    int apply(std::vector<EVENT_RESULT_ACTION> actions, Human::Human* subject,
              Human::Human* target = nullptr) {
        // The group must be added before initEvent, which settles the group that executeEvent
        // applies. With a single group initEvent uses no random number; the tests that predict
        // draws inside an action rely on this, as they count from the first number after the seed.
        GameEvent event;
        EVENT_RESULT_ACTIONS group;
        group.actions = std::move(actions);
        event.addResultAction(group);
        event.initEvent();
        return event.executeEvent(world.attr, world.pipe, subject, target, EventResultSelectType::NORMAL);
    }

    EventWorld world;
};

TEST_F(GameEventExecutorTest, AnEventReadFromAFileAppliesTheGroupItDrew) {
    GameEventDatabase db;
    ASSERT_TRUE(
        GameEventReader::read(&db, std::string(QEL_TESTS_DIR) + "/gameevent/fixtures/command.json", false));
    GameEvent* event = db.getGameEventByID(50001);
    ASSERT_NE(event, nullptr);
    Human::Human* h = world.human(5);
    for (long seed : {1L, 2L, 3L, 4L, 5L, 6L}) {
        SCOPED_TRACE(seed);
        // All rounds share one event and one officer, so flags, values and the inventory are put
        // back first. Without that, the flag of one round or the item of another would still be
        // there in the next.
        GameEvent::init();
        h->setLife(500);
        h->setIntellect(30);
        h->setMoney(100);
        h->removeItem(2);
        srand48(seed);
        // The weights total 4: a draw of 0, 1 or 2 gives the first group and 3 the second.
        const bool second = lrand48() % 4 == 3; // weights 3 and 1
        srand48(seed);
        event->initEvent();
        ASSERT_EQ(event->getExecuteResultIndex(), second ? 1 : 0);

        // The lines are asked for after the group is drawn and before it is applied. They describe
        // that same group, so their number and text depend on the draw just as the effects do.
        const std::vector<EVENT_RESULT_LINE> lines =
            GameEventUtil::getResultLines(world.attr, world.pipe, event, {}, EventResultSelectType::NORMAL);
        const int result =
            event->executeEvent(world.attr, world.pipe, h, nullptr, EventResultSelectType::NORMAL);

        // Both groups take 120 life: 500 - 120 = 380. They differ in the intellect gained, 2 or 5
        // on top of 30, and in the flag or item that comes with it.
        EXPECT_EQ(h->getLife(), 380);
        EXPECT_EQ(h->getMoney(), 100); // the choice-1 action does not run for selection 0
        if (second) {
            EXPECT_EQ(h->getIntellect(), 35);
            // The result is the id of the item granted; the other group grants none and gives 0.
            EXPECT_EQ(result, 2);
            EXPECT_EQ(h->getInventory(), std::vector<int32_t>{2});
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[2].text, "Got Iron Spear");
            EXPECT_EQ(lines[2].color, (EventColor{255, 255, 0}));
        } else {
            EXPECT_EQ(h->getIntellect(), 32);
            EXPECT_EQ(result, 0);
            EXPECT_EQ(*GameEvent::getFlagMap(), (std::map<int32_t, bool>{{70, true}}));
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[1].text, "Intellect +2");
        }
        EXPECT_EQ(lines[0].text, "Life -120");
    }
}

TEST_F(GameEventExecutorTest, ValueEffectsAddThroughTheClampedAdders) {
    struct Case {
        EventEffectType effect;
        std::function<int(const Human::Human&)> read;
        int low;
        int high;
    };
    // Each effect is paired with the getter that shows it and the bounds its adder keeps. The
    // cases can share one officer because each effect changes a value of its own.
    const Case cases[] = {
        {EventEffectType::POWER, [](const Human::Human& h) { return int(h.getPower()); }, 0, 100},
        {EventEffectType::DIPLOMACY, [](const Human::Human& h) { return int(h.getDiplomacy()); }, 0, 100},
        {EventEffectType::INTELLECT, [](const Human::Human& h) { return int(h.getIntellect()); }, 0, 100},
        {EventEffectType::ECONOMY, [](const Human::Human& h) { return int(h.getEconomy()); }, 0, 100},
        {EventEffectType::LUCK, [](const Human::Human& h) { return int(h.getLuck()); }, 0, 100},
        {EventEffectType::MONEY, [](const Human::Human& h) { return h.getMoney(); }, 0, 999999},
        {EventEffectType::GOOD_AND_EVIL, [](const Human::Human& h) { return int(h.getGoodAndEvil()); }, 0,
         100},
        {EventEffectType::JOB_EXP, [](const Human::Human& h) { return h.getJobExp(); }, 0, 10000},
        {EventEffectType::SOLDIER, [](const Human::Human& h) { return h.getMilitaryPower(); }, 0, 10000},
    };
    Human::Human* h = world.human(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        // The step of 3 is measured from the officer's present value, which must lie at least 3
        // below the upper bound for the sum to be exact.
        const int before = c.read(*h);
        EXPECT_EQ(apply({act(c.effect, 3)}, h), 0);
        EXPECT_EQ(c.read(*h), before + 3);
        // 2000000 is above every upper bound in the table, so the value must stop at its own. The
        // negative amount that follows is large too, but added to at most 999999 it still fits an
        // int, so it tests the lower bound and not overflow.
        apply({act(c.effect, 2000000)}, h);
        EXPECT_EQ(c.read(*h), c.high);
        apply({act(c.effect, -2000000000)}, h);
        EXPECT_EQ(c.read(*h), c.low);
    }
}

TEST_F(GameEventExecutorTest, EachApplicationRunsOnlyTheActionsOfItsOwnGroup) {
    // The applied group is copied into storage kept between applications: a shorter group after a longer
    // one, or an empty one, must not run what the longer one left there.
    Human::Human* h = world.human(5);
    const int power = h->getPower();
    const int intellect = h->getIntellect();
    const int luck = h->getLuck();
    apply({act(EventEffectType::POWER, 1), act(EventEffectType::INTELLECT, 1), act(EventEffectType::LUCK, 1)},
          h);
    apply({act(EventEffectType::POWER, 1)}, h);
    apply({}, h);
    // Power gains one from each of the first two calls. Had the leftovers of the first call run
    // again, intellect and luck would have risen by more than one.
    EXPECT_EQ(h->getPower(), power + 2);
    EXPECT_EQ(h->getIntellect(), intellect + 1);
    EXPECT_EQ(h->getLuck(), luck + 1);
}

TEST_F(GameEventExecutorTest, RangesPickTheSubjectTheNamedOfficerTheCastleOrTheNation) {
    // The subject, officer 5, serves nation 1 at castle 2 with the guardian 3; the masterless 18 stands there
    // too. Nation 1's active officers are 1 to 5 (6 is a child).
    const std::vector<int> ids = {1, 2, 3, 4, 5, 6, 7, 18};
    std::vector<int> before;
    for (int id : ids) {
        before.push_back(world.human(id)->getPower());
    }
    // Gains count from the start of the test and not from the last call, so each expected list
    // includes the earlier applications.
    auto gains = [&] {
        std::vector<int> gained;
        for (size_t i = 0; i < ids.size(); ++i) {
            gained.push_back(world.human(ids[i])->getPower() - before[i]);
        }
        return gained;
    };
    Human::Human* subject = world.human(5);

    apply({act(EventEffectType::POWER, 1, EventEffectRange::CASTLE)}, subject);
    // Only the guardian 3 and the subject 5 gain. Officer 18 stands in the same castle but serves
    // nobody, so he is left out.
    EXPECT_EQ(gains(), (std::vector<int>{0, 0, 1, 0, 1, 0, 0, 0}));

    apply({act(EventEffectType::POWER, 1, EventEffectRange::NATION)}, subject);
    // Officers 1 to 5 gain one each, which brings 3 and 5 to two. The child 6 and officer 7 get
    // nothing.
    EXPECT_EQ(gains(), (std::vector<int>{1, 1, 2, 1, 2, 0, 0, 0}));

    // TARGET names the officer by targetID, not the second officer of the execution.
    EVENT_RESULT_ACTION target = act(EventEffectType::POWER, 1, EventEffectRange::TARGET);
    target.targetID = 7;
    // Officer 3 is passed as the second officer and gains nothing, while officer 7 does.
    apply({target}, subject, world.human(3));
    EXPECT_EQ(gains(), (std::vector<int>{1, 1, 2, 1, 2, 0, 1, 0}));

    // An unknown officer id, a range number without a meaning here and a missing subject each
    // leave everybody as he was.
    target.targetID = 999;
    apply({target}, subject);
    apply({act(EventEffectType::POWER, 1, static_cast<EventEffectRange>(9))}, subject);
    apply({act(EventEffectType::POWER, 1, EventEffectRange::NATION)}, nullptr);
    EXPECT_EQ(gains(), (std::vector<int>{1, 1, 2, 1, 2, 0, 1, 0}));
}

TEST_F(GameEventExecutorTest, LifeLossIsLessenedByFivePercentForTheHpCostSkill) {
    Human::Human* skilled = world.human(2); // carries the skill of target 3
    struct Case {
        int amount;
        int startLife;
        int expectedLife;
    };
    // The lessened loss is cut to a whole number toward zero: 100 becomes 95, 19 becomes 18.05 and
    // then 18, and 1 becomes 0.95 and then 0, so no life is lost. Gains are not changed by the
    // skill. The result stays within 0 and 1000: 990 + 50 stops at 1000, and a loss of 855 from
    // 500 stops at 0.
    const Case cases[] = {
        {-100, 500, 405}, {-19, 500, 482}, {-1, 500, 500}, {50, 500, 550}, {50, 990, 1000}, {-900, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        skilled->setLife(c.startLife);
        apply({act(EventEffectType::HP, c.amount)}, skilled);
        EXPECT_EQ(skilled->getLife(), c.expectedLife);
    }

    // TARGET is the second officer; CASTLE lessens the loss only for those who carry the skill.
    Human::Human* plain = world.human(4);
    plain->setLife(500);
    // The skill counts for the officer who loses the life: the subject carries it, yet the other
    // loses the full 100.
    apply({act(EventEffectType::HP, -100, EventEffectRange::TARGET)}, skilled, plain);
    EXPECT_EQ(plain->getLife(), 400);
    skilled->setLife(500);
    plain->setLife(500);
    apply({act(EventEffectType::HP, -100, EventEffectRange::CASTLE)}, plain);
    EXPECT_EQ(skilled->getLife(), 405);
    EXPECT_EQ(plain->getLife(), 400);
    // Without a second officer the loss is dropped; it does not fall back on the subject.
    apply({act(EventEffectType::HP, -100, EventEffectRange::TARGET)}, plain, nullptr);
    EXPECT_EQ(plain->getLife(), 400);
}

TEST_F(GameEventExecutorTest, GrantPostHandsTheNamedPostToTheSubject) {
    Human::Human* subject = world.human(5);
    // A post that cannot be granted this way and an empty name both leave the present post alone.
    apply({textAct(EventEffectType::GRANT_POST, "MASTER")}, subject);
    EXPECT_EQ(subject->getPost(), Human::HumanPost::NORMAL);
    apply({textAct(EventEffectType::GRANT_POST, "")}, subject);
    EXPECT_EQ(subject->getPost(), Human::HumanPost::NORMAL);

    // A minister post swaps with its present holder (officer 2).
    apply({textAct(EventEffectType::GRANT_POST, "GOV_MINISTER")}, subject);
    EXPECT_EQ(subject->getPost(), Human::HumanPost::GOV_MINISTER);
    EXPECT_EQ(world.human(2)->getPost(), Human::HumanPost::NORMAL);

    // Replacing the guardian given as second officer moves the subject to his castle.
    Human::Human* guardian = world.human(3);
    Human::Human* commander = world.human(4);
    apply({textAct(EventEffectType::GRANT_POST, "GUARDIAN")}, commander, guardian);
    EXPECT_EQ(commander->getPost(), Human::HumanPost::GUARDIAN);
    EXPECT_EQ(commander->getCastleID(), 2);
    // The castle and both officers must agree after the change: castle 2 names officer 4, and the
    // replaced guardian stays in service with an ordinary post.
    EXPECT_EQ(world.castle(2)->getCastleMasterID(), 4);
    EXPECT_EQ(guardian->getPost(), Human::HumanPost::NORMAL);
}

TEST_F(GameEventExecutorTest, OfficerToOfficerEffectsNeedTheSecondOfficer) {
    Human::Human* lord = world.human(1);
    Human::Human* wanderer = world.human(16);
    const size_t relations = lord->getRelation().size();

    // None of the four effects may take the subject in place of the missing officer. A dismissal
    // that did so would show in the lord's own master id, which has to stay 1.
    apply({act(EventEffectType::APPOINTMENT, 0), act(EventEffectType::HUMAN_RELATION, 40),
           act(EventEffectType::JOIN_VASSAL, 0), act(EventEffectType::DISMISSAL, 0)},
          lord, nullptr);
    EXPECT_EQ(wanderer->getMasterID(), 0);
    EXPECT_EQ(lord->getRelation().size(), relations);
    EXPECT_EQ(lord->getMasterID(), 1);

    // The subject is the one who appoints and the second officer the one who enters service. The
    // steps build on each other: the dismissal below undoes this appointment and clears both
    // master and post.
    apply({act(EventEffectType::APPOINTMENT, 0)}, lord, wanderer);
    EXPECT_EQ(wanderer->getMasterID(), 1);
    EXPECT_EQ(wanderer->getPost(), Human::HumanPost::NORMAL);

    apply({act(EventEffectType::DISMISSAL, 0)}, lord, wanderer);
    EXPECT_EQ(wanderer->getMasterID(), 0);
    EXPECT_EQ(wanderer->getPost(), Human::HumanPost::NONE);

    apply({act(EventEffectType::HUMAN_RELATION, 40)}, lord, wanderer);
    // The lord had no relation to this officer, so a new entry is appended at the end with the
    // value of the action.
    ASSERT_EQ(lord->getRelation().size(), relations + 1);
    EXPECT_EQ(lord->getRelation().back().humanID, 16);
    EXPECT_EQ(lord->getRelation().back().value, 40);

    Human::Human* candidate = world.human(19);
    apply({act(EventEffectType::JOIN_VASSAL, 0)}, world.human(5), candidate);
    EXPECT_EQ(candidate->getMasterID(), 5); // the lord's officer id, as the vassal rules keep it
    EXPECT_EQ(candidate->getState(), Human::STATE_HEALTHY);
}

TEST_F(GameEventExecutorTest, RebellionFoundsANationNamedByOneDraw) {
    Nation::NationDatabase* nations = world.pipe->getNationDatabase();
    const int count = nations->getCount();
    // With no name to choose from, no nation is founded and the officer keeps his master.
    apply({textAct(EventEffectType::REBELLION, "")}, world.human(3));
    EXPECT_EQ(nations->getCount(), count);
    EXPECT_EQ(world.human(3)->getMasterID(), 1);

    const std::vector<std::string> names = {"Dawn", "Ember", "Frost"};
    srand48(21);
    // The text is split at its commas and one draw picks among the three names.
    const long pick = lrand48() % 3;
    srand48(21);
    apply({textAct(EventEffectType::REBELLION, "Dawn,Ember,Frost")}, world.human(3));
    ASSERT_EQ(nations->getCount(), count + 1);
    // The new nation is appended, so its index is the count from before the rebellion.
    Nation::Nation* rebel = nations->getNation(static_cast<unsigned>(count));
    EXPECT_EQ(rebel->getName(), names[static_cast<size_t>(pick)]);
    EXPECT_EQ(rebel->getHeadID(), 3);
    EXPECT_EQ(world.human(3)->getMasterID(), rebel->getNationID());
    // The rebel was the guardian of castle 2, and the castle goes over to the new nation with him.
    EXPECT_EQ(world.castle(2)->getNationID(), rebel->getNationID());
}

TEST_F(GameEventExecutorTest, ItemGrantsReturnTheItemGiven) {
    Human::Human* h = world.human(5);
    EXPECT_EQ(apply({act(EventEffectType::GRANT_ITEM, 1)}, h), 1);
    // An unknown item id gives 0 and leaves the inventory as it was.
    EXPECT_EQ(apply({act(EventEffectType::GRANT_ITEM, 404)}, h), 0);
    EXPECT_EQ(h->getInventory(), std::vector<int32_t>{1});

    Item::ItemDatabase* items = world.pipe->getItemDatabase();
    const int count = items->getCount();
    // The value names the item to build on. A new item is added to the database with an id of its
    // own, and that id, not 2, goes into the inventory and is returned.
    const int custom = apply({act(EventEffectType::GRANT_CUSTOM_ITEM, 2)}, h);
    EXPECT_EQ(custom, 3); // the largest id plus one
    ASSERT_NE(items->getItemByID(custom), nullptr);
    EXPECT_EQ(items->getItemByID(custom)->getBaseItemID(), 2);
    EXPECT_EQ(h->getInventory(), (std::vector<int32_t>{1, 3}));

    EXPECT_EQ(apply({act(EventEffectType::GRANT_CUSTOM_ITEM, 404)}, h), 0);
    // The failed grant must leave no half-made item behind: the count is up by one from the first
    // custom item alone.
    EXPECT_EQ(items->getCount(), count + 1);
    EXPECT_EQ(h->getInventory().size(), 2u);

    // The result is that of the last action handed over, whatever it was; flags are not handed over.
    EXPECT_EQ(apply({act(EventEffectType::GRANT_ITEM, 1), act(EventEffectType::POWER, 1)}, h), 0);
    EXPECT_EQ(apply({act(EventEffectType::POWER, 1), act(EventEffectType::GRANT_ITEM, 1),
                     act(EventEffectType::FLG_ON, 3)},
                    h),
              1);
    // "BATTLE" and "START_MISSION" are read by their callers; handed over, they do nothing and give 0.
    EXPECT_EQ(apply({act(EventEffectType::GRANT_ITEM, 1), act(EventEffectType::BATTLE, 7)}, h), 0);
    EXPECT_EQ(apply({act(EventEffectType::GRANT_ITEM, 1), textAct(EventEffectType::START_MISSION, "M")}, h),
              0);
    // Each of the last four calls granted item 1, also those that returned 0. The result only
    // tells about the last action, not whether an earlier one took effect.
    EXPECT_EQ(h->getInventory(), (std::vector<int32_t>{1, 3, 1, 1, 1, 1}));
    EXPECT_FALSE(world.attr->isMissionNow());
}

TEST_F(GameEventExecutorTest, EndMissionAndHistoryLogWorkOnThePlayersGame) {
    world.addMission(1, "MISSION_TEST");
    world.addMission(2, "MISSION_OTHER");
    // MISSION_TEST ends and counts as one cleared quest. MISSION_OTHER goes on, so the player
    // still has a mission and the notification shows that one.
    apply({act(EventEffectType::END_MISSION, 0)}, world.human(5));
    EXPECT_TRUE(world.attr->isMissionNow());
    EXPECT_EQ(world.attr->getNotification(Stream::NOTIFICATION_TYPE_MISSION).text1, "MISSION_OTHER");
    EXPECT_EQ(world.attr->getCount(PlayerAttribute::QUEST_CLEAR_COUNT), 1);

    // The entry takes its date from the player's game, so year and month are set before the action
    // runs.
    world.attr->setYear(203);
    world.attr->setMonth(2);
    EVENT_RESULT_ACTION log = textAct(EventEffectType::HISTORY_LOG, "${player} met ${master}");
    // The second text becomes the type of the entry. The first is its message, with the names put
    // in for the placeholders.
    log.value2Text = "MESSAGE";
    apply({log}, world.human(13));
    ASSERT_EQ(world.attr->getHistoryEvent()->size(), 1u);
    const History::HistoryEvent& entry = world.attr->getHistoryEvent()->back();
    EXPECT_EQ(entry.year, 203);
    EXPECT_EQ(entry.month, 2);
    EXPECT_EQ(entry.type, "MESSAGE");
    EXPECT_EQ(entry.text1, "Edo met Aren");
    EXPECT_EQ(entry.text2, "");
}

TEST_F(GameEventExecutorTest, DeathAndRouninTakeThePostFirst) {
    Human::Human* guardian = world.human(3);
    apply({act(EventEffectType::DEATH, 0)}, guardian);
    EXPECT_TRUE(guardian->isDead());
    EXPECT_EQ(guardian->getPost(), Human::HumanPost::NONE);
    // The castle must not go on naming a dead officer as its master, so it is left with 0.
    EXPECT_EQ(world.castle(2)->getCastleMasterID(), 0);

    Human::Human* minister = world.human(2);
    // Leaving service takes master, post and job experience, but the officer lives on.
    apply({act(EventEffectType::ROUNIN, 0)}, minister);
    EXPECT_EQ(minister->getMasterID(), 0);
    EXPECT_EQ(minister->getPost(), Human::HumanPost::NONE);
    EXPECT_EQ(minister->getJobExp(), 0);
    EXPECT_FALSE(minister->isDead());
}

TEST_F(GameEventExecutorTest, MovesAskOneOfficerWhetherHeIsAtWar) {
    Human::Human* subject = world.human(5);
    apply({act(EventEffectType::MOVE, 1)}, subject);
    EXPECT_EQ(subject->getCastleID(), 1);

    // Two officers play a part here: targetID names the one who moves, while the second officer of
    // the execution is the one asked about the war.
    EVENT_RESULT_ACTION target = act(EventEffectType::MOVE, 6, EventEffectRange::TARGET);
    target.targetID = 7;
    apply({target}, subject, nullptr); // the war test has no officer: nobody moves
    EXPECT_EQ(world.human(7)->getCastleID(), 3);
    apply({target}, subject, world.human(1));
    EXPECT_EQ(world.human(7)->getCastleID(), 6);

    // At war, the subject keeps the whole castle in place, even officers who are not at war.
    world.startWar(4, {5});
    // The first move brought the subject to castle 1, so CASTLE now means that castle, where
    // officers 1 and 2 stand as well.
    apply({act(EventEffectType::MOVE, 2, EventEffectRange::CASTLE)}, subject);
    EXPECT_EQ(subject->getCastleID(), 1);
    EXPECT_EQ(world.human(2)->getCastleID(), 1);
    // At peace, the subject moves every serving officer of his castle, also one at war.
    apply({act(EventEffectType::MOVE, 2, EventEffectRange::CASTLE)}, world.human(1));
    EXPECT_EQ(subject->getCastleID(), 2);
    EXPECT_EQ(world.human(2)->getCastleID(), 2);
    EXPECT_EQ(world.human(1)->getCastleID(), 2);
    // Officer 19 is in castle 1 too but is not a serving officer, so he stays.
    EXPECT_EQ(world.human(19)->getCastleID(), 1);
}

TEST_F(GameEventExecutorTest, RandomMovesDrawANationThenACastle) {
    Human::Human* subject = world.human(5);
    // Nation 4 holds no castle: nothing to draw.
    EXPECT_EQ(apply({act(EventEffectType::MOVE_RANDOM_SELF_NATION, 4)}, subject), 0);
    EXPECT_EQ(subject->getCastleID(), 2);

    srand48(5);
    // Nation 2 holds castles 3 and 4, so one draw decides: an even number gives 3 and an odd one
    // 4.
    const long castle = lrand48() % 2;
    srand48(5);
    const int self = apply({act(EventEffectType::MOVE_RANDOM_SELF_NATION, 2)}, subject);
    EXPECT_EQ(self, castle == 0 ? 3 : 4);
    EXPECT_EQ(subject->getCastleID(), self);

    // Nation 1's neighbours by road are 1 itself, 2, and 0 (the free castle 6), in road order.
    const std::vector<std::vector<int>> castlesOf = {{1, 2}, {3, 4}, {6}};
    for (long seed : {8L, 9L, 10L, 11L}) {
        srand48(seed);
        const long nation = lrand48() % 3;
        const std::vector<int>& list = castlesOf[static_cast<size_t>(nation)];
        // This draw has to come after the one for the nation, as its range depends on that
        // nation's list. With nation 1 drawn the range is 2, with the free castle it is 1.
        const int expected = list[static_cast<size_t>(lrand48() % static_cast<long>(list.size()))];
        srand48(seed);
        SCOPED_TRACE(seed);
        EXPECT_EQ(apply({act(EventEffectType::MOVE_RANDOM_OTHER_NATION, 1)}, subject), expected);
        EXPECT_EQ(subject->getCastleID(), expected);
    }

    // A TARGET move needs both the second officer (the war test) and the officer targetID (the one who
    // moves); without either it does nothing, draws nothing and gives 0.
    EVENT_RESULT_ACTION target = act(EventEffectType::MOVE_RANDOM_SELF_NATION, 2, EventEffectRange::TARGET);
    // Each round leaves out one of the two: officer 7 comes without a second officer, and the
    // unknown 999 comes with one.
    for (int targetID : {7, 999}) {
        SCOPED_TRACE(targetID);
        target.targetID = targetID;
        srand48(5);
        const long next = lrand48();
        srand48(5);
        EXPECT_EQ(apply({target}, subject, targetID == 7 ? nullptr : world.human(1)), 0);
        // The first number after the seed is still unused, so the action gave up before drawing a
        // castle.
        EXPECT_EQ(lrand48(), next);
    }
    EXPECT_EQ(world.human(7)->getCastleID(), 3);
    target.targetID = 7;
    srand48(5);
    EXPECT_EQ(apply({target}, subject, world.human(1)), castle == 0 ? 3 : 4);
    EXPECT_EQ(world.human(7)->getCastleID(), castle == 0 ? 3 : 4);

    // At war nobody moves, but the drawn castle is still reported.
    world.startWar(4, {5});
    // Castle 2 is neither of the two that can be drawn, so a move in spite of the war would show.
    subject->setCastleID(2);
    srand48(5);
    EXPECT_EQ(apply({act(EventEffectType::MOVE_RANDOM_SELF_NATION, 2)}, subject), castle == 0 ? 3 : 4);
    EXPECT_EQ(subject->getCastleID(), 2);
}

} // namespace
} // namespace Holvaren::Qel::GameEvent
