#pragma once

#include <string>
#include <vector>

#include "stage/scene/Counted.h"

namespace Holvaren::Util {

// Directory helper kept for completeness; the game lists no directories.
class DirectoryUtils : public stage::Counted {
public:
    // The single instance, created on first use and kept for the life of the process.
    static DirectoryUtils* getInstance();

    // A new, empty list owned by the caller, whatever the path.
    std::vector<std::string>* getFiles(const std::string& path);
    // Always "".
    std::string getExecutePath();

private:
    DirectoryUtils() = default;
    ~DirectoryUtils() override;
};

} // namespace Holvaren::Util
