/*
 * Writes a file's new content beside the old one and swaps the two by renaming. Each failing step
 * returns before the rename has taken effect, so the target holds either the old content or the
 * whole new one.
 */
#include "stream/AtomicFile.h"

#include "stage/system/Log.h"
#include "util/BinaryWriter.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace Holvaren::Qel::Stream {

namespace {

// Examples: "a/b.dat" gives "a", "/b.dat" gives "/", and "b.dat" gives ".".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// The rename is only durable once the folder itself is synced.
void syncFolder(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool AtomicFile::write(const std::string& path, bool sync,
                       const std::function<bool(Util::BinaryWriter&)>& fill) {
    const std::string temporary = path + ".tmp";
    Util::BinaryWriter out;
    if (!out.open(temporary)) {
        stage::Log::debug("cannot create " + temporary);
        return false;
    }
    const bool filled = fill(out);
    // Called even when `fill` refused, so the temporary file is finished with before it is
    // removed.
    const bool closed = out.finish(sync);
    if (!filled || !closed) {
        std::remove(temporary.c_str());
        stage::Log::debug("writing " + path + " failed; the previous file is kept");
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        stage::Log::debug("cannot replace " + path + "; the previous file is kept");
        return false;
    }
    if (sync) {
        syncFolder(path);
    }
    return true;
}

} // namespace Holvaren::Qel::Stream
