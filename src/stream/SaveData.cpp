/*
 * Builds the paths of the save files from the writable directory, one folder name and one
 * extension. Both file name functions go through getSaveFilePath, so a change of folder moves the
 * automatic and the numbered saves together.
 */
#include "stream/SaveData.h"

#include "stage/system/Files.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Stream {

namespace {
// Without its dot, which the format strings supply.
constexpr const char* kSaveExtension = "qls";
} // namespace

std::string SaveData::getSaveFilePath() {
    return stage::Files::instance().writablePath() + "SaveData/";
}

std::string SaveData::getAutoSaveFullFilename() {
    return stage::Files::instance().fullPath(getSaveFilePath() +
                                             Util::Utility::format("auto_savedata.%s", kSaveExtension));
}

std::string SaveData::getSaveFullFileName(int n) {
    return stage::Files::instance().fullPath(getSaveFilePath() +
                                             Util::Utility::format("savedata%d.%s", n, kSaveExtension));
}

} // namespace Holvaren::Qel::Stream
