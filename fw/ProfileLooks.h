#pragma once
// How reads of private profile files (fw/ProfileFile.h) see changes made by other programs.
//
// A file named by its full path is watched (fw/FileNotice.h): a read looks at it on disk (a status
// call) only when a change notice for it has arrived since the thread last looked, so another
// program's change is seen by the first read after its notice. Where no watch can be set (a
// missing folder, a file system without notices, the system's watch limit reached, a name that is
// a symbolic link) a read looks at most every half second of the wall clock (fw::GetClock()). A
// relative name depends on the current folder, which no notice tells: it is looked at by every
// read outside read scopes and once per scope within them. A write through the profile calls
// makes the writing thread's next read look again.
#include <cstdint>

namespace fw {

// The status calls the profile calls have made to look at files, for tests and benchmarks.
uint64_t ProfileStatusCalls();

// Whether the calling thread's reads of the file, as last looked at, wait for its change notice
// before they look again.
bool IsProfileWatched(const char* file);

} // namespace fw
