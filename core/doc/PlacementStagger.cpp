/*
 * Hands out growing offsets from one program-wide table whose rows must stand in StaggerOffset
 * order, as the enum value is the index.
 */
#include "core/doc/PlacementStagger.h"

namespace {

struct Stagger {
    float initial;
    double step;
    double limit;
    float restart;
    float value;
};

Stagger g_offsets[] = {
    {0.1f, 0.1, 2.0, 0.1f, 0.1f},
    {1.1f, 0.1, 2.0, 0.1f, 1.1f},
    {0.9f, 0.5, 4.0, 0.7f, 0.9f},
    {0.9f, 0.5, 4.0, 0.7f, 0.9f},
    {0.9f, 0.5, 4.0, 0.7f, 0.9f},
};

}  // namespace

float TakeStaggerOffset(StaggerOffset which) {
    Stagger& s = g_offsets[int(which)];
    const float used = s.value;
    // The sum is kept in single precision before it is compared.
    s.value = float(s.value + s.step);
    // A worker gets 0.9, 1.4 and so on up to 3.9; 4.4 passes 4.0, so 0.7 follows.
    if (s.value > s.limit) s.value = s.restart;
    return used;
}

void ResetStaggerOffsets() {
    for (Stagger& s : g_offsets) s.value = s.initial;
}
