/*
 * Loads a scenario into a throwaway set of databases and judges the file by where the reader
 * stands afterwards: past the end, short of the end, or exactly on it.
 */
#include "qel-tool/ScenarioCheck.h"

#include "model/DatabasePipe.h"
#include "model/scenario/Scenario.h"
#include "stream/Loader.h"
#include "util/BinaryReader.h"

namespace QelTool {

namespace {

using namespace Holvaren::Qel;

class StoredSections : public Stream::Loader {
public:
    enum class Result { Unreadable, EndsEarly, Whole };

    // `bytesLeft` is written only when the file opens, so the caller sets it to 0 first. The
    // header has to be loaded before the sections, which follow it and need its begin year.
    Result read(const std::string& path, DatabasePipe* scratch, int32_t& bytesLeft) {
        if (!openFile(path)) {
            return Result::Unreadable;
        }
        Scenario::Scenario header;
        loadScenario(&header);
        loadWorldSections(scratch, header.getBeginYear(), false);
        // Both answers are taken before releaseReader(), as the reader is not to be used after it.
        const bool endsEarly = getReader()->isEOF();
        bytesLeft = getReader()->getRemaining();
        releaseReader();
        return endsEarly ? Result::EndsEarly : Result::Whole;
    }
};

} // namespace

bool ScenarioCheck::check(const std::string& path, std::string& error) {
    // Autoreleased: the tool's session frees it with the other counted objects.
    DatabasePipe* scratch = DatabasePipe::create();
    int32_t bytesLeft = 0;
    const StoredSections::Result result = StoredSections().read(path, scratch, bytesLeft);
    switch (result) {
    case StoredSections::Result::Unreadable:
        error = "cannot read the scenario " + path;
        return false;
    case StoredSections::Result::EndsEarly:
        error = "the scenario " + path + " is damaged: it ends inside its records";
        return false;
    case StoredSections::Result::Whole:
        break;
    }
    // Reached only for a file that did not end early, so a remainder here means surplus data.
    if (bytesLeft > 0) {
        error = "the scenario " + path + " is damaged: " + std::to_string(bytesLeft) +
                " bytes follow its last section";
        return false;
    }
    return true;
}

} // namespace QelTool
