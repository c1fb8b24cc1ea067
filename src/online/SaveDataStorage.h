#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace Holvaren::Syndrel {

// One slot of save data on the service: "savedata/list" fills all but `data`, "savedata/read" only `data`.
struct SaveDataStorage {
    uint32_t id = 0;
    std::string name;
    int32_t slot = 0;
    std::vector<uint8_t> data;
    bool status = true;
    std::string created;
    std::string modified;
    uint32_t time_second = 0;
};

// Member by member.
inline bool operator==(const SaveDataStorage& a, const SaveDataStorage& b) {
    return std::tie(a.id, a.name, a.slot, a.data, a.status, a.created, a.modified, a.time_second) ==
           std::tie(b.id, b.name, b.slot, b.data, b.status, b.created, b.modified, b.time_second);
}
inline bool operator!=(const SaveDataStorage& a, const SaveDataStorage& b) {
    return !(a == b);
}

} // namespace Holvaren::Syndrel
