#include "qel-tool/ToolSession.h"

#include "stage/scene/ReleasePool.h"
#include "stage/system/Files.h"
#include "stage/system/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace QelTool {

ToolSession::~ToolSession() {
    stage::ReleasePool::instance().drain();
    stage::Settings::instance().close();
    if (!mWritable.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(mWritable, ignored);
    }
}

bool ToolSession::open(const std::string& resFolder, std::string& error) {
    namespace fs = std::filesystem;
    // TMPDIR, as the shell's tools take it: a run can keep its saves on a memory file system.
    const char* folder = std::getenv("TMPDIR");
    std::string pattern =
        std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/qel-tool-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder in " + pattern.substr(0, pattern.rfind('/'));
        return false;
    }
    mWritable = pattern;
    auto& files = stage::Files::instance();
    files.setWritablePath(mWritable);
    stage::Settings::instance().open(mWritable + "/Settings.json");
    if (resFolder.empty()) {
        return true;
    }
    std::error_code failure;
    const fs::path res = fs::absolute(resFolder, failure).lexically_normal();
    if (failure || !fs::is_directory(res, failure)) {
        error = "no data folder " + resFolder;
        return false;
    }
    // The game names its files "res/...", relative to the folder that holds "res".
    if (res.filename() != "res") {
        error = "the data folder must be named res: " + resFolder;
        return false;
    }
    files.setDataRoot(res.parent_path().string());
    files.addSearchPath("res");
    return true;
}

} // namespace QelTool
