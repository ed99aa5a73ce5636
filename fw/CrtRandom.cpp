#include "fw/CrtRandom.h"

#include <cmath>

#include "fw/DateTime.h"

namespace fw {

namespace {
struct RunGenerator {
    CrtRandom random;
    uint32_t seed = 0;
    bool seeded = false;
};

RunGenerator& Run() {
    static RunGenerator run;
    return run;
}

// Whole seconds since 1 Jan 1970 of the clock's local time, as the C library's time() gave them.
uint32_t SecondsFromClock() {
    double days = fw::OleDateToLinear(GetClock().Now().m_dt) - 25569.0;
    return uint32_t(int64_t(std::floor(days * 86400.0 + 0.5)));
}

void EnsureSeeded() {
    RunGenerator& run = Run();
    if (!run.seeded) SeedRunRandom(SecondsFromClock());
}
} // namespace

CrtRandom& RunRandom() {
    EnsureSeeded();
    return Run().random;
}

void SeedRunRandom(uint32_t seed) {
    RunGenerator& run = Run();
    run.seed = seed;
    run.seeded = true;
    run.random.Seed(seed);
}

uint32_t RunRandomSeed() {
    EnsureSeeded();
    return Run().seed;
}

void ResetRunRandom() { Run().seeded = false; }

} // namespace fw
