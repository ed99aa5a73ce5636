#pragma once
// Cache hints: starting to bring memory in well before it is read lets the waits of several reads
// overlap. A hint reads nothing and never faults, so it may name memory that is gone or never was.
//
// A function that does nothing but give hints looks to the optimiser like a function without
// effect: once it stays a call of its own, GCC drops the call and every hint in it. Every function
// made of hints is therefore inlined into its caller (`KORVEX_HINT_INLINE`), where the hints stay.
#include <cstddef>
#include <cstdint>

#define KORVEX_HINT_INLINE [[gnu::always_inline]] inline

// Brings in the cache lines holding the bytes from `from` to `to` (exclusive) of the object at
// `object`. Integer addresses: no pointer arithmetic on a null or small object.
KORVEX_HINT_INLINE void PrefetchBytes(const void* object, std::ptrdiff_t from, std::ptrdiff_t to) {
    const auto base = reinterpret_cast<std::uintptr_t>(object);
    for (std::ptrdiff_t offset = from; offset < to; offset += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(base + std::uintptr_t(offset)));
    __builtin_prefetch(reinterpret_cast<const void*>(base + std::uintptr_t(to - 1)));
}
