// The pool of fixed-size blocks the model's elements are made in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "fw/BlockPool.h"
#include "fw/Sanitizers.h"

namespace {
bool IsAligned(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % fw::BlockPool::kAlignment == 0; }
}  // namespace

TEST(BlockPool, BlocksAreAlignedAndKeepTheirBytesAcrossManyChunks) {
    fw::BlockPool pool;
    // 1,576 bytes (a plain element) fill chunks of 64 KiB up to several of 2 MiB; the other sizes
    // share the pool's size classes at their edges (64 and 65 bytes, the largest pooled size).
    const struct { std::size_t size; int count; } cases[] = {
        {1576, 4000}, {1, 50}, {64, 50}, {65, 50}, {fw::BlockPool::kMaxPooledSize, 40},
    };
    struct Block { unsigned char* p; std::size_t size; unsigned char fill; };
    std::vector<Block> blocks;
    for (const auto& c : cases)
        for (int i = 0; i < c.count; ++i) {
            auto* p = static_cast<unsigned char*>(pool.Allocate(c.size));
            ASSERT_TRUE(IsAligned(p)) << c.size;
            const auto fill = static_cast<unsigned char>(blocks.size() * 7 + 1);
            std::memset(p, fill, c.size);
            blocks.push_back({p, c.size, fill});
        }
    // No two blocks overlap: every byte still holds its own block's fill.
    for (const Block& b : blocks)
        ASSERT_TRUE(std::all_of(b.p, b.p + b.size, [&](unsigned char v) { return v == b.fill; })) << b.size;
    for (const Block& b : blocks) pool.Free(b.p, b.size);
}

TEST(BlockPool, AFreedBlockIsReusedOnlyForItsOwnSize) {
    fw::BlockPool pool;
    void* a = pool.Allocate(1576);
    void* b = pool.Allocate(1576);
    pool.Free(a, 1576);
    void* other = pool.Allocate(200);
    EXPECT_NE(other, a);
    // 1,576 and 1,600 bytes round to the same block size.
    void* again = pool.Allocate(1600);
    EXPECT_EQ(again, a);
    void* fresh = pool.Allocate(1576);
    EXPECT_NE(fresh, b);
    pool.Free(nullptr, 1576);  // nothing happens
    // Every block goes back (under the sanitizer a block never handed back is a leak).
    for (void* p : {b, again, fresh}) pool.Free(p, 1576);
    pool.Free(other, 200);
}

TEST(BlockPool, SizesAboveTheLimitComeFromTheHeap) {
    fw::BlockPool pool;
    const std::size_t big = fw::BlockPool::kMaxPooledSize + 1;
    auto* p = static_cast<unsigned char*>(pool.Allocate(big));
    std::memset(p, 0x5A, big);
    EXPECT_EQ(p[big - 1], 0x5A);
    pool.Free(p, big);  // the sanitizer build checks it goes back to the heap
}

TEST(BlockPool, ThreadsAllocatingAtOnceGetDistinctBlocks) {
    fw::BlockPool pool;
    constexpr int kThreads = 4, kEach = 3000;
    std::vector<std::vector<void*>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                void* p = pool.Allocate(1576);
                got[size_t(t)].push_back(p);
                if (i % 3 == 2) {  // free one now and then, so the free list is shared too
                    pool.Free(got[size_t(t)][size_t(i - 1)], 1576);
                    got[size_t(t)][size_t(i - 1)] = nullptr;
                }
            }
        });
    for (std::thread& t : threads) t.join();
    std::vector<void*> all;
    for (const auto& v : got)
        for (void* p : v)
            if (p) all.push_back(p);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (void* p : all) pool.Free(p, 1576);
}

// The process's pool hands a freed block out again at once, last freed first, in every build: a
// test that names an object by the address of one already deleted sees the reuse under the
// sanitizers as a planner's build does.
TEST(BlockPool, TheProcessPoolHandsFreedBlocksOutAgainLastFreedFirst) {
    void* a = fw::AllocatePooled(1576);
    void* b = fw::AllocatePooled(1576);
    fw::FreePooled(a, 1576);
    fw::FreePooled(b, 1576);
    void* first = fw::AllocatePooled(1576);
    void* second = fw::AllocatePooled(1600);  // the same block size
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    fw::FreePooled(first, 1576);
    fw::FreePooled(second, 1600);
}

#ifdef KX_ADDRESS_SANITIZER
// A free block stays unusable while it waits, and a block given out only for the bytes asked for:
// a use after free, a second free and a write past the end are reported though the block is kept.
TEST(BlockPool, UnderTheSanitizerAFreeBlockIsUnusable) {
    for (bool processPool : {false, true}) {
        SCOPED_TRACE(processPool ? "the process's pool" : "a pool of its own");
        fw::BlockPool local;
        auto allocate = [&](std::size_t n) { return processPool ? fw::AllocatePooled(n) : local.Allocate(n); };
        auto release = [&](void* p, std::size_t n) { processPool ? fw::FreePooled(p, n) : local.Free(p, n); };
        auto* p = static_cast<unsigned char*>(allocate(100));
        EXPECT_EQ(__asan_region_is_poisoned(p, 100), nullptr);
        EXPECT_TRUE(__asan_address_is_poisoned(p + 100));  // the rest of the 128-byte block
        release(p, 100);
        EXPECT_TRUE(__asan_address_is_poisoned(p));
        EXPECT_TRUE(__asan_address_is_poisoned(p + 64));
        EXPECT_EQ(allocate(72), p);  // the same block size
        EXPECT_EQ(__asan_region_is_poisoned(p, 72), nullptr);
        EXPECT_TRUE(__asan_address_is_poisoned(p + 72));
        release(p, 72);
    }
}

TEST(BlockPoolDeathTest, UnderTheSanitizerAUseAfterFreeAndASecondFreeAreReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* p = static_cast<volatile unsigned char*>(fw::AllocatePooled(1576));
    p[0] = 1;
    fw::FreePooled(const_cast<unsigned char*>(p), 1576);
    EXPECT_DEATH((void)p[0], "use-after-poison");
    EXPECT_DEATH(fw::FreePooled(const_cast<unsigned char*>(p), 1576), "use-after-poison");
    // Taken again, the block is usable as a new one.
    EXPECT_EQ(fw::AllocatePooled(1576), const_cast<unsigned char*>(p));
    p[0] = 2;
    fw::FreePooled(const_cast<unsigned char*>(p), 1576);
}
#endif
