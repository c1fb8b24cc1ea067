#pragma once

#include <cstddef>

namespace Holvaren::Qel::Command {

// The memory of the command objects. A computer month makes hundreds of commands, all alive until the frame's
// release pool drains, and frees them together; the general heap serves such bursts slowly, so freed blocks
// are kept by size for the next commands, up to a bound. Used on the game's one thread only, as the nodes
// are. Under the address sanitizer every block goes to the general heap, so that a use after free is caught.
class CommandStore {
public:
    // A block of at least size bytes, aligned for any command.
    static void* take(std::size_t size);
    // Gives back a block that take returned for the same size.
    static void give(void* block, std::size_t size) noexcept;
    // False under the address sanitizer, where nothing is kept.
    static bool keeps();
    // The blocks kept now and their bytes, at most keptBytesBound() (for the tests).
    static std::size_t keptBlocks();
    static std::size_t keptBytes();
    static std::size_t keptBytesBound();
};

} // namespace Holvaren::Qel::Command
