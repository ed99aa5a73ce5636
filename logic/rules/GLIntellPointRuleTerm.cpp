/*
 * Keeps one condition or action of a rule as a flat set of fields, with m_nKind telling which of
 * them count. The setters write the kind with the fields it uses and leave the others as they
 * were; the getters do not check the kind, so a caller asks GetKind first. Serialize chooses
 * between the record that starts with a version and the one without. Counter names are parsed by
 * CounterNumberOfName, and GetCounterNumber keeps the last result together with the name it came
 * from.
 */
#include "logic/rules/GLIntellPointRuleTerm.h"

#include "core/GLElement.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "logic/rules/RuleValues.h"

KX_IMPLEMENT_SERIAL(CGLIntellPointRuleTerm, CObject, 2)

int CounterNumberOfName(const CString& name) {
    // The length is tested first so that the seven-character view stays inside the text.
    // "Counter12" gives 12, while "Counter" alone and "counter1" give 0.
    if (name.GetLength() < 8 || std::string_view(name.c_str(), 7) != "Counter") return 0;
    const char* digits = name.c_str() + 7;
    // The character after the prefix must be a digit, so "Counter-1" names no counter.
    if (*digits < '0' || *digits > '9') return 0;
    const int n = RuleTextToInt(digits);
    // "Counter33" and "Counter0" fall outside the range and give 0, the same answer as for a name
    // of another form.
    return (n >= 1 && n <= 32) ? n : 0;
}

void CGLIntellPointRuleTerm::Serialize(CArchive& ar) {
    if (!UsesCurrentRecordLayout(ar)) {
        // Writing includes the two device names whatever the schema; reading expects them from
        // schema 2 on.
        SerializeLegacy(ar, ar.IsStoring() || ar.GetObjectSchema() >= 2);
        return;
    }
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strNextDevice << m_strCommand << int32_t(m_nKind) << int32_t(m_nReserved)
           << int32_t(m_nValueType) << m_strOperator << m_strName << m_strValue << m_strReferenceDevice
           << m_strTargetDevice;
        return;
    }
    int32_t version = 0, kind = 0, reserved = 0, type = 0;
    // The fields must come in the order they are written above. The numbers go through 32-bit
    // locals, which keeps the record independent of the size of int.
    ar >> version >> m_strNextDevice >> m_strCommand >> kind >> reserved >> type >> m_strOperator >> m_strName >>
        m_strValue >> m_strReferenceDevice >> m_strTargetDevice;
    m_nKind = kind, m_nReserved = reserved, m_nValueType = type;
}

void CGLIntellPointRuleTerm::SerializeLegacy(CArchive& ar, bool withDevices) {
    if (ar.IsStoring()) {
        ar << m_strNextDevice << m_strCommand << int32_t(m_nKind) << int32_t(m_nReserved) << int32_t(m_nValueType)
           << m_strOperator << m_strName << m_strValue << m_strReferenceDevice << m_strTargetDevice;
        return;
    }
    int32_t kind = 0, reserved = 0, type = 0;
    ar >> m_strNextDevice >> m_strCommand >> kind >> reserved >> type >> m_strOperator >> m_strName >> m_strValue;
    // Without these two fields in the record the members keep what they held, which is empty text
    // for a new term.
    if (withDevices) ar >> m_strReferenceDevice >> m_strTargetDevice;
    m_nKind = kind, m_nReserved = reserved, m_nValueType = type;
}

void CGLIntellPointRuleTerm::SetNextDeviceTerm(const CString& nextDevice, const CString& command) {
    m_nKind = kNextDevice;
    m_strNextDevice = nextDevice;
    m_strCommand = command;
}

// Common part of the four condition and assignment setters. It does not touch the device names, so
// the two device setters add theirs afterwards.
void CGLIntellPointRuleTerm::SetLoadTerm(int kind, int reserved, const CString& name, const CString& op, int valueType,
                                         const CString& value) {
    m_nKind = kind;
    m_nReserved = reserved;
    m_strName = name;
    m_strOperator = op;
    m_nValueType = valueType;
    m_strValue = value;
}

void CGLIntellPointRuleTerm::SetLoadCondition(int reserved, const CString& name, const CString& op, int valueType,
                                              const CString& value) {
    SetLoadTerm(kLoadCondition, reserved, name, op, valueType, value);
}

