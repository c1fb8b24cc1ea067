#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/human/Human.h"
#include "turn/OfficerIdTable.h"

namespace Holvaren::Qel::Turn {
namespace {

// A list of officers with the given ids, in that order; the test owns them.
struct Officers {
    explicit Officers(const std::vector<int>& ids) {
        for (int id : ids) {
            owned.push_back(std::make_unique<Human::Human>());
            owned.back()->setHumanID(id);
            list.push_back(owned.back().get());
        }
    }
    // The ids of the officers found, in the order found.
    std::vector<int> found(OfficerIdTable& table, const std::vector<int32_t>& ids) {
        std::vector<Human::Human*> out{list.front()}; // a stale entry the answer must drop
        table.collect(list, ids, &out);
        std::vector<int> result;
        for (const Human::Human* human : out) {
            result.push_back(human->getHumanID());
        }
        return result;
    }
    std::vector<std::unique_ptr<Human::Human>> owned;
    std::vector<Human::Human*> list;
};

TEST(OfficerIdTableTest, AnswersInListOrderEachOfficerOnceWhateverTheIdsOrder) {
    struct Row {
        std::vector<int32_t> ids;
        std::vector<int> expected;
    };
    Officers officers({40, 7, 100000, 3, 7});
    officers.list.insert(officers.list.begin() + 2, nullptr);
    OfficerIdTable table;
    for (const Row& row : {Row{{3, 40}, {40, 3}}, Row{{100000, 3, 3, 40}, {40, 100000, 3}},
                           Row{{7}, {7, 7}}, // an id two officers hold gives both, as a walk would
                           Row{{5, -1}, {}}, Row{{}, {}}}) {
        EXPECT_EQ(officers.found(table, row.ids), row.expected);
    }
}

TEST(OfficerIdTableTest, FollowsChangesOfTheListAndOfIdsBetweenQueries) {
    Officers officers({1, 2, 3});
    OfficerIdTable table;
    ASSERT_EQ(officers.found(table, {1, 3}), (std::vector<int>{1, 3}));

    officers.owned[0]->setHumanID(9); // an id changed in place
    EXPECT_EQ(officers.found(table, {1, 3, 9}), (std::vector<int>{9, 3}));

    std::swap(officers.list[0], officers.list[2]); // reordered
    EXPECT_EQ(officers.found(table, {3, 9}), (std::vector<int>{3, 9}));

    officers.owned.push_back(std::make_unique<Human::Human>());
    officers.owned.back()->setHumanID(1);
    officers.list.push_back(officers.owned.back().get()); // added
    officers.list.erase(officers.list.begin() + 1);       // removed (id 2)
    EXPECT_EQ(officers.found(table, {1, 2, 3}), (std::vector<int>{3, 1}));
}

} // namespace
} // namespace Holvaren::Qel::Turn
