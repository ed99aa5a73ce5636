/*
 * Tests a linked report variable against a stored comparison value, and carries the condition as
 * length-prefixed text or as an archive record. The owning message links the variable, and
 * Evaluate reads its type, text and changed flag afresh at each call. Neither stored form holds
 * that link, so a condition just read evaluates to FALSE until SetVariableValue is called. The
 * text form leaves out the type name, which is taken from the comparison value on reading, while
 * the archive record stores it.
 */
#include "core/MessageReportCondition.h"

#include <cstdlib>
#include <cstring>

#include "core/MessageTextFields.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CMessageReportCondition, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

const char* const kOperators[] = {"==", "!=", "<=", "<", ">", ">=", "EveryChange"};

// Applies the operator to the two sides (the variable is the left one).
template <class T>
BOOL Compare(const CString& op, const T& a, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<=") return a <= b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return FALSE;
}

} // namespace

CMessageReportCondition::CMessageReportCondition() { Init(); }

void CMessageReportCondition::Init() { m_nRecordMark = 1; }

BOOL CMessageReportCondition::SetVariableName(const CString& name) {
    m_strVariable = name;
    return TRUE;
}

// The text is kept even when it is unknown and FALSE is returned; Evaluate then gives FALSE,
// because Compare matches no operator.
BOOL CMessageReportCondition::SetOperator(const CString& op) {
    m_strOperator = op;
    for (const char* known : kOperators)
        if (op == known) return TRUE;
    return FALSE;
}

BOOL CMessageReportCondition::SetCompareValue(const CMessageValue& value) {
    m_compareValue.CopyFrom(value);
    return TRUE;
}

// The pointer is borrowed, so the variable must outlive the link; null unlinks it.
BOOL CMessageReportCondition::SetVariableValue(CMessageValue* variable) {
    m_pVariable = variable;
    return TRUE;
}

void CMessageReportCondition::CopyFrom(const CMessageReportCondition& other) {
    m_strVariable = other.m_strVariable;
    m_strOperator = other.m_strOperator;
    m_compareValue.CopyFrom(other.m_compareValue);
}

BOOL CMessageReportCondition::Evaluate() const {
    if (!m_pVariable) return FALSE;
    const CString type = m_pVariable->GetTypeName();
    const CString a = m_pVariable->GetText();
    const CString b = m_compareValue.GetText();
    static const char* const kComparable[] = {"INTEGER", "FLOAT", "DOUBLE", "STRING", "BOOL"};
    bool comparable = false;
    for (const char* t : kComparable) comparable = comparable || type == t;
    if (!comparable) return FALSE;
    // Must come before the typed comparisons: Compare does not know this operator and would return
    // FALSE. The comparison value plays no part here.
    if (m_strOperator == "EveryChange") return m_pVariable->IsChanged() ? TRUE : FALSE;
    // The variable's type decides how both texts are read: "10" > "9" holds for INTEGER but not
    // for STRING, where '1' sorts before '9'.
    if (type == "INTEGER") return Compare(m_strOperator, std::atoi(a), std::atoi(b));
    if (type == "FLOAT") return Compare(m_strOperator, float(std::atof(a)), float(std::atof(b)));
    if (type == "DOUBLE") return Compare(m_strOperator, std::atof(a), std::atof(b));
    // The sign of strcmp stands in for the left side: "abc" < "abd" gives a negative number, and
    // that < 0 holds.
    if (type == "STRING") return Compare(m_strOperator, std::strcmp(a, b), 0);
    if (type == "BOOL") return Compare(m_strOperator, a == "TRUE" ? 1 : 0, b == "TRUE" ? 1 : 0);
    return FALSE;
}

// --- text form -----------------------------------------------------------------------------

bool CMessageReportCondition::AppendText(std::string& out) const {
    using namespace msgtext;
    if (!AppendPiece(out, m_strVariable.view(), kNarrowField) || !AppendPiece(out, m_strOperator.view(), kNarrowField))
        return false;
    return AppendObjectPiece(out, m_compareValue, kNarrowField);
}

BOOL CMessageReportCondition::ToText(CString& out) const { return msgtext::WriteText(*this, out) ? TRUE : FALSE; }

CString CMessageReportCondition::ToText() const {
    CString text;
    ToText(text);
    return text;
}

bool CMessageReportCondition::FromBytes(std::string_view text) {
    using namespace msgtext;
    size_t pos = 0;
    std::string_view variable, op, value;
    // Each part is kept as it is read: a text cut short leaves the parts before the cut.
    if (!ReadPiece(text, pos, kNarrowField, variable)) return false;
    m_strVariable = FromSystemBytes(variable);
    if (!ReadPiece(text, pos, kNarrowField, op)) return false;
    m_strOperator = FromSystemBytes(op);
    if (!ReadPiece(text, pos, kNarrowField, value)) return false;
    m_compareValue.FromBytes(value);
    // CMessage::ReadConditions gives this type to a report variable it has to create for the
    // condition.
    m_strType = m_compareValue.GetTypeName();
    return true;
}

// --- archive form --------------------------------------------------------------------------

void CMessageReportCondition::Serialize(CArchive& ar) {
    if (!ar.m_bVersionHeader) {
        SerializeOldLayout(ar);
        return;
    }
    if (ar.IsStoring()) {
        ar << int32_t(m_nRecordMark);
    } else {
        int32_t mark;
        // The mark is read only to move past it; the member keeps its value.
        ar >> mark;
    }
    SerializeBody(ar);
}

void CMessageReportCondition::SerializeOldLayout(CArchive& ar) { SerializeBody(ar); }

// Both directions must keep the same field order, since no field is tagged.
void CMessageReportCondition::SerializeBody(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_strType << m_strVariable << m_strOperator;
    else
        ar >> m_strType >> m_strVariable >> m_strOperator;
    m_compareValue.Serialize(ar);
}
