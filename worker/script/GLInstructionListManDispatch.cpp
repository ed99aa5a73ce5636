// The worker's dispatcher: the one place where an instruction is taken from the queue and started.
// Four keyword sources are asked in order: the common table, the floor-move manager, the execute
// map and the inline keywords compared here; a keyword none of them knows is logged and skipped.
#include <cstdio>

#include "core/GLElement.h"
#include "core/InstructionKeywordTable.h"
#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/ObListObject.h"
#include "fw/ui/StringTable.h"
#include "text/LogText.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/ParametersOfILMDialog.h"
#include "worker/script/Result.h"

namespace {

constexpr UINT kStrCannotExecute = 615;  // "不能正常执行命令(%s)。"

const StringTableEntry kDispatchStrings[] = {
    {kStrCannotExecute, nullptr, "不能正常执行命令(%s)。"},
};
const StringTableRegistrar kRegisterDispatchStrings(kDispatchStrings, 1);

// Keywords whose instruction object stays with the worker after the dispatch: the step machine may
// put it back at the head of the queue.
bool KeepsInstruction(const CString& keyword) {
    static const char* const kKeeping[] = {
        "PICKUP_BY_SYOUHIN_CODE3_WITH_TIME_LOG", "PICKUP_BY_SYOUHIN_CODE3",
        "DELIVER_BY_SYOUHIN_CODE_WITH_TIME_LOG", "DELIVER_BY_SYOUHIN_CODE",
        "DELIVER_CHILD2_WITH_TIME_LOG",          "DELIVER_CHILD2",
    };
    if (keyword.IsEmpty()) return false;
    for (const char* k : kKeeping)
        if (keyword == k) return true;
    return false;
}

// The inline keywords, in the order in which they are compared.
using InlineKeyword = int (CGLInstructionListMan::*)(CMessage*);
struct InlineEntry {
    const char* keyword;
    InlineKeyword run;
};
const InlineEntry kInlineKeywords[] = {
    {"TRACE", &CGLInstructionListMan::TraceVariables},
};

}  // namespace

void CGLInstructionListMan::RegisterInstruction(const CString& keyword, InstructionHandler handler) {
    m_mapExecute[keyword.c_str()] = std::move(handler);
}

CMessage* CGLInstructionListMan::PeekNextInstruction() {
    return m_listInstructions.IsEmpty() ? nullptr : static_cast<CMessage*>(m_listInstructions.GetHead());
}

CMessage* CGLInstructionListMan::TakeNextInstruction() {
    if (m_listInstructions.IsEmpty()) return nullptr;
    auto* instruction = static_cast<CMessage*>(m_listInstructions.RemoveHead());
    ++m_nProgressCount;
    ++m_nStepInstructions;
    LogInstructionStart(instruction);
    return instruction;
}

void CGLInstructionListMan::SetCommentOfInstructions(CObList& instructions, const CString& comment) {
    for (CObject* o : instructions)
        if (auto* instruction = static_cast<CMessage*>(o)) instruction->SetString("Comment", comment);
}

void CGLInstructionListMan::LogInstructionStart(CMessage* instruction) {
    if (!m_pDocument || !instruction) return;
    const CString keyword = instruction->GetCommand();
    const char* kind = keyword == "WAIT" ? "W" : instruction->GetInt("Retry") == 1 ? "R" : "S";
    CString text;
    LookupByObjectKey(CommandDefinitionTable(), text, instruction);
    m_pDocument->ShowMessage(FormatLogPrefix(kind, instruction->GetString("Comment")) + text);
}

void CGLInstructionListMan::DeleteCurrentInstruction() {
    delete m_pCurrentInstruction;
    m_pCurrentInstruction = nullptr;
}

void CGLInstructionListMan::ReportInstructionFailure(const CString& keyword) {
    DeleteCurrentInstruction();
    CString reason = LoadUiString(kStrCannotExecute);
    reason.Replace("%s", keyword);
    ReportDeviceError(this, "%s", reason.c_str());
}

