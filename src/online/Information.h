/*
 * A plain value with a title and a description, read in lists by ReplyReader::informationList.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace Holvaren::Syndrel {

// One notice of the service.
struct Information {
    uint32_t id = 0;
    std::string title;
    std::string description;
    // A missing key leaves this true, while a text such as "enable" gives false, since case
    // counts.
    bool status = true;
    std::string created;
    std::string modified;
};

// Member by member.
inline bool operator==(const Information& a, const Information& b) {
    return std::tie(a.id, a.title, a.description, a.status, a.created, a.modified) ==
           std::tie(b.id, b.title, b.description, b.status, b.created, b.modified);
}
inline bool operator!=(const Information& a, const Information& b) {
    return !(a == b);
}

} // namespace Holvaren::Syndrel
