/*
 * A plain value with the numbers and names of both ends of a mail, read by ReplyReader::mailList.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace Holvaren::Syndrel {

// One mail between players.
struct PlayerMail {
    uint32_t id = 0;
    std::string title;
    std::string message;
    // Read from its own key, independently of send_name and recv_name, so nothing here ties a
    // number to a name.
    uint32_t player_number = 0;
    uint32_t to_player_number = 0;
    std::string created;
    std::string modified;
    std::string recv_name;
    std::string send_name;
    // Stays 0 when the reply has no "parent_id" or a null one.
    uint32_t parent_id = 0;
};

// Member by member.
inline bool operator==(const PlayerMail& a, const PlayerMail& b) {
    return std::tie(a.id, a.title, a.message, a.player_number, a.to_player_number, a.created, a.modified,
                    a.recv_name, a.send_name,
                    a.parent_id) == std::tie(b.id, b.title, b.message, b.player_number, b.to_player_number,
                                             b.created, b.modified, b.recv_name, b.send_name, b.parent_id);
}
inline bool operator!=(const PlayerMail& a, const PlayerMail& b) {
    return !(a == b);
}

} // namespace Holvaren::Syndrel
