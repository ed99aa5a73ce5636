#pragma once
// Repeated float additions without the loop: the value a loop of `x += d` reaches, rounded to
// float at every addition exactly as the loop rounds it. Timers and positions that advance by the
// same sub-step many times over use it to catch up in one go and stay bit for bit equal to a
// step-by-step run.
//
// Within one binade of floats every value is a multiple of the same unit, so, unless d lies
// exactly halfway between two multiples (where the rounding depends on the value), each addition
// adds the same rounded amount; a stretch of additions inside a binade is then one multiplication.
// Anything else (the binade edges, zero, negative or non-finite values, halfway cases) is added
// one by one.
namespace fw {

// Adds d to x at most `most` times, each addition rounded to float, stopping right after the
// first addition whose result reaches the limit (x > limit; with orReached, x >= limit). Answers
// the additions made; x holds the result.
long long AddUntil(float& x, float d, long long most, float limit, bool orReached);

// x after `count` additions of d.
float AddRepeatedly(float x, float d, long long count);

}  // namespace fw
