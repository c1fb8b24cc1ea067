#pragma once

#include <map>
#include <string>
#include <vector>

namespace Holvaren::Lib {

// A string table from a little-endian key-value file: an int32 count, then per entry an int32 key length, the
// key bytes, an int32 value length and the value bytes. Every open adds to the table; the last value of a key
// wins; entries with an empty key are skipped.
class LanguageFileReader {
public:
    LanguageFileReader() = default;
    virtual ~LanguageFileReader() = default;

    // False for a missing or empty file. A file that ends inside an entry keeps the entries before it, drops
    // the partial one and gives false.
    bool open(const std::string& path);
    // The value, or "" when the key is unknown.
    std::string getString(const std::string& key) const;
    // Replaces *out with the value split at ","; leaves it as it was when the key is unknown.
    void getStringArray(std::vector<std::string>* out, const std::string& key) const;

private:
    std::map<std::string, std::string> mStrings;
};

} // namespace Holvaren::Lib
