#pragma once
// Points a device keeps in world coordinates, computed from points in its own frame.
#include <cstddef>

#include "core/LocalMatrixCalculator.h"

// The local points (x y z in the frame) in world coordinates, into the first entries of world.
template <std::size_t N, std::size_t M>
void LocalPointsToWorld(const CLocalMatrixCalculator& frame, const float (&local)[N][3], float (&world)[M][3]) {
    static_assert(N <= M, "more local points than world points");
    for (std::size_t i = 0; i < N; ++i)
        frame.LocalToWorldF(local[i][0], local[i][1], local[i][2], world[i][0], world[i][1], world[i][2]);
}
