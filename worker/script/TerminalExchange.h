#pragma once
// The worker's side of the handheld-terminal dialogue with a warehouse host: the request keywords
// prepare an empty string list in a script variable and let the worker wait (state 9); the
// handheld-terminal manager, when the host answers, fills the list or two text variables through
// the reply operations below, which move the waiting worker on. The result and confirmation
// keywords only check their arguments.
#include "fw/List.h"
#include "fw/String.h"

class CGLInstructionListMan;

namespace terminal {

// Registers the terminal keywords in the worker's execute map.
void RegisterInstructions(CGLInstructionListMan& worker);

// A new empty string list (block size 10) in the variable, as written; a list there before is
// freed by the store.
void PrepareReplyList(CGLInstructionListMan& worker, const CString& name);
// Appends copies of the records to the list in the variable; false (nothing written) when the
// variable holds no string list.
bool AppendReplyRecords(CGLInstructionListMan& worker, const CString& name, const CStringList& records);
// A reply of records for the list variable: appended (dropped with an event when the variable holds
// no string list), and a waiting worker moves on. Answers 1.
int OnReplyRecords(CGLInstructionListMan& worker, const CString& name, const CStringList& records);
// A two-text reply: into the variables the worker's DestID and Floor texts name, as strings; a
// waiting worker moves on. Answers 1.
int OnReplyTexts(CGLInstructionListMan& worker, const CString& first, const CString& second);

}  // namespace terminal
