#include "stage/system/Settings.h"

#include "stage/system/Files.h"
#include "stage/system/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace stage {

namespace {

const char* kDefaultFileName = "Settings.json";

} // namespace

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

Settings::Load Settings::load(const std::string& filePath, std::map<std::string, Value>& values) {
    values.clear();
    std::error_code error;
    if (!std::filesystem::exists(filePath, error)) {
        return error ? Load::Unreadable : Load::Absent;
    }
    std::FILE* file = std::fopen(filePath.c_str(), "rb");
    if (file == nullptr) {
        return Load::Unreadable;
    }
    std::string text;
    char buffer[8192];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return Load::Unreadable;
    }
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        return Load::Damaged;
    }
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        const std::string key(it->name.GetString(), it->name.GetStringLength());
        const rapidjson::Value& value = it->value;
        if (value.IsBool()) {
            values[key] = value.GetBool();
        } else if (value.IsInt()) {
            values[key] = static_cast<int32_t>(value.GetInt());
        } else if (value.IsString()) {
            values[key] = std::string(value.GetString(), value.GetStringLength());
        } else {
            Log::debug("Settings: ignored value of unsupported type for key " + key);
        }
    }
    return Load::Loaded;
}

void Settings::open(const std::string& filePath) {
    mPath = filePath;
    mLastWriteOk = true;
    mUnread = false;
    switch (load(filePath, mValues)) {
    case Load::Absent:
    case Load::Loaded:
        break;
    case Load::Unreadable:
        // The store is there but could not be read now (no descriptor left, an I/O error): writing the
        // in-memory values over it would lose every stored one. Sets are kept in memory and written only
        // once the store has been read.
        mUnread = true;
        Log::debug("Settings: cannot read " + filePath);
        break;
    case Load::Damaged:
        setAside(filePath);
        break;
    }
}

void Settings::setAside(const std::string& filePath) {
    // Keep the damaged file for inspection instead of overwriting it with the next set.
    const std::string aside = filePath + ".damaged";
    std::error_code error;
    std::filesystem::rename(filePath, aside, error);
    Log::debug("Settings: unreadable store " + filePath + ", moved aside to " + aside);
}

void Settings::close() {
    mPath.reset();
    mValues.clear();
    mUnread = false;
}

void Settings::ensureOpen() {
    if (!mPath) {
        open(Files::instance().writablePath() + kDefaultFileName);
    }
}

const std::string& Settings::filePath() {
    ensureOpen();
    return *mPath;
}

const Settings::Value* Settings::find(const std::string& key) {
    ensureOpen();
    auto it = mValues.find(key);
    return it == mValues.end() ? nullptr : &it->second;
}

bool Settings::has(const std::string& key) {
    return find(key) != nullptr;
}

bool Settings::getBool(const std::string& key, bool defaultValue) {
    const Value* value = find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (const bool* b = std::get_if<bool>(value)) {
        return *b;
    }
    Log::debug("Settings: " + key + " is not a bool");
    return defaultValue;
}

int32_t Settings::getInt(const std::string& key, int32_t defaultValue) {
    const Value* value = find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (const int32_t* i = std::get_if<int32_t>(value)) {
        return *i;
    }
    Log::debug("Settings: " + key + " is not an int");
    return defaultValue;
}

std::string Settings::getString(const std::string& key, const std::string& defaultValue) {
    const Value* value = find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (const std::string* s = std::get_if<std::string>(value)) {
        return *s;
    }
    Log::debug("Settings: " + key + " is not a string");
    return defaultValue;
}

void Settings::setBool(const std::string& key, bool value) {
    put(key, value);
}

void Settings::setInt(const std::string& key, int32_t value) {
    put(key, value);
}

void Settings::setString(const std::string& key, const std::string& value) {
    put(key, value);
}

void Settings::put(const std::string& key, Value value) {
    ensureOpen();
    mValues[key] = std::move(value);
    if (mUnread) {
        std::map<std::string, Value> stored;
        const Load result = load(*mPath, stored);
        if (result == Load::Unreadable) {
            Log::debug("Settings: store still unreadable, " + key + " kept in memory only");
            mLastWriteOk = false;
            return;
        }
        if (result == Load::Damaged) {
            setAside(*mPath);
        }
        // What was set meanwhile wins over what the store held.
        for (auto& [storedKey, storedValue] : stored) {
            mValues.emplace(storedKey, std::move(storedValue));
        }
        mUnread = false;
    }
    mLastWriteOk = save();
}

bool Settings::save() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : mValues) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        if (const bool* b = std::get_if<bool>(&value)) {
            writer.Bool(*b);
        } else if (const int32_t* i = std::get_if<int32_t>(&value)) {
            writer.Int(*i);
        } else {
            const std::string& s = std::get<std::string>(value);
            writer.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
        }
    }
    writer.EndObject();

    const std::filesystem::path target(*mPath);
    std::error_code error;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), error);
    }
    // Write a sibling file and rename it over the store: a crash mid-write leaves the old store intact.
    const std::string temporary = *mPath + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        Log::debug("Settings: cannot write " + temporary);
        return false;
    }
    bool ok = std::fwrite(buffer.GetString(), 1, buffer.GetSize(), file) == buffer.GetSize();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temporary, target, error);
        ok = !error;
    }
    if (!ok) {
        std::filesystem::remove(temporary, error);
        Log::debug("Settings: cannot save " + *mPath);
    }
    return ok;
}

} // namespace stage
