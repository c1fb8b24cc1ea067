#pragma once

#include <string>

namespace stage::testkit {

// Every service of the layer back to its start-up state, for a test's set-up and tear-down: no scene,
// transition, task or touch in progress, no key listener, the audio, URL, ad and Java-lookup logs empty,
// the calendar clock free, the layout cache and the log emptied, no HTTP request in flight and no
// cookie, the purchase package without listener, calls or answers, the settings closed, the search paths back
// to `dataRoot` alone and the writable directory at `writablePath` (created). Frames go back to 1/60 s.
void resetLayer(const std::string& dataRoot, const std::string& writablePath);

} // namespace stage::testkit
