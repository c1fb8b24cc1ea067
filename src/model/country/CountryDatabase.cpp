/*
 * Forwards each call to a single RecordList, which holds the provinces and looks them up by the id
 * that getCountryID returns; the class keeps no other state.
 */
#include "model/country/CountryDatabase.h"

namespace Holvaren::Qel::Country {

CountryDatabase::CountryDatabase() = default;

CountryDatabase::~CountryDatabase() = default;

void CountryDatabase::add(Country* country) {
    mRecords.add(country);
}

int CountryDatabase::getCount() const {
    return mRecords.count();
}

// The index is unsigned, so a caller's -1 arrives as 4294967295, lies beyond the count and gives
// null.
Country* CountryDatabase::getCountry(unsigned index) const {
    return mRecords.at(index);
}

Country* CountryDatabase::getCountryByID(int32_t countryID) const {
    return mRecords.findByKey(countryID);
}

std::vector<Country*>* CountryDatabase::getContainer() const {
    return mRecords.container();
}

const std::vector<Country*>& CountryDatabase::getRecords() const {
    return mRecords.records();
}

void CountryDatabase::clear() {
    mRecords.clear();
}

void CountryDatabase::releaseResrouceAll(std::vector<Country*>* list) {
    mRecords.release(list);
}

void CountryDatabase::setResources(std::vector<Country*>* list) {
    mRecords.setResources(list);
}

} // namespace Holvaren::Qel::Country
