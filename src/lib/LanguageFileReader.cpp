#include "lib/LanguageFileReader.h"

#include <cstdint>
#include <optional>

#include "stage/Files.h"
#include "stage/Log.h"
#include "util/Utility.h"

namespace Holvaren::Lib {

namespace {

class Cursor {
public:
    explicit Cursor(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}

    std::optional<int32_t> readInt() {
        if (mBytes.size() - mAt < 4) {
            return std::nullopt;
        }
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = (v << 8) | mBytes[mAt + static_cast<std::size_t>(i)];
        }
        mAt += 4;
        return static_cast<int32_t>(v);
    }

    std::optional<std::string> readString() {
        std::optional<int32_t> length = readInt();
        if (!length || *length < 0 || static_cast<std::size_t>(*length) > mBytes.size() - mAt) {
            return std::nullopt;
        }
        std::string text(reinterpret_cast<const char*>(mBytes.data() + mAt),
                         static_cast<std::size_t>(*length));
        mAt += static_cast<std::size_t>(*length);
        return text;
    }

private:
    const std::vector<uint8_t>& mBytes;
    std::size_t mAt = 0;
};

} // namespace

bool LanguageFileReader::open(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = stage::Files::instance().readBytes(path);
    if (!bytes || bytes->empty()) {
        stage::Log::debug("LanguageFileReader: cannot load " + path);
        return false;
    }
    Cursor cursor(*bytes);
    std::optional<int32_t> count = cursor.readInt();
    if (!count) {
        stage::Log::debug("LanguageFileReader: truncated file " + path);
        return false;
    }
    for (int32_t i = 0; i < *count; ++i) {
        std::optional<std::string> key = cursor.readString();
        std::optional<std::string> value = key ? cursor.readString() : std::nullopt;
        if (!value) {
            stage::Log::debug("LanguageFileReader: file ends inside an entry: " + path);
            return false;
        }
        if (!key->empty()) {
            mStrings[*key] = std::move(*value);
        }
    }
    return true;
}

std::string LanguageFileReader::getString(const std::string& key) const {
    auto it = mStrings.find(key);
    return it == mStrings.end() ? std::string() : it->second;
}

void LanguageFileReader::getStringArray(std::vector<std::string>* out, const std::string& key) const {
    auto it = mStrings.find(key);
    if (out == nullptr || it == mStrings.end()) {
        return;
    }
    Util::Utility::split(out, it->second, ",");
}

} // namespace Holvaren::Lib
