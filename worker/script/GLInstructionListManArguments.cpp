// The worker's argument readers, variable references, device lookups, floor-change guard and the
// lines with which it reports its instructions.
#include <cstdio>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "worker/GLInstructionListMan.h"

namespace {

bool IsReference(const CString& text) { return !text.IsEmpty() && (text[0] == '@' || text[0] == '%'); }

}  // namespace

// Dot part n: the text between the n-th and the (n+1)-th ".", empty when there are fewer dots.
CString GetDotField(const CString& text, int n) {
    CString rest = text;
    for (int i = 0; i < n; ++i) {
        const int dot = rest.Find('.');
        if (dot < 0) return CString();
        rest = rest.Mid(dot + 1);
    }
    const int dot = rest.Find('.');
    return dot < 0 ? rest : rest.Left(dot);
}

CString CGLInstructionListMan::GetArgumentString(CMessage* instruction, const CString& name, int n) {
    CString text = instruction->GetString(name);
    if (n >= 0) text = GetDotField(text, n);
    if (text.IsEmpty()) return CString();
    if (IsReference(text)) return m_parameters.GetValue(text);
    return instruction->GetString(name);
}

int CGLInstructionListMan::GetArgumentInt(CMessage* instruction, const CString& name, int n) {
    const CString text = GetDotField(instruction->GetString(name), n < 0 ? 0 : n);
    if (text.IsEmpty()) return 0;
    if (IsReference(text)) return m_parameters.GetInt(text);
    return instruction->GetInt(name);
}

int CGLInstructionListMan::GetArgumentBool(CMessage* instruction, const CString& name, int n) {
    const CString text = GetDotField(instruction->GetString(name), n < 0 ? 0 : n);
    if (text.IsEmpty()) return 0;
    if (IsReference(text)) return m_parameters.GetBool(text);
    return instruction->GetBool(name) ? 1 : 0;
}

float CGLInstructionListMan::GetArgumentFloat(CMessage* instruction, const CString& name, int n) {
    const CString text = GetDotField(instruction->GetString(name), n < 0 ? 0 : n);
    if (text.IsEmpty()) return 0.0f;
    if (IsReference(text)) return m_parameters.GetFloat(text);
    return float(instruction->GetFloat(name));
}

int CGLInstructionListMan::GetVariableArgument(CMessage* instruction, const CString& argument, CString& name, int n) {
    const CString part = GetDotField(instruction->GetString(argument), n);
    if (!IsReference(part)) return 0;
    name = part;
    return 1;
}

void CGLInstructionListMan::ResolveVariableText(const CString& text, CString& out) {
    if (text.IsEmpty()) return;
    out = IsReference(text) ? m_parameters.GetValue(text) : text;
}

CGLElement* CGLInstructionListMan::FindDeviceByName(const CString& name) {
    if (name.IsEmpty() || !m_pDocument) return nullptr;
    return m_pDocument->FindElementByName(name);
}

int CGLInstructionListMan::StartFloorChangeIfNeeded(CGLElement* target, CMessage* instruction) {
    if (!m_floorMoveManager.PlanFloorChange(this, target, instruction, m_listInstructions)) return 0;
    if (m_pCurrentInstruction == instruction) m_pCurrentInstruction = nullptr;  // the queue holds it again
    m_bFloorChangeQueued = 1;
    return 1;
}

CString CGLInstructionListMan::FormatLogPrefix(const CString& kind, const CString& comment) {
    return m_strName + ", " + kind + ", " + comment + ", ";
}

void CGLInstructionListMan::LogCurrentInstruction() {
    if (m_pDocument) m_pDocument->ShowMessage(FormatLogPrefix("C", m_strComment) + m_strCommand);
}

void CGLInstructionListMan::LogCurrentInstructionWithText(const CString& text, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    if (m_pDocument)
        m_pDocument->ShowMessage(FormatLogPrefix("C", m_strComment) + m_strCommand + ", " + text + ", " + digits);
}

void CGLInstructionListMan::SplitLocationAndDevice(const CString& text, CString& location, CString& device) {
    if (text.IsEmpty()) return;
    CString before, after;
    int dashes = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (dashes >= 2 && c == '-') {
            ++dashes;
            continue;
        }
        if (c == '-') ++dashes;
        if (dashes < 3) before += c;
        else after += c;
    }
    location = before;
    device = after;
}
