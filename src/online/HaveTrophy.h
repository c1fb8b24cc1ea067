/*
 * Links a player number to a trophy id; ReplyReader::haveTrophyList reads a list of these.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace Holvaren::Syndrel {

// A trophy a player has.
struct HaveTrophy {
    uint32_t id = 0;
    uint32_t trophy_id = 0;
    uint32_t player_number = 0;
    // Stays true when the key is absent; otherwise true just for the exact text "ENABLE".
    bool status = true;
    std::string created;
    std::string modified;
};

// Member by member.
inline bool operator==(const HaveTrophy& a, const HaveTrophy& b) {
    return std::tie(a.id, a.trophy_id, a.player_number, a.status, a.created, a.modified) ==
           std::tie(b.id, b.trophy_id, b.player_number, b.status, b.created, b.modified);
}
inline bool operator!=(const HaveTrophy& a, const HaveTrophy& b) {
    return !(a == b);
}

} // namespace Holvaren::Syndrel
