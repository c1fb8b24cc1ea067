#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace Holvaren::Lib {

// A string table from a JSON file: one object whose members are texts or arrays of texts. One table for the
// whole program; each open replaces the previous one.
class LangUtil {
public:
    LangUtil() = delete;

    // False for a missing, empty or invalid file, or one whose root is not an object; the table is then
    // empty.
    static bool openStringLanguageFile(const std::string& path);
    // The text of the member, or "" when it is missing or not a text.
    static std::string getString(const std::string& key);
    // Appends the texts of the member's array (other elements are skipped); nothing when it is missing or not
    // an array. The vector is not cleared.
    static void getStringArray(std::vector<std::string>* out, const std::string& key);

private:
    static const rapidjson::Value* member(const std::string& key);

    static std::string mResources;
    static rapidjson::Document mDocument;
};

} // namespace Holvaren::Lib
