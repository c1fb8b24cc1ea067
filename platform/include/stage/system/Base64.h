#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

// Standard alphabet, "=" padding, a single line, no line breaks. Results are owned values.
class Base64 {
public:
    static std::string encode(const std::vector<uint8_t>& bytes);
    static std::string encode(std::string_view bytes);
    // Null for any text that is not canonical base64 (wrong length, foreign character, misplaced padding).
    static std::optional<std::vector<uint8_t>> decode(std::string_view text);
    static std::optional<std::string> decodeText(std::string_view text);
};

} // namespace stage
