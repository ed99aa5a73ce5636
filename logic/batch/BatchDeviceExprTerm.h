#pragma once
// CBatchDeviceExprTerm: one condition term or one action of a batch device's rule. A condition
// compares a device variable with a constant or another device variable; an action assigns to a
// device variable (or runs a command on the device). NOT, parentheses and the conjunction that
// follows place a condition term in its rule's condition.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"
#include "logic/batch/BatchDeviceValues.h"

class CGLElement;

class CBatchDeviceExprTerm : public CObject {
    KX_DECLARE_SERIAL(CBatchDeviceExprTerm)
public:
    enum Conjunction { kEnd = 0, kAnd = 2, kOr = 3 };

    CBatchDeviceExprTerm() { Init(); }
    CBatchDeviceExprTerm(const CBatchDeviceExprTerm& other) : CObject() { Copy(other); }
    CBatchDeviceExprTerm& operator=(const CBatchDeviceExprTerm& other) {
        if (this != &other) Copy(other);
        return *this;
    }

    virtual void Init();
    // Every field but the version.
    virtual void Copy(const CBatchDeviceExprTerm& other);
    // Forgets a deleted element on either side; the term turns invalid. TRUE when it was valid.
    virtual BOOL RemoveReference(CObject* element);
    void Serialize(CArchive& ar) override;

    // The editor's list indexes: NOT 0/1; conjunction 0 none, 1 AND, 2 OR.
    void SetNotIndex(int index) { m_bNot = index == 1 ? 1 : 0; }
    int GetNotIndex() const { return m_bNot; }
    void SetConjunctionIndex(int index) { m_nConjunction = index == 1 ? kAnd : index == 2 ? kOr : kEnd; }
    int GetConjunctionIndex() const { return m_nConjunction == kAnd ? 1 : m_nConjunction == kOr ? 2 : 0; }
    // Negative counts are stored as 0.
    void SetOpenParen(int count) { m_nOpenParen = count < 0 ? 0 : count; }
    void SetCloseParen(int count) { m_nCloseParen = count < 0 ? 0 : count; }

    int m_bNot = 0;
    int m_bValid = 0;
    int m_nOpenParen = 0;
    CGLElement* m_pDevice = nullptr;
    CString m_strVariable;
    CString m_strMember;
    CString m_strOperator;
    CString m_strType;
    int m_bConstant = 0;
    CString m_strConstant;
    CGLElement* m_pRightDevice = nullptr;
    CString m_strRightVariable;
    CString m_strRightMember;
    int m_nCloseParen = 0;
    CString m_strFunction;
    int m_nMidStart = 0;
    int m_nMidCount = 0;
    int m_nConjunction = 0;
    int m_bPulsePending = 0;
    int m_nVersion = 1;

    // Where the left (target) and right variables were last found among the devices' parameters;
    // not part of the record.
    mutable DeviceVariableLookup m_leftLookup;
    mutable DeviceVariableLookup m_rightLookup;
};
