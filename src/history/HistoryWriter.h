#pragma once

#include <string>

namespace Holvaren::Qel::History {

class History;

// Writes a play-history file. The file appears complete or not at all: the bytes go to a temporary file in
// the same folder, every write, the flush and the close are checked, and only then is it renamed into place.
class HistoryWriter {
public:
    // False when the record could not be written; no file (temporary or final) is left behind then.
    bool write(const std::string& path, const History* record);
};

} // namespace Holvaren::Qel::History
