/*
 * Checks that the index behind getHumansAtCastle and getHumansOfNation answers exactly as a plain
 * walk over the officer list would, in the same order. Each test changes officers or the list,
 * then compares both answers for a fixed set of ids. Since that comparison queries the index, it
 * also brings it up to date, so the next change meets an index that has already answered. Changes
 * arrive by setters, by whole-record writes and by direct edits of the vector, and the index has
 * to notice each of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "model/fixtures/FixtureWorld.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"

namespace Holvaren::Qel::Human {
namespace {

Human* officer(int id, int castleID, int nationID) {
    auto* human = new Human();
    human->setHumanID(id);
    human->setCastleID(castleID);
    human->setMasterID(nationID);
    return human;
}

// Copies the range into a vector so that a comparison covers length, order and the identity of
// each officer.
std::vector<Human*> listed(HumanPlaceIndex::Range range) {
    return std::vector<Human*>(range.begin(), range.end());
}

// What the index must answer: the officers of the list in list order, null entries left out.
std::vector<Human*> walk(const std::vector<Human*>& list, const std::function<bool(const Human&)>& pred) {
    std::vector<Human*> out;
    for (Human* human : list) {
        if (human != nullptr && pred(*human)) {
            out.push_back(human);
        }
    }
    return out;
}

// Ids of every castle and nation the cases use, ids no officer holds, and ids beyond the index's table.
void expectAsWalk(const HumanDatabase& database, const std::string& step) {
    const std::vector<Human*>& list = database.getRecords();
    // 4095 and 4096 sit on either side of the table's end, while -7 and 70000 lie well outside it.
    for (int id : {-7, 0, 1, 2, 3, 4, 5, 6, 9, 4095, 4096, 70000}) {
        EXPECT_EQ(listed(database.getHumansAtCastle(id)),
                  walk(list, [id](const Human& h) { return h.getCastleID() == id; }))
            << step << ", castle " << id;
        EXPECT_EQ(listed(database.getHumansOfNation(id)),
                  walk(list, [id](const Human& h) { return h.getMasterID() == id; }))
            << step << ", nation " << id;
    }
}

// Counts from 0 and passes over null entries: n is lowered only for a real officer, since the null
// test comes first. The steps use the result directly, so the list must hold more than n officers.
Human* nth(const std::vector<Human*>& list, size_t n) {
    for (Human* human : list) {
        if (human != nullptr && n-- == 0) {
            return human;
        }
    }
    return nullptr;
}

// Officers at castles 1-3 and 4096 (beyond the table), of nations 0-2 and 70000, a null entry among them.
void fill(HumanDatabase& database) {
    const int places[][2] = {{1, 1}, {2, 1}, {1, 2}, {3, 0}, {4096, 70000}, {2, 2}, {1, 0}};
    int id = 1;
    for (const auto& place : places) {
        database.add(officer(id++, place[0], place[1]));
    }
    database.getContainer()->insert(database.getContainer()->begin() + 3, nullptr);
}

TEST(HumanPlaceIndex, AnswersAsAWalkAfterEveryKindOfChange) {
    struct Context {
        // Context holds references only, so the databases must outlive it. The held list lets a
        // step change the vector without the database being told.
        HumanDatabase& database;
        std::vector<Human*>& held; // taken before the first answer
        HumanDatabase& other;
    };
    struct Step {
        const char* what;
        std::function<void(Context&)> apply;
    };
    // The steps cover different ways to go out of date. Setters and rouninn move one officer;
    // assignment and rebuilding at the same address change a record whose pointer stays the same;
    // edits of the held list change order or content. Officer 6 is the last at castle 2 and leaves
    // it before officer 7 arrives, so the newcomer must follow officer 2. The 40000 moves must
    // stay above what the journal can keep, and they end at castle 6. An officer of the other
    // database moving to castle 1 must not appear in this one.
    const std::vector<Step> steps = {
        {"moved to another castle", [](Context& c) { nth(c.held, 0)->setCastleID(3); }},
        {"moved beyond the table", [](Context& c) { nth(c.held, 1)->setCastleID(70000); }},
        {"made masterless", [](Context& c) { nth(c.held, 2)->rouninn(); }},
        {"took service", [](Context& c) { nth(c.held, 3)->setMasterID(2); }},
        {"the last at a castle left, then one further on came",
         [](Context& c) {
             nth(c.held, 5)->setCastleID(3);
             nth(c.held, 6)->setCastleID(2);
             nth(c.held, 6)->setMasterID(2);
         }},
        {"copied over another", [](Context& c) { *nth(c.held, 0) = *nth(c.held, 4); }},
        {"added", [](Context& c) { c.database.add(officer(20, 2, 1)); }},
        {"removed", [](Context& c) { c.database.remove(nth(c.held, 1)); }},
        {"pushed to the held list", [](Context& c) { c.held.push_back(officer(21, 1, 1)); }},
        {"overwritten in place through the held list",
         [](Context& c) {
             // The one overwritten stays listed further on, so the database still frees it.
             Human* first = nth(c.held, 0);
             c.held.push_back(first);
             c.held.front() = officer(22, 2, 2);
         }},
        {"reordered through the held list",
         [](Context& c) {
             std::stable_sort(c.held.begin(), c.held.end(), [](const Human* a, const Human* b) {
                 return (a != nullptr ? a->getCastleID() : 0) > (b != nullptr ? b->getCastleID() : 0);
             });
         }},
        {"listed twice, then moved",
         [](Context& c) {
             Human* twice = nth(c.held, 2);
             c.held.push_back(twice);
             twice->setCastleID(9);
         }},
        {"made anew at the same address",
         [](Context& c) {
             Human* reused = nth(c.held, 1);
             reused->~Human();
             new (reused) Human();
         }},
        {"more moves than the journal keeps",
         [](Context& c) {
             Human* restless = nth(c.held, 0);
             for (int i = 0; i < 40000; ++i) {
                 restless->setCastleID(i % 2 == 0 ? 5 : 6);
             }
         }},
        {"an officer of another database moved",
         [](Context& c) { c.other.getRecords().front()->setCastleID(1); }},
    };
    for (size_t i = 0; i <= steps.size(); ++i) {
        // Each step on a fresh list after one answer of the index, then (last round) every step in order.
        const bool all = i == steps.size();
        HumanDatabase database;
        HumanDatabase other;
        other.add(officer(1, 2, 1));
        // The reference is taken before fill and before the first query, and stays usable because
        // no step replaces the vector itself.
        std::vector<Human*>& held = *database.getContainer();
        Context context{database, held, other};
        fill(database);
        expectAsWalk(database, "filled");
        for (size_t j = all ? 0 : i; j < (all ? steps.size() : i + 1); ++j) {
            steps[j].apply(context);
            expectAsWalk(database, std::string(steps[j].what) + (all ? " (all in order)" : ""));
        }
    }
}

// The game's own path: nobody holds the list, so the index trusts the database's count of its changes.
TEST(HumanPlaceIndex, FollowsAListNobodyHoldsAndOneAdoptedAsResources) {
    HumanDatabase database;
    for (int id = 1; id <= 4; ++id) {
        database.add(officer(id, id % 2 + 1, id % 3));
    }
    expectAsWalk(database, "filled");
    database.getRecords()[2]->setCastleID(3);
    expectAsWalk(database, "moved");
    // One removed and one added leaves four officers again, so the list's length alone would not
    // show the change.
    database.remove(database.getRecords()[0]);
    database.add(officer(5, 3, 0));
    expectAsWalk(database, "removed and added");
    // The officers known to the index are gone after this, so an answer still listing them would
    // hold dangling pointers.
    database.clear();
    expectAsWalk(database, "cleared");
    database.add(officer(6, 1, 1));
    expectAsWalk(database, "refilled");

    // The database takes over this vector, so the test does not delete it, yet it keeps the
    // pointer for the swap below.
    auto* adopted = new std::vector<Human*>{officer(7, 2, 2), officer(8, 2, 1)};
    database.setResources(adopted);
    expectAsWalk(database, "new resources");
    // The caller made the list and may still write to it.
    std::swap(adopted->front(), adopted->back());
    expectAsWalk(database, "adopted list reordered by its maker");
}

// Runs the real shuffle on one world and a plain version of it on an equal second world with the
// same seed, then compares officer by officer. The random draws must be taken in the same order on
// both sides, or the results drift apart.
TEST(HumanPlaceIndex, MasterlessShuffleOfTheMonthsEndIsFollowedCastleByCastle) {
    for (long seed = 1; seed <= 8; ++seed) {
        Fixtures::FixtureWorld world;
        HumanDatabase* humans = world.pipe()->getHumanDatabase();
        // More wanderers, some of whom move on to castles the shuffle visits later.
        for (int id : {5, 10, 11, 14}) {
            world.human(id)->rouninn();
        }
        expectAsWalk(*humans, "before");
        std::vector<int> before;
        for (const Human* human : humans->getRecords()) {
            before.push_back(human->getCastleID());
        }
        srand48(seed);
        // The shuffle moves officers while it asks castle after castle, so the index must follow
        // the moves within this single call.
        HumanUtil::shuffleRouninn(nullptr, world.pipe());
        expectAsWalk(*humans, "after the shuffle of seed " + std::to_string(seed));

        // The same shuffle from walks of the list: every castle in turn lists the wanderers there then.
        Fixtures::FixtureWorld fresh;
        for (int id : {5, 10, 11, 14}) {
            fresh.human(id)->rouninn();
        }
        srand48(seed);
        for (const Castle::Castle* castle : fresh.pipe()->getCastleDatabase()->getRecords()) {
            std::vector<int> roads;
            fresh.pipe()->getCastlePathwayDatabase()->createNeighboringCastleIDList(&roads,
                                                                                    castle->getCastleID());
            // A castle without roads takes no random number, which keeps the sequence in step with
            // the shuffle under test.
            if (roads.empty()) {
                continue;
            }
            // walk returns a finished vector, so moving someone does not disturb the current
            // castle's loop. A wanderer who reaches a castle later in the order is found again
            // there and may move a second time.
            for (Human* human : walk(fresh.pipe()->getHumanDatabase()->getRecords(), [&](const Human& h) {
                     return h.getCastleID() == castle->getCastleID() && h.isEnableHuman() && h.isRouninn() &&
                            h.getAge() > 15;
                 })) {
                // One draw decides whether to go, with four of five remainders meaning yes, and
                // only then a second draw picks the road. Someone who stays uses one number,
                // someone who leaves uses two.
                if (lrand48() % 5 != 0) {
                    human->setCastleID(
                        roads[static_cast<size_t>(lrand48() % static_cast<long>(roads.size()))]);
                }
            }
        }
        std::vector<int> moved;
        for (size_t i = 0; i < humans->getRecords().size(); ++i) {
            // Comparing by position works because both worlds list the same officers in the same
            // order.
            EXPECT_EQ(humans->getRecords()[i]->getCastleID(),
                      fresh.pipe()->getHumanDatabase()->getRecords()[i]->getCastleID())
                << "seed " << seed << ", officer " << humans->getRecords()[i]->getHumanID();
            if (humans->getRecords()[i]->getCastleID() != before[i]) {
                moved.push_back(humans->getRecords()[i]->getHumanID());
            }
        }
        // Guards against an empty success: if nobody moved, the two worlds would agree without
        // having tested anything.
        EXPECT_FALSE(moved.empty()) << "seed " << seed;
    }
}

} // namespace
} // namespace Holvaren::Qel::Human
