#pragma once
// The counters of devices made by their creation operation (CreateInstance), one per class, kept
// in one place so that tests and a second document can start them again.
#include "fw/String.h"

class CGLElement;

// Counts one more device of the class and answers the new count (1 for the first).
int NextInstanceCount(const char* className);
// Every class's count back to 0.
void ResetInstanceCounters();
// The name of the device with that count: the prefix and the last five digits of (count + 100000).
CString FormatInstanceName(const char* prefix, int count);
// A device just made by its class's creation operation: counted, named prefix + five digits,
// numbered with the count, at the origin and in no document.
void NameNewInstance(CGLElement* element, const char* className, const char* prefix);
