/*
 * Checks that the country list keeps insertion order and duplicate IDs, and answers a missing ID,
 * an out-of-range position or a cleared list with null.
 */
#include "model/country/CountryDatabase.h"

#include <gtest/gtest.h>

namespace Holvaren::Qel::Country {
namespace {

TEST(CountryDatabaseTest, Lookups) {
    CountryDatabase db;
    for (int32_t id : {3, 1, 3}) {
        auto* country = new Country();
        country->setCountryID(id);
        country->setMine(static_cast<uint8_t>(id * 10));
        db.add(country);
    }
    ASSERT_EQ(db.getCount(), 3);
    // Both records with ID 3 stay listed, and the lookup returns the earlier one.
    EXPECT_EQ(db.getCountryByID(3), db.getCountry(0));
    EXPECT_EQ(db.getCountryByID(1)->getMine(), 10);
    EXPECT_EQ(db.getCountryByID(2), nullptr);
    EXPECT_EQ(db.getCountry(3), nullptr);
    EXPECT_EQ(db.getContainer()->size(), 3u);
    db.clear();
    EXPECT_EQ(db.getCountry(0), nullptr);
}

} // namespace
} // namespace Holvaren::Qel::Country
