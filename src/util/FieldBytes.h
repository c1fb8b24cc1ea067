#pragma once

#include <cstdint>

namespace Holvaren::Util::FieldBytes {

// The files' little-endian fields, stored into or read from bytes known to be there. The stores give the next
// free byte, so the writers can gather a group of fixed fields and append it with one room check.
inline uint8_t* putInt(uint8_t* at, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(bits);
    at[1] = static_cast<uint8_t>(bits >> 8);
    at[2] = static_cast<uint8_t>(bits >> 16);
    at[3] = static_cast<uint8_t>(bits >> 24);
    return at + 4;
}

inline uint8_t* putShort(uint8_t* at, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    at[0] = static_cast<uint8_t>(bits);
    at[1] = static_cast<uint8_t>(bits >> 8);
    return at + 2;
}

inline uint8_t* putByte(uint8_t* at, uint8_t value) {
    *at = value;
    return at + 1;
}

// The int stored at `at`.
inline int32_t getInt(const uint8_t* at) {
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}

// The short stored at `at`, sign-extended.
inline int32_t getShort(const uint8_t* at) {
    return static_cast<int16_t>(static_cast<uint16_t>(at[0] | at[1] << 8));
}

} // namespace Holvaren::Util::FieldBytes
