#pragma once

#include "model/ModelForward.h"

#include "stream/Loader.h"

#include <string>

namespace Holvaren::Qel::Stream {

// Reads the automatic save file back into a registry and the player's attributes ("continue").
class SaveDataLoader : public Loader {
public:
    // False when the file cannot be read, and also when it ended before its last item (a truncated or
    // damaged save): what was read stays in the registry, but the caller must not treat it as the game.
    bool load(const std::string& path, PlayerAttribute* attribute, DatabasePipe* pipe);
    // Reads only the header; false when the file cannot be read or its header is cut short.
    bool loadHeaderOnly(const std::string& path, SaveData* header);
};

} // namespace Holvaren::Qel::Stream
