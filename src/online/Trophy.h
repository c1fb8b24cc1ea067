#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace Holvaren::Syndrel {

// One trophy the service defines. `type` is 1 for "SOCIAL", 0 otherwise.
struct Trophy {
    uint32_t id = 0;
    std::string name;
    std::string description;
    int32_t type = 0;
    // Carried by the record; no reply fills it.
    int32_t reserved = 0;
    bool status = true;
    std::string created;
    std::string modified;
};

// Member by member.
inline bool operator==(const Trophy& a, const Trophy& b) {
    return std::tie(a.id, a.name, a.description, a.type, a.reserved, a.status, a.created, a.modified) ==
           std::tie(b.id, b.name, b.description, b.type, b.reserved, b.status, b.created, b.modified);
}
inline bool operator!=(const Trophy& a, const Trophy& b) {
    return !(a == b);
}

} // namespace Holvaren::Syndrel
