#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "stage/system/Bytes.h"

namespace stage {

// File utilities. Relative names resolve through the search paths in order: the data root first, then each
// added path (itself relative to the data root unless absolute). Absolute names are used unchanged.
// Writing is not done here; callers write through the C library into the writable directory.
class Files {
public:
    static Files& instance();

    // Back to start-up state: data root is the working directory, no added search paths, default writable
    // directory.
    void reset();

    // Replaces the search list with the data root alone.
    void setDataRoot(const std::string& directory);
    const std::string& dataRoot() const { return mDataRoot; }
    void addSearchPath(const std::string& path);
    // Data root first, then added paths, each as an absolute or working-directory-relative directory.
    std::vector<std::string> searchPaths() const;

    // The first existing match through the search paths; an absolute name unchanged (existing or not);
    // "" when a relative name is found nowhere.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const;
    // exists(), and a debug line the first time a name is looked up and missing (art named by the layouts
    // and the sound calls may not be supplied yet: the game goes on without it).
    bool existsOrReport(const std::string& name);
    bool directoryExists(const std::string& name) const;
    // Creates the directory and its missing parents; true when it exists afterwards.
    bool createDirectories(const std::string& path) const;

    std::optional<Bytes> readBytes(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;

    // Serves `bytes` under exactly this name (relative or absolute) ahead of the search paths, without
    // touching the disk (a test's fixed data files); until reset().
    void setMemoryFile(const std::string& name, std::string bytes);
    // Stops serving that name from memory (the disk's file, if any, is found again).
    void removeMemoryFile(const std::string& name);

    // Created when set. The default is $QEL_HOME, else $HOME/.local/share/Qel, else ./home.
    void setWritablePath(const std::string& directory);
    // Always ends in "/".
    const std::string& writablePath() const { return mWritablePath; }

private:
    Files();
    std::string resolve(const std::string& name, bool wantDirectory) const;

    std::string mDataRoot;
    std::vector<std::string> mAdded;
    std::string mWritablePath;
    std::set<std::string> mReportedMissing;
    std::map<std::string, std::string, std::less<>> mMemoryFiles;
};

} // namespace stage
