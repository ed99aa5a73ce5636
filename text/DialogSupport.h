#pragma once
// Label texts of dialogs and property pages, loaded from the string table with a visible fallback.
#include "fw/String.h"
#include "fw/Types.h"

// Id 0: out := key, answer 0. Otherwise out := the text of the id; when the table has none, out is
// empty, a message box shows "Error Loading String: " + key (OK button) and the answer is 0.
int LoadStringOrError(CString& out, UINT id, const char* key);
