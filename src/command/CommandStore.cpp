#include "command/CommandStore.h"

#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEL_COMMAND_STORE_OFF 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QEL_COMMAND_STORE_OFF 1
#endif

namespace Holvaren::Qel::Command {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGrain;
// A month of the shipped world frees about 650 commands of some 300 bytes; beyond this the heap takes them.
constexpr std::size_t kKeptBytesBound = 512 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Plain data without a destructor: a command freed while the program ends still finds the lists valid.
struct Lists {
    FreeBlock* heads[kClasses];
    std::size_t blocks;
    std::size_t bytes;
};
Lists gLists{};

// The list of a size, kClasses for a size that the heap serves directly.
std::size_t classOf(std::size_t size) {
    if (size == 0 || size > kLargest) {
        return kClasses;
    }
    return (size - 1) / kGrain;
}

} // namespace

void* CommandStore::take(std::size_t size) {
    const std::size_t at = classOf(size);
#if !defined(QEL_COMMAND_STORE_OFF)
    if (at < kClasses && gLists.heads[at] != nullptr) {
        FreeBlock* block = gLists.heads[at];
        gLists.heads[at] = block->next;
        --gLists.blocks;
        gLists.bytes -= (at + 1) * kGrain;
        return block;
    }
#endif
    // Whole grains, so that a kept block serves every size of its list.
    return ::operator new(at < kClasses ? (at + 1) * kGrain : size);
}

void CommandStore::give(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    const std::size_t at = classOf(size);
    // Unsized: clang gives the sized global form only with -fsized-deallocation.
    if (at >= kClasses) {
        ::operator delete(block);
        return;
    }
#if !defined(QEL_COMMAND_STORE_OFF)
    const std::size_t bytes = (at + 1) * kGrain;
    if (gLists.bytes + bytes <= kKeptBytesBound) {
        gLists.heads[at] = new (block) FreeBlock{gLists.heads[at]};
        ++gLists.blocks;
        gLists.bytes += bytes;
        return;
    }
#endif
    ::operator delete(block);
}

bool CommandStore::keeps() {
#if defined(QEL_COMMAND_STORE_OFF)
    return false;
#else
    return true;
#endif
}

std::size_t CommandStore::keptBlocks() {
    return gLists.blocks;
}

std::size_t CommandStore::keptBytes() {
    return gLists.bytes;
}

std::size_t CommandStore::keptBytesBound() {
    return kKeptBytesBound;
}

} // namespace Holvaren::Qel::Command
