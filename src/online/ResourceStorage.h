#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace Holvaren::Syndrel {

// A resource stored on the service, with its bytes.
struct ResourceStorage {
    uint32_t id = 0;
    std::string name;
    std::vector<uint8_t> data;
    bool status = true;
    std::string created;
    std::string modified;
};

// Member by member.
inline bool operator==(const ResourceStorage& a, const ResourceStorage& b) {
    return std::tie(a.id, a.name, a.data, a.status, a.created, a.modified) ==
           std::tie(b.id, b.name, b.data, b.status, b.created, b.modified);
}
inline bool operator!=(const ResourceStorage& a, const ResourceStorage& b) {
    return !(a == b);
}

} // namespace Holvaren::Syndrel
