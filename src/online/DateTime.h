/*
 * Pairs a number of seconds with a text, both filled by ReplyReader::time from the keys "second"
 * and "format".
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace Holvaren::Syndrel {

// The service's clock.
struct DateTime {
    uint32_t second = 0;
    std::string format;
};

// Member by member.
inline bool operator==(const DateTime& a, const DateTime& b) {
    return std::tie(a.second, a.format) == std::tie(b.second, b.format);
}
inline bool operator!=(const DateTime& a, const DateTime& b) {
    return !(a == b);
}

} // namespace Holvaren::Syndrel
