#include "stage/system/Base64.h"

namespace stage {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

std::string encodeRaw(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < size; i += 3) {
        const uint32_t n = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    if (i < size) {
        uint32_t n = uint32_t(data[i]) << 16;
        if (i + 1 < size) {
            n |= uint32_t(data[i + 1]) << 8;
        }
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < size ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace

std::string Base64::encode(const std::vector<uint8_t>& bytes) {
    return encodeRaw(bytes.data(), bytes.size());
}

std::string Base64::encode(std::string_view bytes) {
    return encodeRaw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::optional<std::vector<uint8_t>> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=') {
                // Padding only in the last one or two places of the final group.
                if (!last || k < 2) {
                    return std::nullopt;
                }
                ++padding;
                v[k] = 0;
                continue;
            }
            if (padding > 0) {
                return std::nullopt;
            }
            v[k] = valueOf(c);
            if (v[k] < 0) {
                return std::nullopt;
            }
        }
        const uint32_t n =
            (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
        // Canonical form: bits below the last encoded byte must be zero.
        if ((padding == 1 && (n & 0xff) != 0) || (padding == 2 && (n & 0xffff) != 0)) {
            return std::nullopt;
        }
        out.push_back(uint8_t(n >> 16));
        if (padding < 2) {
            out.push_back(uint8_t(n >> 8));
        }
        if (padding < 1) {
            out.push_back(uint8_t(n));
        }
    }
    return out;
}

std::optional<std::string> Base64::decodeText(std::string_view text) {
    auto bytes = decode(text);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

} // namespace stage
