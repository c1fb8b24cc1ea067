#pragma once

#include <string>
#include <vector>

namespace Holvaren::Qel {
class DatabasePipe;
namespace Scenario {
class Scenario;
}
} // namespace Holvaren::Qel

namespace Holvaren::Qel::Test {

// Loads a data folder laid out like res/ through the game's own loaders (the scenario
// "res/Data/scenario1.qel" with the five event files and the skill file, and the value sheet
// "res/Objects/Values.csb") and judges it by the rules the game code relies on: unique ids, castles 1 to 55,
// references that exist, values within their bounds, rulers, roads, the fixed events and what their callers
// need, and value lists long enough for what indexes them.
//
// The stage file search is pointed at the folder for the run (data root: the folder's parent, search path
// "res") and put back afterwards; trees the loaders hand to the release pool stay there until it drains.
class DataCheck {
public:
    DataCheck() = delete;

    // One message for every broken rule, each starting with the record it is about ("castle 12 (Name):
    // ..."). Empty when the data keeps every rule. The folder must be named "res".
    static std::vector<std::string> run(const std::string& resFolder);

    // The records of a scenario file as it holds them, read with the game's section readers but without the
    // settling of a new game (coming of age, deaths, ranks, vassal candidates), so that they can be judged or
    // written back unchanged. False when the file cannot be read; `cut` tells whether it ends inside a
    // section.
    static bool readRecords(const std::string& path, Scenario::Scenario* scenario, DatabasePipe* pipe,
                            bool* cut);
};

} // namespace Holvaren::Qel::Test
