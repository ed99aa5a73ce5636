#pragma once
// CGLIntellPointRuleTerm: one condition or one action of an intelligent point's rule. The kind
// code tells which: 0 next device (THEN/ELSE), 1 condition on the load or a counter (IF), 2
// assignment to the load or a counter (THEN/ELSE), 3 condition on a reference device's variable
// (IF), 4 assignment to a target device's variable (THEN/ELSE). Value types: 0 VARIABLE,
// 1 INTEGER, 2 STRING, 3 FLOAT, 4 DOUBLE, 5 BOOL, 6 a random integer range "low:high".
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringMap.h"

class CGLIntellPointRuleTerm : public CObject {
    KX_DECLARE_SERIAL(CGLIntellPointRuleTerm)
public:
    enum Kind { kNextDevice = 0, kLoadCondition = 1, kLoadAssignment = 2, kDeviceCondition = 3, kDeviceAssignment = 4 };

    CGLIntellPointRuleTerm() { Init(); }
    ~CGLIntellPointRuleTerm() override = default;

    virtual void Init() { m_nVersion = 1; }
    // Current layout: version, next device, command, kind, reserved, type, operator, name, value,
    // reference device, target device (the version is skipped on reading).
    void Serialize(CArchive& ar) override;
    // Files without the version header: the same without the version; the two device names only
    // for a term of schema 2 or more (withDevices).
    void SerializeLegacy(CArchive& ar, bool withDevices);

    void SetNextDeviceTerm(const CString& nextDevice, const CString& command);
    void SetLoadCondition(int reserved, const CString& name, const CString& op, int valueType, const CString& value);
    void SetLoadAssignment(int reserved, const CString& name, const CString& op, int valueType, const CString& value);
    void SetDeviceCondition(const CString& referenceDevice, int reserved, const CString& name, const CString& op,
                            int valueType, const CString& value);
    void SetDeviceAssignment(const CString& targetDevice, int reserved, const CString& name, const CString& op,
                             int valueType, const CString& value);

    int GetKind() const { return m_nKind; }
    void GetNextDeviceTerm(CString& nextDevice, CString& command) const;
    void GetLoadTerm(int& reserved, CString& name, CString& op, int& valueType, CString& value) const;
    void GetDeviceConditionTerm(CString& referenceDevice, int& reserved, CString& name, CString& op, int& valueType,
                                CString& value) const;
    void GetDeviceAssignmentTerm(CString& targetDevice, int& reserved, CString& name, CString& op, int& valueType,
                                 CString& value) const;

    // Every field but the version.
    void CopyFrom(const CGLIntellPointRuleTerm& other);
    // The term's device text (next device, reference or target device by kind) becomes the
    // current name of the element the map holds under it.
    void RenameDevices(const CMapStringToPtr& renames);

    // The counter number of a counter name ("Counter1".."Counter32": the digits after the first
    // seven characters), or 0 when the name names no counter. Kept per name text.
    int GetCounterNumber() const;

    int m_nKind = 0;
    CString m_strNextDevice;
    CString m_strCommand;
    int m_nReserved = 0;
    int m_nValueType = 0;
    CString m_strOperator;
    CString m_strName;
    CString m_strValue;
    CString m_strReferenceDevice;
    CString m_strTargetDevice;
    int m_nVersion = 1;

private:
    void SetLoadTerm(int kind, int reserved, const CString& name, const CString& op, int valueType, const CString& value);
    mutable CString m_strParsedName;    // the name the cached counter number was read from
    mutable int m_nParsedCounter = -1;  // -1: not read yet
};

// Counter number of a name: "Counter" then a number from 1 to 32 read up to the first non-digit
// (at least eight characters); 0 for any other name.
int CounterNumberOfName(const CString& name);
