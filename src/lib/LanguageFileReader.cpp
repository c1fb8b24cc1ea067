/*
 * Loads a counted list of key-value pairs into a map and serves lookups from it. open stores each
 * pair as soon as it is complete, so a file cut short still adds its earlier pairs although the
 * result is false.
 */
#include "lib/LanguageFileReader.h"

#include <cstdint>

#include "stage/system/Log.h"
#include "util/BinaryReader.h"
#include "util/Utility.h"

namespace Holvaren::Lib {

bool LanguageFileReader::open(const std::string& path) {
    Util::BinaryReader reader;
    if (!reader.load(path)) {
        stage::Log::debug("LanguageFileReader: cannot load " + path);
        return false;
    }
    const int32_t count = reader.readInt();
    // A zero or negative count reads no entry; the end flag stops a count larger than the file can
    // fill.
    for (int32_t i = 0; i < count && !reader.isEOF(); ++i) {
        std::string key = reader.readString(false);
        // Once the key has run past the end, no value is read.
        std::string value = reader.isEOF() ? std::string() : reader.readString(false);
        if (reader.isEOF()) {
            break; // the partial entry is not stored
        }
        if (!key.empty()) {
            // This also overwrites a value from an earlier open, so files opened later take
            // precedence.
            mStrings[key] = std::move(value);
        }
    }
    reader.close();
    if (reader.isEOF()) {
        stage::Log::debug("LanguageFileReader: file ends inside an entry: " + path);
        return false;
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
