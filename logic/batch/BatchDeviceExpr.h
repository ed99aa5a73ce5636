#pragma once
// CBatchDeviceExpr: one rule of a batch device. An event rule is evaluated for a load offered to
// the device (from one previous device or any), an every-step rule at each step. The load must
// pass the barcode and destination filters; the condition (IF terms joined by NOT, parentheses,
// AND and OR, compiled into a flat program) then chooses the THEN or the ELSE actions and outcome.
// The rule owns its terms, its program and its two outcomes.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"
#include "logic/batch/BatchDeviceNextInf.h"

class CGLElement;

class CBatchDeviceExpr : public CObject {
    KX_DECLARE_SERIAL(CBatchDeviceExpr)
public:
    // The most the compiler keeps pending at once (NOT markers, open parentheses, AND and OR).
    static constexpr int kCompileStackLimit = 300;

    CBatchDeviceExpr() { Init(); }
    ~CBatchDeviceExpr() override;
    CBatchDeviceExpr(const CBatchDeviceExpr& other) : CObject() { Copy(other); }
    CBatchDeviceExpr& operator=(const CBatchDeviceExpr& other) {
        if (this != &other) Copy(other);
        return *this;
    }

    // Defaults; the four lists emptied, their objects deleted.
    virtual void Init();
    // Every field but the version; the lists and the program as deep copies.
    virtual void Copy(const CBatchDeviceExpr& other);
    // Compiles the IF terms into the program. 0 when it compiled; on an error the message, an
    // empty program and the 1-based number of the term at which it was found (after the last
    // term: the number of terms).
    int Compile(CString& message);
    // Runs the program; an empty program is FALSE. Terms that the outcome no longer depends on
    // are not read.
    BOOL Evaluate();
    BOOL HasCondition() const { return m_Program.IsEmpty() ? FALSE : TRUE; }
    virtual void AppendOp(int op, int term);
    // Forgets a deleted element in the source, the outcomes and every term (the condition is
    // compiled again when an IF term turned invalid); TRUE when anything changed.
    virtual BOOL RemoveReference(CObject* element);
    // Appends each device the rule names (source, outcomes, terms) that the list lacks.
    void CollectDevices(CObList& list) const;
    // True when any of the rule's devices is not in the set.
    bool NamesDeviceOutside(const CObList& set) const;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int m_bOnEvent = 0;
    CString m_strEvent;
    CString m_strSourceName;
    CGLElement* m_pSourceDevice = nullptr;
    int m_bBarcodeFilter = 0;
    int m_bBarcodeRegExp = 0;
    CString m_strBarcodePattern;
    int m_bDestFilter = 0;
    int m_bDestRegExp = 0;
    CString m_strDestPattern;
    CBatchDeviceNextInf m_ThenOutcome;
    CBatchDeviceNextInf m_ElseOutcome;
    CObList m_IfTerms{10};
    CObList m_ThenTerms{10};
    CObList m_ElseTerms{10};
    CObList m_Program{10};
    int m_nVersion = 1;
};
