#pragma once
// The typed parameters that batch-device rules may name. Two program-wide sets: plain names allowed
// on every device ("Power", the colour components) and names allowed on devices of one runtime
// class, kept as "<class name>+<parameter name>". They are filled once by the first rule editor and
// never emptied while the program runs; tests empty them to start clean.
#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;

// Fills each set that is still empty.
void FillRuleParameterNames();
// Empties both sets.
void ResetRuleParameterNames();
int GetRulePlainNameCount();
int GetRuleClassNameCount();
// The name is a plain name, or "<the device's own runtime class name>+<name>" is listed. Exact.
BOOL IsRuleParameterAllowed(CGLElement* device, const CString& name);
