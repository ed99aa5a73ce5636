#pragma once
// A request from outside the simulation (a host's signal handler) to end the run early. The tick
// looks at it before each sub-step and skips the rest of its sub-steps once it is set, so that a
// tick of many sub-steps ends promptly; the host then stops the run.

// Safe to call from a signal handler.
void RequestRunInterrupt();
bool IsRunInterruptRequested();
void ClearRunInterrupt();
