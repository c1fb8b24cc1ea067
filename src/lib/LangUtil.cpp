/*
 * Keeps one JSON string table in static members and answers lookups from it.
 * openStringLanguageFile parses into a local document and swaps it in only when the root is an
 * object. Both getters find their value through member and then test its type themselves. Nothing
 * here locks, so an open must not run while another thread reads.
 */
#include "lib/LangUtil.h"

#include "stage/system/Files.h"
#include "stage/system/Log.h"

namespace Holvaren::Lib {

std::string LangUtil::mResources;
rapidjson::Document LangUtil::mDocument;

bool LangUtil::openStringLanguageFile(const std::string& path) {
    // The old table is dropped first, so each early return below leaves an empty one.
    mResources.clear();
    mDocument = rapidjson::Document();
    std::optional<std::string> text = stage::Files::instance().readText(path);
    if (!text || text->empty()) {
        stage::Log::debug("LangUtil: cannot read " + path);
        return false;
    }
    rapidjson::Document parsed;
    parsed.Parse(text->c_str(), text->size());
    if (parsed.HasParseError() || !parsed.IsObject()) {
        stage::Log::debug("LangUtil: not a string table: " + path);
        return false;
    }
    mResources = std::move(*text);
    mDocument.Swap(parsed);
    return true;
}

// The pointer leads into the table itself and holds only until the next open.
const rapidjson::Value* LangUtil::member(const std::string& key) {
    // Without a loaded table the document is a JSON null, and FindMember may only be called on an
    // object.
    if (!mDocument.IsObject()) {
        return nullptr;
    }
    // This key value refers to the caller's characters without copying them, which is enough for a
    // lookup.
    auto it =
        mDocument.FindMember(rapidjson::Value(key.c_str(), static_cast<rapidjson::SizeType>(key.size())));
    return it == mDocument.MemberEnd() ? nullptr : &it->value;
}

std::string LangUtil::getString(const std::string& key) {
    const rapidjson::Value* value = member(key);
    if (value == nullptr || !value->IsString()) {
        return "";
    }
    return std::string(value->GetString(), value->GetStringLength());
}

void LangUtil::getStringArray(std::vector<std::string>* out, const std::string& key) {
    const rapidjson::Value* value = member(key);
    if (out == nullptr || value == nullptr || !value->IsArray()) {
        return;
    }
    for (const auto& item : value->GetArray()) {
        if (item.IsString()) {
            out->emplace_back(item.GetString(), item.GetStringLength());
        }
    }
}

} // namespace Holvaren::Lib
