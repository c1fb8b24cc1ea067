#include "stage/system/Files.h"

#include "stage/system/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace stage {

namespace {

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string defaultWritablePath() {
    if (const char* home = std::getenv("QEL_HOME"); home != nullptr && *home != '\0') {
        return withSlash(home);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return withSlash(std::string(home) + "/.local/share/Qel");
    }
    return "home/";
}

bool isFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<std::vector<uint8_t>> readWhole(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[16384];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

Files::Files() {
    reset();
}

Files& Files::instance() {
    static Files files;
    return files;
}

void Files::reset() {
    mDataRoot.clear();
    mAdded.clear();
    mWritablePath = defaultWritablePath();
    mReportedMissing.clear();
}

void Files::setDataRoot(const std::string& directory) {
    mDataRoot = directory;
    mAdded.clear();
    mReportedMissing.clear();
}

void Files::addSearchPath(const std::string& path) {
    mAdded.push_back(path);
}

std::vector<std::string> Files::searchPaths() const {
    const std::string root = mDataRoot.empty() ? std::string() : withSlash(mDataRoot);
    std::vector<std::string> out;
    out.push_back(root.empty() ? std::string("./") : root);
    for (const std::string& added : mAdded) {
        out.push_back(withSlash(!added.empty() && added.front() == '/' ? added : root + added));
    }
    return out;
}

std::string Files::resolve(const std::string& name, bool wantDirectory) const {
    if (name.empty()) {
        return {};
    }
    if (name.front() == '/') {
        return name;
    }
    for (const std::string& base : searchPaths()) {
        const std::string candidate = base + name;
        if (wantDirectory ? isDirectory(candidate) : isFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::string Files::fullPath(const std::string& name) const {
    return resolve(name, false);
}

bool Files::exists(const std::string& name) const {
    const std::string path = resolve(name, false);
    return !path.empty() && isFile(path);
}

bool Files::existsOrReport(const std::string& name) {
    if (name.empty() || exists(name)) {
        return !name.empty();
    }
    if (mReportedMissing.insert(name).second) {
        Log::debug("Files: not found: " + name);
    }
    return false;
}

bool Files::directoryExists(const std::string& name) const {
    const std::string path = resolve(name, true);
    return !path.empty() && isDirectory(path);
}

bool Files::createDirectories(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    fs::create_directories(path, error);
    if (!isDirectory(path)) {
        Log::debug("Files: cannot create directory " + path + (error ? ": " + error.message() : ""));
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> Files::readBytes(const std::string& name) const {
    const std::string path = resolve(name, false);
    if (path.empty()) {
        Log::debug("Files: not found: " + name);
        return std::nullopt;
    }
    auto bytes = readWhole(path);
    if (!bytes) {
        Log::debug("Files: cannot read " + path);
    }
    return bytes;
}

std::optional<std::string> Files::readText(const std::string& name) const {
    auto bytes = readBytes(name);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

void Files::setWritablePath(const std::string& directory) {
    mWritablePath = withSlash(directory);
    createDirectories(mWritablePath);
}

} // namespace stage
