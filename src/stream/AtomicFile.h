#pragma once

#include <functional>
#include <string>

namespace Holvaren::Util {
class BinaryWriter;
} // namespace Holvaren::Util

namespace Holvaren::Qel::Stream {

// Replaces a file only when its new content was written whole: the content goes to a temporary file in the
// same folder, every write, the flush, the optional sync and the close are checked, then the temporary file
// is renamed over the target. On any failure the temporary file is removed and the target is untouched.
class AtomicFile {
public:
    // `fill` writes the content and may refuse it by returning false.
    static bool write(const std::string& path, bool sync,
                      const std::function<bool(Util::BinaryWriter&)>& fill);
};

} // namespace Holvaren::Qel::Stream
