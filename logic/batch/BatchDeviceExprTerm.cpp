/*
 * Resets, copies, detaches and serializes one term of a rule. Device pointers refer to elements
 * the term does not own, so RemoveReference has to clear them when an element goes. The two
 * lookups are remembered search results, not data: they start empty after Init, Copy and loading,
 * and are dropped with their device.
 */
#include "logic/batch/BatchDeviceExprTerm.h"

#include "core/GLElement.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CBatchDeviceExprTerm, CObject, VERSIONABLE_SCHEMA | 2)

void CBatchDeviceExprTerm::Init() {
    m_bNot = 0;
    m_bValid = 0;
    m_nOpenParen = 0;
    m_pDevice = nullptr;
    m_strVariable = m_strMember = m_strOperator = m_strType = "";
    m_bConstant = 0;
    m_strConstant = "";
    m_pRightDevice = nullptr;
    m_strRightVariable = m_strRightMember = "";
    m_nCloseParen = 0;
    m_strFunction = "";
    m_nMidStart = m_nMidCount = 0;
    m_nConjunction = 0;
    m_bPulsePending = 0;
    m_nVersion = 1;
    m_leftLookup = {};
    m_rightLookup = {};
}

// The copy shares the device pointers but starts with empty lookups, so it has to find its
// variables itself. A pending pulse is copied too.
void CBatchDeviceExprTerm::Copy(const CBatchDeviceExprTerm& o) {
    m_bNot = o.m_bNot;
    m_bValid = o.m_bValid;
    m_nOpenParen = o.m_nOpenParen;
    m_pDevice = o.m_pDevice;
    m_strVariable = o.m_strVariable;
    m_strMember = o.m_strMember;
    m_strOperator = o.m_strOperator;
    m_strType = o.m_strType;
    m_bConstant = o.m_bConstant;
    m_strConstant = o.m_strConstant;
    m_pRightDevice = o.m_pRightDevice;
    m_strRightVariable = o.m_strRightVariable;
    m_strRightMember = o.m_strRightMember;
    m_nCloseParen = o.m_nCloseParen;
    m_strFunction = o.m_strFunction;
    m_nMidStart = o.m_nMidStart;
    m_nMidCount = o.m_nMidCount;
    m_nConjunction = o.m_nConjunction;
    m_bPulsePending = o.m_bPulsePending;
    m_leftLookup = {};
    m_rightLookup = {};
}

// Both sides are checked, since one element may stand on each. The pointer goes even from a term
// that was already invalid, but the result is then FALSE, so the owning rule does not compile
// again for a term its program already leaves out. Variable and member names stay.
BOOL CBatchDeviceExprTerm::RemoveReference(CObject* element) {
    if (!element) return FALSE;
    const int wasValid = m_bValid;
    if (m_pDevice == element) {
        m_pDevice = nullptr;
        m_bValid = 0;
        // A lookup made for the forgotten device must not outlive it.
        m_leftLookup = {};
    }
    if (m_pRightDevice == element) {
        m_pRightDevice = nullptr;
        m_bValid = 0;
        m_rightLookup = {};
    }
    return wasValid && !m_bValid ? TRUE : FALSE;
}

// The validity flag comes before NOT, and the conjunction before the function, unlike the order of
// the members; both branches have to keep this sequence.
void CBatchDeviceExprTerm::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << int32_t(m_bValid) << int32_t(m_bNot) << int32_t(m_nOpenParen);
        ar.WriteObject(m_pDevice);
        ar << m_strVariable << m_strMember << m_strOperator << m_strType << int32_t(m_bConstant) << m_strConstant;
        ar.WriteObject(m_pRightDevice);
        ar << m_strRightVariable << m_strRightMember << int32_t(m_nCloseParen) << int32_t(m_nConjunction)
           << m_strFunction << int32_t(m_nMidStart) << int32_t(m_nMidCount) << int32_t(m_bPulsePending);
        return;
    }
    // The archive holds 32-bit values, so they are read into int32_t locals and then assigned to
    // the int members. The version is read only to move past it.
    int32_t version = 0, valid = 0, negate = 0, open = 0, constant = 0, close = 0, conjunction = 0, midStart = 0,
            midCount = 0, pulse = 0;
    ar >> version >> valid >> negate >> open;
    m_pDevice = ar.ReadObjectOf<CGLElement>();
    ar >> m_strVariable >> m_strMember >> m_strOperator >> m_strType >> constant >> m_strConstant;
    m_pRightDevice = ar.ReadObjectOf<CGLElement>();
    ar >> m_strRightVariable >> m_strRightMember >> close >> conjunction >> m_strFunction >> midStart >> midCount >>
        pulse;
    m_bValid = valid, m_bNot = negate, m_nOpenParen = open, m_bConstant = constant, m_nCloseParen = close;
    m_nConjunction = conjunction, m_nMidStart = midStart, m_nMidCount = midCount, m_bPulsePending = pulse;
    m_leftLookup = {};
    m_rightLookup = {};
}
