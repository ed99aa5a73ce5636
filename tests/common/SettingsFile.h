#pragma once
// The settings file ("Vemo.ini") a test's devices keep their defaults in: the per-user one of the
// test's scratch folders ($XDG_CONFIG_HOME/korvex/Vemo.ini), unless the test named another with
// SetDefaultParametersPath. Never the working folder's.
#include "core/ProfileDefaults.h"

inline const char* SettingsFile() { return GetDefaultParametersPath().c_str(); }
