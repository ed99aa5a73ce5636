#include "fw/CrtRandom.h"

#include <ctime>

namespace {
struct RunGenerator {
    CCrtRandom random;
    bool seeded = false;
};
RunGenerator& Run() {
    static RunGenerator run;
    return run;
}
} // namespace

namespace fw {

CCrtRandom& RunRandom() {
    RunGenerator& run = Run();
    if (!run.seeded) {
        run.random.Seed(uint32_t(std::time(nullptr)));
        run.seeded = true;
    }
    return run.random;
}

void SeedRunRandom(uint32_t seed) {
    RunGenerator& run = Run();
    run.random.Seed(seed);
    run.seeded = true;
}

} // namespace fw
