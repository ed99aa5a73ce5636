#pragma once
// A report condition of a device message: a report variable, an operator ("==", "!=", "<=",
// "<", ">", ">=", "EveryChange") and a comparison value. The variable is the message's value
// object of that name, linked, not owned.
#include <string>
#include <string_view>

#include "core/MessageValue.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

class CMessageReportCondition : public CObject {
    KX_DECLARE_SERIAL(CMessageReportCondition)
public:
    CMessageReportCondition();

    // Archive record; the layout follows the archive's version-header flag (without the flag,
    // the older layout without the record mark). The link to the variable is not stored.
    void Serialize(CArchive& ar) override;
    virtual void Init();
    virtual void SerializeOldLayout(CArchive& ar);

    CString GetVariableName() const { return m_strVariable; }
    BOOL SetVariableName(const CString& name);
    CString GetOperator() const { return m_strOperator; }
    // Stores the text; 1 when it is one of the seven operators.
    BOOL SetOperator(const CString& op);
    CString GetTypeName() const { return m_strType; }
    // Copies the value into the comparison value.
    BOOL SetCompareValue(const CMessageValue& value);
    const CMessageValue& GetCompareValue() const { return m_compareValue; }
    // Links the report variable tested.
    BOOL SetVariableValue(CMessageValue* variable);
    CMessageValue* GetVariableValue() const { return m_pVariable; }
    // Copies variable name, operator and comparison value (not the type name, not the link).
    void CopyFrom(const CMessageReportCondition& other);

    // 1 when the condition holds; an unlinked or untyped variable, a variable of another type
    // than INTEGER, FLOAT, DOUBLE, STRING or BOOL, or an unknown operator give 0.
    BOOL Evaluate() const;

    // Condition text: L3(variable), variable, L3(operator), operator, L3(value text), value text,
    // in the system code page. Fails when a part reaches 1000 bytes or cannot be carried.
    BOOL ToText(CString& out) const;
    CString ToText() const;
    BOOL FromText(const CString& text) { return FromBytes(text.view()); }
    bool AppendText(std::string& out) const;
    bool FromBytes(std::string_view text);

private:
    friend class CMessage;
    void SerializeBody(CArchive& ar);

    CString m_strType;
    CString m_strVariable;
    CString m_strOperator;
    CMessageValue* m_pVariable = nullptr;
    CMessageValue m_compareValue;
    int m_nRecordMark = 1;
    // Set while a message's condition list (or its store of unlisted conditions) owns it.
    bool m_bHeld = false;
};
