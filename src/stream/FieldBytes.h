#pragma once

#include <cstdint>

namespace Holvaren::Qel::Stream::FieldBytes {

// Little-endian stores into a group of fixed fields gathered on the stack; each gives the next free byte. The
// writers append such a group with one room check instead of one per field.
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

} // namespace Holvaren::Qel::Stream::FieldBytes
