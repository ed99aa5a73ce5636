// The worker's script variables as instructions see them: the result stores, the object variables,
// and the keywords of the execute and completion lists that no instruction family has registered.
#include "core/Message.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/InstructionKeywordLists.h"

namespace {

// Must equal kTransfer of the step machine, whose enum is local to its own file.
constexpr int kTransferState = 4;
constexpr int kStepEnds = 5, kGoOn = 6;

int FailInstruction(CGLInstructionListMan&, CMessage*, int*) { return 1; }
// 3 is the step machine's failure result. The finished flag stays 0, so RunCompletionStep hands
// the 3 on unchanged.
int FailCompletion(CGLInstructionListMan&, float*, int*) { return 3; }

}  // namespace

// ---- Keyword lists --------------------------------------------------------------------------------

void CGLInstructionListMan::RegisterListedInstructions() {
    // The record-list family registers first; the listed keywords still without a handler then
    // get the failing one.
    RegisterRecordListInstructions();
    for (const KeywordListEntry& entry : ExecuteMapKeywords())
        if (!m_mapExecute.Contains(entry.keyword)) RegisterInstruction(entry.keyword, &FailInstruction);
}

// The Contains test keeps handlers registered earlier, and one registered later still replaces the
// failing one.
void CGLInstructionListMan::RegisterListedCompletions() {
    for (const KeywordListEntry& entry : CompletionMapKeywords())
        if (!m_mapComplete.Contains(entry.keyword)) RegisterCompletion(entry.keyword, &FailCompletion);
}

// A second registration of the same keyword overwrites the first.
void CGLInstructionListMan::RegisterCompletion(const CString& keyword, CompletionHandler handler) {
    m_mapComplete[keyword.c_str()] = std::move(handler);
}

// Returns -1 when the current keyword has no handler. A finished flag of 1 overrides the handler's
// own code: a handler that returns 3 but sets the flag gives 5 in state 4 and 6 in any other
// state. The state is read after the call, so a change made by the handler counts.
int CGLInstructionListMan::RunCompletionStep(float& remaining) {
    CompletionHandler* handler = m_mapComplete.Find(m_strCommand.c_str());
    if (!handler) return -1;
    int finished = 0;
    const int code = (*handler)(*this, &remaining, &finished);
    if (finished == 1) return m_nState == kTransferState ? kStepEnds : kGoOn;
    return code;
}

// ---- Result stores --------------------------------------------------------------------------------

void CGLInstructionListMan::StoreStringResult(CMessage* instruction, const CString& argument, const CString& value) {
    // Without a variable name from the instruction the value is dropped, and the caller is not
    // told; the other three stores work alike.
    CString name;
    if (GetVariableArgument(instruction, argument, name, 0)) m_parameters.SetValue(name, value, 1);
}

void CGLInstructionListMan::StoreIntResult(CMessage* instruction, const CString& argument, int value) {
    CString name;
    if (GetVariableArgument(instruction, argument, name, 0)) m_parameters.SetInt(name, value);
}

void CGLInstructionListMan::StoreFloatResult(CMessage* instruction, const CString& argument, float value) {
    CString name;
    if (GetVariableArgument(instruction, argument, name, 0)) m_parameters.SetFloat(name, value);
}

void CGLInstructionListMan::StoreBoolResult(CMessage* instruction, const CString& argument, int value) {
    CString name;
    if (GetVariableArgument(instruction, argument, name, 0)) m_parameters.SetBool(name, value);
}

// Takes the variable name directly, not through an instruction argument, and returns 1 whatever
// SetObject does.
int CGLInstructionListMan::SetVariableObject(const CString& name, CObject* object) {
    m_parameters.SetObject(name, object);
    return 1;
}
