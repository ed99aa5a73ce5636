#pragma once
// Random values with which sources and devices vary sizes, colours and choices. All draw from the
// run's generator (fw::RunRandom, values 0 to 32767), seeded once per run; arguments are
// (upper, lower).

// lower + (r mod 100) * (upper - lower) * 0.01
double RandomInRange(double upper, double lower);
// upper when upper is not greater than lower, else lower + r * (upper - lower) / 32767 (both bounds
// can occur).
double RandomBetween(double upper, double lower);
// upper when lower is not less than upper, else a whole number from lower to upper inclusive.
int RandomIntBetween(int upper, int lower);
// r mod n, or 0 when n is less than 2. A nonzero seed gives a value of its own that depends only
// on the seed and n (the run's sequence is not disturbed); seed 0 draws from the run's generator.
int RandomIndex(int n, unsigned seed);

class CGLElement;
// Gives a carton a random look: length 0.2 + r * 0.0000125, height 0.3, width 0.1 + r *
// 0.0000125, and colour 1 red, blue and green (in that order) each 0.2 + r * 0.0000125, with a new
// r of the run's generator for each value but the height.
void RandomizeCartonLook(CGLElement* carton);
