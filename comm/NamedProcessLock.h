#pragma once
// Process-wide locks known by name: every caller naming the same text gets the same mutex, which
// lives as long as the program.
#include <mutex>

std::mutex& NamedProcessLock(const char* name);
