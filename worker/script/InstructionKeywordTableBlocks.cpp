// The block commands of the common table: IF ... THEN ... ELSE_IF ... ELSE ... ENDIF and
// FOR ... DO ... ENDFOR. They run no lines themselves; they rewrite the worker's pending lines
// (whose head is the line after the command) according to the worker's condition flag.
#include <memory>
#include <vector>

#include "core/Message.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/InstructionKeywordTable.h"

namespace {

bool IsKeyword(CObject* line, const char* keyword) { return static_cast<CMessage*>(line)->GetCommand() == keyword; }

// Deletes the line at pos; pos moves on to the next line.
void DeleteLine(CObList& lines, POSITION& pos) {
    POSITION at = pos;
    CObject* line = lines.GetNext(pos);
    lines.RemoveAt(at);
    delete line;
}

// Counts the nesting of IF ... ENDIF blocks; true at the ENDIF that closes the block being scanned.
bool ClosesBlock(CObject* line, int& depth) {
    if (IsKeyword(line, "IF")) {
        ++depth;
    } else if (IsKeyword(line, "ENDIF")) {
        if (depth <= 0) return true;
        --depth;
    }
    return false;
}

// Puts the lines in front of the pending lines, in their order.
void PutInFront(CObList& lines, std::vector<std::unique_ptr<CMessage>>& copies) {
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) lines.AddHead(it->release());
    copies.clear();
}

}  // namespace

void CInstructionKeywordTable::BlockMark(const CString& /*keyword*/, CMessage* /*instruction*/) {}

void CInstructionKeywordTable::Then(const CString& /*keyword*/, CMessage* /*instruction*/) { ScanBranch(); }

void CInstructionKeywordTable::ScanBranch() {
    CObList& lines = m_pWorker->m_listInstructions;
    const bool taken = m_pWorker->GetConditionFlag() != 0;
    int depth = 0;
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        CObject* line = lines.GetAt(pos);
        if (depth == 0 && IsKeyword(line, "ELSE")) {
            DeleteLine(lines, pos);
            SkipBranch(pos);
            return;
        }
        if (depth == 0 && IsKeyword(line, "ELSE_IF")) {
            DeleteLine(lines, pos);
            // A branch not taken: the ELSE_IF's own conditions and THEN run next.
            if (taken) SkipBranch(pos);
            return;
        }
        if (ClosesBlock(line, depth)) {
            DeleteLine(lines, pos);
            return;
        }
        if (taken) lines.GetNext(pos);
        else DeleteLine(lines, pos);
    }
}

void CInstructionKeywordTable::SkipBranch(POSITION pos) {
    // After a taken branch everything up to the closing ENDIF goes; after a branch not taken only
    // the ENDIF goes.
    CObList& lines = m_pWorker->m_listInstructions;
    const bool taken = m_pWorker->GetConditionFlag() != 0;
    int depth = 0;
    while (pos) {
        if (ClosesBlock(lines.GetAt(pos), depth)) {
            DeleteLine(lines, pos);
            return;
        }
        if (taken) DeleteLine(lines, pos);
        else lines.GetNext(pos);
    }
}

void CInstructionKeywordTable::For(const CString& /*keyword*/, CMessage* /*instruction*/) {
    // The loop's condition lines and its DO run next; the lines themselves stay as the template.
    // Without a DO there is no loop: the lines after the FOR run once (copying them all would
    // double the pending lines at every FOR among them).
    // The DO is found before anything is copied: a FOR without one costs no copies.
    CObList& lines = m_pWorker->m_listInstructions;
    POSITION end = lines.GetHeadPosition();
    while (end && !IsKeyword(lines.GetAt(end), "DO")) lines.GetNext(end);
    if (!end) return;
    std::vector<std::unique_ptr<CMessage>> copies;
    for (POSITION pos = lines.GetHeadPosition();;) {
        const POSITION at = pos;
        copies.push_back(static_cast<CMessage*>(lines.GetNext(pos))->Copy());
        if (at == end) break;
    }
    PutInFront(lines, copies);
}

void CInstructionKeywordTable::Do(const CString& /*keyword*/, CMessage* /*instruction*/) {
    CObList& lines = m_pWorker->m_listInstructions;
    if (!m_pWorker->GetConditionFlag()) {
        // The loop ends: its template goes up to the ENDFOR that closes it.
        int depth = 0;
        for (POSITION pos = lines.GetHeadPosition(); pos;) {
            CObject* line = lines.GetAt(pos);
            const bool closes = IsKeyword(line, "ENDFOR") && depth == 0;
            if (IsKeyword(line, "FOR")) ++depth;
            else if (IsKeyword(line, "ENDFOR")) --depth;
            DeleteLine(lines, pos);
            if (closes) return;
        }
        return;
    }
    // Past the template's condition lines and DO, the body is copied up to the closing ENDFOR,
    // followed by a new FOR that tests the condition again.
    POSITION pos = lines.GetHeadPosition();
    while (pos && !IsKeyword(lines.GetNext(pos), "DO")) {
    }
    std::vector<std::unique_ptr<CMessage>> copies;
    int depth = 0;
    while (pos) {
        auto* line = static_cast<CMessage*>(lines.GetNext(pos));
        const CString keyword = line->GetCommand();
        if (keyword == "ENDFOR") {
            if (depth == 0) break;
            --depth;
        } else if (keyword == "FOR") {
            ++depth;
        }
        copies.push_back(line->Copy());
    }
    // The line "FOR" as the worker would read it: the keyword, the worker as sender, no arguments.
    auto again = std::make_unique<CMessage>();
    again->SetCommand("FOR");
    again->SetSender(m_pWorker->GetName());
    copies.push_back(std::move(again));
    PutInFront(lines, copies);
}
