#pragma once
// The C runtime's 15-bit random generator: seed = seed * 214013 + 2531011, value =
// (seed >> 16) & 0x7FFF (0 to 32767). Results of the system depend on this exact sequence.
#include <cstdint>

class CCrtRandom {
public:
    explicit CCrtRandom(uint32_t seed = 1) : m_seed(seed) {}
    void Seed(uint32_t seed) { m_seed = seed; }
    int Next() {
        m_seed = m_seed * 214013u + 2531011u;
        return int((m_seed >> 16) & 0x7FFFu);
    }

private:
    uint32_t m_seed;
};

namespace fw {
// The generator of the whole run: seeded once, from the clock at first use unless SeedRunRandom
// gave a seed first (then the run's random values repeat).
CCrtRandom& RunRandom();
void SeedRunRandom(uint32_t seed);
} // namespace fw
