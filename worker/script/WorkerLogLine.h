#pragma once
// The worker's log lines of its time-logging instructions: the instruction's "LogNum" and "LogMes",
// the worker's log label (the name of its job manager) and the values, separated by commas.
#include "fw/String.h"

class CGLInstructionListMan;
class CMessage;

// When the instruction's "LogNum" is empty the output stays as it was; otherwise it becomes
// LogNum + "," + LogMes + "," + label + "," + the values.
void BuildWorkerLogLine1(CGLInstructionListMan& worker, CMessage* instruction, CString& out, const CString& v1);
void BuildWorkerLogLine2(CGLInstructionListMan& worker, CMessage* instruction, CString& out, const CString& v1,
                         const CString& v2);
void BuildWorkerLogLine3(CGLInstructionListMan& worker, CMessage* instruction, CString& out, const CString& v1,
                         const CString& v2, const CString& v3);
void BuildWorkerLogLine4(CGLInstructionListMan& worker, CMessage* instruction, CString& out, const CString& v1,
                         const CString& v2, const CString& v3, const CString& v4);
void BuildWorkerLogLine5(CGLInstructionListMan& worker, CMessage* instruction, CString& out, const CString& v1,
                         const CString& v2, const CString& v3, const CString& v4, const CString& v5);
