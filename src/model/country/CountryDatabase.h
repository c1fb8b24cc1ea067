#pragma once

#include "model/RecordList.h"
#include "model/country/Country.h"

#include <cstdint>
#include <vector>

namespace Holvaren::Qel::Country {

// Every province, in file order.
class CountryDatabase {
public:
    CountryDatabase();
    virtual ~CountryDatabase();
    CountryDatabase(const CountryDatabase&) = delete;
    CountryDatabase& operator=(const CountryDatabase&) = delete;

    // Takes ownership.
    void add(Country* country);
    int getCount() const;
    // Null at or beyond getCount().
    Country* getCountry(unsigned index) const;
    Country* getCountryByID(int32_t countryID) const;
    std::vector<Country*>* getContainer() const;
    // The same list, for walks that change none of its entries: unlike getContainer, it keeps the id index
    // trusted.
    const std::vector<Country*>& getRecords() const;

    void clear();
    void releaseResrouceAll(std::vector<Country*>* list);
    void setResources(std::vector<Country*>* list);

private:
    RecordList<Country> mRecords{[](const Country& country) { return country.getCountryID(); },
                                 &Country::idChanges()};
};

} // namespace Holvaren::Qel::Country
