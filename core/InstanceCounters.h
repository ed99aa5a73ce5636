#pragma once
// The counters of devices made by their creation operation (CreateInstance), kept in one place so
// that tests and a second document can start them again: the element instance counter that the
// element classes share, and the counters that a few classes keep for themselves.
#include "fw/String.h"

class CGLElement;

// Counts one more device of the class and answers the new count (1 for the first).
int NextInstanceCount(const char* className);
// Every counter back to 0, the shared one included, and every shared class value too.
void ResetInstanceCounters();

// A value that all instances of a class share for the whole run of the program (a countdown, say),
// kept here so that it is reset with the counters: 0 until set. The reference is good until the
// next ResetInstanceCounters.
int& SharedClassValue(const char* name);

// The element instance counter shared by the element classes (0 at program start; the main
// frame's construction sets it back to 0): counts one more element and answers the new count.
int NextElementInstanceCount();
void ResetElementInstanceCounter();
// The name of the device with that count: the prefix and the last five digits of (count + 100000).
CString FormatInstanceName(const char* prefix, int count);
// A device just made by its class's creation operation: counted, named prefix + five digits,
// numbered with the count, at the origin and in no document.
void NameNewInstance(CGLElement* element, const char* className, const char* prefix);
// The same with the shared counter; answers the count.
int NameNewElementInstance(CGLElement* element, const char* prefix);
// The same, but the name counts one further than the raised shared counter (the number stays the
// count); answers the count.
int NameNewElementInstanceOneOn(CGLElement* element, const char* prefix);
