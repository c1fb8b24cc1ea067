#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"

namespace Qel = Holvaren::Qel;
using Qel::Castle::Castle;
using Qel::Castle::CastleDatabase;
using Qel::Human::Human;
using Qel::Human::HumanDatabase;

namespace {

Human* officer(int id) {
    auto* human = new Human();
    human->setHumanID(id);
    return human;
}

// What a lookup by id must answer: the first officer of the list with the id.
Human* walk(const std::vector<Human*>& list, int id) {
    for (Human* human : list) {
        if (human != nullptr && human->getHumanID() == id) {
            return human;
        }
    }
    return nullptr;
}

// The ids looked up first (before others that could mend the index by chance), then every id the steps use
// and ids around and far from them, answer as the walk does.
void expectAsWalk(const HumanDatabase& database, const std::vector<Human*>& list, const std::string& step,
                  std::vector<int> ids = {}) {
    ids.insert(ids.end(), {INT_MIN, -1, 0, INT_MAX, 1000, 1001});
    for (int id = 1; id <= 12; ++id) {
        ids.push_back(id);
    }
    for (int id : ids) {
        EXPECT_EQ(database.getHumanByID(id), walk(list, id)) << step << ", id " << id;
    }
}

Human* firstOfficer(const std::vector<Human*>& list) {
    const auto found = std::find_if(list.begin(), list.end(), [](const Human* h) { return h != nullptr; });
    return found != list.end() ? *found : nullptr;
}

Human* lastOfficer(const std::vector<Human*>& list) {
    const auto found = std::find_if(list.rbegin(), list.rend(), [](const Human* h) { return h != nullptr; });
    return found != list.rend() ? *found : nullptr;
}

bool byID(const Human* a, const Human* b) {
    return (a != nullptr ? a->getHumanID() : 0) < (b != nullptr ? b->getHumanID() : 0);
}

// What a step works on. `held` is the list as a caller keeps it, taken before any lookup; officers a step
// takes out of it by hand go to `dropped`; `spare` is an officer with id 3 made before the first lookup.
struct Context {
    HumanDatabase& database;
    std::vector<Human*>& held;
    std::vector<Human*>& dropped;
    Human* spare;
};

// One change of the database or its list, made after the index has answered.
struct Step {
    const char* what;
    std::function<void(Context&)> apply;
    std::vector<int> focus = {}; // the ids the change is about
};

// The ids 1, 2, null, 3, 2, 4: the second 2 is a duplicate.
void fill(HumanDatabase& database) {
    for (int id : {1, 2, 3, 2, 4}) {
        database.add(officer(id));
    }
    database.getContainer()->insert(database.getContainer()->begin() + 2, nullptr);
}

TEST(RecordListIndex, LookupsByIdStayTheFirstRecordOfTheListWhateverChangesIt) {
    const std::vector<Step> steps = {
        {"an officer added", [](Context& c) { c.database.add(officer(5)); }},
        {"a duplicate added", [](Context& c) { c.database.add(officer(1)); }},
        {"ids far apart added",
         [](Context& c) {
             c.database.add(officer(INT_MAX));
             c.database.add(officer(INT_MIN));
             c.database.add(officer(1000));
         }},
        {"the first 2 removed", [](Context& c) { c.database.remove(walk(c.held, 2)); }},
        {"pushed to the held list", [](Context& c) { c.held.push_back(officer(6)); }},
        {"erased from the held list",
         [](Context& c) {
             c.dropped.push_back(c.held.front());
             c.held.erase(c.held.begin());
         },
         {2, 1}},
        {"the list reordered",
         [](Context& c) {
             std::vector<Human*>& list = *c.database.getContainer();
             std::stable_sort(list.rbegin(), list.rend(), byID);
         },
         {2, 1}},
        {"an entry overwritten in place",
         [](Context& c) {
             std::vector<Human*>& list = *c.database.getContainer();
             c.dropped.push_back(list.front());
             list.front() = c.spare;
         },
         {3}},
        {"the list assigned",
         [](Context& c) {
             const std::vector<Human*> reversed(c.held.rbegin(), c.held.rend());
             c.database.getContainer()->assign(reversed.begin(), reversed.end());
         },
         {2, 1}},
        {"a later duplicate swapped to the front of the held list",
         [](Context& c) {
             for (size_t j = 0; j < c.held.size(); ++j) {
                 if (c.held[j] != nullptr && walk(c.held, c.held[j]->getHumanID()) != c.held[j]) {
                     std::swap(c.held.front(), c.held[j]);
                     return;
                 }
             }
         },
         {2}},
        {"an id changed to a later record's", [](Context& c) { firstOfficer(c.held)->setHumanID(4); }, {4}},
        {"an id changed to a new one", [](Context& c) { lastOfficer(c.held)->setHumanID(7); }, {7}},
        {"an officer copied over another",
         [](Context& c) {
             Human source;
             source.setHumanID(8);
             *firstOfficer(c.held) = source;
         },
         {8}},
        {"a removed officer added back",
         [](Context& c) {
             Human* first = walk(c.held, 8);
             c.database.remove(first);
             c.database.add(first);
         }},
        {"the held list sorted",
         [](Context& c) { std::stable_sort(c.held.begin(), c.held.end(), byID); },
         {2, 1}},
    };
    for (size_t i = 0; i <= steps.size(); ++i) {
        // Each step on a fresh list after one answer of the index, then (last round) every step in order.
        const bool all = i == steps.size();
        HumanDatabase database;
        std::vector<Human*>* held = database.getContainer();
        std::vector<Human*> dropped;
        Context context{database, *held, dropped, officer(3)};
        dropped.push_back(context.spare);
        fill(database);
        expectAsWalk(database, *held, "filled");
        for (size_t j = all ? 0 : i; j < (all ? steps.size() : i + 1); ++j) {
            steps[j].apply(context);
            expectAsWalk(database, *held, std::string(steps[j].what) + (all ? " (all in order)" : ""),
                         steps[j].focus);
        }
        // The database frees what the steps took out by hand, and the spare.
        for (Human* human : dropped) {
            if (std::find(held->begin(), held->end(), human) == held->end()) {
                held->push_back(human);
            }
        }
    }
}

TEST(RecordListIndex, ResourcesClearingAndAddingAfterLookups) {
    HumanDatabase database;
    for (int id = 1; id <= 4; ++id) {
        database.add(officer(id));
    }
    ASSERT_NE(database.getHumanByID(3), nullptr);
    auto* replacement = new std::vector<Human*>{officer(9), officer(3)};
    database.setResources(replacement);
    expectAsWalk(database, *replacement, "new resources");
    database.clear();
    const std::vector<Human*>& list = *database.getContainer();
    expectAsWalk(database, list, "cleared");
    // Each added after a lookup, so the index follows the additions as its table grows: below, above and
    // within the ids seen, duplicates, extremes.
    for (int id : {12, 10, 1, 11, 2, 10, 1000, INT_MAX, INT_MIN, 5, 5, 0}) {
        database.add(officer(id));
        expectAsWalk(database, list, "added " + std::to_string(id));
    }
}

TEST(RecordListIndex, CastleIdChangedByCopyAssignmentIsSeen) {
    CastleDatabase castles;
    for (int id : {5, 6, 7}) {
        auto* castle = new Castle();
        castle->setCastleID(id);
        castles.add(castle);
    }
    Castle* first = castles.getCastleByID(5);
    ASSERT_EQ(castles.getCastleByID(7), castles.getCastle(2));
    Castle copy;
    copy.setCastleID(7);
    *first = copy;
    EXPECT_EQ(castles.getCastleByID(5), nullptr);
    EXPECT_EQ(castles.getCastleByID(7), first) << "the first castle with the id wins";
}

} // namespace

