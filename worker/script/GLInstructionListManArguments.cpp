// The worker's argument readers, variable references, device lookups, floor-change guard and the
// lines with which it reports its instructions.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "worker/GLInstructionListMan.h"

namespace {

bool IsReference(std::string_view text) { return !text.empty() && (text[0] == '@' || text[0] == '%'); }

// Dot part n of the text, as a view into it.
std::string_view DotField(std::string_view text, int n) {
    for (int i = 0; i < n; ++i) {
        const size_t dot = text.find('.');
        if (dot == std::string_view::npos) return {};
        text.remove_prefix(dot + 1);
    }
    return text.substr(0, text.find('.'));
}

}  // namespace

// Dot part n: the text between the n-th and the (n+1)-th ".", empty when there are fewer dots.
CString GetDotField(const CString& text, int n) { return CString(DotField(text.view(), n)); }

// The argument readers read the instruction's text once: a reference in the dot part is looked up,
// any other text is read whole, as the message's own getters read it.
CString CGLInstructionListMan::GetArgumentString(CMessage* instruction, const CString& name, int n) {
    CString text = instruction->GetString(name);
    const std::string_view part = n >= 0 ? DotField(text.view(), n) : text.view();
    if (part.empty()) return CString();
    if (IsReference(part)) return m_parameters.GetValue(CString(part));
    return text;
}

int CGLInstructionListMan::GetArgumentInt(CMessage* instruction, const CString& name, int n) {
    const CString text = instruction->GetString(name);
    const std::string_view part = DotField(text.view(), n < 0 ? 0 : n);
    if (part.empty()) return 0;
    if (IsReference(part)) return m_parameters.GetInt(CString(part));
    return std::atoi(text.c_str());
}

int CGLInstructionListMan::GetArgumentBool(CMessage* instruction, const CString& name, int n) {
    const CString text = instruction->GetString(name);
    const std::string_view part = DotField(text.view(), n < 0 ? 0 : n);
    if (part.empty()) return 0;
    if (IsReference(part)) return m_parameters.GetBool(CString(part));
    return text == "TRUE" ? 1 : 0;
}

float CGLInstructionListMan::GetArgumentFloat(CMessage* instruction, const CString& name, int n) {
    const CString text = instruction->GetString(name);
    const std::string_view part = DotField(text.view(), n < 0 ? 0 : n);
    if (part.empty()) return 0.0f;
    if (IsReference(part)) return m_parameters.GetFloat(CString(part));
    return float(std::atof(text.c_str()));
}

int CGLInstructionListMan::GetVariableArgument(CMessage* instruction, const CString& argument, CString& name, int n) {
    const CString text = instruction->GetString(argument);
    const std::string_view part = DotField(text.view(), n);
    if (!IsReference(part)) return 0;
    name = CString(part);
    return 1;
}

void CGLInstructionListMan::ResolveVariableText(const CString& text, CString& out) {
    if (text.IsEmpty()) return;
    out = IsReference(text.view()) ? m_parameters.GetValue(text) : text;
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
