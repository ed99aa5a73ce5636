/*
 * Holds the values of one rule branch and moves them between objects and archives. Init gives the
 * blank outcome, Copy serves both the copy constructor and assignment, and Serialize writes and
 * reads the fields in one fixed order.
 */
#include "logic/batch/BatchDeviceNextInf.h"

#include "core/GLElement.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CBatchDeviceNextInf, CObject, VERSIONABLE_SCHEMA | 2)

void CBatchDeviceNextInf::Init() {
    m_strPolicy = "";
    m_bNextDevice = 0;
    m_strMode = "ANY";
    m_pDevice = nullptr;
    m_strAction = "";
    m_bSetBarcode = 0;
    m_strBarcode = "";
    m_bSetDestination = 0;
    m_strDestination = "";
    m_fRed = m_fGreen = m_fBlue = 0.0f;
    m_bSetColor = 0;
    m_nVersion = 1;
}

// The device pointer is copied as it is: both objects then refer to the same element, and neither
// owns it.
void CBatchDeviceNextInf::Copy(const CBatchDeviceNextInf& o) {
    m_strPolicy = o.m_strPolicy;
    m_bNextDevice = o.m_bNextDevice;
    m_strMode = o.m_strMode;
    m_pDevice = o.m_pDevice;
    m_strAction = o.m_strAction;
    m_bSetBarcode = o.m_bSetBarcode;
    m_strBarcode = o.m_strBarcode;
    m_bSetDestination = o.m_bSetDestination;
    m_strDestination = o.m_strDestination;
    m_fRed = o.m_fRed, m_fGreen = o.m_fGreen, m_fBlue = o.m_fBlue;
    m_bSetColor = o.m_bSetColor;
}

BOOL CBatchDeviceNextInf::RemoveReference(CObject* element) {
    // The null test matters because an outcome without a device would otherwise match a null
    // element.
    if (!element || m_pDevice != element) return FALSE;
    m_pDevice = nullptr;
    // The flag is noted before it is cleared, since the result reports its former state.
    const BOOL changed = m_bNextDevice ? TRUE : FALSE;
    m_bNextDevice = 0;
    return changed;
}

void CBatchDeviceNextInf::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strPolicy << int32_t(m_bNextDevice) << m_strMode;
        ar.WriteObject(m_pDevice);
        ar << m_strAction << int32_t(m_bSetBarcode) << m_strBarcode << int32_t(m_bSetDestination) << m_strDestination
           << m_fRed << m_fGreen << m_fBlue << int32_t(m_bSetColor);
        return;
    }
    int32_t version = 0, next = 0, setBarcode = 0, setDestination = 0, setColor = 0;
    // Reading must follow the writing order exactly. Integers pass through 32-bit locals, so their
    // stored size is fixed.
    ar >> version >> m_strPolicy >> next >> m_strMode;
    m_pDevice = ar.ReadObjectOf<CGLElement>();
    ar >> m_strAction >> setBarcode >> m_strBarcode >> setDestination >> m_strDestination >> m_fRed >> m_fGreen >>
        m_fBlue >> setColor;
    m_bNextDevice = next, m_bSetBarcode = setBarcode, m_bSetDestination = setDestination, m_bSetColor = setColor;
}
