#include "fw/BlockPool.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "fw/Sanitizers.h"

namespace fw {

namespace {
constexpr std::size_t kFirstChunk = std::size_t(64) << 10;
constexpr std::size_t kHugeChunk = std::size_t(2) << 20;

#ifdef KX_ADDRESS_SANITIZER
constexpr bool kHeapOnly = true;
#else
constexpr bool kHeapOnly = false;
#endif

std::size_t Rounded(std::size_t size) {
    return size == 0 ? BlockPool::kAlignment : (size + BlockPool::kAlignment - 1) & ~(BlockPool::kAlignment - 1);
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
}

void* BlockPool::Allocate(std::size_t size) {
    if (size > kMaxPooledSize) return ::operator new(size);
    const std::size_t block = Rounded(size);
    std::lock_guard<std::mutex> lock(m_mutex);
    SizeClass& c = m_classes[block / kAlignment - 1];
    if (FreeBlock* f = c.free) {
        c.free = f->next;
        return f;
    }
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
    return result;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kMaxPooledSize) {
        ::operator delete(block);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    SizeClass& c = m_classes[Rounded(size) / kAlignment - 1];
    auto* f = static_cast<FreeBlock*>(block);
    f->next = c.free;
    c.free = f;
}

namespace {
BlockPool& ProcessPool() {
    // Never destroyed: blocks may be freed by destructors of static objects at exit.
    static BlockPool* pool = new BlockPool;
    return *pool;
}
}  // namespace

void* AllocatePooled(std::size_t size) {
    if (kHeapOnly) return ::operator new(size);
    return ProcessPool().Allocate(size);
}

void FreePooled(void* block, std::size_t size) noexcept {
    if (kHeapOnly) {
        ::operator delete(block);
        return;
    }
    ProcessPool().Free(block, size);
}

}  // namespace fw
