#pragma once
// Which part of the worker its reach motion moves, by body form and keyword.
#include "fw/String.h"

// True when the reach motion (state 3) turns the arms to the reach targets (the walking worker and
// the forms without a fork of their own); false where it moves a fork.
bool ReachMovesArms(int form, const CString& keyword);
