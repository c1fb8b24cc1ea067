#pragma once

#include <string>
#include <vector>

namespace Holvaren::Qel::GameEvent {

class GameEventDatabase;

// The event reader as it was before it read in one pass: a depth check, a tree parse, then a walk over the
// tree. Kept as the reference the one-pass reader is compared with, record by record.
class TreeEventReader {
public:
    TreeEventReader() = delete;

    // Same contract as GameEventReader::parse.
    static bool parse(GameEventDatabase* db, const std::string& text, bool append, const std::string& name);
    // Every field of every event, one text per event, in list order.
    static std::vector<std::string> describe(const GameEventDatabase& db);
};

} // namespace Holvaren::Qel::GameEvent
