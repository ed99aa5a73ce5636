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
