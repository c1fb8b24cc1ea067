#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace Holvaren::Syndrel {

// One message of the player's exchange with the service's support.
struct Support {
    uint32_t id = 0;
    bool is_player = false;
    std::string message;
    std::string tag;
    std::string tag2;
    std::string created;
};

// Member by member.
inline bool operator==(const Support& a, const Support& b) {
    return std::tie(a.id, a.is_player, a.message, a.tag, a.tag2, a.created) ==
           std::tie(b.id, b.is_player, b.message, b.tag, b.tag2, b.created);
}
inline bool operator!=(const Support& a, const Support& b) {
    return !(a == b);
}

} // namespace Holvaren::Syndrel