// Lists that hold a record twice, nulls, a removed record or records of the list that replaces them: each
// record is destroyed exactly once and the kept ones stay readable (the sanitizer build checks both).
TEST(RecordListRelease, EveryRecordIsDestroyedOnceWhateverTheListsShare) {
    HumanDatabase database;
    Human* twice = officer(1);
    Human* removed = officer(2);
    Human* kept = officer(3);
    for (Human* human : {twice, removed, kept, twice}) {
        database.add(human);
    }
    database.getContainer()->push_back(nullptr);
    database.remove(removed);

    auto* replacement = new std::vector<Human*>{kept, nullptr, officer(4), kept, removed};
    database.setResources(replacement);
    EXPECT_EQ(database.getHumanByID(3), kept);
    EXPECT_EQ(kept->getHumanID(), 3);
    EXPECT_EQ(database.getHumanByID(2), removed) << "a removed record listed again is kept";
    EXPECT_EQ(database.getHumanByID(1), nullptr);

    std::vector<Human*> foreign{kept, nullptr, kept};
    database.releaseResrouceAll(&foreign);
    EXPECT_TRUE(foreign.empty());
    EXPECT_EQ(database.getCount(), 3) << "both entries of the released record leave the list";
    EXPECT_EQ(database.getHumanByID(3), nullptr);
    EXPECT_EQ(database.getHumanByID(4)->getHumanID(), 4);
    database.clear();
    EXPECT_EQ(database.getCount(), 0);
}

// A cache over a list it does not own trusts an unchanged stamp: every change made through the list moves it,
// reads do not, and a list made later, even in the very storage of a dropped one, never takes an old stamp.
TEST(RecordListStamp, MovesWithEveryChangeAndIsNeverSharedByAnotherList) {
    std::vector<uint64_t> seen;
    auto fresh = [&seen](uint64_t stamp) {
        const bool isNew = std::find(seen.begin(), seen.end(), stamp) == seen.end();
        seen.push_back(stamp);
        return isNew;
    };
    alignas(Qel::RecordList<Castle>) unsigned char storage[sizeof(Qel::RecordList<Castle>)];
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto* list = new (storage) Qel::RecordList<Castle>();
        EXPECT_TRUE(fresh(list->stamp()));
        EXPECT_FALSE(list->exposed());
        auto* castle = new Castle();
        list->add(castle);
        EXPECT_TRUE(fresh(list->stamp())) << "add";
        const uint64_t afterAdd = list->stamp();
        EXPECT_EQ(list->find([](const Castle&) { return true; }), castle);
        EXPECT_EQ(list->records().size(), 1U);
        EXPECT_EQ(list->stamp(), afterAdd) << "reads";
        list->remove(castle);
        EXPECT_TRUE(fresh(list->stamp())) << "remove";
        list->add(castle);
        list->clear();
        EXPECT_TRUE(fresh(list->stamp())) << "clear";
        list->setResources(new std::vector<Castle*>{new Castle()});
        EXPECT_TRUE(fresh(list->stamp())) << "new resources";
        EXPECT_TRUE(list->exposed()) << "an adopted list may still be held by its maker";
        list->~RecordList();
    }
}
