/*
 * A plain value whose fields ReplyReader::application fills from JSON keys of the same names, each
 * keeping its default when the key is absent.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace Holvaren::Syndrel {

// The service's record of this application.
struct Application {
    uint32_t id = 0;
    std::string code;
    std::string name;
    std::string term;
    std::string privacy;
    int32_t version_code = 0;
    std::string version_text;
    std::string message;
    std::string message2;
    int32_t counter = 0;
    int32_t counter2 = 0;
    int32_t counter3 = 0;
    std::string ranking_sort;
    std::string telop;
    // Comes as a JSON boolean, while status comes as a text.
    bool is_mainte = false;
    // True without a "status" key; a text other than "ENABLE" makes it false.
    bool status = true;
    std::string created;
    std::string modified;
};

// Member by member.
inline bool operator==(const Application& a, const Application& b) {
    // std::tie compares references, so no string is copied. A new field must be added to both
    // lists at the same position.
    return std::tie(a.id, a.code, a.name, a.term, a.privacy, a.version_code, a.version_text, a.message,
                    a.message2, a.counter, a.counter2, a.counter3, a.ranking_sort, a.telop, a.is_mainte,
                    a.status, a.created, a.modified) ==
           std::tie(b.id, b.code, b.name, b.term, b.privacy, b.version_code, b.version_text, b.message,
                    b.message2, b.counter, b.counter2, b.counter3, b.ranking_sort, b.telop, b.is_mainte,
                    b.status, b.created, b.modified);
}
inline bool operator!=(const Application& a, const Application& b) {
    return !(a == b);
}

} // namespace Holvaren::Syndrel
