#pragma once
// Commands of the main menu on the model's job managers.
#include "fw/Types.h"

// Every job manager of the model reads its job files again, in model order.
constexpr UINT ID_RELOAD_ALL_JOB_FILES = 33754;
