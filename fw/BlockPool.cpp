#include "fw/BlockPool.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "fw/Sanitizers.h"

namespace fw {

namespace {
constexpr std::size_t kFirstChunk = std::size_t(64) << 10;
constexpr std::size_t kHugeChunk = std::size_t(2) << 20;

// Under AddressSanitizer every block is a heap block of its own, so that the leak checker sees an
// object nobody deletes. A freed block is kept and handed out again at once all the same, last
// freed first as in any other build; while it is free its bytes are marked unusable (a use after
// free is reported) and its link to the next free block stands in a word behind the block, which
// stays readable so that the leak checker follows the free list.
#ifdef KX_ADDRESS_SANITIZER
constexpr bool kHeapBlocks = true;
#else
constexpr bool kHeapBlocks = false;
#endif
constexpr std::size_t kLinkRoom = kHeapBlocks ? sizeof(void*) : 0;

std::size_t Rounded(std::size_t size) {
    return size == 0 ? BlockPool::kAlignment : (size + BlockPool::kAlignment - 1) & ~(BlockPool::kAlignment - 1);
}

void MarkUnusable([[maybe_unused]] void* bytes, [[maybe_unused]] std::size_t size) {
#ifdef KX_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(bytes, size);
#endif
}

void MarkUsable([[maybe_unused]] void* bytes, [[maybe_unused]] std::size_t size) {
#ifdef KX_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(bytes, size);
#endif
}

// A block given out: under AddressSanitizer only the bytes asked for may be touched.
void* HandOut(void* block, std::size_t size, std::size_t blockSize) {
    MarkUnusable(block, blockSize + kLinkRoom);
    MarkUsable(block, size == 0 ? 1 : size);
    return block;
}

// Where a free block keeps its link to the next one (the block's first word in a plain build, the
// word behind the block under AddressSanitizer), made readable.
template <class Link>
Link* LinkOf(void* block, std::size_t blockSize) {
    auto* link = reinterpret_cast<Link*>(static_cast<char*>(block) + (kHeapBlocks ? blockSize : 0));
    MarkUsable(link, sizeof(Link));
    return link;
}

// A block handed back must be one given out: under AddressSanitizer, reading its first byte
// reports a block freed twice (its bytes are unusable) before the free list is touched.
void CheckGivenOut([[maybe_unused]] void* block) {
#ifdef KX_ADDRESS_SANITIZER
    (void)*static_cast<volatile char*>(block);
#endif
}

}  // namespace

void* MapFreshPages(std::size_t bytes) {
    const bool huge = bytes >= kHugeChunk;
    const std::size_t span = huge ? bytes + kHugeChunk : bytes;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    if (!huge) return mapped;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugeChunk - 1) & ~std::uintptr_t(kHugeChunk - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    const std::uintptr_t tail = aligned + bytes;
    if (start + span > tail) munmap(reinterpret_cast<void*>(tail), start + span - tail);
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void UnmapPages(void* pages, std::size_t bytes) {
    if (pages) munmap(pages, bytes);
}

BlockPool::~BlockPool() {
    for (const auto& [chunk, bytes] : m_chunks) UnmapPages(chunk, bytes);
    if constexpr (kHeapBlocks)
        for (std::size_t i = 0; i < kClasses; ++i) {
            const std::size_t blockSize = (i + 1) * kAlignment;
            for (FreeBlock* f = m_classes[i].free; f;) {
                FreeBlock* next = LinkOf<FreeBlock>(f, blockSize)->next;
                MarkUsable(f, blockSize + kLinkRoom);
                ::operator delete(f, std::align_val_t(kAlignment));
                f = next;
            }
        }
}

void* BlockPool::Allocate(std::size_t size) {
    if (size > kMaxPooledSize) return ::operator new(size);
    const std::size_t block = Rounded(size);
    std::lock_guard<std::mutex> lock(m_mutex);
    SizeClass& c = m_classes[block / kAlignment - 1];
    if (FreeBlock* f = c.free) {
        c.free = LinkOf<FreeBlock>(f, block)->next;
        return HandOut(f, size, block);
    }
    if constexpr (kHeapBlocks)
        return HandOut(::operator new(block + kLinkRoom, std::align_val_t(kAlignment)), size, block);
    if (std::size_t(c.end - c.cursor) < block) {
        // Chunks grow from 64 KiB to 2 MiB, so a size with few objects keeps little memory.
        const std::size_t bytes = c.nextChunk ? c.nextChunk : kFirstChunk;
        m_chunks.reserve(m_chunks.size() + 1);
        c.cursor = static_cast<char*>(MapFreshPages(bytes));
        if (!c.cursor) throw std::bad_alloc();
        m_chunks.emplace_back(c.cursor, bytes);
        c.end = c.cursor + bytes;
        c.nextChunk = bytes < kHugeChunk ? bytes * 2 : kHugeChunk;
    }
    void* result = c.cursor;
    c.cursor += block;
    return HandOut(result, size, block);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kMaxPooledSize) {
        ::operator delete(block);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    CheckGivenOut(block);
    const std::size_t blockSize = Rounded(size);
    SizeClass& c = m_classes[blockSize / kAlignment - 1];
    LinkOf<FreeBlock>(block, blockSize)->next = c.free;
    c.free = static_cast<FreeBlock*>(block);
    MarkUnusable(block, blockSize);
}

namespace {
BlockPool& ProcessPool() {
    // Never destroyed: blocks may be freed by destructors of static objects at exit.
    static BlockPool* pool = new BlockPool;
    return *pool;
}
}  // namespace

void* AllocatePooled(std::size_t size) { return ProcessPool().Allocate(size); }

void FreePooled(void* block, std::size_t size) noexcept { ProcessPool().Free(block, size); }

}  // namespace fw
