#pragma once
// The old C runtime's random generator: seed = seed * 214013 + 2531011, value = (seed >> 16) &
// 0x7FFF (0 to 32767). Results of the system depend on this exact sequence.
#include <cstdint>

namespace fw {

class CrtRandom {
public:
    static constexpr int kMax = 0x7FFF;

    explicit CrtRandom(uint32_t seed = 1) : m_state(seed) {}
    void Seed(uint32_t seed) { m_state = seed; }
    // The next value, 0 to 32767.
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return int((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state;
};

// The program's generator for the run: seeded once, on first use, from the wall clock
// (fw::GetClock()) unless SeedRunRandom gave a seed. Sources and devices draw from it, so values
// drawn within one second differ and a run with a known seed repeats.
CrtRandom& RunRandom();
// Seeds the run's generator now (a repeatable run).
void SeedRunRandom(uint32_t seed);
// The seed the run's generator started from (seeding it first when it has not been used yet).
uint32_t RunRandomSeed();
// Forgets the seed: the next use seeds from the clock again (tests, a fresh run).
void ResetRunRandom();

} // namespace fw
