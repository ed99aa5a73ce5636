#pragma once
// Runs a function on a thread of its own with a large stack and waits for it; an exception the
// function throws is thrown again to the caller. Object streams nest one object's record inside
// another's (a chain of connected elements nests as deep as it is long), so reading and writing
// a whole model runs here.
#include <cstddef>
#include <functional>

namespace fw {
constexpr size_t kLargeStackBytes = size_t(1) << 30;
void RunWithLargeStack(const std::function<void()>& fn, size_t stackBytes = kLargeStackBytes);
} // namespace fw
