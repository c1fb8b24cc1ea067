/*
 * A plain value that ReplyReader::readPlayer fills, for a single player as well as for each
 * element of a player list.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace Holvaren::Syndrel {

// A player of the service. `item` maps the product id of every bought item to a number.
struct Player {
    // Read separately from player_number; each keeps the low 32 bits of the number received.
    uint32_t id = 0;
    uint32_t player_number = 0;
    std::string name;
    int32_t vip_rank = 0;
    int32_t lv = 0;
    int32_t exp = 0;
    int32_t score = 0;
    int32_t score2 = 0;
    std::string ranking_update;
    std::string ranking_update2;
    std::string message;
    std::string message2;
    int32_t counter = 0;
    int32_t counter2 = 0;
    int32_t counter3 = 0;
    int32_t gold = 0;
    int32_t point = 0;
    // Arrives as a text that itself holds a JSON object, so the text {"a":2} gives one entry, "a"
    // with 2. An empty text gives an empty map.
    std::map<std::string, int32_t> item;
    std::string changeterm_key;
    int32_t recv_mail_count = 0;
    int32_t support_count = 0;
    // True unless the reply holds a status text other than "ENABLE".
    bool status = true;
    std::string created;
    std::string modified;
};

// Member by member.
inline bool operator==(const Player& a, const Player& b) {
    // The map takes part too, so two players differ when one bought item's number differs.
    return std::tie(a.id, a.player_number, a.name, a.vip_rank, a.lv, a.exp, a.score, a.score2,
                    a.ranking_update, a.ranking_update2, a.message, a.message2, a.counter, a.counter2,
                    a.counter3, a.gold, a.point, a.item, a.changeterm_key, a.recv_mail_count, a.support_count,
                    a.status, a.created, a.modified) ==
           std::tie(b.id, b.player_number, b.name, b.vip_rank, b.lv, b.exp, b.score, b.score2,
                    b.ranking_update, b.ranking_update2, b.message, b.message2, b.counter, b.counter2,
                    b.counter3, b.gold, b.point, b.item, b.changeterm_key, b.recv_mail_count, b.support_count,
                    b.status, b.created, b.modified);
}
inline bool operator!=(const Player& a, const Player& b) {
    return !(a == b);
}

} // namespace Holvaren::Syndrel
