#pragma once
// The logs keep their lines in memory and write them out twice a second, at every stop and reset
// of a run and when they close. A host installs this once at start-up so that a crash (a fatal
// signal) first writes out what waits, and the logs end with the program's last line.

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. Each writes out every
// log's waiting lines and then lets the signal end the program as it would have.
void WriteOutLogsOnFatalSignals();
// The same for the signals that end a program from outside (SIGTERM, SIGINT, SIGHUP), for a host
// that has no orderly end of its own for them: it ends as it would have, its logs written out.
void WriteOutLogsOnEndSignals();
