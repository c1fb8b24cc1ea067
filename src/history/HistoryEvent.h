#pragma once

#include <cstdint>
#include <string>

namespace Holvaren::Qel::History {

// One dated entry of a life's play history. The kinds in use are "GET_VASSAL", "JOIN_WAR", "RPGBATTLE_WIN",
// "RPGBATTLE_LOSE" and "MESSAGE"; text1 carries the vassal's name or the whole message.
struct HistoryEvent {
    int32_t year = 0;
    int32_t month = 0;
    std::string type;
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t param3 = 0;
    int32_t param4 = 0;
    std::string text1;
    std::string text2;
    std::string text3;
    std::string text4;
};

} // namespace Holvaren::Qel::History
