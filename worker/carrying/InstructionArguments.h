#pragma once
// The named arguments of one instruction, read the way the worker reads arguments (a variable or a
// value, the first value): arg("Barcode"), arg.Int("Level"), arg.Float("Time").
#include "worker/GLInstructionListMan.h"

class InstructionArguments {
public:
    InstructionArguments(CGLInstructionListMan& worker, CMessage* instruction)
        : m_worker(worker), m_instruction(instruction) {}

    CString operator()(const char* name) const { return m_worker.GetArgumentString(m_instruction, name, -1); }
    int Int(const char* name) const { return m_worker.GetArgumentInt(m_instruction, name, -1); }
    float Float(const char* name) const { return m_worker.GetArgumentFloat(m_instruction, name, -1); }

private:
    CGLInstructionListMan& m_worker;
    CMessage* m_instruction;
};
