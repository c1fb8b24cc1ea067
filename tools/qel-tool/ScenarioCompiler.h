#pragma once

#include <string>

namespace Holvaren::Qel {
class DatabasePipe;
namespace Scenario {
class Scenario;
}
} // namespace Holvaren::Qel

namespace QelTool {

// Turns the readable scenario source (JSON, described in tools/README.md) into a scenario record and the
// databases of a registry. It checks the encoding only: keys, types, widths, required keys and unique ids.
class ScenarioCompiler {
public:
    // False with a message naming the array, the record and the key at the first fault; the registry may
    // then hold part of the source.
    static bool compile(const std::string& sourceText, Holvaren::Qel::Scenario::Scenario& scenario,
                        Holvaren::Qel::DatabasePipe& pipe, std::string& error);
};

} // namespace QelTool
