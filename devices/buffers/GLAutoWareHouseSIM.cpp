#include "devices/buffers/GLAutoWareHouseSIM.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLAutoWareHouseSIM, CGLElement, VERSIONABLE_SCHEMA | 1)

// A least form: its add-device command stays disabled until the host is built.
static const AddDeviceLeastForm kLeastForm("CGLAutoWareHouseSIM");

void CGLAutoWareHouseSIM::GetLocationLabels(int, const CString&, int, int, int, int* confirmed, CStringList* labels) {
    if (confirmed) *confirmed = 0;
    if (labels) labels->RemoveAll();
}

void CGLAutoWareHouseSIM::ReportStored(int group, const CString& crane, const CString& barcode, int bank, int bay,
                                       int level) {
    m_storedReports.push_back({group, crane, barcode, bank, bay, level});
}

void CGLAutoWareHouseSIM::AssignStorageLocation(const CString& element, const CString& barcode, int group,
                                                CGLElement* load) {
    m_locationRequests.push_back({element, barcode, group, load ? load->GetName() : CString()});
}

void CGLAutoWareHouseSIM::BookPalletReturn(const CString& station, const CString& barcode, CObject* pattern,
                                           int value1, int value2) {
    m_palletReturns.push_back({station, barcode, value1, value2});
    if (pattern) m_returnedPatterns.emplace_back(pattern);
}

KX_IMPLEMENT_SERIAL(CPatternCaseEntry, CObject, 1)
KX_IMPLEMENT_SERIAL(CPatternLine, CObject, 1)
KX_IMPLEMENT_SERIAL(CPickingPattern, CObject, 1)

void CPatternCaseEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_strBarcode << m_strQuantity;
    else ar >> m_strBarcode >> m_strQuantity;
}

CPatternLine::~CPatternLine() {
    while (!m_Cases.IsEmpty()) delete m_Cases.RemoveHead();
}

void CPatternLine::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_strProductCode << m_strQuantity << m_strRunningTotal;
    else ar >> m_strProductCode >> m_strQuantity >> m_strRunningTotal;
    SerializeOwnedObList(ar, m_Cases, RUNTIME_CLASS(CPatternCaseEntry));
}

CPickingPattern::~CPickingPattern() {
    while (!m_Lines.IsEmpty()) delete m_Lines.RemoveHead();
}

void CPickingPattern::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_strKey;
    else ar >> m_strKey;
    SerializeOwnedObList(ar, m_Lines, RUNTIME_CLASS(CPatternLine));
}
