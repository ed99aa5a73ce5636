#include "wms/GLShippingMgr.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLShippingMgr, CGLElement, VERSIONABLE_SCHEMA | 1)

// A least form: its add-device command stays disabled until the manager is built.
static const AddDeviceLeastForm kLeastForm("CGLShippingMgr");

CString CGLShippingMgr::QueryBerthByRoute(const CString& route) {
    CString berth;
    m_mapRouteBerths.Lookup(route, berth);
    return berth;
}
