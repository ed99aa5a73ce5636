/*
 * Scales draws from the run's shared generator into bounded values; an added, dropped or reordered
 * draw changes what later callers get.
 */
#include "core/RandomValues.h"

#include <cstdint>

#include "core/GLElement.h"
#include "fw/CrtRandom.h"

double RandomInRange(double upper, double lower) {
    const int r = fw::RunRandom().Next();
    // r % 100 stops at 99, so bounds 10 and 0 give steps of 0.1 up to 9.9.
    return lower + (r % 100) * (upper - lower) * 0.01;
}

double RandomBetween(double upper, double lower) {
    if (upper <= lower) return upper;
    const int r = fw::RunRandom().Next();
    return lower + r * (upper - lower) / 32767;
}

int RandomIntBetween(int upper, int lower) {
    if (lower >= upper) return upper;
    const int64_t r = fw::RunRandom().Next();
    const int64_t span = int64_t(upper) - lower + 1;
    // Dividing by 32768 keeps the quotient below span: for 1 to 6, r = 32767 gives 5 and so 6.
    return int(lower + r * span / 32768);
}

int RandomIndex(int n, unsigned seed) {
    if (n < 2) return 0;
    if (seed != 0) {
        fw::CrtRandom seeded(seed);
        return seeded.Next() % n;
    }
    return fw::RunRandom().Next() % n;
}

void RandomizeCartonLook(CGLElement* carton) {
    auto next = [] { return float(0.2 + fw::RunRandom().Next() * 0.0000125); };
    carton->SetLength(next());
    carton->SetHeight(0.3f);
    carton->SetWidth(float(0.1 + fw::RunRandom().Next() * 0.0000125));
    carton->SetColor1Red(next());
    carton->SetColor1Blue(next());
    carton->SetColor1Green(next());
}
