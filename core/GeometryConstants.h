#pragma once
// Numeric constants of the geometry kit and the degree-to-radian conversion every part of it uses.
#include <cfloat>
#include <climits>

inline double GetTwoPi() { return 6.283185307179586; }
inline double GetPi() { return 3.141592653589793; }
inline double GetHalfPi() { return 1.5707963267948966; }
inline double GetDoubleMax() { return DBL_MAX; }
inline double GetFloatMax() { return FLT_MAX; }
inline double GetFloatMin() { return FLT_MIN; }
inline int GetIntMax() { return INT_MAX; }
// Comparison tolerance of geometry code.
inline double GetEpsilon() { return 0.0001; }

// Degrees to radians as the kit computes it everywhere: degrees * pi * (1/180).
inline double DegreesToRadians(double degrees) { return degrees * GetPi() * 0.005555555555555556; }
