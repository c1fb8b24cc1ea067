#pragma once

#include "model/ModelForward.h"

#include <string>

namespace Holvaren::Qel::Stream {

// Writes a scenario file, the file a new game starts from, from a scenario record and the databases of a
// registry. The game itself only reads scenario files; the data tools and test fixtures write them.
class ScenarioWriter {
public:
    // Writes to a temporary file beside the path and renames it into place, so a failed write leaves any
    // previous file as it was. False when anything could not be written.
    static bool write(const std::string& path, const Scenario::Scenario& scenario, const DatabasePipe& pipe);
};

} // namespace Holvaren::Qel::Stream
