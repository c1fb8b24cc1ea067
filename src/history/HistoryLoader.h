#pragma once

#include <string>

namespace Holvaren::Qel::History {

class History;

// Reads play-history files. A file that cannot be read, has the wrong magic or ends early is refused, and the
// record is then left exactly as it was.
class HistoryLoader {
public:
    // The whole file; the record's entries are replaced by the file's.
    bool load(const std::string& path, History* record);
    // Only the values before the entry list; the record's entries are not touched.
    bool loadHeaderOnly(const std::string& path, History* record);

private:
    bool read(const std::string& path, History* record, bool withEntries);
};

} // namespace Holvaren::Qel::History
