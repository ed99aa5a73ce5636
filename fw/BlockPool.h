#pragma once
// Blocks of fixed sizes for objects made in large numbers and walked in turn on every step (the
// model's elements). Blocks of one size are carved one after the other from large chunks, each
// block starts on a cache line, and chunks of 2 MiB are backed by huge pages where the system
// allows it, so that a walk over a large model reads one line per object and needs few page-table
// entries. A freed block is kept for the next object of its size; chunks are never given back.
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace fw {

class BlockPool {
public:
    // Sizes above this come from the ordinary heap.
    static constexpr std::size_t kMaxPooledSize = 16384;
    static constexpr std::size_t kAlignment = 64;

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    // Unmaps the chunks: the pool must outlive every block it gave out.
    ~BlockPool();

    // A block of at least size bytes (at least 1), aligned to kAlignment when pooled; throws
    // std::bad_alloc when no memory is left.
    void* Allocate(std::size_t size);
    // Takes back a block of Allocate with the same size.
    void Free(void* block, std::size_t size) noexcept;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct SizeClass {
        FreeBlock* free = nullptr;
        char* cursor = nullptr;  // the next block not yet carved from the current chunk
        char* end = nullptr;
        std::size_t nextChunk = 0;
    };
    static constexpr std::size_t kClasses = kMaxPooledSize / kAlignment;

    std::mutex m_mutex;
    SizeClass m_classes[kClasses];
    std::vector<std::pair<char*, std::size_t>> m_chunks;
};

// Fresh zero pages, `bytes` a whole number of pages: a span of 2 MiB or more starts on a 2 MiB
// boundary and asks for huge pages where the system allows it. Null when no memory is left.
void* MapFreshPages(std::size_t bytes);
// Gives back pages of MapFreshPages (null does nothing).
void UnmapPages(void* pages, std::size_t bytes);

// The process's pool for elements. Under AddressSanitizer its blocks are heap blocks, unusable
// while free (a use after free is reported), and freed blocks are handed out again at once too.
void* AllocatePooled(std::size_t size);
void FreePooled(void* block, std::size_t size) noexcept;

}  // namespace fw

// Gives a class's objects blocks of the process's pool instead of the ordinary heap: for objects
// made in large numbers together with the elements.
#define KX_POOLED_ALLOCATION()                                                                      \
    static void* operator new(std::size_t size) { return fw::AllocatePooled(size); }               \
    static void operator delete(void* block, std::size_t size) noexcept { fw::FreePooled(block, size); }
