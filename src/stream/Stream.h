#pragma once

namespace Holvaren::Qel::Stream {

// Common base of the file readers and the save writer.
class Stream {
public:
    Stream() = default;
    ~Stream() = default;
};

} // namespace Holvaren::Qel::Stream
