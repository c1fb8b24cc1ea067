#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace Holvaren::Syndrel {

// One item of the service's shop. `item_type`: 0 "GOLD", 1 "POINT", 2 "ITEM"; `type`: 0 "GOLD_ONLY",
// 1 "POINT_ONLY", 2 "BOTH"; any other text gives 0.
struct Item {
    uint32_t id = 0;
    std::string key;
    std::string name;
    std::string description;
    int32_t gold_price = 0;
    int32_t point_price = 0;
    int32_t item_type = 0;
    int32_t type = 0;
    std::string option;
    bool status = true;
    std::string created;
    std::string modified;
};

// Member by member.
inline bool operator==(const Item& a, const Item& b) {
    return std::tie(a.id, a.key, a.name, a.description, a.gold_price, a.point_price, a.item_type, a.type,
                    a.option, a.status, a.created,
                    a.modified) == std::tie(b.id, b.key, b.name, b.description, b.gold_price, b.point_price,
                                            b.item_type, b.type, b.option, b.status, b.created, b.modified);
}
inline bool operator!=(const Item& a, const Item& b) {
    return !(a == b);
}

} // namespace Holvaren::Syndrel
