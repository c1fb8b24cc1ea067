// The kept memory of the command objects: a freed block serves the next command of its size, and no more
// than the bound is ever kept.

#include <cstddef>
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "command/CommandStore.h"
#include "command/Move.h"
#include "stage/scene/ReleasePool.h"

namespace Holvaren::Qel::Test {
namespace {

using Command::CommandStore;

TEST(CommandStoreTest, AFreedCommandsBlockServesTheNextCommandAndABurstKeepsNoMoreThanTheBound) {
    if (!CommandStore::keeps()) {
        GTEST_SKIP() << "the address sanitizer's build gives every block to the heap";
    }
    stage::ReleasePool::instance().drain();
    ASSERT_LE(CommandStore::keptBytes() + 2 * sizeof(Command::Move), CommandStore::keptBytesBound());
    Command::Move* first = Command::Move::create();
    void* const block = first;
    const std::size_t before = CommandStore::keptBlocks();
    stage::ReleasePool::instance().drain();
    EXPECT_EQ(CommandStore::keptBlocks(), before + 1);
    EXPECT_EQ(static_cast<void*>(Command::Move::create()), block);
    stage::ReleasePool::instance().drain();

    // Sizes of one grain share their blocks; every byte asked for is there to write.
    void* a = CommandStore::take(290);
    std::memset(a, 0xab, 290);
    CommandStore::give(a, 290);
    void* b = CommandStore::take(300);
    EXPECT_EQ(b, a);
    std::memset(b, 0xcd, 300);
    CommandStore::give(b, 300);

    // A burst far beyond the bound: all of it comes back, only the bound's worth is kept, the blocks are
    // distinct, and a size past the largest kept one goes straight to the heap.
    constexpr std::size_t kSize = 400;
    const std::size_t count = 2 * CommandStore::keptBytesBound() / kSize;
    std::vector<void*> blocks;
    std::set<void*> distinct;
    for (std::size_t i = 0; i < count; ++i) {
        blocks.push_back(CommandStore::take(kSize));
        std::memset(blocks.back(), static_cast<int>(i & 0xff), kSize);
        distinct.insert(blocks.back());
    }
    EXPECT_EQ(distinct.size(), count);
    for (void* each : blocks) {
        CommandStore::give(each, kSize);
    }
    EXPECT_LE(CommandStore::keptBytes(), CommandStore::keptBytesBound());
    EXPECT_GT(CommandStore::keptBytes(), CommandStore::keptBytesBound() - kSize * 2);
    const std::size_t kept = CommandStore::keptBlocks();
    void* large = CommandStore::take(4096);
    std::memset(large, 0, 4096);
    CommandStore::give(large, 4096);
    EXPECT_EQ(CommandStore::keptBlocks(), kept);
}

} // namespace
} // namespace Holvaren::Qel::Test
