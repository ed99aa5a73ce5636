// A removal round answers for its own elements and for nothing else, however many it holds: the
// quick filter in front of the search may only turn away addresses that are not in the round.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/RemovalRound.h"

namespace {

// Addresses 16 bytes apart, as the heap hands them out; only compared, never followed.
const CGLElement* At(const std::vector<std::uint64_t>& block, size_t i) {
    return reinterpret_cast<const CGLElement*>(&block[2 * i]);
}

} // namespace

TEST(RemovalRound, FindsEveryElementOfTheRoundAndNoOtherAddressAtAnySize) {
    for (size_t size : {size_t(1), size_t(3), size_t(63), size_t(64), size_t(100), size_t(5000)}) {
        SCOPED_TRACE(size);
        // Members at the even slots, strangers at the odd ones in between and beyond.
        std::vector<std::uint64_t> block(2 * (2 * size + 64));
        std::vector<const CGLElement*> members;
        for (size_t i = 0; i < size; ++i) members.push_back(At(block, 2 * i));
        const CRemovalRound round(members);
        for (const CGLElement* e : members) EXPECT_TRUE(round.Contains(e));
        size_t strangersFound = 0;
        for (size_t i = 0; i < 2 * size + 64; ++i)
            if ((i % 2 == 1 || i >= 2 * size) && round.Contains(At(block, i))) ++strangersFound;
        EXPECT_EQ(strangersFound, 0u);
        EXPECT_FALSE(round.Contains(nullptr));
    }
}
