#pragma once

#include <string>

namespace QelTool {

// The game takes any readable file as a scenario and reads a short one as far as it goes; a data tool must
// not. This reads the file's sections as stored and tells whether they fill the file exactly.
class ScenarioCheck {
public:
    // False with a message naming the file when it cannot be read, ends inside its records, or holds bytes
    // after its last section.
    static bool check(const std::string& path, std::string& error);
};

} // namespace QelTool
