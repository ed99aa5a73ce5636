#pragma once
// The event line shared by the document's event log and text log:
// level,wall time,simulated time,simulated date value,TYPE,source,text
#include "fw/DateTime.h"
#include "fw/String.h"

// Type name by code with its trailing comma ("ADD_ELEMENT,"); "UNKNOWN_LOG," for other codes.
const char* EventTypeName(int type);
// Level letter with its comma: 0 "I,", 1 "E,", 2 "D,", 3 "S,", other "U,".
const char* EventLevelName(int level);

// The whole line without a line end. The wall time is "%02d:%02d:%02d" of wallTime; the
// simulated moment is written as "%m/%d/%Y %H:%M:%S" and as "%f" of its day count.
CString FormatEventLine(int level, int type, const COleDateTime& wallTime, const COleDateTime& moment,
                        const CString& source, const CString& text);
