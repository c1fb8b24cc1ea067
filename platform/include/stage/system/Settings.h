#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace stage {

// Key-value settings that outlive the application. Every set writes the whole store through to its file
// (JSON, replaced atomically), so nothing is lost if the process dies; there is no flush call.
// A key that was never set reads as the caller's default; a key set to false reads false. A value stored
// under another type also reads as the default (and leaves a debug line). A damaged store is moved aside; a
// store that exists but cannot be read is never written over (sets stay in memory until it can be read).
class Settings {
public:
    static Settings& instance();

    // Loads the store from the file (an absent file is an empty store). Used at start-up and by the test
    // driver to simulate a restart. Until it is called, the store opens "Settings.json" in the writable
    // directory on first use.
    void open(const std::string& filePath);
    // Forgets the loaded store; the next use opens the default file again.
    void close();
    const std::string& filePath();

    bool has(const std::string& key);

    bool getBool(const std::string& key, bool defaultValue = false);
    void setBool(const std::string& key, bool value);
    int32_t getInt(const std::string& key, int32_t defaultValue = 0);
    void setInt(const std::string& key, int32_t value);
    std::string getString(const std::string& key, const std::string& defaultValue = "");
    void setString(const std::string& key, const std::string& value);

    // True when the last write reached the disk.
    bool lastWriteSucceeded() const { return mLastWriteOk; }

private:
    using Value = std::variant<bool, int32_t, std::string>;

    enum class Load { Absent, Loaded, Unreadable, Damaged };

    Settings() = default;
    static Load load(const std::string& filePath, std::map<std::string, Value>& values);
    static void setAside(const std::string& filePath);
    void ensureOpen();
    const Value* find(const std::string& key);
    void put(const std::string& key, Value value);
    bool save();

    std::optional<std::string> mPath;
    std::map<std::string, Value> mValues;
    bool mLastWriteOk = true;
    bool mUnread = false; // the store exists but could not be read: nothing is written over it
};

} // namespace stage
