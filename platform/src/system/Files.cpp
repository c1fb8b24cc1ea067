#include "stage/system/Files.h"

#include "stage/system/Log.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// One read into the final buffer, sized from the file (one that reports no size is read in growing steps).
// One byte of room is kept past the end: the JSON readers append a terminator and parse in place.
template <class Bytes>
std::optional<Bytes> readWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    size_t expected = ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    Bytes bytes;
    bytes.reserve(expected + 1);
    bytes.resize(expected > 0 ? expected : 4096);
    size_t used = 0;
    bool failed = false;
    for (;;) {
        if (used == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        used += static_cast<size_t>(got);
        if (used == expected) {
            // The common case: the whole file in one call, with no probe for its end.
            break;
        }
    }
    ::close(fd);
    if (failed) {
        return std::nullopt;
    }
    bytes.resize(used);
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
    mMemoryFiles.clear();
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
    if (mMemoryFiles.count(name) != 0) {
        return name;
    }
    return resolve(name, false);
}

bool Files::exists(const std::string& name) const {
    if (mMemoryFiles.count(name) != 0) {
        return true;
    }
    // A relative name resolves only to an existing file.
    return !name.empty() && (name.front() == '/' ? isFile(name) : !resolve(name, false).empty());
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

namespace {

template <class Bytes>
std::optional<Bytes> readResolved(const std::string& name, const std::string& path) {
    if (path.empty()) {
        Log::debug("Files: not found: " + name);
        return std::nullopt;
    }
    auto bytes = readWhole<Bytes>(path);
    if (!bytes) {
        Log::debug("Files: cannot read " + path);
    }
    return bytes;
}

} // namespace

std::optional<Bytes> Files::readBytes(const std::string& name) const {
    if (const auto memory = mMemoryFiles.find(name); memory != mMemoryFiles.end()) {
        Bytes bytes;
        // Room for the terminator the JSON readers append, as for a file read.
        bytes.reserve(memory->second.size() + 1);
        const auto* data = reinterpret_cast<const uint8_t*>(memory->second.data());
        bytes.assign(data, data + memory->second.size());
        return bytes;
    }
    return readResolved<Bytes>(name, resolve(name, false));
}

std::optional<std::string> Files::readText(const std::string& name) const {
    if (const auto memory = mMemoryFiles.find(name); memory != mMemoryFiles.end()) {
        return memory->second;
    }
    return readResolved<std::string>(name, resolve(name, false));
}

void Files::setMemoryFile(const std::string& name, std::string bytes) {
    mMemoryFiles[name] = std::move(bytes);
}

void Files::removeMemoryFile(const std::string& name) {
    mMemoryFiles.erase(name);
}

void Files::setWritablePath(const std::string& directory) {
    mWritablePath = withSlash(directory);
    createDirectories(mWritablePath);
}

} // namespace stage
