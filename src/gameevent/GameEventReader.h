#pragma once

#include <string>

namespace Holvaren::Qel::GameEvent {

class GameEventDatabase;

// Reads game-event files (UTF-8 JSON: an object whose "root" is an array of events) into a database.
class GameEventReader {
public:
    GameEventReader() = delete;

    // The five files in their reading order: the first replaces the database, the others append.
    static constexpr const char* kFiles[] = {
        "res/Data/GameEventStory.json",   "res/Data/GameEvent.json",       "res/Data/GameEventSystem.json",
        "res/Data/GameEventCommand.json", "res/Data/GameEventNation.json",
    };

    // Reads the file through the stage file utilities (search paths apply). Without append the database is
    // cleared first. A file that cannot be read, is not JSON or has no array "root" leaves the database as it
    // is, writes one debug line and gives false.
    static bool read(GameEventDatabase* db, const std::string& path, bool append);
    // The same on a text already in memory; name is only used for the debug line.
    static bool parse(GameEventDatabase* db, const std::string& text, bool append, const std::string& name);
    // All five files in order. True when every file was read.
    static bool readAll(GameEventDatabase* db);
};

} // namespace Holvaren::Qel::GameEvent
