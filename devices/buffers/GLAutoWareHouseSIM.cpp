#include "devices/buffers/GLAutoWareHouseSIM.h"

KX_IMPLEMENT_DYNCREATE(CGLAutoWareHouseSIM, CGLElement)

void CGLAutoWareHouseSIM::GetLocationLabels(int, const CString&, int, int, int, int* confirmed, CStringList* labels) {
    if (confirmed) *confirmed = 0;
    if (labels) labels->RemoveAll();
}

void CGLAutoWareHouseSIM::ReportStored(int group, const CString& crane, const CString& barcode, int bank, int bay,
                                       int level) {
    m_storedReports.push_back({group, crane, barcode, bank, bay, level});
}
