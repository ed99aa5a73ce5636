/*
 * Holds a single sheet runner for the program; setting one answers the previous, so callers can
 * restore it.
 */
#include "core/doc/EnvironmentSettings.h"

namespace {
EnvironmentSheetRunner g_runner = nullptr;
}  // namespace

EnvironmentSheetRunner SetEnvironmentSheetRunner(EnvironmentSheetRunner runner) {
    EnvironmentSheetRunner before = g_runner;
    g_runner = runner;
    return before;
}

EnvironmentSheetRunner GetEnvironmentSheetRunner() { return g_runner; }