void CGLIntellPointRuleTerm::SetLoadAssignment(int reserved, const CString& name, const CString& op, int valueType,
                                               const CString& value) {
    SetLoadTerm(kLoadAssignment, reserved, name, op, valueType, value);
}

void CGLIntellPointRuleTerm::SetDeviceCondition(const CString& referenceDevice, int reserved, const CString& name,
                                                const CString& op, int valueType, const CString& value) {
    SetLoadTerm(kDeviceCondition, reserved, name, op, valueType, value);
    m_strReferenceDevice = referenceDevice;
}

void CGLIntellPointRuleTerm::SetDeviceAssignment(const CString& targetDevice, int reserved, const CString& name,
                                                 const CString& op, int valueType, const CString& value) {
    SetLoadTerm(kDeviceAssignment, reserved, name, op, valueType, value);
    // An assignment has its own device field: kind 4 uses the target device, kind 3 the reference
    // device.
    m_strTargetDevice = targetDevice;
}

void CGLIntellPointRuleTerm::GetNextDeviceTerm(CString& nextDevice, CString& command) const {
    nextDevice = m_strNextDevice;
    command = m_strCommand;
}

// Serves kinds 1 and 2 directly and gives the two device getters their common fields.
void CGLIntellPointRuleTerm::GetLoadTerm(int& reserved, CString& name, CString& op, int& valueType,
                                         CString& value) const {
    reserved = m_nReserved, name = m_strName, op = m_strOperator, valueType = m_nValueType, value = m_strValue;
}

void CGLIntellPointRuleTerm::GetDeviceConditionTerm(CString& referenceDevice, int& reserved, CString& name, CString& op,
                                                    int& valueType, CString& value) const {
    referenceDevice = m_strReferenceDevice;
    GetLoadTerm(reserved, name, op, valueType, value);
}

void CGLIntellPointRuleTerm::GetDeviceAssignmentTerm(CString& targetDevice, int& reserved, CString& name, CString& op,
                                                     int& valueType, CString& value) const {
    targetDevice = m_strTargetDevice;
    GetLoadTerm(reserved, name, op, valueType, value);
}

// The cached counter number is not copied and need not be: GetCounterNumber compares the name text
// and parses again when it differs. A field added to the class has to be added here too, because
// rules store copies of terms.
void CGLIntellPointRuleTerm::CopyFrom(const CGLIntellPointRuleTerm& other) {
    m_nKind = other.m_nKind;
    m_strNextDevice = other.m_strNextDevice;
    m_strCommand = other.m_strCommand;
    m_nReserved = other.m_nReserved;
    m_nValueType = other.m_nValueType;
    m_strOperator = other.m_strOperator;
    m_strName = other.m_strName;
    m_strValue = other.m_strValue;
    m_strReferenceDevice = other.m_strReferenceDevice;
    m_strTargetDevice = other.m_strTargetDevice;
}

void CGLIntellPointRuleTerm::RenameDevices(const CMapStringToPtr& renames) {
    // Kinds 1 and 2 concern the load or a counter and have no device text, so nothing is renamed
    // for them.
    CString* text = m_nKind == kNextDevice         ? &m_strNextDevice
                    : m_nKind == kDeviceCondition  ? &m_strReferenceDevice
                    : m_nKind == kDeviceAssignment ? &m_strTargetDevice
                                                   : nullptr;
    void* element = nullptr;
    // The lookup uses the old text before it is overwritten. If the map holds under "A" an element
    // now called "B", a kind 3 term changes its reference device from "A" to "B".
    if (text && renames.Lookup(*text, element) && element) *text = static_cast<CGLElement*>(element)->GetName();
}

int CGLIntellPointRuleTerm::GetCounterNumber() const {
    // m_strName is public and can change without a setter, so the cache is checked against the
    // text itself. The -1 start value forces the first parse, even for an empty name that would
    // equal the empty cached one.
    if (m_nParsedCounter < 0 || m_strParsedName != m_strName) {
        m_strParsedName = m_strName;
        m_nParsedCounter = CounterNumberOfName(m_strName);
    }
    return m_nParsedCounter;
}
