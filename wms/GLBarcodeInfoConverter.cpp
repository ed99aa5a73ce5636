#include "wms/GLBarcodeInfoConverter.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLBarcodeInfoConverter, CGLElement, VERSIONABLE_SCHEMA | 1)

// Until the device is built its add-device row stays disabled.
static const AddDeviceLeastForm kLeastForm("CGLBarcodeInfoConverter");

BOOL CGLBarcodeInfoConverter::LookupCode(const CString& code, CString& converted) {
    auto at = m_codes.find(code);
    if (at == m_codes.end()) {
        converted.Empty();
        return FALSE;
    }
    converted = at->second;
    return TRUE;
}
