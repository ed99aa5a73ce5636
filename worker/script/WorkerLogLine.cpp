#include "worker/script/WorkerLogLine.h"

#include <initializer_list>

#include "worker/GLInstructionListMan.h"

namespace {

void BuildLine(CGLInstructionListMan& worker, CMessage* instruction, CString& out,
               std::initializer_list<CString> values) {
    if (!instruction) return;
    const CString number = worker.GetArgumentString(instruction, "LogNum", -1);
    if (number.IsEmpty()) return;
    CString line = number + "," + worker.GetArgumentString(instruction, "LogMes", -1) + "," +
                   worker.GetJobManagerName();
    for (const CString& v : values) line += "," + v;
    out = line;
}

}  // namespace

void BuildWorkerLogLine1(CGLInstructionListMan& worker, CMessage* instruction, CString& out, const CString& v1) {
    BuildLine(worker, instruction, out, {v1});
}
void BuildWorkerLogLine2(CGLInstructionListMan& worker, CMessage* instruction, CString& out, const CString& v1,
                         const CString& v2) {
    BuildLine(worker, instruction, out, {v1, v2});
}
void BuildWorkerLogLine3(CGLInstructionListMan& worker, CMessage* instruction, CString& out, const CString& v1,
                         const CString& v2, const CString& v3) {
    BuildLine(worker, instruction, out, {v1, v2, v3});
}
void BuildWorkerLogLine4(CGLInstructionListMan& worker, CMessage* instruction, CString& out, const CString& v1,
                         const CString& v2, const CString& v3, const CString& v4) {
    BuildLine(worker, instruction, out, {v1, v2, v3, v4});
}
void BuildWorkerLogLine5(CGLInstructionListMan& worker, CMessage* instruction, CString& out, const CString& v1,
                         const CString& v2, const CString& v3, const CString& v4, const CString& v5) {
    BuildLine(worker, instruction, out, {v1, v2, v3, v4, v5});
}
