#include "fw/RepeatedSum.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fw {
namespace {

bool Reached(double x, double limit, bool orReached) { return orReached ? x >= limit : x > limit; }

// A run of additions inside x's binade that each add the same rounded amount: the amount and how
// many additions stay clear of the binade's top. No run (0 additions) where that cannot be told.
struct Stretch {
    double amount = 0.0;
    long long additions = 0;
};

Stretch StretchFrom(float x, float d) {
    if (!(d > 0.0f) || !std::isfinite(d) || !(x > 0.0f) || !std::isnormal(x)) return {};
    int e = 0;
    std::frexp(x, &e);  // x lies in [2^(e-1), 2^e)
    const double top = std::ldexp(1.0, e);
    const double unit = std::ldexp(1.0, e - 24);  // the spacing of the binade's floats
    const double units = double(d) / unit;        // exact: the unit is a power of two
    const double whole = std::floor(units);
    const double fraction = units - whole;
    if (fraction == 0.5) return {};  // halfway: each sum rounds to the even neighbour
    Stretch s;
    s.amount = (fraction < 0.5 ? whole : whole + 1.0) * unit;
    if (s.amount == 0.0) return {};  // the additions change nothing: the caller's plain test
    // Every sum stays two units short of the top, so that each rounds inside the binade. All the
    // values are multiples of the unit below 2^e: exact in double.
    const double room = top - 2.0 * unit - double(x);
    if (room < s.amount) return {};
    s.additions = (long long)std::floor(room / s.amount);
    while (s.additions > 0 && double(x) + double(s.additions) * s.amount > top - 2.0 * unit) --s.additions;
    return s;
}

}  // namespace

long long AddUntil(float& x, float d, long long most, float limit, bool orReached) {
    long long done = 0;
    while (done < most) {
        if (std::isnan(x)) {
            x += d;  // stays not a number and never reaches a limit
            return most;
        }
        const Stretch s = StretchFrom(x, d);
        if (s.additions >= 2) {
            const long long k = std::min(s.additions, most - done);
            const double start = double(x);
            // The first addition of the run that reaches the limit (none: k + 1).
            long long j = k + 1;
            if (!std::isnan(limit)) {
                const double q = (double(limit) - start) / s.amount;
                if (q < double(k) + 2.0) {
                    j = q < 0.0 ? 1 : std::max<long long>(1, (long long)std::floor(q));
                    while (j > 1 && Reached(start + double(j - 1) * s.amount, limit, orReached)) --j;
                    while (j <= k && !Reached(start + double(j) * s.amount, limit, orReached)) ++j;
                }
            }
            const long long take = std::min(j, k);
            x = float(start + double(take) * s.amount);
            done += take;
            if (j <= k) return done;
            continue;
        }
        // One addition as the loop makes it.
        const float before = x;
        x += d;
        ++done;
        if (Reached(x, limit, orReached)) return done;
        // A sum that does not change x (a tiny or zero d, an infinite x) never will.
        if (x == before) return most;
    }
    return done;
}

float AddRepeatedly(float x, float d, long long count) {
    AddUntil(x, d, count, std::numeric_limits<float>::quiet_NaN(), false);
    return x;
}

}  // namespace fw
