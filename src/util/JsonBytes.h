#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Holvaren::Util {

// Where an in-place parse of a file's bytes starts. A parse of the same text through rapidjson's byte stream
// drops each byte of a UTF-8 byte-order mark that is there, one after the other, so the in-place parse must
// start past the same bytes to read every file alike.
template <class Bytes>
inline size_t jsonTextStart(const Bytes& bytes) {
    size_t start = 0;
    for (uint8_t mark : {uint8_t{0xEF}, uint8_t{0xBB}, uint8_t{0xBF}}) {
        if (start < bytes.size() && bytes[start] == mark) {
            ++start;
        }
    }
    return start;
}

} // namespace Holvaren::Util