int CGLInstructionListMan::DispatchNextInstruction(float remaining) {
    // A keyword that failed leaves its "Command error" line, ends the dispatch like any other and
    // stops the run with the device error. The device error unwinds a running step, so the lines
    // are written first.
    auto fail = [this, &remaining]() {
        DeleteCurrentInstruction();
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_CMD_UNDEFINED, this, LogTextCommandError(m_strCommand));
        EndDispatch(remaining, 0);
        ReportInstructionFailure(m_strCommand);
        return 0;
    };
    for (;;) {
        m_fRemainingStepTime = remaining;
        int result = 0;
        for (;;) {
            if (m_nStepInstructions >= kMaxZeroTimeInstructions && !m_listInstructions.IsEmpty()) {
                // A script that loops without time would hold the program here: the allowance
                // counts every start of the step, whatever ended the instructions before.
                if (m_pDocument) {
                    char text[160];
                    std::snprintf(text, sizeof text,
                                  "More than %d instructions in one step; the rest runs in the next step.",
                                  kMaxZeroTimeInstructions);
                    m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, text);
                }
                return EndDispatch(remaining, 0);
            }
            CMessage* instruction = TakeNextInstruction();
            DeleteCurrentInstruction();
            m_pCurrentInstruction = instruction;
            // The list's end ends the dispatch too: a pending log text is written.
            if (!instruction) return EndDispatch(remaining, 0);
            m_strCommand = instruction->GetCommand();
            m_strComment = instruction->GetString("Comment");

            // The common table: zero-time commands run back to back.
            bool common = false;
            try {
                common = m_commonCommands.Execute(m_strCommand, instruction);
            } catch (const CResult& failure) {
                if (failure.GetValue() == 3) {
                    return fail();
                }
                // Any other value: as if the table did not know the keyword.
            }
            if (common) continue;
            break;
        }

        // The floor-move manager's own keywords.
        if (m_floorMoveManager.HandleCommand(this, m_strCommand, m_pCurrentInstruction))
            return EndDispatch(remaining, 0);
        // A worker switched off drops the instruction without effect.
        if (!GetPower()) return EndDispatch(remaining, 0);

        // The execute map.
        if (InstructionHandler* handler = m_mapExecute.Find(m_strCommand.c_str())) {
            const int code = (*handler)(*this, m_pCurrentInstruction, &result);
            if (code == 1) {
                if (m_bFloorChangeQueued) return 0;  // the floor-move manager took the instruction
                return fail();
            }
            if (code == 4) {
                DeleteCurrentInstruction();
                continue;
            }
            return EndDispatch(remaining, result);
        }

        // The inline keywords.
        int known = 0;
        const int ok = RunInlineKeyword(m_pCurrentInstruction, known);
        if (known) {
            if (ok) return EndDispatch(remaining, 1);
            if (m_bFloorChangeQueued) return 0;
            if (m_pDocument)
                m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_CMD_UNDEFINED, this,
                                             LogTextCommandError(m_strCommand));
            DeleteCurrentInstruction();
            return 0;
        }

        // No source knows the keyword.
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_CMD_UNDEFINED, this, LogTextCommandError(m_strCommand));
        m_strCommand.Empty();
        return EndDispatch(remaining, 0);
    }
}

int CGLInstructionListMan::RunInlineKeyword(CMessage* instruction, int& known) {
    for (const InlineEntry& entry : kInlineKeywords) {
        if (m_strCommand != entry.keyword) continue;
        known = 1;
        return (this->*entry.run)(instruction);
    }
    const int walked = RunStairwayAndCartKeyword(instruction, known);
    if (known) return walked;
    const int done = RunRecordListKeyword(instruction, known);
    if (known) return done;
    return RunHostExchange(instruction, known);
}

int CGLInstructionListMan::EndDispatch(float remaining, int result) {
    if (!m_strTimeLogLine.IsEmpty()) {
        // Stamped where the instruction began within the sub-step.
        if (m_pDocument)
            m_pDocument->LogElementEventAt(EVENT_LEVEL_INFO, EVENT_MAN_CMD, this, m_strTimeLogLine,
                                           double(m_fLastStepTime - remaining));
        m_strTimeLogLine.Empty();
    }
    if (m_pCurrentInstruction && !KeepsInstruction(m_strCommand) && !KeepsInstruction(m_strSuspendedCommand))
        DeleteCurrentInstruction();
    return result;
}

// ---- "TRACE" ------------------------------------------------------------------------------------

void CGLInstructionListMan::GetTraceLines(const CString& label, CStringList& lines) {
    lines.AddTail(" *** parameters at " + label + " ***");
    CStringList names;
    m_parameters.GetNames(names);
    for (const CString& name : names) {
        if (!m_parameters.IsObject(name)) {
            lines.AddTail(name + " == " + m_parameters.GetValue(name));
            continue;
        }
        CObject* object = m_parameters.GetObject(name);
        if (auto* list = DynamicDownCast<CObListObject>(object)) {
            // An empty list has no element whose class could be named.
            CObject* first = list->m_objects.IsEmpty() ? nullptr : list->m_objects.GetHead();
            lines.AddTail(name + " == (list of " + (first ? first->GetRuntimeClass()->m_lpszClassName : "") + ")");
        } else {
            lines.AddTail(name + " == (object of " + (object ? object->GetRuntimeClass()->m_lpszClassName : "") + ")");
        }
    }
}

int CGLInstructionListMan::TraceVariables(CMessage* instruction) {
    CStringList lines;
    GetTraceLines(instruction->GetString("Label"), lines);
    auto* dialog = new CParametersOfILMDialog(lines);
    if (!dialog->Create()) {
        delete dialog;
        return 0;
    }
    return 1;
}
