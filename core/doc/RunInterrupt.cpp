/*
 * Keeps one process-wide flag, of a type C++ lets a signal handler write, until it is cleared.
 */
#include "core/doc/RunInterrupt.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t g_interruptRequested = 0;
}  // namespace

void RequestRunInterrupt() { g_interruptRequested = 1; }

bool IsRunInterruptRequested() { return g_interruptRequested != 0; }

void ClearRunInterrupt() { g_interruptRequested = 0; }
